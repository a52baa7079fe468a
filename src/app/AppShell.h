#pragma once

#include <QRect>
#include <QString>

class QTimer;
class QWidget;

// What the windows ask of the application shell (src/shell): the menu
// and control enabling, the window manager, the capture folder check, the
// panel's start-up, quit sequence and job poller, and the few calls that
// reach across windows. The core and the windows know only this interface;
// the shell puts its implementation in place at start-up (App::SetShell).
// Without a shell (tests of one window alone) the App members that forward
// here do nothing and answer a neutral value.
//
// Every member is for the user-interface thread.
class AppShell {
public:
  virtual ~AppShell() = default;

  // App::EnableMenuBoutons, App::Event_MenuBarSelected.
  virtual void EnableMenuBoutons() = 0;
  virtual void Event_MenuBarSelected() = 0;
  // App::MngFenetr: the window manager.
  virtual QString MngFenetr(const QString &TpNomFenetr, qint8 TpNoFenetr, bool TpDpAffich, bool TpDpCache) = 0;
  // App::ChgSegButtFront: the panel's veil button without its handler's effects.
  virtual void ChgSegButtFront(bool value) = 0;
  // App::VrifDossImg: the capture folder check.
  virtual void VrifDossImg(bool warn) = 0;
  // App::QuitRequest: the platform's quit command.
  virtual void QuitRequest() = 0;

  // The panel's members whose work is the shell's.
  virtual void PanelOpening() = 0;                       // WinMain::Event_Opening
  virtual bool PanelCancelClosing(bool appQuitting) = 0; // WinMain::Event_CancelClosing
  virtual void PollJobs() = 0;                           // WinMain::TimerAct_Action
  virtual void QuitTimer() = 0;                          // WinMain::TimerQuit_Action
  // The poller's timer (WinMain::TimerAct); null while there is no panel.
  virtual QTimer *PollerTimer() = 0;

  // For the main windows (MainWindowBase): the panel's shared key handler
  // (True: consumed), and the close of the panel that starts the quit.
  virtual bool MainWindowKeyDown(const QString &text) = 0;
  virtual void ClosePanel() = 0;

  // For the preferences window: the help tags of the main windows shown or
  // cleared again; the panel folded back; the capture editor's frame
  // (empty when there is no editor).
  virtual void RefreshHelpTags() = 0;
  virtual void FoldPanel() = 0;
  virtual QRect EditorGeometry() = 0;

  // For the veil: the key viewer's window, which it keeps in front of it
  // while full screen; null while there is none.
  virtual QWidget *KeyViewerWindow() = 0;
};
