// The quit sequence: the panel's close event and the quit timer.
#include "app/App.h"
#include "capture/WinCapt.h"
#include "gallery/window/WinGalr.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "shell/Shell.h"
#include "shell/ShellInternal.h"
#include "util/Fncts.h"
#include "util/Guarded.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

bool Shell::PanelCancelClosing(bool appQuitting) {
  WinMain &panel = *WinMain::existing(); // the panel asks
  QTimer *TimerQuit = panel.TimerQuit;
  App &app = App::get();
  // A failure keeps the panel: the user can try again.
  return Fncts::GuardedValue("WinMain::Event_CancelClosing", true, [&]() -> bool {
    // 1. Quitting confirmed: the panel may close.
    if (app.DrapOkQuit) {
      if (!appQuitting)
        Fncts::InternalError(Fncts::InternalErrorText(QStringLiteral("The application should be quitting!")));
      return false;
    }
    // 2. The quit item or a request of the system: refused now, the whole
    //    sequence runs from the quit timer, before any window closes.
    if (appQuitting) {
      TimerQuit->setSingleShot(true);
      TimerQuit->start();
      return true;
    }
    // 3. A plain close of the panel.
    if (Fncts::DrapMenu && !app.StartupFailed && Fncts::ShiftClose()) {
      app.MngFenetr(QStringLiteral("WinMain"), 0, false, true);
      return true;
    }
    if (!Fncts::DrapMenu) {
      Fncts::BeepNbT(1);
      return true;
    }
    if (WinCapt *c = WinCapt::existing(); c && c->DdeSauvImgAvQuit())
      return true;
    if (app.WKeyAff) {
      if (WinKey *k = WinKey::existing())
        k->close();
      app.WKeyAff = true;
    }
    // The veil's activation guard clears the start-up flag for a moment
    // (longer when the event loop is busy, as when the veil has just been
    // shown): a quit inside it is a quit after start-up all the same.
    if (WinTransp *veil = WinTransp::existing())
      veil->endActivationGuard();
    if (Fncts::AinitProg)
      PrefsSauver();
    Fncts::AinitProg = false;
    (void)panel.LaunchQuitLoupe(false, false);
    app.DrapOkQuit = true;
    Fncts::DrapMenu = false;
    if (WinCapt *c = WinCapt::existing())
      c->close();
    if (WinGalr *g = WinGalr::existing())
      g->close();
    TimerQuit->setSingleShot(true);
    TimerQuit->start();
    return true;
  });
}

void Shell::QuitTimer() {
  App &app = App::get();
  Fncts::Guarded("WinMain::TimerQuit_Action", [&] {
    if (app.DrapOkQuit)
      QuitApplication();
    else if (WinMain *panel = WinMain::existing())
      panel->close();
  });
}

void Shell::QuitRequest() {
  // Only the panel is asked: it refuses and defers to the quit sequence, so
  // no other window closes before the unsaved-picture question.
  App &app = App::get();
  app.setAppQuitting(true);
  Fncts::Guarded("App::QuitRequest", [&] { WinMain::get().close(); });
  app.setAppQuitting(false);
}

void Shell::QuitApplication() {
  App &app = App::get();
  app.setAppQuitting(true);
  // The windows still open are asked to close as the application quits.
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (QWidget *w : windows)
    if (w->isVisible() && w != WinMain::existing())
      w->close();
  if (WinMain *m = WinMain::existing())
    m->close();
  app.setAppQuitting(false);
  QCoreApplication::exit(app.ExitCode());
}
