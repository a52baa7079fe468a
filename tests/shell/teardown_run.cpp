// The end of a run, in its own process: a QApplication, a sound played (and
// a second play of it while the first sounds, which makes a copy), a
// picture and a one-instance window shown, then the application ends. What
// the program kept for the run must be gone before the QApplication ends,
// and the process must exit cleanly: run under AddressSanitizer with leak
// checking on, a sound or window left to the exit handlers shows as a crash
// or a leak, and a kept one as a failed check below.
#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/SharedResources.h"
#include "keyviewer/WinKey.h"
#include "platform/AppLifetime.h"
#include "platform/Services.h"
#include "util/Fncts.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {
int failures = 0;
void check(bool ok, const char *what) {
  if (!ok) {
    std::fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}
} // namespace

int main(int argc, char **argv) {
  QTemporaryDir home;
  if (!home.isValid())
    return 2;
  for (const char *dir : {".config", ".local/share", ".cache", ".runtime"})
    QDir(home.path()).mkpath(dir);
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
  qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toLocal8Bit());
  QFile::setPermissions(home.path() + "/.runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", (home.path() + "/.runtime").toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");

  QApplication application(argc, argv);
  std::weak_ptr<platform::Sound> sound;
  QPointer<QObject> keyFilter, viewer, menuBar, appObject;
  QPointer<QLabel> picture;
  {
    platform::AppLifetime lifetime;
    Fncts::InstallErrorAndBeepHandlers(); // as the program's main
    keyFilter = dynamic_cast<QObject *>(&platform::keys());
    appObject = &App::get();
    menuBar = &MenuBar1::get();

    Fncts::SetVolSon(30);
    sound = Bip();
    check(!sound.expired(), "the sound Bip.wav loads");
    Fncts::PlayT(Bip(), false);
    Fncts::PlayT(Bip(), false);

    picture = new QLabel;
    platform::AppLifetime::deleteAtEnd(picture);
    const QIcon icon = IconApp_128();
    check(!icon.isNull(), "the application icon loads");
    picture->setPixmap(icon.pixmap(QSize(128, 128)));
    picture->show();
    viewer = &WinKey::get();

    QTimer::singleShot(300, &application, [] { QCoreApplication::exit(0); });
    check(QApplication::exec() == 0, "the event loop ends with 0");
  } // the lifetime ends here, before the application

  check(sound.expired(), "the shared sound is released before the application ends");
  check(keyFilter.isNull(), "the key-state filter is released before the application ends");
  check(viewer.isNull() && WinKey::existing() == nullptr, "the one-instance window is deleted");
  check(picture.isNull(), "the picture's window is deleted");
  check(menuBar.isNull() && appObject.isNull(), "the menu bar and the application object are deleted");
  check(QApplication::topLevelWidgets().isEmpty(), "no window is left");
  std::fprintf(stderr, "%s\n", failures ? "teardown: failed" : "teardown: clean");
  return failures ? 1 : 0;
}
