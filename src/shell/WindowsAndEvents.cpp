// The window manager and the application's own events.
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "capture/WinCapt.h"
#include "capture/plain/CaptureTool.h"
#include "gallery/window/WinGalr.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/Os.h"
#include "platform/Services.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "shell/ShellInternal.h"
#include "util/Fncts.h"
#include "util/Guarded.h"
#include "util/WindowStacking.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QSessionManager>
#include <QToolButton>
#include <QWidget>

namespace shellinternal {

bool captureGate() {
  return capturetool::available();
}

bool magnifierQuitGate() {
  return false;
}

} // namespace shellinternal

// The box of an internal inconsistency in the window manager.
void internalError(const QString &detail) {
  Fncts::InternalError(Fncts::InternalErrorText(detail));
}

namespace {

QWidget *mainWindow(int number) {
  switch (number) {
  case 0:
    return &WinMain::get();
  case 1:
    return &WinCapt::get();
  case 2:
    return &WinGalr::get();
  default:
    return nullptr;
  }
}

bool oneWindowAtATime() {
  return App::get().settings().oneMainWindow();
}

bool isVisible(const QWidget *w) {
  return w && w->isVisible();
}

const char *kNames[3] = {"WinMain", "WinCapt", "WinGalr"};

} // namespace

qint8 Shell::RetNoFenetr(const QString &name) {
  for (int i = 0; i < 3; ++i)
    if (name == QLatin1String(kNames[i]))
      return qint8(i);
  internalError(QStringLiteral("RetNoFenetr, which window's name = '") + name + QStringLiteral("' ?"));
  return 0;
}

QString Shell::MngFenetr(const QString &TpNomFenetr, qint8 TpNoFenetr, bool TpDpAffich, bool TpDpCache) {
  qint8 &memNoFenetr_ = memNoFenetr;
  bool hide = false;
  int h = memNoFenetr_;

  // 1. Explicit hide.
  if (TpDpCache) {
    if (TpNoFenetr != 0)
      internalError(QStringLiteral("SelFenetrNo, TpNoFenetr should be 0 and is ") + QString::number(TpNoFenetr));
    if (TpDpAffich)
      internalError(QStringLiteral("TpDpAffich and TpDpCache shouldn't be both True !"));
    h = TpNomFenetr.isEmpty() ? memNoFenetr_ : RetNoFenetr(TpNomFenetr);
    hide = true;
  } else if (TpDpAffich && oneWindowAtATime()) {
    // 2. One window at a time: bringing another one forward hides the current one.
    if (TpNomFenetr.isEmpty()) {
      if (TpNoFenetr != -128)
        internalError(QStringLiteral("SelFenetrNo, Once window at a time and TpNomFenetr = ''"));
    } else {
      const qint8 n = RetNoFenetr(TpNomFenetr);
      if (n != memNoFenetr_) {
        h = memNoFenetr_;
        memNoFenetr_ = n;
        hide = true;
      }
    }
  }

  if (hide) {
    // 3. Hide.
    if (TpNoFenetr != 0)
      internalError(QStringLiteral("SelFenetrNo, TpNoFenetr should be 0 and is ") + QString::number(TpNoFenetr));
    // A window not made yet has nothing to hide.
    if (h == 0) {
      if (WinMain *m = WinMain::existing()) {
        // The veil belongs to the panel: it goes with it.
        if (m->SegButtFront->isChecked())
          if (WinTransp *t = WinTransp::existing())
            t->hide();
        if (m->CheckBoxQtLoupe->isChecked() && m->CheckBoxQtLoupe->isEnabled())
          (void)m->LaunchQuitLoupe(false, false);
        m->SegButtFront->setChecked(false);
        m->hide();
      }
    } else if (h == 1) {
      if (WinCapt *c = WinCapt::existing())
        c->hide();
    } else if (h == 2) {
      if (WinGalr *g = WinGalr::existing())
        g->hide();
    } else {
      internalError(QStringLiteral("SelFenetrNo, FenetrSuiv which Window to use ? : ") + QString::number(h));
    }
    if (!TpDpAffich) {
      // Keep one main window on screen: the next one in number order.
      const bool anyVisible =
          isVisible(WinMain::existing()) || isVisible(WinCapt::existing()) || isVisible(WinGalr::existing());
      if (!anyVisible) {
        TpDpAffich = true;
        memNoFenetr_ = qint8((h + 1) % 3);
      }
    }
  } else {
    // 4. Select.
    if (TpNoFenetr == -128) {
      // keep the current window
    } else if (!TpNomFenetr.isEmpty()) {
      const qint8 n = RetNoFenetr(TpNomFenetr);
      const qint8 sum = qint8(n + TpNoFenetr); // wraps within -128..127
      memNoFenetr_ = qint8((int(sum) + 3) % 3);
    } else if (TpNoFenetr >= 0 && TpNoFenetr <= 2) {
      memNoFenetr_ = TpNoFenetr;
    } else {
      internalError(QStringLiteral("SelFenetrNo, FenetrSuiv TpNomFenetr = \" and TpNoFenetr = ") +
                    QString::number(TpNoFenetr));
      memNoFenetr_ = 0;
    }
  }

  // 5. Result.
  if (memNoFenetr_ < 0 || memNoFenetr_ > 2) {
    internalError(QStringLiteral("SelFenetrNo, FenetrSuiv which Window to use ? : ") +
                  QString::number((int(TpNoFenetr) + 3) % 3));
    memNoFenetr_ = 0;
  }
  if (TpDpAffich)
    Fncts::ShowToFront(mainWindow(memNoFenetr_));
  return QLatin1String(kNames[memNoFenetr_]);
}

