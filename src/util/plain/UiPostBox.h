#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

namespace Fncts {

// Calls handed from worker threads to the thread the box lives on (the
// user-interface thread), run there in the order they were posted, each as
// an event-handler boundary (Guarded, logged under the name it was posted
// with). A box deleted first drops the calls still waiting: a window's own
// box makes its hand-overs die with it.
//
// The calls wait in the box under a standard mutex and are fetched by a
// queued call made by name, so each hand-over is ordered by a lock that
// ThreadSanitizer sees (Qt's event queue is locked inside Qt, where it
// cannot), and the queued event is Qt's alone.
class UiPostBox final : public QObject {
  Q_OBJECT
public:
  explicit UiPostBox(QObject *parent = nullptr);

  // Any thread. False, the call dropped, when Qt refused to queue the
  // event that runs it.
  bool post(const char *where, std::function<void()> call);

private:
  Q_INVOKABLE void runPosted();

  struct Posted {
    const char *where;
    std::function<void()> call;
  };
  std::mutex mutex_;
  std::deque<Posted> calls_;
};

} // namespace Fncts
