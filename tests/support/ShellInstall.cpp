// Linked into the tests of windows and of the shell: the shell stands
// behind the windows' requests from the start, as in the program.
#include "shell/Shell.h"

namespace {
const bool installed = (Shell::Install(), true);
}
