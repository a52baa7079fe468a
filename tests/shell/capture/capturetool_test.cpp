/*
 * Drives a screen capture through its three shell steps with a faked capture tool and checks what
 * the editor holds afterwards. The state passes through App: ThrPt1 names the next step and is
 * empty when no capture is under way, while ThrPt2, ThrPt3 and ThrPn1 carry its data.
 * CaptureWithTool calls the steps directly; CaptureChain also lets TimerAct_Action choose them
 * from ThrPt1, with the timer stopped. The last step returns while the tool still runs, so a test
 * has to let the event loop turn until ThrPt1 is empty.
 */
#include "app/App.h"
#include "capture/WinCapt.h"
#include "capture/plain/CaptureTool.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/Os.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "util/Fncts.h"
#include "util/plain/FnctsTesting.h"

#include "../../capture/plain/FakeTools.h"
#include "ShellWindowFixture.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using capturetest::callsOf;
using capturetest::x11Session;
using platform::fakes::FakeCaptureTools;

// The capture chain with the desktop's capture tool faked.
class CaptureWithTool : public ShellWindowFixture {
protected:
  platform::ScopedSession x11{x11Session()};
  App &app = App::get();
  // Refers to the fake held by the base fixture, which is built before this member and destroyed
  // after it.
  FakeCaptureTools &tools = fake.captureTools;
  QTemporaryDir sources; // what the tool writes, outside the capture folder
  QString shot;
  WinCapt *c = nullptr;
  int savedTimeout = 0;

  void SetUp() override {
    ShellWindowFixture::SetUp();
    app.DossImg = dir.path();
    c = &WinCapt::get();
    // Marked clean first, so that a picture left by an earlier test does not count as unsaved when
    // the editor is emptied.
    c->Img.markClean();
    c->DebutCapt(QString(), false, false);
    // The window is shared between tests and keeps its ticks, so the state is set here rather than
    // assumed.
    WinPref::get().CheckBoxCaptSon->setChecked(true);
    // The tests count on this size: a full capture is expected to be 200 by 100, and the veil has
    // to lie inside it.
    QImage p(200, 100, QImage::Format_RGB32);
    p.fill(Qt::darkCyan);
    shot = sources.filePath("shot-source.png");
    ASSERT_TRUE(p.save(shot));
    // timeoutMs() gives a reference to a value that outlives the test. It is kept here so that
    // TearDown can put it back after a test has shortened it.
    savedTimeout = capturetool::timeoutMs();
  }
  void TearDown() override {
    capturetool::timeoutMs() = savedTimeout;
    // A test that failed half way can leave a job waiting and the interface held, so both are
    // released before the editor is emptied.
    app.MailboxIdle();
    Fncts::DrapMenu = true;
    c->Img.markClean();
    c->DebutCapt(QString(), false, false);
    ShellWindowFixture::TearDown();
  }
  // Steps 1 to 3 of a capture, the poller's part done by hand, up to the
  // told end of the tool's run.
  void capture(const QString &letters, bool veil) {
    // ThrPt1 is checked after each step because it tells that the step handed on to the next. An
    // ASSERT that fails in here leaves only this helper, and the calling test goes on with its own
    // checks.
    Shell::get().CmdShellCaptEcrA(letters, veil);
    ASSERT_EQ(app.ThrPt1(), "MilieuCdeShellSCapt");
    Shell::get().CmdShellCaptEcrB();
    ASSERT_EQ(app.ThrPt1(), "FinCdeShellSCapt");
    Shell::get().CmdShellCaptEcrC();
    ASSERT_TRUE(testsupport::waitUntil([&] { return app.ThrPt1().isEmpty(); }, 10000)) << "the capture never ended";
  }
  void expectFreed() {
    EXPECT_TRUE(Fncts::DrapMenu);
    EXPECT_TRUE(app.ThrPt1().isEmpty());
    // -1 is the idle value of ThrPn1, which otherwise holds the seconds of a delayed capture.
    EXPECT_EQ(app.ThrPn1(), -1);
    EXPECT_TRUE(c->isVisible()) << "the editor comes back";
  }
};

