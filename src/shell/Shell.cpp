#include "shell/Shell.h"

#include "app/App.h"
#include "app/JobPoller.h"
#include "capture/WinCapt.h"
#include "measure/WinMain.h"
#include "shell/ShellInternal.h"

void Shell::Install() {
  App::setShell(&get());
  // The jobs the panel's timer runs, each registered by its owner.
  static bool registered = false;
  if (!registered) {
    registered = true;
    WinCapt::RegisterTurnWords(JobPoller::get());
    shellinternal::registerCaptureWords(JobPoller::get());
  }
}

Shell &Shell::get() {
  static Shell shell;
  return shell;
}

bool Shell::MainWindowKeyDown(const QString &text) {
  return WinMain::Event_KeyDown(text);
}

void Shell::ClosePanel() {
  WinMain::get().close(); // the program's quit sequence
}
