/*
 * Drives the two steps of a screen capture, then the erase menu item, through Shell, with fake
 * dialogs, clock and sounds in place of the desktop's. CmdShellCaptEcrA checks the folder and the
 * unsaved picture, picks a free file name and leaves it in ThrPt2, with the raw option letters in
 * ThrPt3. CmdShellCaptEcrB reads both and sets the next step's word, its delay and the tool's
 * final options. These values live in the shared App, so a test can start at the second step by
 * setting them itself.
 */
#include "ShellFixture.h"
#include "shell/Shell.h"

#include "measure/veil/VeilShape.h"
#include "platform/Os.h"
#include "util/ScopedValue.h"
#include "util/plain/FnctsTesting.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// App and the windows are reached through get() and outlive a test, so the timer is stopped both
// before and after each one, and NoteTimerActState follows each stop.
class CaptureChain : public ShellFixture {
protected:
  App &app = App::get();
  QTemporaryDir dir;
  void SetUp() override {
    ShellFixture::SetUp();
    app.DossImg = dir.path();
    WinMain::get().TimerAct->stop();
    app.NoteTimerActState();
  }
  void TearDown() override {
    WinMain::get().TimerAct->stop();
    app.NoteTimerActState();
    app.MailboxIdle();
    ShellFixture::TearDown();
  }
};

TEST_F(CaptureChain, AFolderThatCannotBeWrittenIsNamedAndNoCaptureStarts) {
  // Tests run as root, who may write into a read-only folder: the folder
  // check is told to refuse this one.
  const QString folder = QFileInfo(dir.path()).absoluteFilePath();
  // Absolute paths are compared, so another spelling of the same folder is refused too. The lambda
  // holds folder by reference and must be removed before the test returns.
  Fncts::testing::SetWriteRefusal([&](const QString &f) { return QFileInfo(f).absoluteFilePath() == folder; });
  app.MngFenetr("WinCapt", 0, true, false);
  Shell::get().CmdShellCaptEcrA("", false);
  Fncts::testing::SetWriteRefusal(nullptr);
  EXPECT_EQ(fake.sounds.beeps, 1);
  EXPECT_EQ(fake.dialogs.texts(),
            QStringList{"Le dossier de destination choisi pour les captures “" + QDir::toNativeSeparators(folder) +
                        "” n’est pas accessible en écriture, la capture est impossible."});
  EXPECT_EQ(fake.dialogs.shown.value(0).message.action, "Ok");
  EXPECT_EQ(app.DossImg, dir.path()) << "the folder is kept: it exists, it only cannot be written";
  EXPECT_TRUE(Fncts::DrapMenu);
  // An empty ThrPt1 means that no next step is queued.
  EXPECT_TRUE(app.ThrPt1().isEmpty());
  EXPECT_FALSE(WinMain::get().TimerAct->isActive());
  EXPECT_TRUE(WinCapt::get().isVisible()) << "nothing was hidden for a capture";
  EXPECT_TRUE(fake.opener.runs.isEmpty());
}

