#pragma once

#include <QDebug>
#include <exception>
#include <utility>

namespace Fncts {

// Runs `fn` at an event-handler or thread boundary: an exception it throws
// is logged with `where` and swallowed, so the program goes on with a safe
// default. Returns false when something was caught.
template <typename Fn> bool Guarded(const char *where, Fn &&fn) noexcept {
  try {
    std::forward<Fn>(fn)();
    return true;
  } catch (const std::exception &e) {
    qWarning("%s: caught exception: %s", where, e.what());
  } catch (...) {
    qWarning("%s: caught unknown exception", where);
  }
  return false;
}

// The same for a handler with an answer: `fn`'s result, or `fallback` when
// it threw (logged as above).
template <typename R, typename Fn> R GuardedValue(const char *where, R fallback, Fn &&fn) noexcept {
  try {
    return std::forward<Fn>(fn)();
  } catch (const std::exception &e) {
    qWarning("%s: caught exception: %s", where, e.what());
  } catch (...) {
    qWarning("%s: caught unknown exception", where);
  }
  return fallback;
}

} // namespace Fncts
