#pragma once

#include <string>

namespace testsupport {

// The X display of a test program, taken before any connection to X is
// made. Under a resource file (scripts/test starts several Xvfbs and names
// them to CTest), the display CTest gave the test
// (CTEST_RESOURCE_GROUP_0_DISPLAY, "id:N,slots:1") becomes DISPLAY=:N.
// Then, with one or without, the program waits its turn on that display: an
// exclusive lock on a file named after it, held until the program ends, so
// two X test programs never share a display at once (without one CTest
// ignores the resource groups and starts them together). The wait is
// bounded (QV_DISPLAY_WAIT_SECONDS, 900 by default). A program started by
// one that holds the turn (QV_DISPLAY_TURN names the display held) does not
// wait for it. Gives an empty string, or why the display could not be
// taken.
std::string takeDisplayTurn();

} // namespace testsupport
