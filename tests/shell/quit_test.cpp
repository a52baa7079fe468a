#include "ShellFixture.h"

#include "keyviewer/WinKey.h"
#include "prefs/file/PrefsFile.h"
#include "text/Localisation.h"

#include "util/ScopedValue.h"

#include "QtPrint.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

using A = platform::MessageAnswer;

QByteArray bytesOf(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

class Quit : public ShellFixture {
protected:
  App &app = App::get();
  QTemporaryDir dir;
  void SetUp() override {
    ShellFixture::SetUp();
    WinCapt::get().Img.markClean();
    app.WKeyAff = false;
  }
  void TearDown() override {
    WinMain::get().TimerQuit->stop();
    app.DrapOkQuit = false;
    WinCapt::get().Img.markClean();
    ShellFixture::TearDown();
  }
  void unsavedPicture() {
    QImage p(6, 6, QImage::Format_RGB32);
    p.fill(Qt::gray);
    ASSERT_TRUE(p.save(dir.filePath("u.png")));
    WinCapt::get().DebutCapt(dir.filePath("u.png"), false, false);
    WinCapt::get().Img.markChanged();
  }
  int questions() const {
    int n = 0;
    for (const auto &s : fake.dialogs.shown)
      n += s.kind == platform::fakes::FakeDialogs::Kind::Message &&
           s.message.body.contains(Localisation::Txt_ImgNonSauv());
    return n;
  }
};

TEST_F(Quit, PlainCloseRunsTheWholeSequence) {
  app.WKeyAff = true;
  WinKey::get().Show();
  app.MngFenetr("WinGalr", 0, true, false);
  app.MngFenetr("WinCapt", 0, true, false);
  EXPECT_TRUE(WinMain::get().Event_CancelClosing(false)) << "the panel waits for the quit timer";
  EXPECT_TRUE(app.DrapOkQuit);
  EXPECT_FALSE(Fncts::DrapMenu);
  EXPECT_FALSE(Fncts::AinitProg);
  EXPECT_TRUE(app.WKeyAff) << "recorded as open for the next start";
  EXPECT_FALSE(WinKey::get().isVisible());
  EXPECT_FALSE(WinCapt::get().isVisible());
  EXPECT_FALSE(WinGalr::get().isVisible());
  EXPECT_TRUE(WinMain::get().TimerQuit->isActive());
  EXPECT_TRUE(WinMain::get().TimerQuit->isSingleShot());
  EXPECT_EQ(WinMain::get().TimerQuit->interval(), 10);
  // The panel then closes without complaint.
  EXPECT_FALSE(WinMain::get().Event_CancelClosing(true));
  EXPECT_TRUE(plainTexts().isEmpty());
}

// The desktop closes the veil just after it has become the active window,
// while its activation guard holds the start-up flag cleared: on a busy
// loop (the veil just shown) the quit timer's turn can come before the
// guard's. The quit goes through and writes the preferences all the same,
// and the guard does not set the flag again once the quit has cleared it.
TEST_F(Quit, TheVeilClosedInsideItsActivationGuardQuitsAndWritesThePreferences) {
  QTemporaryDir prefs;
  ScopedValue folder(Fncts::DossierPref, prefs.path());
  WinMain &panel = WinMain::get();
  panel.show();
  panel.SegButtFront->setChecked(true);
  WinTransp &veil = WinTransp::get();
  veil.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil));
  QApplication::setActiveWindow(&veil);
  ASSERT_TRUE(veil.TimerDrapWinT->isActive()) << "the veil's activation guard";
  ASSERT_FALSE(Fncts::AinitProg);

  // A close of the window itself, as the desktop's close command asks it
  // (spontaneous), then the quit timer's turn.
  veil.windowHandle()->close();
  ASSERT_TRUE(panel.TimerQuit->isActive()) << "the close starts the quit";
  panel.TimerQuit->stop();
  panel.TimerQuit_Action();

  EXPECT_TRUE(app.DrapOkQuit);
  EXPECT_TRUE(QFile::exists(QDir(prefs.path()).filePath(QStringLiteral("Quorvane Prefs.txt"))));
  EXPECT_FALSE(veil.TimerDrapWinT->isActive());
  EXPECT_FALSE(Fncts::AinitProg);
  EXPECT_TRUE(veil.isVisible()) << "the veil closes with the confirmed quit only";
}

