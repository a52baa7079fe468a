#include "app/App.h"
#include "app/JobPoller.h"
#include "platform/fakes/FakePlatform.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A job of the test's own, with no window: its words, and what each of its
// steps saw of the poller.
struct FakeJob {
  struct Seen {
    QString step, word;
    qint64 now;
  };
  QList<Seen> seen;
  JobPoller::Step recorder(const QString &step) {
    return [this, step](JobPoller &p, const QString &word) { seen.append({step, word, p.now()}); };
  }
};

class Poller : public ::testing::Test {
protected:
  platform::fakes::FakePlatform fake;
  App &app = App::get();
  JobPoller poller;
  QTimer timer;
  FakeJob job;
  void SetUp() override {
    // A repeating timer, as a worker arms it.
    timer.setSingleShot(false);
    timer.setInterval(100);
    timer.start();
  }
  void TearDown() override { app.MailboxIdle(); }
  void fire(const QString &word) {
    app.setThrPt1(word);
    poller.poll(&timer);
  }
  QStringList boxes() const {
    QStringList out;
    for (const auto &s : fake.dialogs.shown)
      out.append(s.text);
    return out;
  }
};

TEST_F(Poller, EachWordRunsTheStepItsOwnerRegisteredAtTheFiringsTime) {
  poller.registerWords({"Job-Going", "Job-Over"}, job.recorder("job"));
  poller.registerWords({"Other-Going"}, job.recorder("other"));
  poller.registerWords({"Other-Going"}, job.recorder("other again")); // in place of the first
  struct Row {
    const char *word, *step;
  };
  const Row rows[] = {{"Job-Going", "job"}, {"Other-Going", "other again"}, {"Job-Over", "job"}, {"Job-Going", "job"}};
  for (const Row &r : rows) {
    fake.ticks.advance(7);
    fire(r.word);
    ASSERT_FALSE(job.seen.isEmpty()) << r.word;
    EXPECT_EQ(job.seen.last().step, r.step) << r.word;
    EXPECT_EQ(job.seen.last().word, r.word);
    EXPECT_EQ(job.seen.last().now, fake.ticks.now()) << r.word;
  }
  EXPECT_EQ(job.seen.size(), 4) << "one step a firing";
  EXPECT_TRUE(timer.isActive()) << "a step that leaves the timer leaves it running";
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_TRUE(poller.knows("Job-Over"));
  EXPECT_FALSE(poller.knows("Job-Gone"));
}

// A word nobody registered, or a step that finds its word out of place:
// the timer stops before the message, so no second firing lands under it.
TEST_F(Poller, AWordOutOfPlaceStopsTheTimerBeforeItsMessage) {
  poller.registerWords({"Job-Counting"}, [](JobPoller &p, const QString &word) {
    p.stopAndReport(word, QStringLiteral("\nApp.ThrPn1 = 11"));
  });
  struct Row {
    const char *word, *text;
  };
  const Row rows[] = {
      {"", "Please contact the authors.\nTimerAct\nApp.ThrPt1 = ''"},
      {"Job-Gone", "Please contact the authors.\nTimerAct\nApp.ThrPt1 = 'Job-Gone'"},
      {"Job-Counting", "Please contact the authors.\nTimerAct\nApp.ThrPt1 = 'Job-Counting'\nApp.ThrPn1 = 11"}};
  for (const Row &r : rows) {
    fake.dialogs.shown.clear();
    timer.start();
    bool activeWhileShown = true;
    fake.dialogs.whileOpen = [&] { activeWhileShown = timer.isActive(); };
    fire(r.word);
    fake.dialogs.whileOpen = nullptr;
    EXPECT_EQ(boxes(), QStringList{r.text}) << r.word;
    EXPECT_FALSE(activeWhileShown) << r.word;
    EXPECT_FALSE(timer.isActive()) << r.word;
  }
}

TEST_F(Poller, AStepThatThrowsLeavesTheTimerStopped) {
  poller.registerWords({"Job-Broken"}, [](JobPoller &, const QString &) { throw std::runtime_error("broken"); });
  fire("Job-Broken");
  EXPECT_FALSE(timer.isActive());
  poller.registerWords({"Job-Going"}, job.recorder("job"));
  timer.start();
  fire("Job-Going");
  EXPECT_EQ(job.seen.size(), 1) << "the next firing runs as ever";
}

// A step whose dialog runs the event loop, where the timer fires again: the
// step goes on with its own firing's time and timer after the one within.
TEST_F(Poller, AFiringWithinAStepLeavesTheStepItsTimeAndTimer) {
  QTimer other;
  qint64 before = -1, after = -1;
  poller.registerWords({"Job-Asking"}, [&](JobPoller &p, const QString &) {
    before = p.now();
    fake.ticks.advance(30);
    app.setThrPt1("Job-Going");
    p.poll(&other);
    after = p.now();
    p.armSingle(40);
  });
  poller.registerWords({"Job-Going"}, job.recorder("job"));
  fire("Job-Asking");
  ASSERT_EQ(job.seen.size(), 1);
  EXPECT_EQ(job.seen.last().now, before + 30) << "the firing within has its own time";
  EXPECT_EQ(after, before);
  EXPECT_TRUE(timer.isSingleShot());
  EXPECT_EQ(timer.interval(), 40);
  EXPECT_TRUE(timer.isActive());
  EXPECT_FALSE(other.isActive());
}

// The poller keeps, from one firing to the next, the time of the job's last
// step and its countdown; a step rearms the timer once.
TEST_F(Poller, TheWaitIsCountedFromTheLastStepMarked) {
  qint16 countdownSeen = 0;
  int waitMs = -1;
  poller.registerWords({"Job-Step"}, [](JobPoller &p, const QString &) {
    p.markStep();
    p.setCountdown(qint16(p.countdown() - 1));
  });
  poller.registerWords({"Job-Wait"}, [&](JobPoller &p, const QString &) {
    countdownSeen = p.countdown();
    waitMs = p.msToASecondAfterLastStep();
    p.armSingle(waitMs);
  });
  fire("Job-Step");
  fire("Job-Step");
  // Ticks since the step, and the wait left to a second after it (10 at least).
  const std::pair<int, int> rows[] = {{0, 1000}, {6, 900}, {30, 500}, {59, 16}, {60, 10}, {200, 10}};
  qint64 elapsed = 0;
  for (const auto &[ticks, ms] : rows) {
    fake.ticks.advance(ticks - elapsed);
    elapsed = ticks;
    timer.setSingleShot(false);
    fire("Job-Wait");
    EXPECT_EQ(waitMs, ms) << ticks;
    EXPECT_EQ(countdownSeen, -2);
    EXPECT_TRUE(timer.isSingleShot()) << ticks;
    EXPECT_TRUE(timer.isActive()) << ticks;
    EXPECT_EQ(timer.interval(), ms) << ticks;
  }
}

} // namespace