void Shell::ChgSegButtFront(bool value) {
  WinMain *panel = WinMain::existing();
  if (!panel)
    return;
  QToolButton *seg = panel->SegButtFront;
  if (seg->isChecked() == value)
    return;
  if (Fncts::AinitProg) {
    Fncts::AinitProg = false;
    seg->setChecked(value);
    Fncts::AinitProg = true;
  } else {
    seg->setChecked(value);
  }
}

void Shell::Event_Opening() {
  Fncts::Guarded("Shell::Event_Opening", [&] {
    Fncts::DefAppEncod = QStringConverter::Utf8;
    Fncts::AlocaleProg.reset();
    FileTypes::Initialize();
    Fncts::SetFilterTranslator(&FileTypes::QtNameFilters);
    WinMain &m = WinMain::get();
    // Leaves the panel's visibility as the opening sequence left it.
    m.setVisible(m.isVisible());
  });
}

void Shell::Event_Activated() {
  App::get().AppIsFront = true;
  if (!Fncts::AinitProg)
    return;
  Fncts::Guarded("Shell::Event_Activated", [&] {
    // Back to the program: the visible windows come forward in this order,
    // the veil last.
    QWidget *windows[4] = {WinMain::existing(), WinCapt::existing(), WinGalr::existing(), WinPref::existing()};
    for (QWidget *w : windows)
      if (isVisible(w)) {
        w->show();
        stacking::raise(*w);
      }
    // The veil comes forward as the veil button brings it, where it may be
    // raised: brought from another desktop or from the task bar, it would
    // take some window managers' users to where it was (KWin answers the
    // activation that follows by going there).
    const WinTransp *veil = WinTransp::existing();
    if (WinMain *panel = WinMain::existing();
        panel && panel->SegButtFront->isChecked() && (!veil || stacking::mayRaise(*veil)))
      panel->AffWinTransp(false);
  });
}

void Shell::InstallPlatformHooks() {
  Install();
  static bool done = false;
  if (done || !qApp)
    return;
  done = true;
  App *app = &App::get();
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, app, [this, app](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive)
      Event_Activated();
    else
      app->Event_Deactivated();
  });
  // A session that ends asks to quit: the quit sequence decides.
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, app, [app](QSessionManager &manager) {
    if (app->DrapOkQuit)
      return;
    if (manager.allowsInteraction())
      manager.cancel();
    app->QuitRequest();
  });
  qApp->installEventFilter(app);
}

void Shell::MakeDefaultView() {
  (void)WinMain::get();
}

void Shell::resetForTests() {
  memNoFenetr = 0;
  App::get().setAppQuitting(false);
}
