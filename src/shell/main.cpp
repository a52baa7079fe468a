// The program's entry: the application, its file types, the application
// object with its menu bar and handlers, then the event loop. The opening
// event creates the hidden panel, whose opening runs the rest of start-up.
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "platform/AppLifetime.h"
#include "platform/Os.h"
#include "platform/QtTranslations.h"
#include "platform/Services.h"
#include "shell/Shell.h"
#include "util/Fncts.h"

#include <QApplication>
#include <QTimer>

#include <vector>

int main(int argc, char **argv) {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  // In a Wayland session the program runs on X11 through XWayland where it
  // can, so its windows keep their places and their stacking. The choice
  // goes to Qt as an argument, not through the environment, so the programs
  // it starts (capture tools, the browser) run as the session has them.
  std::vector<char *> args(argv, argv + argc);
  char platformFlag[] = "-platform";
  char xcb[] = "xcb";
  char wayland[] = "wayland";
  switch (platform::choosePlatform(platform::session())) {
  case platform::PlatformChoice::X11OnWayland:
    args.insert(args.begin() + 1, {platformFlag, xcb});
    break;
  case platform::PlatformChoice::NativeWayland:
    args.insert(args.begin() + 1, {platformFlag, wayland});
    break;
  case platform::PlatformChoice::AsQtChooses:
    break;
  }
  int count = int(args.size());
  args.push_back(nullptr);
  QApplication application(count, args.data());
  // Owns what the program keeps for the run (services, sounds, pictures,
  // windows, the menu bar, the application object) and releases it before
  // the QApplication ends.
  platform::AppLifetime lifetime;
  // An internal error shows its box, and windowless code beeps, from now on.
  Fncts::InstallErrorAndBeepHandlers();
  // Qt's own dialogs speak French, like the program.
  (void)platform::installQtFrenchTranslations();
  QApplication::setApplicationName(App::ProductName());
  QApplication::setApplicationVersion(App::ShortVersion());
  // Hiding every window never ends the program: only the quit sequence does.
  QApplication::setQuitOnLastWindowClosed(false);
  // The key-state filter tracks from the first event on.
  (void)platform::keys();

  FileTypes::Initialize();
  App &app = App::get();
  Shell &shell = Shell::get();
  (void)MenuBar1::get();
  shell.AddMenuHandlers();
  shell.InstallPlatformHooks();

  // Once the loop runs: the opening event, then the late start-up.
  QTimer::singleShot(0, &app, [&shell] {
    shell.Event_Opening();
    shell.MakeDefaultView();
  });
  int code = QApplication::exec();
  if (code == 0)
    code = app.ExitCode();
  lifetime.releaseAll();
  return code;
}