// A preferences file kept as a link (a dotfile manager keeps it so) stays
// one through "Quitter": the file it leads to gets the new settings. A link
// that leads nowhere, or into a folder that cannot be written, gets the
// writer's message and loses nothing: the link and what it points to stay.
TEST_F(Quit, APreferencesFileKeptAsALinkStaysOneThroughTheQuit) {
  QTemporaryDir prefs, store;
  ScopedValue folder(Fncts::DossierPref, prefs.path());
  const QString file = QDir(prefs.path()).filePath(QStringLiteral("Quorvane Prefs.txt"));
  const QByteArray old = "Volume Sonore :@: 20\n";
  auto plain = [&](const QString &path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(old);
    return path;
  };
  QDir().mkpath(store.filePath("sub"));
  const QString kept = plain(store.filePath("sub/prefs.txt"));
  ASSERT_TRUE(QFile::link(kept, store.filePath("step.txt")));
  const QString roFolder = store.filePath("ro");
  const testsupport::ScopedTmpfs disk(roFolder, QStringLiteral("size=64k"));
  if (!disk.mounted())
    GTEST_SKIP() << "a tmpfs cannot be mounted here (not root)";
  const QString roFile = plain(QDir(roFolder).filePath("prefs.txt"));
  ASSERT_EQ(
      testsupport::runHelper(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), roFolder}),
      0);
  const QString failed =
      QStringLiteral("Error ! Please contact the authors.\nPrefsSauver, problem while writing file!");
  const struct {
    const char *what;
    QString link; // what the preferences file links to
    QString end;  // the file it leads to, none for a broken link
    bool written;
  } cases[] = {
      {"a link", kept, kept, true},
      {"a chain of links", store.filePath("step.txt"), kept, true},
      {"a relative link", QDir(prefs.path()).relativeFilePath(kept), kept, true},
      {"a broken link", store.filePath("gone.txt"), QString(), false},
      {"a link into a read-only folder", roFile, roFile, false},
  };
  for (const auto &k : cases) {
    QFile::remove(file);
    ASSERT_TRUE(QFile::link(k.link, file)) << k.what;
    Fncts::AinitProg = true; // as before a quit: the start is over, the interface free
    Fncts::DrapMenu = true;
    app.DrapOkQuit = false;
    fake.dialogs.shown.clear();
    const int beeps = fake.sounds.beeps;
    app.DefVolSon(70, true);
    app.QuitRequest(); // "Fichier › Quitter"
    WinMain::get().TimerQuit->stop();
    WinMain::get().TimerQuit_Action();
    WinMain::get().TimerQuit->stop();
    EXPECT_TRUE(app.DrapOkQuit) << k.what << ": the quit goes on";
    EXPECT_TRUE(QFileInfo(file).isSymLink()) << k.what;
    EXPECT_EQ(QDir::cleanPath(QFileInfo(file).symLinkTarget()),
              QDir::cleanPath(QDir(prefs.path()).absoluteFilePath(k.link)))
        << k.what << ": the link is kept as it was";
    if (k.written) {
      const prefs::Values values = prefs::parse(bytesOf(k.end)).values;
      EXPECT_EQ(values.count(), prefs::KeyCount) << k.what;
      EXPECT_EQ(values.text(prefs::Key::VolumeSonore), "70") << k.what;
      EXPECT_TRUE(plainTexts().isEmpty()) << k.what;
      EXPECT_EQ(fake.sounds.beeps, beeps) << k.what;
      plain(kept);
    } else {
      EXPECT_EQ(plainTexts(), QStringList{failed}) << k.what;
      EXPECT_EQ(fake.sounds.beeps, beeps + 3) << k.what;
      if (!k.end.isEmpty()) {
        EXPECT_EQ(bytesOf(k.end), old) << k.what << ": what the link leads to is untouched";
      }
    }
    EXPECT_FALSE(QFileInfo::exists(store.filePath("gone.txt"))) << k.what;
    EXPECT_EQ(QDir(store.filePath("sub")).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"prefs.txt"})
        << k.what << ": nothing left beside the file";
    EXPECT_EQ(QDir(prefs.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"Quorvane Prefs.txt"})
        << k.what << ": nothing left beside the link";
  }
}

