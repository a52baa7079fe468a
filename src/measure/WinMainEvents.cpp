// The panel's window events: fold, activation, keys, drops, close.
#include "measure/WinMain.h"

#include "app/App.h"
#include "app/AppShell.h"
#include "app/SharedResources.h"
#include "measure/WinTransp.h"
#include "measure/update/VersionCheck.h"
#include "platform/Services.h"
#include "prefs/WinPref.h"
#include "util/CloseAnswer.h"
#include "util/Fncts.h"
#include "util/Guarded.h"
#include "util/ScopedValue.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>

// Keeps the panel at one of two content heights and turns Qt's window, key and close events into
// calls of its handlers. Folding works both ways: the triangle sets the height, and a resize from
// elsewhere is snapped to one of the two heights and sets the triangle. Fncts::AinitProg keeps the
// two apart, since Event_Resized acts only while it is true and the triangle's handler holds it
// false. Start-up, job polling and quitting are passed to the shell.
void WinMain::DisclosTriang_ValueChanged() {
  // Held false until the handler returns, so that the resize below, which reaches Event_Resized
  // through resizeEvent, does not act on the triangle again.
  ScopedValue cleared(Fncts::AinitProg, false);
  const bool unfolded = DisclosTriang->isChecked();
  DisclosTriang->setArrowType(unfolded ? Qt::DownArrow : Qt::RightArrow);
  setContentHeight(unfolded ? kUnfoldedHeight : kFoldedHeight);
  ClearPrefsFoldBack();
}

void WinMain::ClearPrefsFoldBack() {
  if (WinPref *prefs = WinPref::existing())
    prefs->DpRabaissDisclosTriang = false;
}

void WinMain::AffMasqHelpTag(const QString &key, const QString &tag) {
  helpTagStore_ = Fncts::CmAffMasqHelpTag(this, helpTagStore_, key, tag);
}

void WinMain::Event_Resized() {
  if (!Fncts::AinitProg)
    return;
  // Halfway, (112 + 34) / 2 = 73: a content 80 high unfolds to 112, one of exactly 73 folds to 34.
  const double threshold = (kUnfoldedHeight + kFoldedHeight) / 2.0;
  if (contentHeight() > threshold) {
    // The resize can run this method again with AinitProg still true; it ends there, as asking for
    // the size the window already has sends no new event.
    setContentHeight(kUnfoldedHeight);
    if (!DisclosTriang->isChecked())
      DisclosTriang->setChecked(true);
  } else {
    setContentHeight(kFoldedHeight);
    if (DisclosTriang->isChecked())
      DisclosTriang->setChecked(false);
  }
}

void WinMain::Event_Activated() {
  if (Fncts::CmLabBlockUI(2, this, nullptr, nullptr)) {
    if (Fncts::AinitProg) {
      App::get().MngFenetr(QStringLiteral("WinMain"), 0, false, false);
    } else if (WinTransp *v = WinTransp::existing()) {
      QTimer *guard = v->TimerDrapWinT;
      // While AinitProg is false, the veil is raised only if it is visible and its single-shot
      // timer is still running.
      if (guard && guard->isActive() && guard->isSingleShot() && v->isVisible()) {
        v->bringForward();
        App::get().ChgSegButtFront(true);
      }
    }
  }
  Fncts::WrkArrSegButBugF(this);
}

void WinMain::Event_Minimized() {}

void WinMain::Event_Restored() {
  setMaximumWidth(width());
}

bool WinMain::Event_KeyDown(const QString &key) {
  static const QString escape(QChar(27));
  static const QString tab(QChar(9));
  App *app = App::existing();
  if (app && app->GalEnCours()) {
    // Once ArretUrg is set, a repeated Escape neither plays the sound nor pauses again.
    if (key == escape && !Fncts::ArretUrg.load()) {
      Fncts::ArretUrg = true;
      Fncts::PlayT(Zoum(), true);
      Fncts::Pause(10, false);
    }
  } else {
    const platform::KeyState &k = platform::keys();
    // Reads the keys held down, not the key received: a press with none of these three down sets
    // the flag back to false.
    Fncts::ArretUrg =
        k.keyDown(platform::keynum::Escape) || k.keyDown(platform::keynum::Space) || k.keyDown(platform::keynum::Tab);
  }
  return key != tab;
}