TEST_F(CaptureWithTool, ASuccessfulCaptureOpensThePictureAndDeletesTheFile) {
  tools.installed << "scrot";
  tools.picture = shot;
  capture("C", false);
  // Only the first two words are compared, since the path after them holds the time of the
  // capture.
  EXPECT_EQ(callsOf(tools).section(' ', 0, 1), "-o -p") << callsOf(tools).toStdString();
  EXPECT_EQ(c->ImgC_W(), 200);
  EXPECT_EQ(c->ImgC_H(), 100);
  // True after a picture has been loaded from a capture, and false after a run that loaded none.
  EXPECT_TRUE(c->DrapSauverImg());
  EXPECT_TRUE(c->TxtFieldNomSauv->text().startsWith("Capt_"));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(c->TxtFieldNomSauv->text() + ".png"))) << "deleted after loading";
  EXPECT_EQ(c->ImgC_DpiH(), 72);
  expectFreed();
  EXPECT_TRUE(fake.dialogs.texts().isEmpty()) << fake.dialogs.texts().join("|").toStdString();
}

TEST_F(CaptureWithTool, AVeilCaptureIsCutToTheVeil) {
  tools.installed << "gnome-screenshot";
  tools.picture = shot;
  WinTransp &veil = WinTransp::get();
  veil.setGeometry(10, 20, 150, 70);
  // Read back from the window rather than repeated, so that the test follows the geometry the
  // window really took.
  const QRect r = veil.geometry();
  // The right edge is 10 + 150 - 1 = 159, within the last column, 199, of the fake picture. A veil
  // reaching past it would be cut to less than its own size.
  ASSERT_LE(r.right(), 199);
  capture(QString(), true);
  EXPECT_EQ(callsOf(tools).section(' ', 0, 0), "-f");
  EXPECT_EQ(QSize(c->ImgC_W(), c->ImgC_H()), r.size());
  expectFreed();
}

TEST_F(CaptureWithTool, AFailedEmptyOrHungToolLoadsNothingAndFreesTheInterface) {
  const QString empty = sources.filePath("empty-source.png");
  // The unnamed QFile is destroyed at the end of the statement, which closes it and leaves an
  // empty file behind.
  ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
  // Each row fails for one reason. The run with exit code 1 still writes a good picture, so only
  // the code can stop the loading; the next two rows end with code 0, so the file itself has to be
  // found wanting.
  const struct {
    const char *what;
    platform::RunResult result;
    bool writes, emptyFile, hangs;
  } cases[] = {
      {"exit code 1", {true, 1, false}, true, false, false},
      {"no file", {true, 0, false}, false, false, false},
      {"an empty file", {true, 0, false}, true, true, false},
      {"a hang", {true, 0, false}, false, false, true},
  };
  // Short enough for the hanging tool to reach its bound quickly, and far below the 10000 ms that
  // capture() waits.
  capturetool::timeoutMs() = 300;
  tools.installed << "maim";
  for (const auto &k : cases) {
    // The rows share one fixture, so the runs, the kills and the dialogs of the last row are
    // cleared before they are counted again.
    tools.runs.clear();
    tools.killed = 0;
    tools.result = k.result;
    tools.picture = k.writes ? (k.emptyFile ? empty : shot) : QString();
    tools.hangs = k.hangs;
    c->Img.markClean();
    fake.dialogs.shown.clear();
    capture("s", false);
    EXPECT_EQ(callsOf(tools), "-s -u " + app.DossImg + "/" + c->TxtFieldNomSauv->text() + ".png") << k.what;
    EXPECT_EQ(tools.killed, k.hangs ? 1 : 0) << k.what << ": a tool past its bound is killed";
    // A width of 0 means that the editor holds no picture.
    EXPECT_EQ(c->ImgC_W(), 0) << k.what;
    EXPECT_FALSE(c->DrapSauverImg()) << k.what;
    expectFreed();
    EXPECT_TRUE(fake.dialogs.texts().isEmpty()) << k.what << ": " << fake.dialogs.texts().join("|").toStdString();
  }
}

