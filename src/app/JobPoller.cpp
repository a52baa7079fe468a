#include "app/JobPoller.h"

#include "app/App.h"
#include "platform/Services.h"
#include "util/plain/FnctsPlain.h"
#include "util/plain/Guarded.h"

#include <QTimer>
#include <algorithm>

JobPoller &JobPoller::get() {
  static JobPoller poller;
  return poller;
}

void JobPoller::registerWords(std::initializer_list<QString> words, const Step &step) {
  for (const QString &word : words)
    steps_.insert(word, step);
}

void JobPoller::poll(QTimer *timer) {
  App &app = App::get();
  // A step that opens a dialog runs the event loop, where the timer may
  // fire again: the firing within is one of its own, and this one's timer
  // and time come back after it.
  QTimer *const outerTimer = timer_;
  const qint64 outerNow = now_;
  timer_ = timer;
  if (!Fncts::Guarded("WinMain::TimerAct_Action", [&] {
        app.NoteTimerActState();
        now_ = platform::ticks().now();
        const QString word = app.ThrPt1();
        // A copy: the step may register words itself.
        const Step step = steps_.value(word);
        if (step)
          step(*this, word);
        else
          stopAndReport(word);
        app.NoteTimerActState();
      })) {
    timer->stop();
    app.NoteTimerActState();
  }
  timer_ = outerTimer;
  now_ = outerNow;
}

int JobPoller::msToASecondAfterLastStep() const {
  const qint64 left = (lastStep_ + platform::kTicksPerSecond - now_) * 1000 / platform::kTicksPerSecond;
  return int(std::max<qint64>(10, left));
}

void JobPoller::armSingle(int periodMs) {
  if (!timer_)
    return;
  timer_->setInterval(periodMs);
  timer_->setSingleShot(true);
  timer_->start();
}

void JobPoller::stopAndReport(const QString &word, const QString &more) {
  App &app = App::get();
  if (timer_)
    timer_->stop();
  app.NoteTimerActState();
  Fncts::InternalError(QStringLiteral("Please contact the authors.\nTimerAct\nApp.ThrPt1 = '") + word +
                       QStringLiteral("'") + more);
}
