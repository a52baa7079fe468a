/*
 * Tests the fields through which worker threads and the interface thread hand work to each other,
 * and the one timer that polls them. The word in ThrPt1 names the step in progress;
 * TimerAct_Action reads it at each firing, does the step and rearms or stops the timer. Some tests
 * call that action by hand against a fake clock, others let the event loop run it, and then look
 * at the word, the timer, the editor and the dialogs. App, the windows and the Fncts flags are
 * shared between tests, so each test has to leave them at rest.
 */
#include "ShellFixture.h"

#include "TestSupport.h"
#include "TurnHold.h"
#include "capture/CaptureTesting.h"

#include <QProgressBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <thread>

namespace {

using testsupport::waitUntil;

class Mailbox : public ShellFixture {
protected:
  App &app = App::get();
  QTimer *timer() { return WinMain::get().TimerAct; }
  void SetUp() override {
    ShellFixture::SetUp();
    // Timer and panel outlast a single test. UniqueConnection keeps a later SetUp from connecting
    // them again, which would run TimerAct_Action twice for one timeout.
    QObject::connect(timer(), &QTimer::timeout, &WinMain::get(), &WinMain::TimerAct_Action, Qt::UniqueConnection);
    timer()->stop();
    app.NoteTimerActState();
  }
  void TearDown() override {
    timer()->stop();
    app.NoteTimerActState();
    // Empties the word and puts the number back to -1, so the next test finds no step to carry on.
    app.MailboxIdle();
    ShellFixture::TearDown();
  }
};

// The word flips between two 200-character strings while this thread reads it. Empty is allowed,
// since the first write may not have come yet; any other text is a mixture of two writes.
TEST_F(Mailbox, FieldsStayWholeAcrossAWorkerThread) {
  const QString a = QString(200, 'a'), b = QString(200, 'b');
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    for (int i = 0; !stop && i < 200000; ++i) {
      app.setThrPt1(i % 2 ? a : b);
      app.setThrPn1(qint16(i % 1000));
      app.setThrPd1(i % 2);
    }
  });
  int torn = 0;
  for (int i = 0; i < 20000; ++i) {
    const QString s = app.ThrPt1();
    if (!s.isEmpty() && s != a && s != b)
      ++torn;
  }
  stop = true;
  worker.join();
  EXPECT_EQ(torn, 0);
  app.MailboxIdle();
  EXPECT_TRUE(app.ThrPt1().isEmpty());
  EXPECT_EQ(app.ThrPn1(), -1);
  EXPECT_FALSE(app.ThrPd1());
  EXPECT_TRUE(app.ThrPf1().isEmpty());
}

TEST_F(Mailbox, AWorkerArmsThePollerThroughTheInterfaceThread) {
  std::thread worker([&] { app.TimerActArm(100, true); });
  worker.join();
  // This thread has run no events since the worker asked, so the request is still queued;
  // waitUntil lets it through.
  EXPECT_FALSE(timer()->isActive()) << "the change waits for the user-interface thread";
  ASSERT_TRUE(waitUntil([&] { return timer()->isActive(); }, 2000));
  EXPECT_FALSE(timer()->isSingleShot());
  EXPECT_EQ(timer()->interval(), 100);
  EXPECT_TRUE(app.TimerActIsOn());
  std::thread off([&] { app.TimerActOff(); });
  off.join();
  ASSERT_TRUE(waitUntil([&] { return !app.TimerActIsOn(); }, 2000));
  EXPECT_FALSE(timer()->isActive());
}

TEST_F(Mailbox, UnknownWordStopsTheTimerBeforeItsMessage) {
  app.setThrPt1(QString());
  timer()->setSingleShot(false);
  timer()->start(10);
  // Starts true so that a dialog that never opens fails the test as well.
  bool activeWhileShown = true;
  fake.dialogs.whileOpen = [&] { activeWhileShown = timer()->isActive(); };
  WinMain::get().TimerAct_Action();
  fake.dialogs.whileOpen = nullptr;
  EXPECT_EQ(plainTexts(), QStringList{"Please contact the authors.\nTimerAct\nApp.ThrPt1 = ''"});
  EXPECT_FALSE(activeWhileShown);
  EXPECT_FALSE(timer()->isActive());
}

// Runs the countdown by hand, the clock moved to each firing's time.
struct Firing {
  qint64 atTicks;
  bool tic;
};