void WinMain::LabBlockUI_Opening(QLabel *label) {
  Fncts::LabBlockUIOpening(
      this, LabBlockUI, label,
      [this] {
        QLabel *first = LabBlockUI.at(0);
        auto *next = new QLabel(first->text(), first->parentWidget());
        next->setTextFormat(Qt::PlainText);
        next->setAlignment(first->alignment());
        next->setPalette(first->palette());
        next->setGeometry(first->geometry());
        next->setProperty("qvIndex", 1);
        // isHidden() rather than isVisible(), which is false for every label as long as the panel
        // itself is not shown.
        next->setVisible(!first->isHidden());
        return LabBlockUI.emplace_back(next);
      },
      Fncts::LineEnd());
}

bool WinMain::event(QEvent *e) {
  if (e->type() == QEvent::WindowActivate)
    Fncts::Guarded("Event_Activated", [this] { Event_Activated(); });
  const bool done = QMainWindow::event(e);
  if (e->type() == QEvent::Show) {
    // Showing the panel drops its stacking over the veil: asked again once
    // the window system has the panel.
    QTimer::singleShot(0, this, [] {
      Fncts::Guarded("WinMain::keepPanelInFront", [] {
        // Looked up when the queued call runs, since the veil may have come or gone since the
        // panel was shown.
        if (WinTransp *veil = WinTransp::existing())
          veil->keepPanelInFront();
      });
    });
  }
  if (e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest || e->type() == QEvent::StyleChange) {
    // The menu bar's height is known for sure once it is polished: the
    // limits follow it, the content keeps its height.
    const int bar = menuBarInsideHeight();
    if (bar != limitsBarHeight_) {
      // Taken with the old bar height, before applyHeightLimits() overwrites it: if the bar grows
      // from 0 to 22, a window 112 high keeps 112 of content and becomes 134 high, where
      // contentHeight() would give 90.
      const int content = height() - limitsBarHeight_;
      applyHeightLimits();
      setContentHeight(content);
    }
  }
  return done;
}

void WinMain::changeEvent(QEvent *e) {
  if (e->type() == QEvent::WindowStateChange) {
    const auto *sc = static_cast<QWindowStateChangeEvent *>(e);
    if (isMinimized())
      Fncts::Guarded("Event_Minimized", [this] { Event_Minimized(); });
    else if (sc->oldState().testFlag(Qt::WindowMinimized))
      Fncts::Guarded("Event_Restored", [this] { Event_Restored(); });
  }
  QMainWindow::changeEvent(e);
}

void WinMain::resizeEvent(QResizeEvent *e) {
  QMainWindow::resizeEvent(e);
  Fncts::Guarded("Event_Resized", [this] { Event_Resized(); });
}

// The panel's start-up, quit sequence and job poller are the shell's work;
// without a shell (a test of the panel alone) the opening does nothing and
// the panel closes freely.
void WinMain::Event_Opening() {
  if (AppShell *shell = App::shell())
    shell->PanelOpening();
}

bool WinMain::Event_CancelClosing(bool appQuitting) {
  AppShell *shell = App::shell();
  return shell && shell->PanelCancelClosing(appQuitting);
}

void WinMain::TimerAct_Action() {
  if (AppShell *shell = App::shell())
    shell->PollJobs();
}

void WinMain::TimerQuit_Action() {
  if (AppShell *shell = App::shell())
    shell->QuitTimer();
}

void WinMain::closeEvent(QCloseEvent *e) {
  App *app = App::existing();
  // Without an App the close counts as an ordinary one, not as part of quitting.
  const bool appQuitting = app && app->AppQuitting();
  Fncts::AnswerClose(e, "WinMain::Event_CancelClosing", [&] { return Event_CancelClosing(appQuitting); });
}

void WinMain::keyPressEvent(QKeyEvent *e) {
  // The key is passed as its text: Escape arrives as character 27 and Tab as character 9, while
  // keys such as the arrows give an empty text and count as consumed.
  const bool consumed = Fncts::GuardedValue("Event_KeyDown", true, [&] { return Event_KeyDown(e->text()); });
  if (consumed)
    e->accept();
  else
    QMainWindow::keyPressEvent(e);
}
