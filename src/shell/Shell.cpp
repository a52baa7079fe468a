#include "shell/Shell.h"

#include "app/App.h"
#include "measure/WinMain.h"

void Shell::Install() {
  App::setShell(&get());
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