// Each round calls the action, notes whether a sound was played, then moves the fake clock on by
// the interval the action has just set. It ends when the word changes; the limit of 200 firings
// catches a countdown that never does.
QList<Firing> runCountdown(Mailbox *, platform::fakes::FakePlatform &fake, App &app, int delay, bool sound) {
  WinPref::get().CheckBoxCaptSon->setChecked(sound);
  app.setThrPt1("BeepCdeShellSCapt");
  app.setThrPn1(qint16(delay));
  QList<Firing> firings;
  const qint64 start = fake.ticks.now();
  QTimer *t = WinMain::get().TimerAct;
  for (int guard = 0; guard < 200 && app.ThrPt1() == "BeepCdeShellSCapt"; ++guard) {
    const int before = fake.sounds.played.size();
    WinMain::get().TimerAct_Action();
    firings.append({fake.ticks.now() - start, fake.sounds.played.size() > before});
    EXPECT_TRUE(t->isSingleShot());
    EXPECT_TRUE(t->isActive());
    // Milliseconds to ticks of a sixtieth of a second, rounded down: 1000 ms gives 60, 90 ms gives
    // 5.
    fake.ticks.advance(t->interval() * 60 / 1000);
  }
  // The last action left a real single shot running, which would otherwise go off in a later event
  // loop.
  t->stop();
  firings.append({fake.ticks.now() - start, false}); // the firing that would run step 3
  return firings;
}

TEST_F(Mailbox, CountdownGivesBurstsOneSecondApart) {
  const QList<Firing> f = runCountdown(this, fake, app, 3, true);
  EXPECT_EQ(app.ThrPt1(), "FinCdeShellSCapt");
  int tics = 0;
  QList<qint64> burstStarts;
  qint64 last = -100;
  for (const Firing &x : f) {
    tics += x.tic;
    // Tics at most 20 ticks apart are one burst. The start value of -100 makes a tic at time 0
    // open the first; a delay of 3 then gives bursts of 3, 2 and 1 tics.
    if (x.tic && x.atTicks - last > 20)
      burstStarts.append(x.atTicks);
    if (x.tic)
      last = x.atTicks;
  }
  EXPECT_EQ(tics, 6); // 3 + 2 + 1
  ASSERT_EQ(burstStarts.size(), 3);
  EXPECT_NEAR(burstStarts[1] - burstStarts[0], 60, 3);
  EXPECT_NEAR(burstStarts[2] - burstStarts[1], 60, 3);
  EXPECT_NEAR(f.last().atTicks - burstStarts[2], 60, 3) << "step 3 one second after the last tick";
}

TEST_F(Mailbox, SilentCountdownAndTheTooLongDelay) {
  runCountdown(this, fake, app, 1, false);
  EXPECT_TRUE(fake.sounds.played.isEmpty());
  EXPECT_EQ(app.ThrPt1(), "FinCdeShellSCapt");
  // A delay of 11 is refused: the first firing reports it with one sound, and the countdown then
  // runs from 3, which makes 7 tics.
  const QList<Firing> f = runCountdown(this, fake, app, 11, true);
  ASSERT_FALSE(plainTexts().isEmpty());
  EXPECT_EQ(plainTexts().constFirst(),
            "Please contact the authors.\nTimerAct\nApp.ThrPt1 = 'BeepCdeShellSCapt'\nApp.ThrPn1 = 11");
  int tics = 0;
  for (const Firing &x : f)
    tics += x.tic;
  EXPECT_EQ(tics, 1 + 6) << "the reported firing, then three seconds";
}

