#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

namespace Fncts {

// Calls handed from worker threads to the thread the box lives on (the
// user-interface thread), run there in the order they were posted. A box
// deleted first drops the calls still waiting: a window's own box makes its
// hand-overs die with it.
//
// The calls wait in the box under a standard mutex and are fetched by a
// queued call made by name, so each hand-over is ordered by a lock that
// ThreadSanitizer sees (Qt's event queue is locked inside Qt, where it
// cannot), and the queued event is Qt's alone.
class UiPostBox final : public QObject {
  Q_OBJECT
public:
  explicit UiPostBox(QObject *parent = nullptr);

  // Any thread. False when the queued call could not be made (the box's
  // thread has no event loop left).
  bool post(std::function<void()> call);

private:
  Q_INVOKABLE void runPosted();

  std::mutex mutex_;
  std::deque<std::function<void()>> calls_;
};

} // namespace Fncts
