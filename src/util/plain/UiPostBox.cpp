#include "util/plain/UiPostBox.h"

#include "util/plain/Guarded.h"

#include <utility>

namespace Fncts {

UiPostBox::UiPostBox(QObject *parent) : QObject(parent) {}

bool UiPostBox::post(std::function<void()> call) {
  {
    const std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  return QMetaObject::invokeMethod(this, "runPosted", Qt::QueuedConnection);
}

void UiPostBox::runPosted() {
  // One call per queued event: each event runs the oldest call waiting, so
  // the calls keep their order and a call that posts again comes after.
  std::function<void()> call;
  {
    const std::lock_guard lock(mutex_);
    if (calls_.empty())
      return;
    call = std::move(calls_.front());
    calls_.pop_front();
  }
  Guarded("UiPostBox", call);
}

} // namespace Fncts
