#include "util/plain/UiPostBox.h"

#include "util/plain/Guarded.h"

#include <utility>

namespace Fncts {

UiPostBox::UiPostBox(QObject *parent) : QObject(parent) {}

bool UiPostBox::post(const char *where, std::function<void()> call) {
  // The event is queued under the lock, so a call whose event Qt refused is
  // still the last one waiting and is taken back out: no later event runs it
  // in another's place.
  const std::lock_guard lock(mutex_);
  calls_.push_back({where, std::move(call)});
  if (QMetaObject::invokeMethod(this, "runPosted", Qt::QueuedConnection))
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
