// The capture-folder check: a usable folder is shown, an unusable one is
// replaced by the desktop (with a warning only when asked), and without a
// desktop the folder becomes none.
#include "app/App.h"
#include "platform/fakes/FakePlatform.h"
#include "prefs/WinPref.h"
#include "util/Fncts.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::fakes::FakeDialogs;
using platform::fakes::FakePlatform;

namespace {
// Runs App::VrifDossImg on real folders and compares three results: the stored DossImg, the path
// shown in the preferences window, and the beeps and dialogs the fake recorded. App and WinPref
// are reached through get() and outlive a test, so DossImg is set before each call. The path from
// desktop() is the expected fallback, and the last test moves that folder away.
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
  // The stored path keeps no trailing separator; only the shown text gains one, a backslash.
  EXPECT_EQ(app.DossImg, QDir::toNativeSeparators(dir.path()));
  EXPECT_EQ(WinPref::get().StTextCaptDossPath->text(), Fncts::AbsPath_f(dir.path(), true));
  EXPECT_TRUE(WinPref::get().StTextCaptDossPath->text().endsWith("\\"));
  EXPECT_EQ(fake.dialogs.shown.size(), 0);
  EXPECT_EQ(fake.sounds.beeps, 0);
}

TEST(VrifDossImg, AnUnusableFolderFallsBackToTheDesktop) {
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
  // The last entry exists but is a plain file, so existence alone must not make a path usable.
  // Only the empty path runs without a warning.
  const Case cases[] = {{QString(), false}, {dir.filePath("deleted"), true}, {link, true}, {file, true}};
  for (const Case &c : cases) {
    // A new fake for each case starts the counts at zero, so one beep means one beep for this
    // folder.
    FakePlatform fake;
    App &app = App::get();
    app.DossImg = c.folder;
    app.VrifDossImg(c.warn);
    EXPECT_EQ(QDir(app.DossImg), QDir(desktop())) << c.folder.toStdString();
    EXPECT_EQ(WinPref::get().StTextCaptDossPath->text(), Fncts::AbsPath_f(desktop(), true));
    if (c.warn) {
      EXPECT_EQ(fake.sounds.beeps, 1);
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

TEST(VrifDossImg, WithoutADesktopTheFolderBecomesNone) {
  FakePlatform fake;
  const QString desk = desktop();
  const QString away = desk + ".away";
  ASSERT_TRUE(QDir().rename(desk, away));
  App &app = App::get();
  app.DossImg.clear();
  app.VrifDossImg(true);
  // The real desktop is put back before the checks, since a failing ASSERT leaves the test at once
  // and would skip the renaming.
  QDir().rename(away, desk);
  EXPECT_TRUE(app.DossImg.isEmpty());
  EXPECT_EQ(WinPref::get().StTextCaptDossPath->text(), "…");
  EXPECT_EQ(fake.sounds.beeps, 3);
  // Only the error is shown, without the fallback warning, even though warnings were asked for.
  ASSERT_EQ(fake.dialogs.texts().size(), 1);
  EXPECT_EQ(fake.dialogs.texts()[0], "Error ! Please contact the authors.\nVrifDossImg, unable to set the default "
                                     "folder for Capture to folder “Desktop” !");
}
