/*
 * True only when Shift is the single key held down.
 */
#include "util/plain/CloseRules.h"

namespace rules {

bool closeIsShiftClose(const HeldKeys &held) {
  return held.shift && !held.control && !held.alt && !held.super && !held.other;
}

} // namespace rules
