// The capture-folder check: a usable folder is shown, an unusable one is
// replaced by the desktop (with a warning only when asked), and without a
// desktop (on Linux, the home folder) the folder becomes none.
#include "app/App.h"
#include "platform/Os.h"
#include "platform/fakes/FakePlatform.h"
#include "prefs/WinPref.h"
#include "util/Fncts.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::fakes::FakeDialogs;
using platform::fakes::FakePlatform;

namespace {
// Checks what App::VrifDossImg leaves behind: the folder in DossImg, the path shown in the
// preferences window, and the beeps and dialogs recorded by the fake platform. App and WinPref are
// shared by the tests, so each case sets or clears DossImg before its call. The later tests also
// point the environment at a temporary home, so that the desktop is looked up there and not in the
// real one.
QString desktop() {
  return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}
} // namespace

TEST(VrifDossImg, AUsableFolderIsShownWithItsTrailingSeparator) {
  FakePlatform fake;
  QTemporaryDir dir;
  App &app = App::get();
  app.DossImg = QDir::toNativeSeparators(dir.path());
  app.VrifDossImg(true);
  EXPECT_EQ(app.DossImg, QDir::toNativeSeparators(dir.path()));
  // The trailing separator belongs to the text shown: DossImg keeps the path without one, while
  // the field ends with a backslash on every system.
  EXPECT_EQ(WinPref::get().StTextCaptDossPath->text(), Fncts::AbsPath_f(dir.path(), true));
  EXPECT_TRUE(WinPref::get().StTextCaptDossPath->text().endsWith("\\"));
  EXPECT_EQ(fake.dialogs.shown.size(), 0);
  EXPECT_EQ(fake.sounds.beeps, 0);
}

TEST(VrifDossImg, AnUnusableFolderFallsBackToTheDesktop) {
  // The fallback needs a desktop folder that exists, so the test stops here without one.
  ASSERT_TRUE(QFileInfo(desktop()).isDir());
  struct Case {
    QString folder;
    bool warn;
  };
  QTemporaryDir dir;
  const QString file = dir.filePath("a file");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QString link = dir.filePath("link");
  ASSERT_TRUE(QFile::link(dir.filePath("gone"), link)); // an alias whose target is gone
  // Being set, or even existing, is not enough: the last case is a plain file, which exists but is
  // no folder. Only the empty path, where nothing was chosen yet, goes without a warning.
  const Case cases[] = {{QString(), false}, {dir.filePath("deleted"), true}, {link, true}, {file, true}};
  for (const Case &c : cases) {
    // A new fake for each case starts the beeps and dialogs from zero, so the counts below belong
    // to one call.
    FakePlatform fake;
    App &app = App::get();
    app.DossImg = c.folder;
    app.VrifDossImg(c.warn);
    // Compared as folders, not as text, so a difference in spelling such as a trailing separator
    // does not matter.
    EXPECT_EQ(QDir(app.DossImg), QDir(desktop())) << c.folder.toStdString();
    EXPECT_EQ(WinPref::get().StTextCaptDossPath->text(), Fncts::AbsPath_f(desktop(), true));
    if (c.warn) {
      EXPECT_EQ(fake.sounds.beeps, 1);
      // Stops the test before shown[0] is read from an empty list.
      ASSERT_EQ(fake.dialogs.count(FakeDialogs::Kind::Message), 1);
      EXPECT_EQ(fake.dialogs.shown[0].message.body,
                "Le dossier de destination choisi pour les captures n’est pas accessible, le dossier par défaut "
                "“Desktop” a été sélectionné.");
      EXPECT_EQ(fake.dialogs.shown[0].message.action, "Ok");
      EXPECT_TRUE(fake.dialogs.shown[0].message.cancel.isEmpty());
    } else {
      EXPECT_EQ(fake.sounds.beeps, 0); // first run: silent
      EXPECT_EQ(fake.dialogs.shown.size(), 0);
    }
  }
}

