/*
 * Runs a screen capture from the shell's first step to the picture in the editor, with small
 * scripts standing in for the screenshot programs. Each capture goes through three shell calls,
 * and the word in ThrPt1 tells which comes next. The tests check what the tool was called with,
 * what the editor loaded, and that the interface is usable again whether the tool worked, failed,
 * hung or was absent. The last test covers a capture that must end in the first step, before a
 * tool runs.
 */
#include "app/App.h"
#include "capture/WinCapt.h"
#include "capture/plain/CaptureTool.h"
#include "measure/WinTransp.h"
#include "platform/Opener.h"
#include "platform/Os.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "util/Fncts.h"
#include "util/plain/FnctsTesting.h"

#include "ShellWindowFixture.h"
#include "plain/FakeTools.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using capturetest::FakeTools;
using capturetest::x11Session;

// The capture chain with a fake tool on PATH and the real process runner.
class CaptureWithTool : public ShellWindowFixture {
protected:
  platform::ScopedSession x11{x11Session()};
  App &app = App::get();
  platform::QtOpener realOpener;
  // An optional, so that the override starts after the base SetUp and ends before the base
  // TearDown. It points at realOpener, which is declared earlier and so outlives it.
  std::optional<platform::ScopedOverrides> realRuns;
  FakeTools tools;
  QString shot;
  WinCapt *c = nullptr;
  int savedTimeout = 0;

  void SetUp() override {
    ShellWindowFixture::SetUp();
    platform::Overrides o;
    o.opener = &realOpener;
    realRuns.emplace(o);
    app.DossImg = dir.path();
    c = &WinCapt::get();
    c->DrapSauverImg = false;
    c->DebutCapt(QString(), false, false);
    WinPref::get().CheckBoxCaptSon->setChecked(true);
    QImage p(200, 100, QImage::Format_RGB32);
    p.fill(Qt::darkCyan);
    shot = dir.filePath("shot-source.png");
    ASSERT_TRUE(p.save(shot));
    // timeoutMs() gives a reference to a setting that outlasts the test, so TearDown writes the
    // old value back.
    savedTimeout = capturetool::timeoutMs();
  }
  void TearDown() override {
    capturetool::timeoutMs() = savedTimeout;
    app.MailboxIdle();
    Fncts::DrapMenu = true;
    c->DrapSauverImg = false;
    c->DebutCapt(QString(), false, false);
    realRuns.reset();
    ShellWindowFixture::TearDown();
  }
  // Steps 1 to 3 of a capture, the poller's part done by hand.
  void capture(const QString &letters, bool veil) {
    Shell::get().CmdShellCaptEcrA(letters, veil);
    // Each step must leave the word of the next one before that one is called; otherwise the
    // remaining steps are skipped.
    ASSERT_EQ(app.ThrPt1(), "MilieuCdeShellSCapt");
    Shell::get().CmdShellCaptEcrB();
    ASSERT_EQ(app.ThrPt1(), "FinCdeShellSCapt");
    Shell::get().CmdShellCaptEcrC();
  }
  void expectFreed() {
    EXPECT_TRUE(Fncts::DrapMenu);
    EXPECT_TRUE(app.ThrPt1().isEmpty());
    EXPECT_EQ(app.ThrPn1(), -1);
    EXPECT_TRUE(c->isVisible()) << "the editor comes back";
  }
};

TEST_F(CaptureWithTool, ASuccessfulCaptureOpensThePictureAndDeletesTheFile) {
  // The script copies the prepared 200 x 100 picture to the file the editor will load, so the
  // sizes below are known.
  tools.add("scrot", QStringLiteral("/bin/cp %1 \"$LAST\"").arg(shot));
  capture("C", false);
  EXPECT_EQ(tools.calls().section(' ', 0, 1), "-o -p") << tools.calls().toStdString();
  EXPECT_EQ(c->ImgC_W, 200);
  EXPECT_EQ(c->ImgC_H, 100);
  EXPECT_TRUE(c->DrapSauverImg);
  EXPECT_TRUE(c->TxtFieldNomSauv->text().startsWith("Capt_"));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(c->TxtFieldNomSauv->text() + ".png"))) << "deleted after loading";
  EXPECT_EQ(c->ImgC_DpiH, 72);
  expectFreed();
  EXPECT_TRUE(fake.dialogs.texts().isEmpty()) << fake.dialogs.texts().join("|").toStdString();
}

