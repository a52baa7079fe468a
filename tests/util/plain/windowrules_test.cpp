#include "util/plain/WindowRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rules::NetStates;
using rules::Order;
using rules::Requests;
using rules::Seen;
using rules::Wanted;

Wanted withBoxes(rules::Boxes boxes) {
  Wanted w;
  w.boxes = boxes;
  w.keepsBoxes = true;
  w.shown = true;
  return w;
}

// Each rule's rows: what the program wants, what the window manager shows,
// and what the window manager is asked to bring the window back.
TEST(WindowRules, EachRuleAsksWhatBringsTheWindowBack) {
  const Wanted panel = withBoxes({.close = true, .minimise = true, .onTop = true});
  const Wanted maximisable = withBoxes({.close = true, .maximise = true});
  Wanted blocking = withBoxes({});
  blocking.blocks = true;
  Wanted inFront = withBoxes({.close = true});
  inFront.inFrontOf = 0x400007;
  Wanted unkept; // never given boxes: keeps no state back

  struct Case {
    std::string name;
    Wanted wanted;
    Seen seen;
    Requests expected;
  };
  const auto seenStates = [](NetStates s) {
    Seen seen;
    seen.states = s;
    return seen;
  };
  const auto seenDesktops = [](uint32_t window, uint32_t user) {
    Seen seen;
    seen.desktop = window;
    seen.currentDesktop = user;
    return seen;
  };
  const auto seenOrder = [](Order listed, Order stacked) {
    Seen seen;
    seen.listed = listed;
    seen.stacked = stacked;
    return seen;
  };
  const auto removing = [](NetStates s) {
    Requests r;
    r.remove = s;
    return r;
  };
  const auto toDesktop = [](uint32_t d) {
    Requests r;
    r.toDesktop = d;
    return r;
  };
  Requests restack;
  restack.restackInFront = true;
  // The panel is kept on top: a look that does not show it so asks for it.
  const auto withAbove = [](Requests r) {
    r.add.above = true;
    return r;
  };
  const Seen onTop = seenStates({.above = true});
  Seen dragged = seenOrder(Order::Behind, Order::Unknown);
  dragged.buttonHeld = true;

  const std::vector<Case> cases = {
      {"nothing held", panel, onTop, Requests{}},
      {"kept on top, the state dropped", panel, Seen{}, withAbove({})},
      {"kept on top, minimised", panel, seenStates({.hidden = true}), Requests{}},
      {"vertical maximise without a box", panel, seenStates({.maxVert = true, .above = true}),
       removing({.maxVert = true})},
      {"horizontal maximise without a box", panel, seenStates({.maxHorz = true, .above = true}),
       removing({.maxHorz = true})},
      // Qt's own state, taken back through Qt.
      {"two-way maximise without a box", panel, seenStates({.maxVert = true, .maxHorz = true, .above = true}),
       Requests{}},
      {"one-way maximise with a box", maximisable, seenStates({.maxVert = true}), Requests{}},
      {"one-way maximise of a window never kept", unkept, seenStates({.maxHorz = true}), Requests{}},
      {"blocking window on another desktop", blocking, seenDesktops(2, 0), toDesktop(0)},
      {"blocking window on the user's desktop", blocking, seenDesktops(1, 1), Requests{}},
      {"blocking window on every desktop", blocking, seenDesktops(rules::kNoDesktop, 1), Requests{}},
      {"blocking window, user's desktop unknown", blocking, seenDesktops(1, rules::kNoDesktop), Requests{}},
      {"ordinary window on another desktop", panel, seenDesktops(2, 0), withAbove({})},
      {"listed in front, stacked behind", inFront, seenOrder(Order::InFront, Order::Behind), restack},
      {"listed and stacked in front", inFront, seenOrder(Order::InFront, Order::InFront), Requests{}},
      {"listed and stacked behind", inFront, seenOrder(Order::Behind, Order::Behind), restack},
      {"listed behind while the user drags", inFront, dragged, Requests{}},
      {"order unknown", inFront, seenOrder(Order::Unknown, Order::Unknown), Requests{}},
      {"kept in front of nothing", panel, seenOrder(Order::InFront, Order::Behind), withAbove({})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const Requests r = rules::requestsFor(c.wanted, c.seen, rules::traitsOf(u"IceWM"));
    EXPECT_EQ(r.remove, c.expected.remove);
    EXPECT_EQ(r.add, c.expected.add);
    EXPECT_EQ(r.toDesktop, c.expected.toDesktop);
    EXPECT_EQ(r.restackInFront, c.expected.restackInFront);
  }
}

TEST(WindowRules, QtStatesAWindowDoesNotKeep) {
  const Wanted panel = withBoxes({.close = true, .minimise = true, .onTop = true});
  Wanted veilFullScreen = withBoxes({});
  veilFullScreen.fullScreen = true;
  Wanted blockingWithMinimise = withBoxes({.minimise = true});
  blockingWithMinimise.blocks = true;
  struct Case {
    std::string name;
    Wanted wanted;
    Qt::WindowStates states, refused;
  };
  const std::vector<Case> cases = {
      {"minimise with a box", panel, Qt::WindowMinimized, {}},
      {"maximise without a box", panel, Qt::WindowMaximized, Qt::WindowMaximized},
      {"full screen not asked", panel, Qt::WindowFullScreen, Qt::WindowFullScreen},
      {"full screen asked", veilFullScreen, Qt::WindowFullScreen, {}},
      {"minimise without a box", veilFullScreen, Qt::WindowMinimized | Qt::WindowFullScreen, Qt::WindowMinimized},
      {"a blocking window minimised", blockingWithMinimise, Qt::WindowMinimized, Qt::WindowMinimized},
      {"never kept", Wanted{}, Qt::WindowMaximized | Qt::WindowMinimized, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rules::refusedStates(c.wanted, c.states), c.refused);
  }
  EXPECT_TRUE(rules::holdsRefusedState(panel, {.maxHorz = true}));
  EXPECT_TRUE(rules::holdsRefusedState(panel, {.fullScreen = true}));
  EXPECT_FALSE(rules::holdsRefusedState(veilFullScreen, {.fullScreen = true}));
  EXPECT_FALSE(rules::holdsRefusedState(panel, {.hidden = true, .above = true}));
}

// The window managers' own ways are data: each known name has its row,
// whatever its case; an unknown one has the defaults.
TEST(WindowRules, TraitsAreFoundByTheWindowManagersName) {
  EXPECT_TRUE(rules::traitsOf(u"Openbox").boxesFollowWindowType);
  EXPECT_TRUE(rules::traitsOf(u"openbox").boxesFollowWindowType);
  for (const char16_t *other : {u"IceWM", u"Xfwm4", u"Fluxbox", u"Metacity", u"Mutter", u"KWin", u"i3", u""}) {
    SCOPED_TRACE(QString::fromUtf16(other).toStdString());
    EXPECT_FALSE(rules::traitsOf(other).boxesFollowWindowType);
  }
}

} // namespace