TEST_F(Mailbox, RotationRunsOnAWorkerAndEndsOnTheInterfaceThread) {
  QTemporaryDir dir;
  QImage picture(30, 10, QImage::Format_RGB32);
  picture.fill(Qt::green);
  // The red corner shows the direction. A clockwise quarter turn takes (x, y) to (height - 1 - y,
  // x), so (0, 0) in 30 by 10 becomes (9, 0) in 10 by 30.
  picture.setPixelColor(0, 0, Qt::red);
  const QString file = dir.filePath("p.png");
  ASSERT_TRUE(picture.save(file));
  WinCapt &c = WinCapt::get();
  c.DebutCapt(file, false, false);
  ASSERT_EQ(c.ImgC_W(), 30);
  c.PushButtRotD->setEnabled(true);
  c.PivotImgA(1);
  // The end of the turn needs this thread's event loop, which has not run since the call, so the
  // busy state can still be seen here.
  EXPECT_FALSE(Fncts::DrapMenu);
  EXPECT_EQ(app.ThrPt1(), "PivotImg-Encours");
  EXPECT_EQ(c.ProgBarCalcul->maximum(), 30);
  EXPECT_FALSE(c.PushButtRotD->isEnabled());
  ASSERT_TRUE(waitUntil([&] { return Fncts::DrapMenu && app.ThrPt1().isEmpty(); }, 10000));
  EXPECT_EQ(c.ImgC_W(), 10);
  EXPECT_EQ(c.ImgC_H(), 30);
  EXPECT_EQ(c.ImgCapt().pixelColor(9, 0), QColor(Qt::red)) << "a quarter turn clockwise";
  EXPECT_TRUE(c.DrapSauverImg());
  EXPECT_EQ(app.ThrPn1(), -1);
  EXPECT_FALSE(c.ProgBarCalcul->isVisibleTo(&c));
  EXPECT_TRUE(c.PushButtRotD->isEnabled());
  EXPECT_FALSE(Fncts::ArretUrg);
  c.Img.markClean();
  c.DebutCapt(QString(), false, false);
}

TEST_F(Mailbox, RotationWaitsUntilTheTimerIsFree) {
  QTemporaryDir dir;
  QImage picture(8, 4, QImage::Format_RGB32);
  picture.fill(Qt::white);
  ASSERT_TRUE(picture.save(dir.filePath("p.png")));
  WinCapt &c = WinCapt::get();
  c.DebutCapt(dir.filePath("p.png"), false, false);
  // A capture step still holds the timer.
  app.setThrPt1("MilieuCdeShellSCapt");
  timer()->setSingleShot(true);
  timer()->setInterval(60000);
  timer()->start();
  app.NoteTimerActState();
  std::atomic<int> waits{0};
  captinternal::testing::SetTimerWaitHook([&] { ++waits; });
  // Declared after waits, so the hook is removed before the counter it refers to goes, even when
  // an ASSERT leaves early.
  const auto unhook = qScopeGuard([] { captinternal::testing::SetTimerWaitHook(nullptr); });
  c.PivotImgA(2);
  // The worker has found the timer held, waited, and found it held again.
  ASSERT_TRUE(waitUntil([&] { return waits.load() >= 2; }, 10000));
  EXPECT_EQ(timer()->interval(), 60000) << "the worker has not taken the timer";
  timer()->stop();
  app.NoteTimerActState();
  ASSERT_TRUE(waitUntil([&] { return Fncts::DrapMenu && app.ThrPt1().isEmpty(); }, 10000));
  EXPECT_EQ(c.ImgC_W(), 8);
  c.Img.markClean();
  c.DebutCapt(QString(), false, false);
}

// The editor with a picture wide enough for a turn to be held on its way;
// the editor and the stop request left as found.
struct WidePicture {
  QTemporaryDir dir;
  WinCapt &c = WinCapt::get();
  WidePicture() {
    QImage picture(3000, 40, QImage::Format_RGB32);
    picture.fill(Qt::green);
    picture.save(dir.filePath("wide.png"));
    c.DebutCapt(dir.filePath("wide.png"), false, false);
  }
  ~WidePicture() {
    captinternal::testing::SetEtatReceiver(nullptr);
    if (!Fncts::DrapMenu) { // a turn a failed test left going: stopped and ended
      Fncts::ArretUrg = true;
      // Either the editor has ended the turn, or the last word already went to a receiver and the
      // timer has stopped. In the second case no further firing will end it, so PivotImgB is
      // called directly.
      waitUntil(
          [] {
            return Fncts::DrapMenu ||
                   (App::get().ThrPt1() == WinCapt::kPivotImgFin && !WinMain::get().TimerAct->isActive());
          },
          20000);
      if (!Fncts::DrapMenu)
        c.PivotImgB();
    }
    Fncts::ArretUrg = false;
    c.Img.markClean();
    c.DebutCapt(QString(), false, false);
  }
};

