/*
 * Checks the sound, pause and text helpers of Fncts against a fake platform, so no real sound or
 * dialog is needed. The sound tests push calls through PlayT and read the shared log, while the
 * fake clock moves only when a test advances it or the code sleeps on it. The play limiter and the
 * volume outlive a single test, so the fixture resets them around each one. The text tests compare
 * returned strings and the dialogs that the fake recorded.
 */
#include "QtPrint.h"
#include "platform/Os.h"
#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"

#include <QApplication>
#include <QClipboard>
#include <QThread>
#include <gtest/gtest.h>

#include "TestSupport.h"

using platform::fakes::FakeSound;

namespace {

class Sounds : public ::testing::Test {
protected:
  platform::fakes::FakePlatform fake;
  // Declared before bip, which receives its address, so the log is destroyed after the fixture's
  // own reference to the sound.
  QList<QString> log;
  std::shared_ptr<FakeSound> bip = std::make_shared<FakeSound>("Bip.wav", 100, &log);
  void SetUp() override { Fncts::ResetPlayTForTests(); }
  void TearDown() override {
    Fncts::ResetPlayTForTests();
    // The volume is static state too: one test leaves it at 100, which later tests would otherwise
    // inherit.
    Fncts::SetVolSon(80);
  }
};

TEST_F(Sounds, BurstOfFiftyThenTheRestIsDropped) {
  for (int i = 0; i < 60; ++i)
    Fncts::PlayT(bip, false);
  EXPECT_EQ(log.size(), 50);
}

TEST_F(Sounds, OneMoreEveryTwelveTicksAfterABurst) {
  for (int i = 0; i < 50; ++i)
    Fncts::PlayT(bip, false);
  // A refused call must not restart the wait: the one at tick 11 is dropped, yet one more tick is
  // enough for the next to play.
  fake.ticks.advance(11);
  Fncts::PlayT(bip, false);
  EXPECT_EQ(log.size(), 50);
  fake.ticks.advance(1); // 12 ticks after the last accepted one
  Fncts::PlayT(bip, false);
  EXPECT_EQ(log.size(), 51);
  fake.ticks.advance(12);
  Fncts::PlayT(bip, false);
  Fncts::PlayT(bip, false); // the same tick: the burst is full again
  EXPECT_EQ(log.size(), 52);
}

// 120 calls are well past the burst of 50, but each 13-tick gap frees the place just taken, so the
// count never builds up.
TEST_F(Sounds, CallsThirteenTicksApartAllPlay) {
  for (int i = 0; i < 120; ++i) {
    Fncts::PlayT(bip, false);
    fake.ticks.advance(13);
  }
  EXPECT_EQ(log.size(), 120);
}

TEST_F(Sounds, AtTheVolumeSetAndAsACloneWhenAlreadyPlaying) {
  Fncts::SetVolSon(35);
  bip->keepsPlaying = true;
  Fncts::PlayT(bip, false);
  Fncts::PlayT(bip, false);
  EXPECT_EQ(bip->plays, 1);
  // ASSERT rather than EXPECT, because the next lines index clones[0].
  ASSERT_EQ(bip->clones.size(), 1);
  EXPECT_EQ(bip->clones[0]->plays, 1);
  EXPECT_EQ(bip->clones[0]->lastVolume, 35);
  EXPECT_EQ(bip->lastVolume, 35);
  // Out-of-range volumes are clamped: 500 is stored as 100.
  Fncts::SetVolSon(500);
  EXPECT_EQ(Fncts::VolSon(), 100);
}

TEST_F(Sounds, AFailureCostsOneHundredTwentyTicksAndReportsNothing) {
  auto failing = [&](bool cloneFails) {
    // Gives the second run an empty count and no leftover penalty from the first.
    Fncts::ResetPlayTForTests();
    log.clear();
    auto s = std::make_shared<FakeSound>("Tic.wav", 100, &log);
    s->keepsPlaying = true;
    for (int i = 0; i < 49; ++i)
      Fncts::PlayT(bip, false); // 49 counted
    if (cloneFails) {
      Fncts::PlayT(s, false); // plays: 50
      s->cloneFails = true;
      fake.ticks.advance(12); // releases one: 49
      Fncts::PlayT(s, false); // playing, no clone: 50 and the penalty
    } else {
      s->playThrows = true;
      Fncts::PlayT(s, false); // 50 and the penalty
    }
    // Taken after the failure, so the checks below don't depend on how many entries each variant
    // logged.
    const int played = log.size();
    // The 120-tick penalty adds to the usual 12: refused at 131 ticks, accepted at 132.
    fake.ticks.advance(12 + 119); // still inside the penalty
    Fncts::PlayT(bip, false);
    EXPECT_EQ(log.size(), played);
    fake.ticks.advance(1);
    Fncts::PlayT(bip, false);
    EXPECT_EQ(log.size(), played + 1);
  };
  failing(true);
  failing(false);
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
}

TEST_F(Sounds, ANullSoundCountsAndPlaysNothing) {
  for (int i = 0; i < 49; ++i)
    Fncts::PlayT(nullptr, false);
  // The 49 null calls used up places, so this is the 50th and plays; the next, in the same tick,
  // is refused.
  Fncts::PlayT(bip, false);
  Fncts::PlayT(bip, false);
  EXPECT_EQ(log.size(), 1);
}

TEST_F(Sounds, WaitingSleepsUntilTheEndAndIsBoundedByTheLength) {
  bip->keepsPlaying = true; // never reports the end, like a missing device
  const qint64 before = fake.ticks.now();
  Fncts::PlayT(bip, true);
  const qint64 waited = fake.ticks.now() - before;
  EXPECT_GT(waited, 0);
  // 100 ms is 6 ticks at 60 per second, so the wait may last 36 at most.
  EXPECT_LE(waited, 6 + 30); // 100 ms of sound and a small margin
  EXPECT_EQ(fake.ticks.slept, waited);
}

TEST_F(Sounds, BeepsTenTicksApart) {
  struct Case {
    int16_t count;
    int beeps;
    // Gaps fall between beeps, not after the last: 3 beeps take 2 gaps of 10, hence 20 ticks. Zero
    // and negative counts do nothing.
    qint64 ticks;
  } cases[] = {{0, 0, 0}, {-2, 0, 0}, {1, 1, 0}, {3, 3, 20}};
  for (const Case &c : cases) {
    fake.sounds.beeps = 0;
    const qint64 before = fake.ticks.now();
    Fncts::BeepNbT(c.count);
    EXPECT_EQ(fake.sounds.beeps, c.beeps) << c.count;
    EXPECT_EQ(fake.ticks.now() - before, c.ticks) << c.count;
  }
}

TEST_F(Sounds, BeepsFromAWorkerReachTheUserInterfaceThread) {
  QThread *worker = QThread::create([] { Fncts::BeepNbT(2); });
  worker->start();
  ASSERT_TRUE(worker->wait(5000));
  delete worker;
  // The worker may finish before its beeps are counted, so the total is polled for up to 2
  // seconds.
  EXPECT_TRUE(testsupport::waitUntil([&] { return fake.sounds.beeps == 2; }, 2000));
}

TEST_F(Sounds, PauseSleepsTheTicks) {
  const qint64 before = fake.ticks.now();
  Fncts::Pause(0, false);
  EXPECT_EQ(fake.ticks.now(), before);
  Fncts::Pause(30, false);
  EXPECT_EQ(fake.ticks.now() - before, 30);
  EXPECT_EQ(fake.ticks.slept, 30);
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
}

// Pieces are numbered from 1, and n marks give n + 1 pieces, some possibly empty.
TEST(Texts, PiecesAtTheInsertionPoints) {
  platform::fakes::FakePlatform fake;
  const QString ab = QStringLiteral("A¿%B");
  EXPECT_EQ(Fncts::FracTexte(ab, 1), "A");
  EXPECT_EQ(Fncts::FracTexte(ab, 2), "B");
  EXPECT_EQ(Fncts::FracTexte(QStringLiteral("A¿%¿%C"), 2), "");
  EXPECT_EQ(Fncts::FracTexte(QStringLiteral("A¿%¿%C"), 3), "C");
  EXPECT_EQ(Fncts::FracTexte(QStringLiteral("¿%x¿%"), 1), "");
  EXPECT_EQ(Fncts::FracTexte(QStringLiteral("¿%x¿%"), 3), "");
  EXPECT_EQ(Fncts::FracTexte("whole", 1), "whole");
  // Must come before the next two calls: an empty piece is a valid result, while a number out of
  // range also returns an empty string but shows a dialog.
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
  EXPECT_EQ(Fncts::FracTexte(ab, 3), "");
  EXPECT_EQ(Fncts::FracTexte(ab, 0), "");
  EXPECT_EQ(fake.dialogs.texts(), QStringList({QStringLiteral("Error ! Please contact the authors.\nFracTexte. "
                                                              "Partie = 3\n \nA¿%B"),
                                               QStringLiteral("Error ! Please contact the authors.\nFracTexte. "
                                                              "Partie = 0\n \nA¿%B")}));
}

TEST(Texts, BuildDescription) {
  EXPECT_EQ(Fncts::TypeCompil(" with "), QStringLiteral("Linux 64-bit with Brenlow" QT_VERSION_STR));
  // Overrides the reported system until the end of the scope, so the Linux check has to come
  // first.
  platform::ScopedOs windows(platform::Os::Windows);
  EXPECT_TRUE(Fncts::TypeCompil("/").startsWith("Windows 64-bit/Brenlow"));
}

TEST(Texts, AppliAuPplanOnlyReportsOffTheMac) {
  platform::fakes::FakePlatform fake;
  Fncts::AppliAuPplan();
  EXPECT_EQ(fake.dialogs.texts(),
            QStringList{"Error ! Please contact the authors.\nAppliAuPplan is only for TargetMacOS !"});
}

TEST(Texts, Clipboard) {
  // Accent, ampersand and quotes must come back unchanged. This uses Qt's own clipboard, so an
  // application object must exist.
  Fncts::PressPapTxt(QStringLiteral("é & \"x\""));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("é & \"x\""));
}

} // namespace
