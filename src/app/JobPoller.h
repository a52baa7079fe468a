#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <initializer_list>

class QTimer;

// The job poller: on the user-interface thread, each firing of the job timer
// (the panel's WinMain::TimerAct) reads the running job's state word, the
// mailbox's ThrPt1, and runs the step that the job's owner registered for
// that word. The poller knows no job: the editor registers the rotation's
// words (WinCapt::RegisterTurnWords), the shell's capture chain the
// capture's (Shell::Install). A word nobody registered stops the timer and
// is reported as an internal error.
//
// Between firings the poller keeps what a job's steps count on: the time of
// the job's last step, which a wait is counted from, and a countdown.
//
// A plain object (no Qt object inside), one for the program (get()); every
// member is for the user-interface thread.
class JobPoller {
public:
  // A word's step, run inside the firing: it reads the mailbox and the
  // poller (now(), the countdown), writes its own job's fields and rearms
  // or stops the timer through the poller.
  using Step = std::function<void(JobPoller &poller, const QString &word)>;

  static JobPoller &get();

  // The step of each of the words, in place of the one they had.
  void registerWords(std::initializer_list<QString> words, const Step &step);
  bool knows(const QString &word) const { return steps_.contains(word); }

  // One firing of `timer`, the job timer: the mailbox word's step, inside
  // the timer handler's guard; a step that throws leaves the timer stopped.
  // The timer's state is noted for the workers before and after
  // (App::NoteTimerActState).
  void poll(QTimer *timer);

  // ---- For the step being run ----
  // The firing's time, in ticks (platform::ticks()).
  qint64 now() const { return now_; }
  // This firing is the job's last step: later waits count from it.
  void markStep() { lastStep_ = now_; }
  // The milliseconds from this firing to one second after the job's last
  // step; 10 at least.
  int msToASecondAfterLastStep() const;
  // The countdown, kept from one firing to the next.
  qint16 countdown() const { return countdown_; }
  void setCountdown(qint16 value) { countdown_ = value; }
  // Fires the timer once more, `periodMs` from now.
  void armSingle(int periodMs);
  // A word out of place: the timer stopped first, so that a repeating timer
  // cannot pile message boxes up behind this one, then the internal error
  // naming the word, and `more` after it.
  void stopAndReport(const QString &word, const QString &more = QString());

private:
  QHash<QString, Step> steps_;
  QTimer *timer_ = nullptr; // the timer of the firing being run
  qint64 now_ = 0;
  qint64 lastStep_ = 0;
  qint16 countdown_ = 0;
};
