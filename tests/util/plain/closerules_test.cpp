/*
 * Feeds a table of held-key states to rules::closeIsShiftClose and compares each answer, so a new
 * rule is covered by adding a row.
 */
#include "util/plain/CloseRules.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char *what;
  rules::HeldKeys held;
  bool shiftClose;
};

// Flags left out of a row are false. In the row where the Q is let go first, other is false again,
// so Alt alone has to turn the close back into a plain one.
const Case kCases[] = {
    {"a plain close", {}, false},
    {"Shift and a click on the close box", {.shift = true}, true},
    {"i3's kill key as installed (Alt+Shift+Q)", {.shift = true, .alt = true, .other = true}, false},
    {"i3's kill key, the Q let go first", {.shift = true, .alt = true}, false},
    {"i3's kill key with Super for its modifier", {.shift = true, .super = true, .other = true}, false},
    {"a window manager's Control+Shift chord", {.shift = true, .control = true, .other = true}, false},
    {"a window manager's chord of Shift and one key", {.shift = true, .other = true}, false},
    {"Alt+F4", {.alt = true, .other = true}, false},
};

TEST(CloseRules, OnlyShiftAloneMakesAShiftClose) {
  for (const Case &c : kCases)
    EXPECT_EQ(rules::closeIsShiftClose(c.held), c.shiftClose) << c.what;
}

} // namespace
