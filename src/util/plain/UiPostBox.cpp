#include "util/plain/UiPostBox.h"

#include "util/plain/Guarded.h"

#include <utility>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace Fncts {

namespace {

// Queues the event that runs the oldest call. In the ThreadSanitizer
// build, what Qt does while queueing it is not judged: Qt's event queue and
// the event are Qt's own, handed to the box's thread under locks inside Qt
// that the thread checker cannot see (it would report them as races between
// the workers and the user-interface thread). The event carries nothing of
// ours; the calls are ordered by mutex_, which it sees.
bool queueRun(QObject *box) {
#if defined(__SANITIZE_THREAD__)
  __tsan_ignore_thread_begin();
#endif
  const bool queued = QMetaObject::invokeMethod(box, "runPosted", Qt::QueuedConnection);
#if defined(__SANITIZE_THREAD__)
  __tsan_ignore_thread_end();
#endif
  return queued;
}

} // namespace

UiPostBox::UiPostBox(QObject *parent) : QObject(parent) {}

bool UiPostBox::post(const char *where, std::function<void()> call) {
  // The event is queued under the lock, so a call whose event Qt refused is
  // still the last one waiting and is taken back out: no later event runs it
  // in another's place.
  const std::lock_guard lock(mutex_);
  calls_.push_back({where, std::move(call)});
  if (queueRun(this))
    return true;
  calls_.pop_back();
  return false;
}

void UiPostBox::runPosted() {
  // One call per queued event: each event runs the oldest call waiting, so
  // the calls keep their order and a call that posts again comes after.
  Posted posted{nullptr, {}};
  {
    const std::lock_guard lock(mutex_);
    if (calls_.empty())
      return;
    posted = std::move(calls_.front());
    calls_.pop_front();
  }
  Guarded(posted.where, posted.call);
}

} // namespace Fncts