// The state words reach the editor's one member, in order, with the steps
// done; the poller moves nothing else of the editor: with a receiver in the
// member's place the bar stays where the start put it and the turn's end
// waits for the editor.
TEST_F(Mailbox, TheEditorGetsTheRotationsWordsInOrderThroughItsOneMember) {
  WidePicture wide;
  WinCapt *c = &wide.c;
  ASSERT_EQ(c->ImgC_W(), 3000);
  struct Word {
    QString word;
    int done;
  };
  QList<Word> got;
  captinternal::testing::SetEtatReceiver([&](const QString &word, int done) { got.append({word, done}); });
  {
    // Holds the turn after 100 steps. The inner scope releases it before the destructor of wide
    // runs, which may have to wait for the turn's end.
    testsupport::ScopedTurnHold hold(100);
    c->PivotImgA(1);
    ASSERT_TRUE(waitUntil([&] { return hold.reached(); }, 20000));
    // Held: the next refresh hands the steps the turn has done.
    ASSERT_TRUE(waitUntil(
        [&] { return !got.isEmpty() && got.last().done >= 100 && got.last().done == Fncts::FnctsPivImgNbre.load(); },
        20000));
    Fncts::ArretUrg = true;
    ASSERT_TRUE(waitUntil([&] { return got.last().word == "PivotImg-Fin"; }, 20000));
  }
  ASSERT_GE(got.size(), 2);
  // The last entry is the end word, so it is only compared as the right-hand neighbour, for its
  // count.
  for (int i = 0; i + 1 < got.size(); ++i) {
    EXPECT_EQ(got[i].word, "PivotImg-Encours") << i;
    EXPECT_LE(got[i].done, got[i + 1].done) << i;
    EXPECT_LE(got[i].done, 3000) << i;
  }
  EXPECT_FALSE(timer()->isActive()) << "the end's single shot has fired";
  EXPECT_EQ(c->ProgBarCalcul->value(), 0) << "the poller never set the editor's bar itself";
  EXPECT_TRUE(c->ProgBarCalcul->isVisibleTo(c));
  EXPECT_FALSE(Fncts::DrapMenu) << "nor ended the turn";
  EXPECT_EQ(app.ThrPt1(), "PivotImg-Fin");
  captinternal::testing::SetEtatReceiver(nullptr);
  c->PivotImgB();
  EXPECT_TRUE(Fncts::DrapMenu);
  EXPECT_TRUE(app.ThrPt1().isEmpty());
}

// Through the editor's member the bar shows the steps done while the turn
// goes on, and the end of a stopped turn frees the editor with its picture
// as it was.
TEST_F(Mailbox, TheEditorsBarShowsTheStepsDoneAndTheEndFreesTheEditor) {
  WidePicture wide;
  WinCapt *c = &wide.c;
  ASSERT_EQ(c->ImgC_W(), 3000);
  {
    testsupport::ScopedTurnHold hold(100);
    c->PivotImgA(1);
    EXPECT_EQ(c->ProgBarCalcul->maximum(), 3000);
    EXPECT_EQ(c->ProgBarCalcul->value(), 0);
    ASSERT_TRUE(waitUntil([&] { return hold.reached(); }, 20000));
    // With the worker held the step count stands still, so the bar can be seen to reach it
    // exactly.
    ASSERT_TRUE(waitUntil(
        [&] {
          const int v = c->ProgBarCalcul->value();
          return v >= 100 && v == Fncts::FnctsPivImgNbre.load();
        },
        20000));
    EXPECT_TRUE(c->ProgBarCalcul->isVisibleTo(c));
    EXPECT_EQ(app.ThrPt1(), "PivotImg-Encours");
    EXPECT_EQ(app.ThrPn1(), 1);
    Fncts::ArretUrg = true;
    ASSERT_TRUE(waitUntil([&] { return Fncts::DrapMenu; }, 20000));
  }
  EXPECT_FALSE(c->ProgBarCalcul->isVisibleTo(c));
  EXPECT_TRUE(app.ThrPt1().isEmpty());
  EXPECT_EQ(app.ThrPn1(), -1);
  EXPECT_FALSE(Fncts::ArretUrg);
  EXPECT_EQ(c->ImgC_W(), 3000) << "a stopped turn keeps the picture";
  EXPECT_TRUE(c->PushButtRotD->isEnabled());
}

TEST_F(Mailbox, BadRotationModeIsReported) {
  // Refused before a turn starts, so there is nothing to wait for and the menus stay free.
  WinCapt::get().PivotImgA(4);
  EXPECT_EQ(plainTexts(),
            QStringList{"Error ! Please contact the authors, PivotImgA\nCetRotat should be 1, 2 or 3 and is 4 !"});
  EXPECT_TRUE(Fncts::DrapMenu);
}

} // namespace