// The tool runs while the event loop goes on: the program's windows paint,
// the interface stays held, and a second run of the step starts no second
// tool; the tool's end then opens its picture.
TEST_F(CaptureWithTool, TheWindowsPaintWhileTheToolRuns) {
  tools.installed << "scrot";
  tools.picture = shot;
  // Keeps the fake tool running until tools.end() is called, so the state in the middle of a
  // capture can be looked at.
  tools.hangs = true;
  WinMain &panel = WinMain::get();
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  // Counts the paint events of the panel. It returns false so that each event still reaches the
  // panel, which then really paints.
  struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override {
      if (e->type() == QEvent::Paint)
        ++paints;
      return false;
    }
  } counter;
  panel.installEventFilter(&counter);
  Shell::get().CmdShellCaptEcrA("s", false);
  Shell::get().CmdShellCaptEcrB();
  Shell::get().CmdShellCaptEcrC();
  EXPECT_TRUE(tools.running()) << "the step returns while the tool runs";
  EXPECT_EQ(app.ThrPt1(), "FinCdeShellSCapt");
  EXPECT_FALSE(Fncts::DrapMenu) << "the interface stays held";
  // Showing the panel has painted it already, so only paints after this point prove that it is
  // drawn while the tool runs.
  const int before = counter.paints;
  // update() only asks for a paint; the wait that follows runs the event loop which delivers it.
  panel.update();
  EXPECT_TRUE(testsupport::waitUntil([&] { return counter.paints > before; }, 5000)) << "the panel never painted";
  Shell::get().CmdShellCaptEcrC();
  EXPECT_EQ(tools.runs.size(), 1) << "one capture at a time";
  EXPECT_TRUE(tools.running());
  tools.end();
  // The end of the run is told through the event loop, so the job is not expected to be gone as
  // soon as end() returns.
  EXPECT_TRUE(testsupport::waitUntil([&] { return app.ThrPt1().isEmpty(); }, 5000));
  panel.removeEventFilter(&counter);
  panel.hide();
  EXPECT_EQ(c->ImgC_W(), 200);
  EXPECT_TRUE(c->DrapSauverImg());
  expectFreed();
}

// Nothing is added to tools.installed here. The chain must still empty ThrPt1, or the wait in
// capture() would fail.
TEST_F(CaptureWithTool, WithoutAToolTheCaptureStillEndsCleanly) {
  // The tool went away between the menu and the run.
  capture(QString(), false);
  EXPECT_EQ(c->ImgC_W(), 0);
  expectFreed();
}

} // namespace

namespace {

TEST_F(CaptureWithTool, AnOldCaptureThatCannotGoStopsTheCaptureWhateverTheAnswer) {
  tools.installed << "scrot";
  tools.picture = shot;
  // The clock is stopped at noon local time, so the name of the capture is known beforehand:
  // Capt_2026-01-01_12'00'00.
  fake.clock.now = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::LocalTime).toUTC();
  const QString base = "Capt_2026-01-01_12'00'00";
  // Splitting on an empty string gives single characters, with empty parts at both ends that are
  // skipped. The dash stands for no suffix, so 27 files are made: the plain name and one for each
  // letter from a to z. No free name is then left for that second.
  for (const QString &suffix : QString("-abcdefghijklmnopqrstuvwxyz").split(QString(), Qt::SkipEmptyParts)) {
    QFile f(dir.filePath(base + (suffix == "-" ? QString() : suffix) + ".png"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  // Makes each deletion fail while the hook is set. It is program-wide, so it is taken off right
  // after the step, before any check can leave the test.
  Fncts::testing::SetDeleteRefusal([](const QString &) { return true; });
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Action); // "Remplacer"
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Action); // "Ok"
  Shell::get().CmdShellCaptEcrA("s", false);
  Fncts::testing::SetDeleteRefusal(nullptr);
  EXPECT_EQ(fake.dialogs.texts().constLast(), "Remplacement impossible !");
  EXPECT_TRUE(app.ThrPt1().isEmpty()) << "no capture job";
  EXPECT_TRUE(Fncts::DrapMenu);
  EXPECT_TRUE(tools.runs.isEmpty()) << "the tool never ran";
  QFile old(dir.filePath(base + ".png"));
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  // The old content shows that the file was neither replaced nor emptied.
  EXPECT_EQ(old.readAll(), "old");
}

} // namespace

