#include "util/plain/WindowRules.h"

#include <array>

namespace rules {

namespace {

// One row per window manager with a trait of its own; the others have the
// defaults.
Traits row(const char *name) {
  Traits t;
  t.name = QString::fromLatin1(name);
  return t;
}

const std::array kTraits = [] {
  Traits openbox = row("Openbox");
  openbox.boxesFollowWindowType = true;
  Traits i3 = row("i3");
  i3.tilesOrdinaryWindows = true;
  i3.activationLeavesFullScreen = true;
  Traits xfwm4 = row("Xfwm4");
  xfwm4.layerFollowsOwner = true;
  xfwm4.raiseActivates = true;
  xfwm4.hidesTransientWithOwner = true;
  xfwm4.showsMinimisedTransientWithOwner = true;
  Traits kwin = row("KWin");
  kwin.tileTakesNoMoves = true;
  kwin.hidesInactiveUtilities = true;
  Traits metacity = row("Metacity");
  metacity.ownersLayerForHelpersOnly = true;
  Traits fluxbox = row("Fluxbox");
  fluxbox.stackingListInMapOrder = true;
  fluxbox.keyboardToTransientOfActive = true;
  fluxbox.locksTransientsAway = true;
  fluxbox.mapsTransientsOnOwnersDesktop = true;
  Traits icewm = row("IceWM");
  icewm.followsFullScreen = true;
  icewm.mapsTransientsOnOwnersDesktop = true;
  return std::array{openbox, i3, xfwm4, kwin, metacity, fluxbox, icewm};
}();

// The window manager would keep a window transient for another away
// from the user while the two are on different desktops.
bool untiesApart(const Traits &traits) {
  return traits.locksTransientsAway || traits.mapsTransientsOnOwnersDesktop;
}

// Minimised: said so, or iconic on the user's desktop (a window manager
// may leave the windows of the other desktops iconic).
bool minimised(const Seen &seen) {
  return seen.states.hidden || (seen.iconic && mayActivate(seen));
}

} // namespace

Traits traitsOf(QStringView wmName) {
  // The name alone, or followed by the version (IceWM's "IceWM 3.3.1 (Linux/x86_64)").
  for (const Traits &t : kTraits)
    if (wmName.compare(t.name, Qt::CaseInsensitive) == 0 ||
        (wmName.startsWith(t.name, Qt::CaseInsensitive) && wmName.mid(t.name.size()).startsWith(u' ')))
      return t;
  Traits unknown;
  unknown.name = wmName.toString();
  return unknown;
}

Requests requestsFor(const Wanted &wanted, const Seen &seen, const Traits &traits) {
  Requests r;

  // A maximise in one direction only, without a maximise box: Qt names no
  // state for it, so it is taken back here. The two-way maximise and the
  // full screen are Qt's states, taken back when Qt reports them
  // (refusedStates), as off X; but of a window Qt takes for minimised
  // (iconic, as a window manager leaves the windows of another desktop
  // than the user's) Qt reports nothing else, and a maximise asked
  // meanwhile (a pager's) is taken back here too; and so is one Qt does
  // not report (Seen::qtStates).
  const bool qtSeesMinimised = seen.iconic || seen.states.hidden;
  const bool qtSeesMaximised = seen.qtStates.testFlag(Qt::WindowMaximized) && !qtSeesMinimised;
  if (wanted.keepsBoxes && !wanted.boxes.maximise && (seen.states.maxVert || seen.states.maxHorz) &&
      (seen.states.maxVert != seen.states.maxHorz || !qtSeesMaximised)) {
    r.remove.maxVert = seen.states.maxVert;
    r.remove.maxHorz = seen.states.maxHorz;
  }
  // ... and so is a full screen the program did not ask for.
  const bool qtSeesFullScreen = seen.qtStates.testFlag(Qt::WindowFullScreen) && !qtSeesMinimised;
  if (wanted.keepsBoxes && !wanted.fullScreen && seen.states.fullScreen && !qtSeesFullScreen)
    r.remove.fullScreen = true;

  // Full screen is the program's word: one that the window manager takes
  // away (a pager's request, its own key, a toggle), however often, is asked
  // for again; where the window manager took it away for a window that
  // blocks the program, once that window is gone.
  if (wanted.keepsBoxes && wanted.fullScreen && wanted.shown && !seen.iconic && !seen.states.fullScreen &&
      !(seen.blocked && traits.activationLeavesFullScreen))
    r.add.fullScreen = true;
  if (r.add.fullScreen && r.toDesktop == kNoDesktop)
    r.toDesktop = desktopBeforeFullScreen(seen, traits);
  // ... from its windowed rectangle, asked first: the window manager makes
  // a window full screen from the place it has as a window, and a move of
  // the full-screen window that reached it after the full screen had gone
  // (the one below) left it a window of the screen's size, which fluxbox
  // makes full screen a title bar's height down the screen.
  if (r.add.fullScreen && wanted.keepsPlace && wanted.windowed.isValid())
    r.moveResize = wanted.windowed;
  // Meanwhile the window is a window at its windowed rectangle, not where
  // the window manager has it as one: a window it took in hand full screen
  // (shown again in full screen) it keeps at the screen's size (i3).
  const bool fullScreenYielded = wanted.keepsBoxes && wanted.fullScreen && wanted.shown && !seen.iconic &&
                                 seen.blocked && traits.activationLeavesFullScreen && windowed(seen);
  if (fullScreenYielded && wanted.keepsPlace && wanted.windowed.isValid() && seen.client.isValid() &&
      seen.client != wanted.windowed && !seen.buttonHeld)
    r.moveResize = wanted.windowed;

  // ... over its whole screen: a window manager may move or resize a
  // full-screen window as a window and keep the state (KWin takes a pager's
  // move of the full-screen veil once a minimise of it has been taken back).
  // So on another desktop than the user's, where a window manager may keep
  // the window iconic (fluxbox takes a pager's move there): the user finds
  // it full screen as they come.
  if (wanted.keepsBoxes && wanted.fullScreen && wanted.shown && !minimised(seen) && seen.states.fullScreen &&
      seen.screen.isValid() && seen.client.isValid() && seen.client != seen.screen)
    r.moveResize = seen.screen;

  // A window that blocks the program and its owner are on one desktop, the
  // one the user is on: the program is never blocked out of sight. Both go
  // there, whichever of the two the window manager or the user moved (some
  // window managers move the owner with its modal window, others show the
  // owner's desktop while a modal window of it is elsewhere).
  const bool userDesktopKnown = seen.currentDesktop != kNoDesktop;
  if (wanted.blocks && userDesktopKnown && seen.desktop != kNoDesktop && seen.desktop != seen.currentDesktop)
    r.toDesktop = seen.currentDesktop;
  if (wanted.blocks && wanted.owner && userDesktopKnown && seen.ownerDesktop != kNoDesktop &&
      seen.ownerDesktop != seen.currentDesktop)
    r.ownerToDesktop = seen.currentDesktop;

  // ... and shown: a window that blocks the program, minimised or taken off
  // the screen by the window manager, is mapped again, once it is on the
  // user's desktop: a window manager may answer the map of a window on
  // another desktop by going there (fluxbox gives a window mapped again the
  // keyboard, wherever it is), and one still on its way is mapped at the
  // look after it has arrived. So is a window without a minimise box, once
  // it is known to be on the user's desktop: its minimise is taken back
  // there, not where the window manager leaves the windows of another
  // desktop iconic (fluxbox does, and Qt reports them minimised); a window
  // minimised there is not shown by the window manager as the user comes.
  // But a window kept in front of another (transient for it), under a
  // window manager that would show it minimised with that one as the user
  // comes and leave it so, is mapped at once, wherever it is: a map there is
  // the way back without the user going there. (Not a window others are
  // transient for: the map would take them along to its desktop, away from
  // the user.)
  const bool onTheUsersDesktop = seen.desktop != kNoDesktop && seen.desktop == seen.currentDesktop;
  const bool mapsBack = wanted.blocks
                            ? mayActivate(seen)
                            : wanted.keepsBoxes && !wanted.boxes.minimise &&
                                  (onTheUsersDesktop || (traits.showsMinimisedTransientWithOwner && wanted.inFrontOf));
  if (mapsBack && wanted.shown && (seen.iconic || seen.states.hidden)) {
    r.map = true;
    r.remove.hidden = seen.states.hidden;
  }

  // A window kept in front of another that went down with it (a window
  // manager minimises the windows transient for a window with it: the
  // panel with the full-screen veil) comes back once that one is back (a
  // minimise the veil has no box for is taken back), or at once where that
  // one is on another desktop (its minimise is taken back there once the
  // user comes), on the user's desktop: the user minimised the other, not
  // this one. It is activated too: KWin shows such a window again on its
  // activation only.
  const bool backWithBehind = wanted.inFrontOf && wanted.shown && seen.downWithBehind &&
                              (!seen.behindIconic || seen.behindElsewhere) && mayActivate(seen) &&
                              (seen.iconic || seen.states.hidden);
  if (backWithBehind) {
    r.map = true;
    r.remove.hidden = seen.states.hidden;
  }

  // Shown where the window manager says it is: a window it has as normal
  // on the user's desktop, yet unmapped, is mapped again, under a window
  // manager that hides a window with the one it is transient for (the
  // panel with the veil it is kept in front of). Elsewhere such a look is
  // one passing moment of a workspace switch, which a map would undo.
  if (traits.hidesTransientWithOwner && wanted.shown && seen.unmappedWhileNormal && mayActivate(seen))
    r.map = true;

  // ... with the keyboard: back from another desktop (or mapped again), it
  // is activated, which some window managers leave to a click; only once it
  // is on the user's desktop (a window manager answers an activation on
  // another by going there) and mapped: a window still on its way is
  // activated at the look after it has arrived.
  if (wanted.blocks && wanted.shown && mayActivate(seen) && !seen.iconic && !seen.states.hidden && !seen.active &&
      seen.keyboardOwed)
    r.activate = true;
  r.activate = r.activate || backWithBehind;

  // In front as the server stacks it, which is what a click reaches. A
  // window manager may raise a window over the one kept in front of it
  // while its own list says otherwise (IceWM): a raise then changes
  // nothing, the window manager taking it for done. When the list has the
  // window in front and the server behind, the two are stacked again. While
  // the list has it behind, the window manager has yet to raise it, or
  // has raised the other over it on its own (IceWM activates the
  // full-screen veil again at the end of a drag of the panel's title bar):
  // it is stacked again too, once the user lets go.
  if (wanted.inFrontOf && seen.listed == Order::InFront && seen.stacked == Order::Behind)
    r.restackInFront = true;
  if (wanted.inFrontOf && seen.listed == Order::Behind && !seen.buttonHeld)
    r.restackInFront = true;
  // A window manager that answers a raise with an activation would take the
  // keyboard from the window the user has just clicked (the editor, with
  // the preferences kept in front of it): the window behind is lowered
  // instead.
  if (r.restackInFront && traits.raiseActivates) {
    r.restackInFront = false;
    r.lowerBehind = true;
  }
  // Kept on top of every window, in front of the program's others as the
  // server stacks them, where a click reaches it; and so is a window that
  // blocks the program in front of its owner. A window manager may stack a
  // window it puts into a frame of its own again over the one on top, or
  // over the one that blocks the program, while its list says otherwise
  // (metacity, a window back from full screen), and take a raise of the one
  // in front for done: the other is restacked over it first. Or it moves
  // the owner between its layers and leaves the window behind it, with a
  // list that says nothing of the stacking (fluxbox lifts the panel, in
  // front of the full-screen veil, over the window that blocks it as a
  // pager's maximise of the veil changes the veil's layer). Only on the
  // user's desktop, of a window shown there.
  if (wanted.keepsBoxes && (wanted.boxes.onTop || (wanted.blocks && wanted.owner)) && !wanted.inFrontOf &&
      wanted.shown && seen.coveredBy && !seen.buttonHeld && mayActivate(seen) && !minimised(seen)) {
    r.restackOver = seen.coveredBy;
    r.lowerBehind = traits.raiseActivates;
  }
  // A window manager that hands the keyboard of a window on to the window
  // transient for it as it restacks the two would take it from the window
  // the program has just shown to the front (the veil shown again, with the
  // panel kept in front of it): that one is activated again after the
  // restacking, until the user acts.
  if ((r.restackInFront || r.lowerBehind) && traits.keyboardToTransientOfActive && seen.behindOwedKeyboard &&
      mayActivate(seen))
    r.activateBehind = true;

  // A window manager that locks the way back of a window transient for
  // one it shows again, where the first is on another desktop, would leave
  // the window kept in front (the panel, sent to another desktop than the
  // full-screen veil) minimised there for good at the next minimise of the
  // other taken back; one that maps a window transient for another on that
  // one's desktop would take it away from the user: the window is
  // transient for the one it is kept in front of only while the two are on
  // one desktop (tiedToBehind).
  if (untiesApart(traits) && wanted.inFrontOf) {
    r.untieFromBehind = seen.transientForBehind && !tiedToBehind(seen, traits);
    r.tieToBehind = !seen.transientForBehind && tiedToBehind(seen, traits);
  }

  // Kept on top of every window: the state stays held. A window manager
  // may drop it on its own (IceWM drops the panel's as the panel, in front
  // of the full-screen veil, is dragged by its title bar), and the panel
  // then goes under the next window raised.
  if (wanted.keepsBoxes && wanted.boxes.onTop && wanted.shown && !seen.states.above && !seen.iconic &&
      !seen.states.hidden)
    r.add.above = true;

  // ... and a window that keeps its place without being kept on top (the
  // veil), as a window, holds no such state, which would stack it over the
  // panel, in the one layer, as the window manager raises it. fluxbox, once
  // it has made the veil full screen while another window had the keyboard
  // (a pager's request, taken back), puts the veil in its full-screen layer
  // (_NET_WM_STATE_ABOVE) again at later changes of the keyboard, a
  // minimise among them. A full screen the window manager still holds
  // takes that layer away with it.
  if (wanted.keepsBoxes && wanted.keepsPlace && !wanted.boxes.onTop && !wanted.fullScreen && wanted.shown &&
      seen.states.above && !seen.states.fullScreen)
    r.remove.above = true;

  // Its windowed rectangle: whatever changes the place of the window while
  // it is a window, other than the user's own drag, is taken back.
  if (wanted.keepsPlace && wanted.shown && !wanted.fullScreen && wanted.windowed.isValid() && windowed(seen) &&
      !seen.iconic && seen.client.isValid() && seen.client != wanted.windowed && !seen.buttonHeld)
    r.moveResize = wanted.windowed;
  // A window manager that takes no move of a tiled window, and does not
  // say whether the window is tiled, is first made to leave the tile.
  r.leaveTile = r.moveResize.isValid() && !wanted.fullScreen && traits.tileTakesNoMoves;

  return r;
}

Requests requestsOnRelease(const Wanted &wanted, const Traits &traits) {
  Requests r;
  if (wanted.keepsBoxes && wanted.boxes.onTop && wanted.inFrontOf && traits.layerFollowsOwner) {
    r.remove.above = true;
    r.add.above = true;
  }
  return r;
}

bool windowed(const Seen &seen) {
  return !seen.states.fullScreen && !seen.states.maxVert && !seen.states.maxHorz && !seen.states.hidden;
}

bool placeIsTheUsers(const Wanted &wanted, const Seen &seen) {
  const bool resized = wanted.windowed.isValid() && seen.client.size() != wanted.windowed.size();
  return seen.buttonHeld && !wanted.fullScreen && windowed(seen) && !seen.iconic && !(wanted.fixedSize && resized);
}

bool tiedToBehind(const Seen &seen, const Traits &traits) {
  return !(untiesApart(traits) && seen.apartFromBehind);
}

bool mayActivate(const Seen &seen) {
  return seen.desktop == kNoDesktop || seen.currentDesktop == kNoDesktop || seen.desktop == seen.currentDesktop;
}

bool mayRaise(const Seen &seen) {
  return mayActivate(seen) && !seen.iconic && !seen.behindIconic;
}

uint32_t desktopBeforeFullScreen(const Seen &seen, const Traits &traits) {
  return traits.followsFullScreen && !mayActivate(seen) ? seen.currentDesktop : kNoDesktop;
}

Qt::WindowStates refusedStates(const Wanted &wanted, Qt::WindowStates states) {
  Qt::WindowStates refused;
  if (!wanted.keepsBoxes)
    return refused;
  if (states.testFlag(Qt::WindowMinimized) && (!wanted.boxes.minimise || wanted.blocks))
    refused |= Qt::WindowMinimized;
  if (states.testFlag(Qt::WindowMaximized) && !wanted.boxes.maximise)
    refused |= Qt::WindowMaximized;
  if (states.testFlag(Qt::WindowFullScreen) && !wanted.fullScreen)
    refused |= Qt::WindowFullScreen;
  return refused;
}

bool toldUtility(const Boxes &boxes, bool keptInFront, const Traits &traits) {
  return (traits.tilesOrdinaryWindows && boxes.onTop) || (traits.ownersLayerForHelpersOnly && keptInFront);
}

bool toolToldUtility(const Traits &traits) {
  return !traits.hidesInactiveUtilities;
}

Qt::WindowStates statesToShow(const Wanted &wanted, Qt::WindowStates states) {
  if (!wanted.keepsBoxes)
    return states;
  states &= ~refusedStates(wanted, states);
  states.setFlag(Qt::WindowFullScreen, wanted.fullScreen);
  return states;
}

QRect placeBeforeState(const QRect &place, const QRect &previous, qint64 ageMs, const QRect &now, const QRect &screen,
                       const QRect &workArea, const QRect &earlier, qint64 previousAgeMs) {
  constexpr qint64 kStateMoveMs = 2000;
  if (!previous.isValid() || ageMs < 0 || ageMs >= kStateMoveMs)
    return place;
  if (place.topLeft() == previous.topLeft() && place.size() != previous.size() && place.size() == now.size() &&
      earlier.isValid())
    return placeBeforeState(previous, earlier, previousAgeMs, now, screen, workArea);
  const bool atEdge = place.left() == screen.left() || place.top() == screen.top() || place.left() == workArea.left() ||
                      place.top() == workArea.top();
  constexpr int kBorderStep = 2;
  const QPoint step = place.topLeft() - previous.topLeft();
  const bool borderStep = place.size() == previous.size() && !step.isNull() && qAbs(step.x()) <= kBorderStep &&
                          qAbs(step.y()) <= kBorderStep;
  return (now == place && atEdge) || borderStep ? previous : place;
}

bool holdsRefusedState(const Wanted &wanted, const NetStates &states) {
  if (!wanted.keepsBoxes)
    return false;
  return (!wanted.boxes.maximise && (states.maxVert || states.maxHorz)) || (!wanted.fullScreen && states.fullScreen);
}

} // namespace rules