TEST_F(CaptureChain, TheSecondStepTakesTheDelayAndTheSoundFromTheSettings) {
  ScopedValue kept(app.settings());
  // A preferences window left by an earlier test would make the last expectation fail whatever the
  // second step does.
  delete WinPref::existing();
  struct Case {
    const char *options; // the first step's letters
    bool sound;
    int delayRow;
    const char *word;    // the next step's
    qint16 seconds;      // ThrPn1
    const char *letters; // ThrPt3 as the tool's options
  };
  // With T the delay is 8 minus the row (row 6 gives 2, row 0 gives 8); without T it is 0 whatever
  // the row. T itself is dropped from the options and silence appends x, so "CT" silent becomes "
  // -Cx", while "T" with sound leaves nothing, not even the dash.
  const Case cases[] = {
      {"T", true, 6, "BeepCdeShellSCapt", 2, ""},     {"CT", false, 0, "BeepCdeShellSCapt", 8, " -Cx"},
      {"CT", true, 7, "BeepCdeShellSCapt", 1, " -C"}, {"iow", false, 3, "FinCdeShellSCapt", 0, " -iowx"},
      {"s", true, 0, "FinCdeShellSCapt", 0, " -s"},
  };
  for (const Case &c : cases) {
    app.settings().setCaptureSound(c.sound);
    app.settings().setCaptureDelayRow(c.delayRow);
    app.setThrPt2(QStringLiteral("Capt_2026-01-01_12'00'00"));
    app.setThrPt3(QString::fromLatin1(c.options));
    Shell::get().CmdShellCaptEcrB();
    const std::string what =
        std::string(c.options) + (c.sound ? " with sound, row " : " silent, row ") + std::to_string(c.delayRow);
    EXPECT_EQ(app.ThrPt1(), c.word) << what;
    EXPECT_EQ(app.ThrPn1(), c.seconds) << what;
    EXPECT_EQ(app.ThrPt3(), c.letters) << what;
    WinMain::get().TimerAct->stop();
  }
  EXPECT_EQ(WinPref::existing(), nullptr) << "asking the settings makes no window";
}

TEST_F(CaptureChain, TwoCapturesInOneSecondGetALetter) {
  QFile taken(dir.filePath("Capt_2026-01-01_12'00'00.png"));
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  taken.close();
  // Noon is built in local time and then converted, so the expected name holds in any time zone.
  fake.clock.now = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::LocalTime).toUTC();
  Shell::get().CmdShellCaptEcrA("s", false);
  EXPECT_EQ(app.ThrPt2(), "Capt_2026-01-01_12'00'00a");
  EXPECT_EQ(app.ThrPt3(), "s");
}

TEST_F(CaptureChain, UnsavedPictureCancelsTheCapture) {
  WinCapt::get().Img.markChanged();
  // Queued before the call, which asks its question and goes on within CmdShellCaptEcrA.
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
  Shell::get().CmdShellCaptEcrA("", false);
  EXPECT_TRUE(Fncts::DrapMenu);
  EXPECT_TRUE(app.ThrPt1().isEmpty());
  WinCapt::get().Img.markClean();
}

TEST_F(CaptureChain, EraseItemErasesTheVeilShape) {
  WinMain::get().SegButtFront->setChecked(true);
  WinTransp::get().EffDessForm(5, 6, false, false, true, false, false);
  // Checks that a shape is there first; otherwise the erase below would prove nothing.
  EXPECT_FALSE(WinTransp::get().shape().state().P_DrapQueEff);
  EditClear()->setEnabled(true);
  Shell::get().DispatchMenuItem("EditClear");
  const auto &s = WinTransp::get().shape().state();
  EXPECT_TRUE(s.P_DrapQueEff);
  EXPECT_EQ(s.P_Xnbre, 20);
  EXPECT_EQ(s.P_Ynbre, 20);
  EXPECT_FALSE(s.P_DrapOval);
  WinMain::get().SegButtFront->setChecked(false);
}

} // namespace

TEST_F(CaptureChain, ReplacingAnOldCaptureThatCanBeDeletedAsksNothingMore) {
  fake.clock.now = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::LocalTime).toUTC();
  const QString base = "Capt_2026-01-01_12'00'00";
  // Splitting on an empty string gives single characters, and the empty ends are skipped. The dash
  // stands for no suffix, so 27 files take the plain name and a to z, leaving no free letter.
  for (const QString &suffix : QString("-abcdefghijklmnopqrstuvwxyz").split(QString(), Qt::SkipEmptyParts)) {
    QFile f(dir.filePath(base + (suffix == "-" ? QString() : suffix) + ".png"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  WinCapt::get().Img.markClean();
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Action); // "Remplacer"
  Shell::get().CmdShellCaptEcrA("s", false);
  EXPECT_EQ(fake.dialogs.texts().size(), 1) << fake.dialogs.texts().join("|").toStdString();
  // The plain name is the one replaced: its file is gone and the new capture takes that name
  // without a letter.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(base + ".png")));
  EXPECT_EQ(app.ThrPt2(), base);
}
