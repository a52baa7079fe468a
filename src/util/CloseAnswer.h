#pragma once

#include "util/Guarded.h"

#include <QCloseEvent>
#include <utility>

namespace Fncts {

// Every window's answer to a close request, in one place: `cancelClosing`
// returns true to refuse the close. When it throws, the close is refused and
// the error logged with `where`: the window stays as it was, and the user
// can close it again. Returns true when the close goes ahead.
template <typename Fn> bool AnswerClose(QCloseEvent *event, const char *where, Fn &&cancelClosing) noexcept {
  const bool refuse = GuardedValue(where, true, std::forward<Fn>(cancelClosing));
  event->setAccepted(!refuse);
  return !refuse;
}

} // namespace Fncts