// A home of its own for one test: HOME and the XDG configuration folder
// (where the user-dirs file lives) point into a temporary folder.
class TemporaryHome {
public:
  // The old values are saved before either variable is changed. The .config folder is made here
  // because userDirs() opens a file in it and would not create the folder.
  TemporaryHome() : savedHome_(qgetenv("HOME")), savedConfig_(qgetenv("XDG_CONFIG_HOME")) {
    QDir(dir_.path()).mkpath(".config");
    qputenv("HOME", dir_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (dir_.path() + "/.config").toLocal8Bit());
  }
  // The variables are put back before dir_ is destroyed, as members go after this body, so HOME
  // does not name a removed folder.
  ~TemporaryHome() {
    qputenv("HOME", savedHome_);
    qputenv("XDG_CONFIG_HOME", savedConfig_);
  }
  QString path() const { return dir_.path(); }
  // Must run before the folder check that is to read the line. The file is flushed and closed when
  // f goes out of scope.
  void userDirs(const QByteArray &line) {
    QFile f(dir_.path() + "/.config/user-dirs.dirs");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(line + "\n");
  }

private:
  QTemporaryDir dir_;
  QByteArray savedHome_, savedConfig_;
};

TEST(VrifDossImg, OnLinuxTheXdgDesktopIsUsedAndTheHomeStandsInForAMissingOne) {
  platform::ScopedOs onLinux(platform::Os::Linux);
  struct Case {
    const char *name;
    QByteArray userDirs;  // the user-dirs file's line, none when empty
    const char *make;     // the folder made in the home, none when empty
    const char *expected; // the capture folder, relative to the home
  };
  // A folder named in user-dirs wins over ~/Desktop even when it is missing: with Bureau named and
  // only Desktop made, the result is the home, not Desktop.
  const Case cases[] = {
      {"no Desktop folder", "", "", ""},
      {"~/Desktop", "", "Desktop", "Desktop"},
      {"a French desktop in user-dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"", "Bureau", "Bureau"},
      {"user-dirs names a missing folder", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"", "Desktop", ""},
      {"desktop disabled (the home itself)", "XDG_DESKTOP_DIR=\"$HOME/\"", "Desktop", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so no folder or user-dirs line carries over to the next.
    TemporaryHome home;
    if (!c.userDirs.isEmpty())
      home.userDirs(c.userDirs);
    if (*c.make) {
      ASSERT_TRUE(QDir(home.path()).mkpath(c.make));
    }
    FakePlatform fake;
    App &app = App::get();
    app.DossImg.clear();
    app.VrifDossImg(false);
    // An empty name gives the home folder itself.
    const QString expected = QDir(home.path()).filePath(c.expected);
    EXPECT_EQ(QDir(app.DossImg), QDir(expected)) << app.DossImg.toStdString();
    EXPECT_EQ(WinPref::get().StTextCaptDossPath->text(), Fncts::AbsPath_f(QDir::toNativeSeparators(expected), true));
    EXPECT_EQ(fake.dialogs.shown.size(), 0) << "no internal error on a home without a Desktop";
    EXPECT_EQ(fake.sounds.beeps, 0);
  }
}

TEST(VrifDossImg, WithNeitherADesktopNorAHomeTheFolderBecomesNone) {
  platform::ScopedOs onLinux(platform::Os::Linux);
  FakePlatform fake;
  TemporaryHome home;
  const QString gone = home.path() + "/gone";
  // Changed after TemporaryHome saved the real value, so its destructor undoes this too.
  qputenv("HOME", gone.toLocal8Bit()); // a home folder that does not exist
  App &app = App::get();
  app.DossImg.clear();
  // With nothing to fall back on, the path stays empty, the field shows an ellipsis and one error
  // text is recorded.
  app.VrifDossImg(true);
  EXPECT_TRUE(app.DossImg.isEmpty());
  EXPECT_EQ(WinPref::get().StTextCaptDossPath->text(), "…");
  EXPECT_EQ(fake.sounds.beeps, 3);
  ASSERT_EQ(fake.dialogs.texts().size(), 1);
  EXPECT_EQ(fake.dialogs.texts().at(0), "Error ! Please contact the authors.\nVrifDossImg, unable to set the default "
                                        "folder for Capture to folder “Desktop” !");
}