namespace {

// The capture chain's steps run by the panel's poller, the poller's timer
// stopped: each step is run by hand.
class CaptureChain : public CaptureWithTool {
protected:
  void SetUp() override {
    CaptureWithTool::SetUp();
    // Stopped after the base SetUp, so that no step runs by itself once the event loop turns. The
    // timer is stopped directly, so App is then told of its state.
    WinMain::get().TimerAct->stop();
    app.NoteTimerActState();
  }
  void TearDown() override {
    WinMain::get().TimerAct->stop();
    app.NoteTimerActState();
    CaptureWithTool::TearDown();
  }
  // The told end of the tool's run.
  void waitForTheEnd() {
    ASSERT_TRUE(testsupport::waitUntil([&] { return app.ThrPt1().isEmpty(); }, 10000)) << "the capture never ended";
  }
};

TEST_F(CaptureChain, PollerRunsTheStepsOfACapture) {
  WinPref &p = WinPref::get();
  p.CheckBoxCaptSon->setChecked(false);
  app.MngFenetr("WinCapt", 0, true, false);
  Shell::get().CmdShellCaptEcrA("T", false);
  EXPECT_FALSE(Fncts::DrapMenu);
  EXPECT_FALSE(WinCapt::get().isVisible()) << "the editor leaves the screen";
  EXPECT_EQ(app.ThrPt1(), "MilieuCdeShellSCapt");
  // Kept now, because the next step overwrites ThrPt2 with the tool's command line.
  const QString base = app.ThrPt2();
  EXPECT_TRUE(base.startsWith("Capt_"));
  // The time varies, so only the length is compared: 5 for the prefix, 10 for the date, 1 for the
  // underscore and 8 for the time make 24.
  EXPECT_EQ(base.size(), QString("Capt_2026-01-01_12'00'00").size());
  EXPECT_TRUE(WinMain::get().TimerAct->isActive());
  EXPECT_EQ(WinMain::get().TimerAct->interval(), 100);

  // Step 2: the delayed screen capture, sound unticked, with the Mac's tool
  // (the branches of the other desktops' tools are the capture folder's
  // tests).
  platform::ScopedOs mac(platform::Os::Mac);
  // The first step has started the timer again; it is stopped so that only the direct calls below
  // run a step.
  WinMain::get().TimerAct->stop();
  p.PopMenuDelaiAvCapt->setCurrentIndex(p.PopMenuDelaiAvCapt->findText("2"));
  WinMain::get().TimerAct_Action();
  // With a delay chosen, the chain goes to the countdown state instead of straight to the tool,
  // and ThrPn1 holds the 2 seconds to count.
  EXPECT_EQ(app.ThrPt1(), "BeepCdeShellSCapt");
  EXPECT_EQ(app.ThrPn1(), 2);
  EXPECT_EQ(app.ThrPt3(), " -x");
  EXPECT_EQ(app.ThrPt2(), "screencapture -x " + QDir::toNativeSeparators(dir.filePath(base + ".png")));
  EXPECT_EQ(WinCapt::get().MemDefNomSauv, base);
  EXPECT_FALSE(app.AppIsFront);

  // Step 3: the tool ran but left no file: nothing loaded, no message.
  app.setThrPt1("FinCdeShellSCapt");
  WinMain::get().TimerAct_Action();
  waitForTheEnd();
  ASSERT_EQ(tools.runs.size(), 1);
  EXPECT_EQ(tools.runs.first().program, "screencapture");
  // The path is passed as an argument of its own, although ThrPt2 held the whole command as one
  // string.
  EXPECT_EQ(tools.runs.first().arguments, (QStringList{"-x", QDir::toNativeSeparators(dir.filePath(base + ".png"))}));
  EXPECT_TRUE(Fncts::DrapMenu);
  EXPECT_TRUE(WinCapt::get().isVisible());
  EXPECT_TRUE(app.ThrPt1().isEmpty());
  EXPECT_EQ(app.ThrPn1(), -1);
  EXPECT_TRUE(app.ThrPf1().isEmpty());
  EXPECT_TRUE(fake.dialogs.texts().isEmpty()) << fake.dialogs.texts().join("|").toStdString();
}

// Runs a capture up to the tool's end, with the tool having written a picture.
void runCaptureThatWritesAPicture(App &app, const QTemporaryDir &dir) {
  WinCapt::get().Img.markClean();
  WinPref::get().CheckBoxCaptSon->setChecked(false);
  Shell::get().CmdShellCaptEcrA("T", false);
  // Worked out before the second step runs, while ThrPt2 still holds the bare name.
  const QString target = dir.filePath(app.ThrPt2() + ".png");
  WinMain::get().TimerAct->stop();
  WinMain::get().TimerAct_Action();
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // The fake is given no picture to write here, so the test puts one at the target itself, before
  // the last step starts the run that leads to its loading.
  ASSERT_TRUE(picture.save(target));
  app.setThrPt1("FinCdeShellSCapt");
  WinMain::get().TimerAct_Action();
}

TEST_F(CaptureChain, TheCapturedFileIsLoadedThenDeletedWithoutABeep) {
  platform::ScopedOs mac(platform::Os::Mac);
  runCaptureThatWritesAPicture(app, dir);
  waitForTheEnd();
  // The size is that of the picture saved by hand, so the editor has loaded that very file.
  EXPECT_EQ(WinCapt::get().ImgCapt().size(), QSize(8, 6));
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "the temporary capture file is removed";
  EXPECT_EQ(fake.sounds.beeps, 0);
}

} // namespace