TEST_F(Quit, RefusedWhileBusyAndShiftOnlyHides) {
  Fncts::DrapMenu = false;
  const int beeps = fake.sounds.beeps;
  EXPECT_TRUE(WinMain::get().Event_CancelClosing(false));
  EXPECT_EQ(fake.sounds.beeps, beeps + 1);
  EXPECT_FALSE(app.DrapOkQuit);
  // Shift while busy: still the beep, not the hide.
  fake.keys.shiftDown = true;
  app.MngFenetr("WinMain", 0, true, false);
  EXPECT_TRUE(WinMain::get().Event_CancelClosing(false));
  EXPECT_TRUE(WinMain::get().isVisible());
  Fncts::DrapMenu = true;
  app.MngFenetr("WinGalr", 0, true, false);
  EXPECT_TRUE(WinMain::get().Event_CancelClosing(false));
  EXPECT_FALSE(WinMain::get().isVisible());
  EXPECT_FALSE(app.DrapOkQuit);
  EXPECT_TRUE(Fncts::AinitProg);
}

TEST_F(Quit, TheQuitItemAsksTheQuestionBeforeAnyWindowCloses) {
  unsavedPicture();
  app.MngFenetr("WinGalr", 0, true, false);
  app.MngFenetr("WinCapt", 0, true, false);
  app.QuitRequest();
  EXPECT_TRUE(WinMain::get().TimerQuit->isActive());
  EXPECT_TRUE(WinCapt::get().isVisible());
  EXPECT_TRUE(WinGalr::get().isVisible());
  EXPECT_EQ(questions(), 0);
  // The quit timer runs the sequence: the question comes first.
  fake.dialogs.messageAnswers.enqueue(A::Action); // "Ne pas quitter"
  WinMain::get().TimerQuit->stop();
  WinMain::get().TimerQuit_Action();
  EXPECT_EQ(questions(), 1);
  EXPECT_FALSE(app.DrapOkQuit);
  EXPECT_TRUE(WinCapt::get().isVisible());
  EXPECT_TRUE(WinGalr::get().isVisible());
  EXPECT_TRUE(Fncts::AinitProg) << "nothing written";
  EXPECT_EQ(app.MngFenetr(QString(), -128, false, false), "WinCapt");
}

TEST_F(Quit, DismissingTheQuestionMeansStay) {
  unsavedPicture();
  app.MngFenetr("WinCapt", 0, true, false);
  fake.dialogs.messageAnswers.enqueue(A::Other); // Escape or the close box
  EXPECT_TRUE(WinMain::get().Event_CancelClosing(false));
  EXPECT_FALSE(app.DrapOkQuit);
  EXPECT_TRUE(WinCapt::get().DrapSauverImg());
  const auto &q = fake.dialogs.shown.last().message;
  EXPECT_EQ(q.action, "Ne pas quitter");
  EXPECT_EQ(q.cancel, "Quitter");
}

TEST_F(Quit, GalleryStaysWhenTheQuitIsAbandoned) {
  unsavedPicture();
  app.MngFenetr("WinGalr", 0, true, false);
  fake.dialogs.messageAnswers.enqueue(A::Action);
  WinGalr::get().close();
  EXPECT_TRUE(WinGalr::get().isVisible());
  EXPECT_FALSE(app.DrapOkQuit);
}

TEST_F(Quit, EditorCloseBoxAsksOnceThenQuits) {
  unsavedPicture();
  app.MngFenetr("WinCapt", 0, true, false);
  fake.dialogs.messageAnswers.enqueue(A::Cancel); // "Quitter"
  WinCapt::get().close();
  EXPECT_EQ(questions(), 1);
  EXPECT_TRUE(app.DrapOkQuit);
  EXPECT_FALSE(WinCapt::get().isVisible());
  EXPECT_FALSE(WinCapt::get().DrapSauverImg());
  EXPECT_TRUE(WinMain::get().TimerQuit->isActive());
}

TEST_F(Quit, BusyEditorAndGalleryRefuseUnlessQuitting) {
  app.MngFenetr("WinCapt", 0, true, false);
  app.MngFenetr("WinGalr", 0, true, false);
  Fncts::DrapMenu = false;
  EXPECT_TRUE(WinCapt::get().Event_CancelClosing(false));
  EXPECT_TRUE(WinGalr::get().Event_CancelClosing(false));
  app.DrapOkQuit = true;
  EXPECT_FALSE(WinCapt::get().Event_CancelClosing(false));
  EXPECT_FALSE(WinGalr::get().Event_CancelClosing(false));
}

TEST_F(Quit, ConfirmedQuitOutsideAnApplicationQuitIsReported) {
  app.DrapOkQuit = true;
  EXPECT_FALSE(WinMain::get().Event_CancelClosing(false));
  EXPECT_EQ(plainTexts(), QStringList{"Error ! Please contact the authors.\nThe application should be quitting!"});
}

} // namespace