TEST_F(CaptureWithTool, AVeilCaptureIsCutToTheVeil) {
  tools.add("gnome-screenshot", QStringLiteral("/bin/cp %1 \"$LAST\"").arg(shot));
  WinTransp &veil = WinTransp::get();
  veil.setGeometry(10, 20, 150, 70);
  const QRect r = veil.geometry();
  // At the geometry asked for, the right edge is 10 + 150 - 1 = 159, within the picture's last
  // column, 199. A veil reaching past it could not be cut out at full size.
  ASSERT_LE(r.right(), 199);
  capture(QString(), true);
  EXPECT_EQ(tools.calls().section(' ', 0, 0), "-f");
  EXPECT_EQ(QSize(c->ImgC_W, c->ImgC_H), r.size());
  expectFreed();
}

TEST_F(CaptureWithTool, AFailedEmptyOrHungToolLoadsNothingAndFreesTheInterface) {
  // The first case writes a good picture and still fails, so the exit code alone must be enough to
  // reject it. Bodies that need no picture carry %1 in a shell comment, because arg() is applied
  // to each of them. The exec makes the sleep take the shell's place, so ending the process leaves
  // no child behind.
  const struct {
    const char *what, *body;
  } cases[] = {
      {"exit code 1", "/bin/cp %1 \"$LAST\"; exit 1"},
      {"no file", "exit 0 # %1"},
      {"an empty file", ": > \"$LAST\"; exit 0 # %1"},
      {"a hang", "exec /bin/sleep 20 # %1"},
  };
  // Far below the 20 seconds of the sleep, so the hang case ends by the timeout.
  capturetool::timeoutMs() = 1500;
  for (const auto &k : cases) {
    // A new set of tools for each case, so calls() is compared with that case's single run.
    FakeTools one;
    one.add("maim", QString::fromLatin1(k.body).arg(shot));
    c->DrapSauverImg = false;
    fake.dialogs.shown.clear();
    capture("s", false);
    EXPECT_EQ(one.calls(), "-s -u " + app.DossImg + "/" + c->TxtFieldNomSauv->text() + ".png") << k.what;
    EXPECT_EQ(c->ImgC_W, 0) << k.what;
    EXPECT_FALSE(c->DrapSauverImg) << k.what;
    expectFreed();
    EXPECT_TRUE(fake.dialogs.texts().isEmpty()) << k.what << ": " << fake.dialogs.texts().join("|").toStdString();
  }
}

TEST_F(CaptureWithTool, WithoutAToolTheCaptureStillEndsCleanly) {
  // The tool went away between the menu and the run.
  capture(QString(), false);
  EXPECT_EQ(c->ImgC_W, 0);
  expectFreed();
}

} // namespace

namespace {

TEST_F(CaptureWithTool, AnOldCaptureThatCannotGoStopsTheCaptureWhateverTheAnswer) {
  tools.add("scrot", QStringLiteral("/bin/cp %1 \"$LAST\"").arg(shot));
  // Noon in local time whatever the zone, which is what the expected file name is built from.
  fake.clock.now = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::LocalTime).toUTC();
  const QString base = "Capt_2026-01-01_12'00'00";
  // Splitting on an empty string gives single characters. The dash stands for no suffix, so 27
  // files are made: the plain name and those ending in a to z, which leaves no free name.
  for (const QString &suffix : QString("-abcdefghijklmnopqrstuvwxyz").split(QString(), Qt::SkipEmptyParts)) {
    QFile f(dir.filePath(base + (suffix == "-" ? QString() : suffix) + ".png"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  Fncts::testing::SetDeleteRefusal([](const QString &) { return true; });
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Action); // "Remplacer"
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Action); // "Ok"
  // Called directly rather than through capture(), which expects a job word that must not be set
  // here.
  Shell::get().CmdShellCaptEcrA("s", false);
  Fncts::testing::SetDeleteRefusal(nullptr);
  EXPECT_EQ(fake.dialogs.texts().last(), "Remplacement impossible !");
  EXPECT_TRUE(app.ThrPt1().isEmpty()) << "no capture job";
  EXPECT_TRUE(Fncts::DrapMenu);
  EXPECT_TRUE(tools.calls().isEmpty()) << "the tool never ran";
  // The old picture must still have its content, not just its name.
  QFile old(dir.filePath(base + ".png"));
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), "old");
}

} // namespace
