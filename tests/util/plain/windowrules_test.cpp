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
  Wanted veil = withBoxes({});
  veil.keepsPlace = true;
  Wanted fullScreenVeil = veil;
  fullScreenVeil.fullScreen = true;
  Wanted fullScreen = withBoxes({});
  fullScreen.fullScreen = true;
  Wanted fullScreenHidden = fullScreen;
  fullScreenHidden.shown = false;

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
  Requests addFullScreen;
  addFullScreen.add.fullScreen = true;
  Seen iconic;
  iconic.iconic = true;
  // The panel is kept on top: a look that does not show it so asks for it.
  const auto withAbove = [](Requests r) {
    r.add.above = true;
    return r;
  };
  const Seen onTop = seenStates({.above = true});
  // A full-screen window moved as a window by a pager while iconic, on that
  // desktop (the user's is 0), and the requests that bring it back.
  const auto movedIconic = [](uint32_t desktop) {
    Seen s;
    s.states = {.fullScreen = true};
    s.iconic = true;
    s.desktop = desktop;
    s.currentDesktop = 0;
    s.client = QRect(174, 499, 240, 160);
    s.screen = QRect(0, 0, 1920, 1080);
    return s;
  };
  Requests mapped; // its minimise taken back, no move
  mapped.map = true;
  Requests overTheScreen;
  overTheScreen.moveResize = QRect(0, 0, 1920, 1080);
  Seen dragged = seenOrder(Order::Behind, Order::Unknown);
  dragged.buttonHeld = true;
  // Another window of the program over the one on top, on the server only.
  Seen covered = onTop;
  covered.coveredBy = 0x400014;
  Seen coveredWhileDragged = covered;
  coveredWhileDragged.buttonHeld = true;
  Requests restackOver;
  restackOver.restackOver = 0x400014;
  Wanted panelInFront = panel;
  panelInFront.inFrontOf = 0x400007;
  Wanted blockingOwned = blocking;
  blockingOwned.owner = 0x400014;

  const std::vector<Case> cases = {
      {"nothing held", panel, onTop, Requests{}},
      {"kept on top, the state dropped", panel, Seen{}, withAbove({})},
      {"kept on top, minimised", panel, seenStates({.hidden = true}), Requests{}},
      {"on top without the box, keeping its place", veil, onTop, removing({.above = true})},
      {"on top without the box, keeping its place, minimised", veil, seenStates({.hidden = true, .above = true}),
       removing({.above = true})},
      {"on top without the box, a dialog", blocking, onTop, Requests{}},
      {"on top without the box, full screen", fullScreenVeil, seenStates({.fullScreen = true, .above = true}),
       Requests{}},
      {"on top without the box, full screen not asked for yet held", veil,
       [] {
         Seen s;
         s.states = {.fullScreen = true, .above = true};
         s.qtStates = Qt::WindowFullScreen;
         return s;
       }(),
       Requests{}},
      {"on top without the box, kept in front", inFront, onTop, Requests{}},
      {"vertical maximise without a box", panel, seenStates({.maxVert = true, .above = true}),
       removing({.maxVert = true})},
      {"horizontal maximise without a box", panel, seenStates({.maxHorz = true, .above = true}),
       removing({.maxHorz = true})},
      // Qt's own states, taken back through Qt where Qt reports them.
      {"two-way maximise without a box", panel,
       [] {
         Seen s;
         s.states = {.maxVert = true, .maxHorz = true, .above = true};
         s.qtStates = Qt::WindowMaximized;
         return s;
       }(),
       Requests{}},
      {"two-way maximise without a box, Qt reporting none", panel,
       seenStates({.maxVert = true, .maxHorz = true, .above = true}), removing({.maxVert = true, .maxHorz = true})},
      {"full screen not asked for", veil,
       [] {
         Seen s;
         s.states = {.fullScreen = true};
         s.qtStates = Qt::WindowFullScreen;
         return s;
       }(),
       Requests{}},
      {"full screen not asked for, Qt reporting none", veil, seenStates({.fullScreen = true}),
       removing({.fullScreen = true})},
      // Qt reports nothing of a window it takes for minimised: taken back here.
      {"two-way maximise without a box, on another desktop (iconic)", panel,
       [] {
         Seen s;
         s.states = {.maxVert = true, .maxHorz = true, .above = true};
         s.iconic = true;
         return s;
       }(),
       removing({.maxVert = true, .maxHorz = true})},
      {"two-way maximise without a box, minimised", panel,
       seenStates({.maxVert = true, .maxHorz = true, .hidden = true, .above = true}),
       removing({.maxVert = true, .maxHorz = true})},
      {"full screen not asked for, on another desktop (iconic)", panel,
       [] {
         Seen s;
         s.states = {.fullScreen = true, .above = true};
         s.iconic = true;
         return s;
       }(),
       removing({.fullScreen = true})},
      {"two-way maximise with a box, iconic", maximisable,
       [] {
         Seen s;
         s.states = {.maxVert = true, .maxHorz = true};
         s.iconic = true;
         return s;
       }(),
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
      {"on top, another window over it on the server", panel, covered, restackOver},
      {"on top, another window over it while the user drags", panel, coveredWhileDragged, Requests{}},
      {"on top and kept in front, another window over it", panelInFront, covered, Requests{}},
      {"not on top, another window over it", maximisable, covered, Requests{}},
      {"blocking, its owner over it on the server", blockingOwned, covered, restackOver},
      // A pager's request, the window manager's key, a toggle: each time.
      {"full screen taken away", fullScreen, Seen{}, addFullScreen},
      {"full screen taken away from a window keeping its place: asked from its windowed rectangle",
       [&] {
         Wanted w = fullScreenVeil;
         w.windowed = QRect(1440, 50, 240, 160);
         return w;
       }(),
       [] {
         Seen s;
         s.client = QRect(0, 0, 1920, 1080);
         return s;
       }(),
       [&] {
         Requests r = addFullScreen;
         r.moveResize = QRect(1440, 50, 240, 160);
         return r;
       }()},
      {"full screen taken away, maximised instead", fullScreen,
       [] {
         Seen s;
         s.states = {.maxVert = true, .maxHorz = true};
         s.qtStates = Qt::WindowMaximized;
         return s;
       }(),
       addFullScreen},
      {"full screen held", fullScreen, seenStates({.fullScreen = true}), Requests{}},
      {"full screen held over the screen", fullScreen,
       [] {
         Seen s;
         s.states = {.fullScreen = true};
         s.client = s.screen = QRect(0, 0, 1920, 1080);
         return s;
       }(),
       Requests{}},
      {"full screen held, moved off the screen", fullScreen,
       [] {
         Seen s;
         s.states = {.fullScreen = true};
         s.client = QRect(1346, 846, 1920, 1080);
         s.screen = QRect(0, 0, 1920, 1080);
         return s;
       }(),
       [] {
         Requests r;
         r.moveResize = QRect(0, 0, 1920, 1080);
         return r;
       }()},
      {"full screen wanted, iconic", fullScreen, iconic, Requests{}},
      {"full screen held, moved while minimised", fullScreen, movedIconic(0), mapped},
      {"full screen held, moved on another desktop, iconic there", fullScreen, movedIconic(1), overTheScreen},
      {"full screen wanted, hidden by the program", fullScreenHidden, Seen{}, Requests{}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const Requests r = rules::requestsFor(c.wanted, c.seen, rules::traitsOf(u"IceWM"));
    EXPECT_EQ(r.remove, c.expected.remove);
    EXPECT_EQ(r.add, c.expected.add);
    EXPECT_EQ(r.toDesktop, c.expected.toDesktop);
    EXPECT_EQ(r.restackInFront, c.expected.restackInFront);
    EXPECT_EQ(r.lowerBehind, c.expected.lowerBehind);
    EXPECT_EQ(r.restackOver, c.expected.restackOver);
    EXPECT_EQ(r.ownerToDesktop, c.expected.ownerToDesktop);
    EXPECT_EQ(r.map, c.expected.map);
    EXPECT_EQ(r.activate, c.expected.activate);
    EXPECT_EQ(r.moveResize, c.expected.moveResize);
  }
}

// A window said shown by the window manager and unmapped: mapped again
// under one that hides a window with the one it is transient for, on the
// user's desktop only. And a window without a minimise box kept in front of
// another, minimised on another desktop than the user's, is mapped back at
// once where the window manager would show it minimised with the other as
// the user comes and a map there is the way back; elsewhere once the user
// is there.
TEST(WindowRules, AWindowSaidShownAndUnmappedIsMappedWhereTheManagerHidesItWithItsOwner) {
  Wanted panel = withBoxes({.close = true, .minimise = true, .onTop = true});
  panel.inFrontOf = 0x400007;
  Wanted hidden = panel;
  hidden.shown = false;
  Seen unmapped;
  unmapped.states.above = true;
  unmapped.unmappedWhileNormal = true;
  Seen elsewhere = unmapped;
  elsewhere.desktop = 2;
  elsewhere.currentDesktop = 0;
  Wanted prefs = withBoxes({.close = true});
  prefs.inFrontOf = 0x400007;
  Wanted alone = prefs; // kept in front of none: the veil, which others are kept in front of
  alone.inFrontOf = 0;
  Wanted prefsHidden = prefs;
  prefsHidden.shown = false;
  Wanted about = withBoxes({});
  about.blocks = true;
  Seen minimisedElsewhere;
  minimisedElsewhere.iconic = true;
  minimisedElsewhere.states.hidden = true;
  minimisedElsewhere.states.above = true; // the panel's own
  minimisedElsewhere.desktop = 2;
  minimisedElsewhere.currentDesktop = 1;
  Seen minimisedHere = minimisedElsewhere;
  minimisedHere.currentDesktop = 2;
  struct Case {
    std::string name;
    const char *wm;
    Wanted wanted;
    Seen seen;
    bool map;
  };
  const std::vector<Case> cases = {
      {"xfwm4, on the user's desktop", "Xfwm4", panel, unmapped, true},
      {"xfwm4, on another desktop", "Xfwm4", panel, elsewhere, false},
      {"xfwm4, hidden by the program", "Xfwm4", hidden, unmapped, false},
      // A passing look of a workspace switch.
      {"mutter, on the user's desktop", "Mutter", panel, unmapped, false},
      {"xfwm4, minimised on another desktop", "Xfwm4", prefs, minimisedElsewhere, true},
      {"xfwm4, minimised on the user's desktop", "Xfwm4", prefs, minimisedHere, true},
      {"xfwm4, minimised, hidden by the program", "Xfwm4", prefsHidden, minimisedElsewhere, false},
      {"xfwm4, minimised on another desktop, kept in front of none", "Xfwm4", alone, minimisedElsewhere, false},
      {"xfwm4, minimised on the user's desktop, kept in front of none", "Xfwm4", alone, minimisedHere, true},
      {"xfwm4, minimised with a minimise box", "Xfwm4", panel, minimisedElsewhere, false},
      // Brought to the user's desktop first, mapped there.
      {"xfwm4, minimised, blocking the program", "Xfwm4", about, minimisedElsewhere, false},
      // fluxbox would take the user to a window mapped there.
      {"fluxbox, minimised on another desktop", "Fluxbox", prefs, minimisedElsewhere, false},
      {"fluxbox, minimised on the user's desktop", "Fluxbox", prefs, minimisedHere, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const Requests r = rules::requestsFor(c.wanted, c.seen, rules::traitsOf(QString::fromLatin1(c.wm)));
    EXPECT_EQ(r.map, c.map);
    EXPECT_EQ(r.remove.hidden, c.map && c.seen.states.hidden);
  }
}

// A window kept in front of another that the window manager minimised with
// it comes back once that one is back, on the user's desktop; one the user
// minimised alone stays so.
TEST(WindowRules, AWindowMinimisedWithTheOneBehindComesBackWithIt) {
  Wanted panel = withBoxes({.close = true, .minimise = true, .onTop = true});
  panel.inFrontOf = 0x400007;
  Wanted released = panel;
  released.inFrontOf = 0;
  Seen down;
  down.iconic = true;
  down.states.hidden = true;
  down.states.above = true;
  down.downWithBehind = true;
  Seen bothDown = down;
  bothDown.behindIconic = true;
  Seen behindElsewhere = bothDown;
  behindElsewhere.behindElsewhere = true;
  Seen alone = down;
  alone.downWithBehind = false;
  Seen elsewhere = down;
  elsewhere.desktop = 2;
  elsewhere.currentDesktop = 0;
  Seen shown;
  shown.states.above = true;
  shown.downWithBehind = true;
  Seen everyDesktop = behindElsewhere;
  everyDesktop.desktop = rules::kNoDesktop;
  everyDesktop.currentDesktop = 1;
  struct Case {
    std::string name;
    Wanted wanted;
    Seen seen;
    bool map;
  };
  const std::vector<Case> cases = {
      {"the one behind is back on the user's desktop", panel, down, true},
      {"the one behind is still minimised on the user's desktop", panel, bothDown, false},
      {"the one behind is minimised on another desktop, to be taken back there", panel, behindElsewhere, true},
      {"the user minimised this one alone", panel, alone, false},
      {"this one is on another desktop than the user's", panel, elsewhere, false},
      {"this one is shown already", panel, shown, false},
      {"this one is kept in front of none", released, down, false},
      {"this one is on every desktop", panel, everyDesktop, true},
  };
  // Mapped, and activated: KWin shows a window minimised with the one
  // behind again on its activation only.
  for (const char16_t *windowManager : {u"Xfwm4", u"KWin"})
    for (const Case &c : cases) {
      SCOPED_TRACE(c.name);
      const Requests r = rules::requestsFor(c.wanted, c.seen, rules::traitsOf(windowManager));
      EXPECT_EQ(r.map, c.map);
      EXPECT_EQ(r.remove.hidden, c.map);
      EXPECT_EQ(r.activate, c.map);
    }
}

// A window that blocks the program and its owner: on the user's desktop,
// mapped, with the keyboard; nothing activated elsewhere.
TEST(WindowRules, ABlockedProgramIsNeverOutOfSight) {
  Wanted about = withBoxes({});
  about.blocks = true;
  about.owner = 0x400010;
  struct Case {
    std::string name;
    Seen seen;
    uint32_t toDesktop, ownerToDesktop;
    bool map, activate;
  };
  const auto seen = [](uint32_t window, uint32_t owner, uint32_t user) {
    Seen s;
    s.desktop = window;
    s.ownerDesktop = owner;
    s.currentDesktop = user;
    s.active = true;
    return s;
  };
  Seen switched = seen(1, 1, 1);
  switched.keyboardOwed = true;
  switched.active = false;
  Seen switchedAway = seen(0, 0, 1);
  switchedAway.keyboardOwed = true;
  switchedAway.active = false;
  Seen iconic = seen(1, 1, 1);
  iconic.iconic = true;
  Seen hidden = seen(1, 1, 1);
  hidden.states.hidden = true;
  hidden.active = false;
  Seen iconicElsewhere = seen(2, 2, 1);
  iconicElsewhere.iconic = true;
  iconicElsewhere.active = false;
  constexpr uint32_t kNone = rules::kNoDesktop;
  const std::vector<Case> cases = {
      {"both on the user's desktop", seen(1, 1, 1), kNone, kNone, false, false},
      // fluxbox: the user switched, the owner stayed behind.
      // Activated once it is there (mutter would follow it back).
      {"the user switched away from both", switchedAway, 1, 1, false, false},
      // IceWM: both moved to another desktop, the user stayed.
      {"both moved away", seen(2, 2, 1), 1, 1, false, false},
      {"the modal window moved away alone", seen(2, 1, 1), 1, kNone, false, false},
      {"the owner moved away alone", seen(1, 2, 1), kNone, 1, false, false},
      {"owner on every desktop", seen(1, kNone, 1), kNone, kNone, false, false},
      {"back from a round trip without the keyboard", switched, kNone, kNone, false, true},
      {"iconic", iconic, kNone, kNone, true, false},
      {"minimised", hidden, kNone, kNone, true, false},
      // Mapped once there (fluxbox would follow a map there).
      {"iconic on another desktop", iconicElsewhere, 1, 1, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const Requests r = rules::requestsFor(about, c.seen, {});
    EXPECT_EQ(r.toDesktop, c.toDesktop);
    EXPECT_EQ(r.ownerToDesktop, c.ownerToDesktop);
    EXPECT_EQ(r.map, c.map);
    EXPECT_EQ(r.remove.hidden, c.seen.states.hidden);
    EXPECT_EQ(r.activate, c.activate);
  }

  // A window that does not block the program is left where it is, and
  // never activated by the rules.
  // (The panel seen holding the state it keeps: on top.)
  Wanted panel = withBoxes({.close = true, .minimise = true, .onTop = true});
  Seen panelAway = switchedAway;
  panelAway.states.above = true;
  EXPECT_TRUE(rules::requestsFor(panel, panelAway, {}).none());
  EXPECT_TRUE(rules::requestsFor(panel, iconicElsewhere, {}).none());

  // A window without a minimise box (the veil) is mapped again where the
  // user is; on another desktop it is left as the window manager has the
  // windows there (fluxbox would take the user to a window mapped there).
  const Wanted veil = withBoxes({});
  EXPECT_TRUE(rules::requestsFor(veil, iconic, {}).map);
  const Requests veilMinimised = rules::requestsFor(veil, hidden, {});
  EXPECT_TRUE(veilMinimised.map);
  EXPECT_TRUE(veilMinimised.remove.hidden);
  EXPECT_TRUE(rules::requestsFor(veil, iconicElsewhere, {}).none());
  EXPECT_FALSE(rules::requestsFor(panel, iconic, {}).map);

  EXPECT_TRUE(rules::mayActivate(seen(1, 1, 1)));
  EXPECT_TRUE(rules::mayActivate(seen(kNone, 1, 1)));
  EXPECT_TRUE(rules::mayActivate(seen(1, 1, kNone)));
  EXPECT_FALSE(rules::mayActivate(seen(0, 0, 1)));
}

// A window is raised on the user's desktop only, and only while neither it
// nor the window it is kept in front of is iconic: fluxbox makes the windows
// of the desktop the user leaves iconic before it names the new one, and
// answers a raise of one of them by taking the user back there.
TEST(WindowRules, AWindowTakenOffTheScreenIsNotRaised) {
  const struct {
    const char *what;
    uint32_t desktop, user;
    bool iconic, behindIconic, raised;
  } rows[] = {
      {"shown on the user's desktop", 1, 1, false, false, true},
      {"on every desktop", rules::kNoDesktop, 1, false, false, true},
      {"on another desktop", 2, 1, false, false, false},
      {"iconic, the desktop the user leaves not yet named", 1, 1, true, false, false},
      {"the window behind iconic, the desktop not yet named", 1, 1, false, true, false},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    Seen seen;
    seen.desktop = row.desktop;
    seen.currentDesktop = row.user;
    seen.iconic = row.iconic;
    seen.behindIconic = row.behindIconic;
    EXPECT_EQ(rules::mayRaise(seen), row.raised);
  }
}

// The windowed rectangle is the program's or the user's: a place the
// window manager gives a window is taken back, one the user drags it to
// is taken.
TEST(WindowRules, TheWindowedRectangleIsOnlyTheUsers) {
  Wanted veil = withBoxes({});
  veil.keepsPlace = true;
  veil.windowed = QRect(1440, 24, 240, 160);
  Wanted veilFullScreen = veil;
  veilFullScreen.fullScreen = true;
  Wanted notKept = veil;
  notKept.keepsPlace = false;
  Wanted hidden = veil;
  hidden.shown = false;
  Wanted oneSize = veil;
  oneSize.fixedSize = true;
  struct Case {
    std::string name;
    Wanted wanted;
    NetStates states;
    QRect client;
    bool held, iconic;
    QRect back;
    bool usersPlace;
  };
  const QRect there = veil.windowed, movedUp = there.translated(0, -13), tiled(0, 0, 960, 1080);
  const std::vector<Case> cases = {
      {"at its place", veil, {}, there, false, false, QRect(), false},
      {"moved up by a re-map", veil, {}, movedUp, false, false, there, false},
      {"quick-tiled", veil, {}, tiled, false, false, there, false},
      {"dragged by the user", veil, {}, movedUp, true, false, QRect(), true},
      {"one size, dragged by the user", oneSize, {}, movedUp, true, false, QRect(), true},
      {"one size, grown while a button is held", oneSize, {}, tiled, true, false, QRect(), false},
      {"one size, grown", oneSize, {}, tiled, false, false, there, false},
      {"maximised", veil, {.maxVert = true, .maxHorz = true}, tiled, false, false, QRect(), false},
      {"maximised while a button is held", veil, {.maxVert = true}, tiled, true, false, QRect(), false},
      {"full screen as asked",
       veilFullScreen,
       {.fullScreen = true},
       QRect(0, 0, 1920, 1080),
       false,
       false,
       QRect(),
       false},
      {"full screen, a button held", veilFullScreen, {.fullScreen = true}, tiled, true, false, QRect(), false},
      {"minimised", veil, {.hidden = true}, movedUp, false, false, QRect(), false},
      {"iconic", veil, {}, movedUp, false, true, QRect(), false},
      {"hidden by the program", hidden, {}, movedUp, false, false, QRect(), false},
      {"a window whose place is not kept", notKept, {}, movedUp, false, false, QRect(), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Seen seen;
    seen.states = c.states;
    seen.client = c.client;
    seen.buttonHeld = c.held;
    seen.iconic = c.iconic;
    EXPECT_EQ(rules::requestsFor(c.wanted, seen, {}).moveResize, c.back);
    EXPECT_FALSE(rules::requestsFor(c.wanted, seen, {}).leaveTile);
    // Where a tiled window takes no move, the window leaves the tile first.
    EXPECT_EQ(rules::requestsFor(c.wanted, seen, rules::traitsOf(u"KWin")).leaveTile, c.back.isValid());
    if (c.wanted.keepsPlace && c.wanted.shown) {
      EXPECT_EQ(rules::placeIsTheUsers(c.wanted, seen), c.usersPlace);
    }
  }
}

// The Qt states a window does not keep, and those it is shown (mapped)
// with: the full screen the program wants, nothing it does not keep.
TEST(WindowRules, QtStatesAWindowDoesNotKeep) {
  const Wanted panel = withBoxes({.close = true, .minimise = true, .onTop = true});
  Wanted veilFullScreen = withBoxes({});
  veilFullScreen.fullScreen = true;
  Wanted blockingWithMinimise = withBoxes({.minimise = true});
  blockingWithMinimise.blocks = true;
  struct Case {
    std::string name;
    Wanted wanted;
    Qt::WindowStates states, refused, shown;
  };
  const std::vector<Case> cases = {
      {"minimise with a box", panel, Qt::WindowMinimized, {}, Qt::WindowMinimized},
      {"maximise without a box", panel, Qt::WindowMaximized, Qt::WindowMaximized, {}},
      {"full screen not asked", panel, Qt::WindowFullScreen, Qt::WindowFullScreen, {}},
      {"full screen asked", veilFullScreen, Qt::WindowFullScreen, {}, Qt::WindowFullScreen},
      {"minimise without a box", veilFullScreen, Qt::WindowMinimized | Qt::WindowFullScreen, Qt::WindowMinimized,
       Qt::WindowFullScreen},
      // Qt dropped it while the window was withdrawn.
      {"full screen lost while hidden", veilFullScreen, {}, {}, Qt::WindowFullScreen},
      {"maximised, full screen asked", veilFullScreen, Qt::WindowMaximized, Qt::WindowMaximized, Qt::WindowFullScreen},
      {"a blocking window minimised", blockingWithMinimise, Qt::WindowMinimized, Qt::WindowMinimized, {}},
      {"never kept",
       Wanted{},
       Qt::WindowMaximized | Qt::WindowMinimized,
       {},
       Qt::WindowMaximized | Qt::WindowMinimized},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rules::refusedStates(c.wanted, c.states), c.refused);
    EXPECT_EQ(rules::statesToShow(c.wanted, c.states), c.shown);
  }
  EXPECT_TRUE(rules::holdsRefusedState(panel, {.maxHorz = true}));
  EXPECT_TRUE(rules::holdsRefusedState(panel, {.fullScreen = true}));
  EXPECT_FALSE(rules::holdsRefusedState(veilFullScreen, {.fullScreen = true}));
  EXPECT_FALSE(rules::holdsRefusedState(panel, {.hidden = true, .above = true}));
}

// Where ordinary windows are tiled, the window kept above every window is
// a utility window, which floats; nowhere else, and no other window.
TEST(WindowRules, OnlyTheWindowKeptOnTopIsAUtilityWhereWindowsAreTiled) {
  const rules::Boxes panel{.close = true, .minimise = true, .onTop = true}, veil{},
      editor{.close = true, .minimise = true, .maximise = true};
  const rules::Traits i3 = rules::traitsOf(u"i3"), openbox = rules::traitsOf(u"Openbox");
  EXPECT_TRUE(rules::toldUtility(panel, false, i3));
  EXPECT_FALSE(rules::toldUtility(veil, false, i3));
  EXPECT_FALSE(rules::toldUtility(editor, false, i3));
  EXPECT_FALSE(rules::toldUtility(panel, false, openbox));
  EXPECT_FALSE(rules::toldUtility(panel, false, rules::traitsOf(u"")));
}

// Where only a helper window is lifted into the layer of the window it is
// transient for, a window kept in front of another (the panel in front of
// the full-screen veil) is a utility window for as long as it is kept
// there; nowhere else is it one for that.
TEST(WindowRules, AWindowKeptInFrontIsAUtilityWhereOnlyHelpersTakeTheOwnersLayer) {
  const rules::Boxes panel{.close = true, .minimise = true, .onTop = true};
  const struct Row {
    const char16_t *wm;
    bool keptInFront, utility;
  } rows[] = {
      {u"Metacity", true, true}, {u"Metacity", false, false}, {u"Openbox", true, false},
      {u"IceWM", true, false},   {u"Xfwm4", true, false},     {u"Fluxbox", true, false},
      {u"KWin", true, false},    {u"", true, false},          {u"i3", false, true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(QString::fromUtf16(row.wm).toStdString() + (row.keptInFront ? ", kept in front" : ""));
    EXPECT_EQ(rules::toldUtility(panel, row.keptInFront, rules::traitsOf(row.wm)), row.utility);
  }
}

// A tool window is a utility window but where utility windows are hidden
// with their owner's activity.
TEST(WindowRules, ToolWindowsAreUtilitiesButWhereTheirOwnersActivityHidesThem) {
  const struct {
    const char16_t *wm;
    bool utility;
  } rows[] = {{u"KWin", false}, {u"kwin", false}, {u"Openbox", true}, {u"i3", true}, {u"Xfwm4", true}, {u"", true}};
  for (const auto &row : rows) {
    SCOPED_TRACE(QString::fromUtf16(row.wm).toStdString());
    EXPECT_EQ(rules::toolToldUtility(rules::traitsOf(row.wm)), row.utility);
  }
}

// A window on top of all, released by the window it was kept in front of,
// is given its layer again where the window manager's layers follow the
// owner; nothing is asked elsewhere, nor of a window that was kept in front
// of none, nor of one not on top of all.
TEST(WindowRules, AReleasedWindowOnTopOfAllGetsItsLayerBack) {
  Wanted panel = withBoxes({.close = true, .minimise = true, .onTop = true});
  panel.inFrontOf = 0x400007;
  Wanted keptInFrontOfNone = panel;
  keptInFrontOfNone.inFrontOf = 0;
  Wanted notOnTop = panel;
  notOnTop.boxes.onTop = false;
  Requests again;
  again.remove.above = true;
  again.add.above = true;
  const rules::Traits xfwm4 = rules::traitsOf(u"Xfwm4"), openbox = rules::traitsOf(u"Openbox");
  EXPECT_EQ(rules::requestsOnRelease(panel, xfwm4), again);
  EXPECT_TRUE(rules::requestsOnRelease(panel, openbox).none());
  EXPECT_TRUE(rules::requestsOnRelease(keptInFrontOfNone, xfwm4).none());
  EXPECT_TRUE(rules::requestsOnRelease(notOnTop, xfwm4).none());
}

// A window kept in front of another that the list has in front of it is
// restacked without a raise of its own where a raise is an activation: the
// window behind is lowered below it, which takes no keyboard from it.
TEST(WindowRules, WhereARaiseIsAnActivationTheWindowBehindIsLowered) {
  Wanted prefs = withBoxes({.close = true});
  prefs.inFrontOf = 0x400014;
  Seen behind;
  behind.listed = Order::Behind;
  const Requests xfwm4 = rules::requestsFor(prefs, behind, rules::traitsOf(u"Xfwm4"));
  EXPECT_TRUE(xfwm4.lowerBehind);
  EXPECT_FALSE(xfwm4.restackInFront);
  const Requests openbox = rules::requestsFor(prefs, behind, rules::traitsOf(u"Openbox"));
  EXPECT_TRUE(openbox.restackInFront);
  EXPECT_FALSE(openbox.lowerBehind);
  Seen dragged = behind;
  dragged.buttonHeld = true;
  EXPECT_FALSE(rules::requestsFor(prefs, dragged, rules::traitsOf(u"Xfwm4")).lowerBehind);
  // So is a window of the program stacked over the one kept on top.
  Seen covered;
  covered.states.above = true;
  covered.coveredBy = 0x400014;
  const Wanted panel = withBoxes({.close = true, .minimise = true, .onTop = true});
  const Requests xfwm4Over = rules::requestsFor(panel, covered, rules::traitsOf(u"Xfwm4"));
  EXPECT_EQ(xfwm4Over.restackOver, 0x400014u);
  EXPECT_TRUE(xfwm4Over.lowerBehind);
  EXPECT_FALSE(rules::requestsFor(panel, covered, rules::traitsOf(u"Openbox")).lowerBehind);
}

// A full screen taken away while another window blocks the program: asked
// for again at once (from the windowed rectangle), but where the window
// manager takes it away whenever
// another window is activated only once that window is gone; meanwhile
// the window is at its windowed rectangle, not at the place the window
// manager keeps for it (the screen's size, for a window it took in hand
// full screen).
TEST(WindowRules, AFullScreenTakenAwayForABlockingWindowIsAskedAgainOnceItIsGone) {
  Wanted veil = withBoxes({});
  veil.fullScreen = true;
  veil.keepsPlace = true;
  veil.windowed = QRect(1440, 68, 240, 160);
  const QRect screenSized(1444, 86, 1916, 1060);
  struct Row {
    const char16_t *wm;
    bool blocked;
    QRect client;
    bool held;
    bool asked;
    QRect back;
  };
  const Row rows[] = {
      {u"IceWM", false, QRect(), false, true, veil.windowed},    {u"IceWM", true, QRect(), false, true, veil.windowed},
      {u"IceWM", true, screenSized, false, true, veil.windowed}, {u"i3", false, QRect(), false, true, veil.windowed},
      {u"i3", false, screenSized, false, true, veil.windowed},   {u"i3", true, QRect(), false, false, QRect()},
      {u"i3", true, screenSized, false, false, veil.windowed},   {u"i3", true, veil.windowed, false, false, QRect()},
      {u"i3", true, screenSized, true, false, QRect()},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(QString::fromUtf16(row.wm).toStdString() + (row.blocked ? ", blocked" : "") + ", at " +
                 std::to_string(row.client.x()) + "," + std::to_string(row.client.width()) +
                 (row.held ? ", a button held" : ""));
    Seen seen;
    seen.blocked = row.blocked;
    seen.client = row.client;
    seen.buttonHeld = row.held;
    const Requests r = rules::requestsFor(veil, seen, rules::traitsOf(row.wm));
    EXPECT_EQ(r.add.fullScreen, row.asked);
    EXPECT_EQ(r.moveResize, row.back);
  }
}

// A full screen asked again for a window on another desktop than the
// user's: where the window manager would take the user there, the window
// goes to the user's desktop first; elsewhere, and where it is on the
// user's desktop, on every one, or the desktops are unknown, it stays.
TEST(WindowRules, AFullScreenAskedOnAnotherDesktopTakesTheWindowToTheUser) {
  Wanted veil = withBoxes({});
  veil.fullScreen = true;
  constexpr uint32_t kNone = rules::kNoDesktop;
  struct Row {
    const char16_t *wm;
    uint32_t window, user;
    bool held; // the full screen is still there
    uint32_t toDesktop;
  };
  const Row rows[] = {
      {u"IceWM 3.3.1 (Linux/x86_64)", 2, 0, false, 0},
      {u"IceWM", 0, 3, false, 3},
      {u"IceWM", 1, 1, false, kNone},
      {u"IceWM", kNone, 1, false, kNone},
      {u"IceWM", 2, kNone, false, kNone},
      {u"IceWM", 2, 0, true, kNone},
      {u"Openbox", 2, 0, false, kNone},
      {u"Metacity", 2, 0, false, kNone},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(QString::fromUtf16(row.wm).toStdString() + ", window on " + std::to_string(row.window) + ", user on " +
                 std::to_string(row.user) + (row.held ? ", held" : ""));
    Seen seen;
    seen.desktop = row.window;
    seen.currentDesktop = row.user;
    seen.states.fullScreen = row.held;
    const Requests r = rules::requestsFor(veil, seen, rules::traitsOf(row.wm));
    EXPECT_EQ(r.add.fullScreen, !row.held);
    EXPECT_EQ(r.toDesktop, row.toDesktop);
    if (!row.held) {
      EXPECT_EQ(rules::desktopBeforeFullScreen(seen, rules::traitsOf(row.wm)), row.toDesktop);
    }
  }
}

// The window managers' own ways are data: each known name has its row,
// whatever its case; an unknown one has the defaults.
TEST(WindowRules, TraitsAreFoundByTheWindowManagersName) {
  struct Row {
    const char16_t *name;
    bool boxesFollowWindowType, tilesOrdinaryWindows, layerFollowsOwner, tileTakesNoMoves, activationLeavesFullScreen,
        raiseActivates, hidesTransientWithOwner, followsFullScreen, hidesInactiveUtilities, ownersLayerForHelpersOnly,
        mapsTransientsOnOwnersDesktop;
  };
  const Row rows[] = {
      {u"Openbox", true, false, false, false, false, false, false, false, false, false, false},
      {u"openbox", true, false, false, false, false, false, false, false, false, false, false},
      {u"IceWM", false, false, false, false, false, false, false, true, false, false, true},
      {u"IceWM 3.3.1 (Linux/x86_64)", false, false, false, false, false, false, false, true, false, false, true},
      {u"IceWMx", false, false, false, false, false, false, false, false, false, false, false},
      {u"Xfwm4", false, false, true, false, false, true, true, false, false, false, false},
      {u"Fluxbox", false, false, false, false, false, false, false, false, false, false, true},
      {u"Metacity", false, false, false, false, false, false, false, false, false, true, false},
      {u"metacity", false, false, false, false, false, false, false, false, false, true, false},
      {u"Mutter", false, false, false, false, false, false, false, false, false, false, false},
      {u"KWin", false, false, false, true, false, false, false, false, true, false, false},
      {u"i3", false, true, false, false, true, false, false, false, false, false, false},
      {u"", false, false, false, false, false, false, false, false, false, false, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(QString::fromUtf16(row.name).toStdString());
    const rules::Traits t = rules::traitsOf(row.name);
    EXPECT_EQ(t.boxesFollowWindowType, row.boxesFollowWindowType);
    EXPECT_EQ(t.tilesOrdinaryWindows, row.tilesOrdinaryWindows);
    EXPECT_EQ(t.layerFollowsOwner, row.layerFollowsOwner);
    EXPECT_EQ(t.tileTakesNoMoves, row.tileTakesNoMoves);
    EXPECT_EQ(t.activationLeavesFullScreen, row.activationLeavesFullScreen);
    EXPECT_EQ(t.raiseActivates, row.raiseActivates);
    EXPECT_EQ(t.hidesTransientWithOwner, row.hidesTransientWithOwner);
    EXPECT_EQ(t.followsFullScreen, row.followsFullScreen);
    EXPECT_EQ(t.hidesInactiveUtilities, row.hidesInactiveUtilities);
    EXPECT_EQ(t.ownersLayerForHelpersOnly, row.ownersLayerForHelpersOnly);
    EXPECT_EQ(t.mapsTransientsOnOwnersDesktop, row.mapsTransientsOnOwnersDesktop);
  }
}

// fluxbox's own rows.
TEST(WindowRules, FluxboxsStackingListIsNoOrder) {
  for (const char16_t *name : {u"Fluxbox", u"fluxbox"}) {
    EXPECT_TRUE(rules::traitsOf(name).stackingListInMapOrder);
    EXPECT_TRUE(rules::traitsOf(name).keyboardToTransientOfActive);
    EXPECT_TRUE(rules::traitsOf(name).locksTransientsAway);
  }
  for (const char16_t *name : {u"Openbox", u"IceWM", u"Xfwm4", u"Metacity", u"Mutter", u"KWin", u"i3", u""}) {
    EXPECT_FALSE(rules::traitsOf(name).stackingListInMapOrder) << QString::fromUtf16(name).toStdString();
    EXPECT_FALSE(rules::traitsOf(name).keyboardToTransientOfActive) << QString::fromUtf16(name).toStdString();
    EXPECT_FALSE(rules::traitsOf(name).locksTransientsAway) << QString::fromUtf16(name).toStdString();
  }
}

// A window that blocks the program, stacked behind its owner by the server
// (whatever the window manager's list says, or where it says nothing of the
// stacking): its owner restacked behind it, only on the user's desktop and
// shown; lowered where a raise is an activation.
TEST(WindowRules, ABlockingWindowBehindItsOwnerIsRestackedOverIt) {
  Wanted about = withBoxes({});
  about.blocks = true;
  about.owner = 0x400010;
  Wanted ownerless = about;
  ownerless.owner = 0;
  struct Row {
    const char *name;
    const Wanted &wanted;
    uint32_t coveredBy;
    uint32_t desktop;
    bool iconic;
    bool buttonHeld;
    bool restacked;
  };
  const Row rows[] = {
      {"behind its owner", about, about.owner, 0, false, false, true},
      {"in front of its owner", about, 0, 0, false, false, false},
      {"order unknown", about, 0, 0, false, false, false},
      {"behind its owner on another desktop", about, about.owner, 1, false, false, false},
      {"behind its owner, minimised", about, about.owner, 0, true, false, false},
      {"behind its owner while the user drags", about, about.owner, 0, false, true, false},
      {"owned by none", ownerless, 0x400010, 0, false, false, false},
  };
  for (const char16_t *world : {u"Fluxbox", u"Metacity", u"Xfwm4"}) {
    const rules::Traits traits = rules::traitsOf(world);
    for (const Row &row : rows) {
      SCOPED_TRACE(QString::fromUtf16(world).toStdString() + ": " + row.name);
      Seen seen;
      seen.coveredBy = row.coveredBy;
      seen.desktop = row.desktop;
      seen.currentDesktop = seen.ownerDesktop = 0;
      seen.iconic = row.iconic;
      seen.buttonHeld = row.buttonHeld;
      seen.active = true;
      const Requests r = rules::requestsFor(row.wanted, seen, traits);
      EXPECT_EQ(r.restackOver, row.restacked ? row.coveredBy : 0u);
      EXPECT_EQ(r.lowerBehind, row.restacked && traits.raiseActivates);
      EXPECT_FALSE(r.restackInFront);
    }
  }
}

// The panel restacked in front of the veil the program has just shown to
// the front: where the window manager hands the veil's keyboard on to the
// panel as it restacks them, the veil is activated again, until the user
// acts, and only on the user's desktop.
TEST(WindowRules, AKeyboardHandedOnByARestackGoesBackToTheWindowShown) {
  Wanted panel = withBoxes({.close = true, .minimise = true, .onTop = true});
  panel.inFrontOf = 0x400012;
  struct Row {
    const char *name;
    const char16_t *wm;
    Order listed, stacked;
    bool owed;
    uint32_t desktop;
    bool activated;
  };
  const Row rows[] = {
      {"restacked, the keyboard owed", u"Fluxbox", Order::InFront, Order::Behind, true, 0, true},
      {"restacked, the user acted since", u"Fluxbox", Order::InFront, Order::Behind, false, 0, false},
      {"in front already", u"Fluxbox", Order::InFront, Order::InFront, true, 0, false},
      {"restacked on another desktop", u"Fluxbox", Order::InFront, Order::Behind, true, 1, false},
      {"restacked where the keyboard stays", u"Openbox", Order::InFront, Order::Behind, true, 0, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    Seen seen;
    seen.states.above = true;
    seen.listed = row.listed;
    seen.stacked = row.stacked;
    seen.behindOwedKeyboard = row.owed;
    seen.desktop = row.desktop;
    seen.currentDesktop = 0;
    EXPECT_EQ(rules::requestsFor(panel, seen, rules::traitsOf(row.wm)).activateBehind, row.activated);
  }
}

// The place a dialog goes back to from a state it may not keep: a window
// manager's move that is the state's first step is not the dialog's.
TEST(WindowRules, TheStatesFirstStepIsNoPlaceToGoBackTo) {
  const QRect screen(0, 0, 1920, 1080), workArea(0, 0, 1920, 1041), fullScreen = screen;
  const QRect was(746, 320, 430, 480), pixelOff = was.translated(-1, -1);
  const struct {
    const char *name;
    QRect place, previous;
    qint64 ageMs;
    QRect now;
    QRect expected;
  } rows[] = {
      // fluxbox takes its border away: the window a pixel up and left.
      {"a pixel off, just before", was.translated(-1, -1), was, 20, fullScreen, was},
      {"two pixels off, just before", was.translated(2, -2), was, 20, fullScreen, was},
      {"a pixel off, long before", was.translated(-1, -1), was, 5000, fullScreen, was.translated(-1, -1)},
      {"three pixels off: a move of its own", was.translated(-3, 0), was, 20, fullScreen, was.translated(-3, 0)},
      {"a pixel off, resized", QRect(745, 319, 431, 480), was, 20, fullScreen, QRect(745, 319, 431, 480)},
      // IceWM moves the window to where the state puts it first.
      {"at the work area's top, the state's place", QRect(746, 0, 430, 480), was, 20, QRect(746, 0, 430, 480), was},
      {"at the top, the state elsewhere", QRect(746, 0, 430, 480), was, 20, fullScreen, QRect(746, 0, 430, 480)},
      {"moved far, just before", QRect(100, 100, 430, 480), was, 20, fullScreen, QRect(100, 100, 430, 480)},
      {"nothing before", was.translated(-1, -1), QRect(), 20, fullScreen, was.translated(-1, -1)},
      {"where it was", was, QRect(10, 10, 430, 480), 20, fullScreen, was},
  };
  for (const auto &row : rows)
    EXPECT_EQ(rules::placeBeforeState(row.place, row.previous, row.ageMs, row.now, screen, workArea), row.expected)
        << row.name;
  // fluxbox's second step: the window resized where it is to the state's
  // size, before it says which state.
  const QRect grown(745, 319, 1920, 1080);
  const struct {
    const char *name;
    QRect place, previous, earlier;
    qint64 ageMs, previousAgeMs;
    QRect expected;
  } twoSteps[] = {
      {"a pixel off, then grown", grown, pixelOff, was, 5, 20, was},
      {"grown where it was", QRect(746, 320, 1920, 1080), was, QRect(10, 10, 430, 480), 5, 900, was},
      {"a pixel off long before, then grown", grown, pixelOff, was, 5, 5000, pixelOff},
      {"grown long before", grown, pixelOff, was, 5000, 20, grown},
      {"grown to another size", QRect(745, 319, 800, 600), pixelOff, was, 5, 20, QRect(745, 319, 800, 600)},
  };
  for (const auto &row : twoSteps)
    EXPECT_EQ(rules::placeBeforeState(row.place, row.previous, row.ageMs, fullScreen, screen, workArea, row.earlier,
                                      row.previousAgeMs),
              row.expected)
        << row.name;
}

// A window kept in front of another, where the window manager locks the
// way back of a window transient for one it shows again while the first
// is on another desktop, or maps a transient window on its owner's
// desktop: transient for that one only while the two are on one desktop;
// elsewhere the tie is left as it is.
TEST(WindowRules, AWindowKeptInFrontIsTransientForTheOtherOnlyOnItsDesktop) {
  Wanted panel = withBoxes({.close = true, .minimise = true, .onTop = true});
  panel.inFrontOf = 0x400012;
  Wanted alone = panel;
  alone.inFrontOf = 0;
  struct Row {
    const char *name;
    const char16_t *wm;
    const Wanted &wanted;
    bool apart, tied;
    bool untie, tie;
  };
  const Row rows[] = {
      {"apart and tied", u"Fluxbox", panel, true, true, true, false},
      {"apart, untied already", u"Fluxbox", panel, true, false, false, false},
      {"together again, untied", u"Fluxbox", panel, false, false, false, true},
      {"together and tied", u"Fluxbox", panel, false, true, false, false},
      {"kept in front of none", u"Fluxbox", alone, true, false, false, false},
      {"apart and tied where a transient is mapped on its owner's desktop", u"IceWM", panel, true, true, true, false},
      {"together again, untied, there", u"IceWM", panel, false, false, false, true},
      {"apart and tied where the two may be apart", u"Openbox", panel, true, true, false, false},
      {"together, untied, there", u"Openbox", panel, false, false, false, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    Seen seen;
    seen.states.above = true;
    seen.desktop = row.apart ? 1 : 0;
    seen.currentDesktop = 0;
    seen.apartFromBehind = row.apart;
    seen.transientForBehind = row.tied;
    const Requests r = rules::requestsFor(row.wanted, seen, rules::traitsOf(row.wm));
    EXPECT_EQ(r.untieFromBehind, row.untie);
    EXPECT_EQ(r.tieToBehind, row.tie);
  }
}

} // namespace
