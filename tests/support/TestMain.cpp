// Shared main of the test executables: a temporary home folder, so that
// preferences and user folders never touch the real ones, then a
// QApplication on the platform CTest chose (offscreen unless told).
#include "platform/AppLifetime.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
  QTemporaryDir home;
  if (!home.isValid())
    return 2;
  for (const char *dir : {"Desktop", "Pictures", ".config", ".local/share", ".cache"})
    QDir(home.path()).mkpath(dir);
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
  qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toLocal8Bit());
  qputenv("XDG_DESKTOP_DIR", (home.path() + "/Desktop").toLocal8Bit());
  qputenv("XDG_PICTURES_DIR", (home.path() + "/Pictures").toLocal8Bit());
  const QString runtime = home.path() + "/.runtime";
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  // What the tests made for the run (windows, sounds, services) is released
  // before the application ends, as in the program.
  platform::AppLifetime lifetime;
  const int code = RUN_ALL_TESTS();
  lifetime.releaseAll();
  return code;
}
