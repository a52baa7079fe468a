#pragma once

#include <functional>

// A hook for tests of the picture turns: a way to hold a turn at a chosen
// point, so that a stop asked from another thread lands mid-turn whatever
// the machine's speed.
namespace Fncts::testing {

// While set, a running PivotImg calls the hook on each band's own thread
// once the band is done and counted in FnctsPivImgNbre. Set or reset it only
// while no turn runs. None resets.
void SetTurnBandHook(std::function<void()> hook);

} // namespace Fncts::testing
