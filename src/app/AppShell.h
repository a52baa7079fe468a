#pragma once

#include <QString>

class QTimer;

// The work the core hands to the application shell (src/shell): the menu
// and control enabling, the window manager, the capture folder check, the
// quit request, the panel's start-up, quit sequence and job poller, and the
// main windows' shared key and close handling. The core and the windows
// know only this interface; the shell puts its implementation in place at
// start-up (App::setShell). Without a shell (tests of one window alone) the
// App members that forward here do nothing and answer a neutral value.
//
// It grows only when work of the core moves to the shell, never because one
// window needs another: a window tells the windows above it through App's
// signals, and a value from a window above comes in as an argument from the
// caller above (docs/ARCHITECTURE.md).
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
};
