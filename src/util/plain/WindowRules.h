#pragma once

#include <QRect>
#include <QString>
#include <QStringView>
#include <Qt>
#include <cstdint>

// The rules that keep one window of the program to the state the program
// wants for it, whatever the window manager does to it: without a window,
// so that each rule is a row of a table test
// (tests/util/plain/windowrules_test.cpp).
//
// The keeper of each window (src/util/WindowKeeper.h) holds the WANTED
// state, reads what it SEES of the window from the X server after each
// change the window manager makes, asks requestsFor() what to ask the window
// manager to bring the window back, and carries the answer out, through the
// desktop's conventions only (EWMH and ICCCM requests).
//
// What is peculiar to one window manager is a row of Traits (traitsOf), data
// the rules read, never a code path of its own. To add:
// - a trait: a field of Traits (false by default: what most window managers
//   do), set in the rows of kTraits (WindowRules.cpp) of the window managers
//   that have it, read by a rule; a row of the traits test for each manager
//   that sets it;
// - a rule: a field of Seen if the rule needs to see something new (filled
//   by WindowKeeper::see), a field of Requests if it asks something new
//   (carried out by WindowKeeper::carryOut), the rule itself in requestsFor
//   as one commented block, and its rows in the rules' table test;
// - a rule for some window managers only: a trait, and the rule's block
//   asking for it (`if (traits.someTrait && ...)`), with rows for a
//   manager that has the trait and one that has not.
namespace rules {

// The title-bar boxes a window offers, and so the states it may hold.
struct Boxes {
  bool close = false;
  bool minimise = false;
  bool maximise = false;
  bool onTop = false; // kept above the windows of every application
};

// _NET_WM_STATE atoms, as flags.
struct NetStates {
  bool fullScreen = false;
  bool maxVert = false;
  bool maxHorz = false;
  bool hidden = false; // minimised
  bool above = false;
  bool any() const { return fullScreen || maxVert || maxHorz || hidden || above; }
  bool operator==(const NetStates &) const = default;
};

// A desktop (workspace) number, or none known; _NET_WM_DESKTOP's "every
// desktop" (a window on all of them) reads as none too.
constexpr uint32_t kNoDesktop = 0xFFFFFFFFu;

// Whether one window is in front of another, as one party sees it.
enum class Order : uint8_t { Unknown, Behind, InFront };

// The state the program wants for the window.
struct Wanted {
  Boxes boxes;
  bool keepsBoxes = false; // the boxes were given (a window never given any keeps no state back)
  bool fullScreen = false; // the program's word
  QRect windowed;          // client rectangle in a window; invalid until known
  uint32_t inFrontOf = 0;  // the window it is kept in front of; 0 for none
  bool keepsPlace = false; // the windowed rectangle is kept (the panel, the veil)
  bool fixedSize = false;  // of one size only (no border to resize it by)
  bool blocks = false;     // modal: it blocks the program
  uint32_t owner = 0;      // the window it belongs to (WM_TRANSIENT_FOR); 0 for none
  bool shown = false;      // the program's word
};

// What the server and the window manager show of the window.
struct Seen {
  NetStates states;
  uint32_t desktop = kNoDesktop;        // the window's
  uint32_t currentDesktop = kNoDesktop; // the user's
  uint32_t ownerDesktop = kNoDesktop;   // Wanted::owner's
  // The window is owed the keyboard: the user's desktop changed (a
  // workspace switch, or a round trip through others), or the window was
  // brought to it or mapped again, and it has not been activated since.
  bool keyboardOwed = false;
  bool active = false; // the window is _NET_ACTIVE_WINDOW
  bool iconic = false; // WM_STATE iconic: minimised or taken off the screen by the window manager
  // WM_STATE normal, yet the window itself is unmapped: the window manager
  // says it shows the window (ICCCM: viewable) and does not.
  bool unmappedWhileNormal = false;
  QRect client; // client rectangle on the screen
  QRect screen; // the rectangle of the screen the window is on
  // In front of Wanted::inFrontOf, in the window manager's stacking list
  // and as the server stacks the two frames (which is what a click reaches).
  Order listed = Order::Unknown;
  Order stacked = Order::Unknown;
  // Of a window kept in front of no other (Wanted::inFrontOf) that is on
  // top of every window, or blocks the program: another window of the
  // program shown on the screen that it is to be in front of (for the one on
  // top, one kept neither on top, nor in front of another window, nor
  // blocking the program; for a blocking window, its owner), that the
  // server stacks over it (which is what a click reaches) while the window
  // manager's list has it behind, or says nothing of the stacking; 0 for
  // none.
  uint32_t coveredBy = 0;
  // The window kept in front of (Wanted::inFrontOf) is minimised or taken
  // off the screen by the window manager; it is on another desktop than the
  // user's.
  bool behindIconic = false;
  bool behindElsewhere = false;
  // The window went down with the one it is kept in front of: it was
  // minimised while that one was, or as that one's minimise was taken back
  // (a window manager minimises the windows transient for a window with
  // it), and has not been shown since.
  bool downWithBehind = false;
  bool buttonHeld = false; // a pointer button is down (the user drags a title bar or border)
  bool blocked = false;    // another window of the program blocks it (a modal one is shown)
  // The program gave Wanted::inFrontOf the keyboard (it showed it to the
  // front), and the user has pressed no button nor key since.
  bool behindOwedKeyboard = false;
  // The states Qt has passed on to the window. Qt's copy may miss a change:
  // it reads nothing from a deleted _NET_WM_STATE (fluxbox deletes it as the
  // last state goes), and then takes the same state given again for no
  // change, and says nothing of it.
  Qt::WindowStates qtStates;
  // Of a window kept in front of another (Wanted::inFrontOf): the two are
  // on different desktops (both known); the window is transient for that
  // one (WM_TRANSIENT_FOR names it).
  bool apartFromBehind = false;
  bool transientForBehind = false;
};

// What one window manager does that the rules must allow for.
struct Traits {
  QString name; // as the window manager names itself (_NET_WM_NAME of its check window)
  // Draws the minimise and maximise boxes whatever the Motif functions say:
  // a window offering neither is given the toolbar type (openbox).
  bool boxesFollowWindowType = false;
  // Tiles every window that neither its type (a dialog, a utility, a
  // toolbar), a fixed size nor an owner makes a floating one (i3).
  bool tilesOrdinaryWindows = false;
  // Gives a window the stacking layer of the window it is transient for
  // whenever that one's layer changes (its full screen taken or left), over
  // the window's own _NET_WM_STATE_ABOVE, and leaves it there once it is no
  // longer transient for it (xfwm4).
  bool layerFollowsOwner = false;
  // Takes no move or resize from the window while the window is tiled (its
  // quick tile keys, a drag to a screen edge), and says nothing of the tile
  // in the window's properties; a vertical maximise given and taken back
  // makes the window leave the tile where it is, after which a move is
  // taken (KWin).
  bool tileTakesNoMoves = false;
  // Takes the full screen away from a window when another window of its
  // workspace is activated, and gives the keyboard to a window it makes
  // full screen (i3): a full screen asked for again while a window blocks
  // the program would take the keyboard from that window, which Qt gives
  // back to it, which takes the full screen away again, and so on. The
  // window then shows where the window manager had it as a window: for one
  // it took in hand full screen, at the screen's size.
  bool activationLeavesFullScreen = false;
  // Answers a window's own raise (a configure request without a sibling)
  // with an activation, which takes the keyboard from the window the user
  // has just clicked, and takes no _NET_RESTACK_WINDOW; it takes a
  // configure request naming a sibling, sent to the root (xfwm4).
  bool raiseActivates = false;
  // Hides a window with the one it is transient for as the user leaves
  // that one's desktop, even when the window is on the desktop the user
  // goes to (its key that moves a window to the next desktop), and says
  // all the same that it shows it (WM_STATE normal); a map of the window
  // shows it again (xfwm4).
  bool hidesTransientWithOwner = false;
  // Hides a window of the utility type while the active window is neither
  // the one it is transient for (nor one of that one's owners) nor, for a
  // window transient for none, of its program, even on a desktop where none
  // of the program's windows is active; it says so in the window's state
  // (hidden, iconic), as for a minimise (KWin's "hide utility windows for
  // inactive applications", on as installed).
  bool hidesInactiveUtilities = false;
  // Writes _NET_CLIENT_LIST_STACKING in the order it took the windows in
  // hand, as _NET_CLIENT_LIST, and not again as it restacks them: the list
  // says nothing of which window is in front (fluxbox).
  bool stackingListInMapOrder = false;
  // Takes the user to a window of another desktop that is made full
  // screen, whoever asks for it (IceWM).
  bool followsFullScreen = false;
  // Lifts a window transient for another into that one's stacking layer
  // only when it is a helper window (a utility, a dialog, a toolbar): an
  // ordinary window kept on top of all stays under a full-screen window
  // that has the keyboard, or whose transient window has it (metacity).
  bool ownersLayerForHelpersOnly = false;
  // Gives the keyboard to a window transient for the one that has it as it
  // handles a change of that window (made transient, raised), as it would
  // to a dialog of the active window: the window kept in front takes the
  // keyboard the program has just given the one behind it (fluxbox).
  bool keyboardToTransientOfActive = false;
  // Shows a window transient for another with that one as the user comes
  // to their desktop, even one minimised there, and still has it minimised
  // (WM_STATE iconic), which no map nor activation ends any more; and takes
  // the map of a window minimised on a desktop the user is not on for its
  // way back there, without taking the user there, and with it the windows
  // transient for it (xfwm4).
  bool showsMinimisedTransientWithOwner = false;
  // Shows a window again (a map, an activation, the task bar) together with
  // the windows transient for it, and leaves one of those that is on
  // another desktop than the user's as it is, its own way back locked for
  // good: minimised there (as it minimises the windows transient for a
  // window with it), it can never be shown again (fluxbox).
  bool locksTransientsAway = false;
  // Maps a window transient for another on that one's desktop, where the
  // user does not see it (IceWM), or takes the user there to give it the
  // keyboard (fluxbox).
  bool mapsTransientsOnOwnersDesktop = false;
};

// The traits of the window manager of that name (case-insensitive, a
// version after it allowed); the default traits for an unknown one or none.
Traits traitsOf(QStringView wmName);

// What the window manager is asked, to bring the window back to the state
// wanted.
struct Requests {
  NetStates remove;                // _NET_WM_STATE remove
  NetStates add;                   // _NET_WM_STATE add
  uint32_t toDesktop = kNoDesktop; // _NET_WM_DESKTOP
  // _NET_RESTACK_WINDOW: the window behind put just above this one, then
  // this one raised (which the window manager then really carries out).
  bool restackInFront = false;
  // Instead, where a raise is an activation (Traits::raiseActivates): the
  // window behind (Wanted::inFrontOf, or restackOver) put just below this
  // one, by a configure request naming this one.
  bool lowerBehind = false;
  // As restackInFront, with Seen::coveredBy for the window behind.
  uint32_t restackOver = 0;
  // Then Wanted::inFrontOf activated again (_NET_ACTIVE_WINDOW), after the
  // restacking, where the window manager would give this one its keyboard.
  bool activateBehind = false;
  uint32_t ownerToDesktop = kNoDesktop; // _NET_WM_DESKTOP of Wanted::owner
  bool map = false;                     // de-iconify (ICCCM: map the window again)
  bool activate = false;                // _NET_ACTIVE_WINDOW, only ever on the user's desktop
  QRect moveResize;       // back to this client rectangle (the screen's, in full screen); invalid for none
  bool leaveTile = false; // _NET_WM_STATE add then remove the vertical maximise, before moveResize
  // WM_TRANSIENT_FOR taken off the window, or given it again (naming
  // Wanted::inFrontOf, which it is then restacked in front of).
  bool untieFromBehind = false;
  bool tieToBehind = false;
  bool operator==(const Requests &) const = default;
  bool none() const { return *this == Requests{}; }
};

Requests requestsFor(const Wanted &wanted, const Seen &seen, const Traits &traits);

// What the window manager is asked as the window stops being kept in front
// of Wanted::inFrontOf, once it is no longer transient for it. A window on
// top of all, under a window manager whose layers follow the owner, has
// that state taken away and given back, which gives it its layer again:
// else it stays at the one its former owner left it at, and the veil, back
// from full screen, is stacked over the panel by the next raise.
Requests requestsOnRelease(const Wanted &wanted, const Traits &traits);

// Whether the window shows as a window: none of the states that give it
// another place (full screen, a maximise either way, minimised).
bool windowed(const Seen &seen);

// Whether a place seen is the user's own: the user drags the window's title
// bar or a border (a pointer button is held) while it is a window; a drag
// never gives a window of one size another. Any other change of place (a
// window manager's tiling, a maximise, a quick tile, a re-map moving it by
// its frame, a full screen on its way) is none of the user's.
bool placeIsTheUsers(const Wanted &wanted, const Seen &seen);

// Whether a window kept in front of another is transient for it
// (WM_TRANSIENT_FOR): always, but while the two are on different desktops
// (Seen::apartFromBehind; a window yet to be mapped counts as on the
// user's) where the window manager locks the way back of a window
// transient for one it shows again (Traits::locksTransientsAway), or maps
// it on that one's desktop (Traits::mapsTransientsOnOwnersDesktop).
bool tiedToBehind(const Seen &seen, const Traits &traits);

// Whether the window may be activated or raised: only on the user's desktop
// (some window managers answer an activation on another desktop by going
// there, taking the user away from where they are).
bool mayActivate(const Seen &seen);

// Whether the window may be raised (in front of Wanted::inFrontOf, or of a
// window covering it): on the user's desktop (mayActivate), with neither
// it nor the window kept behind it iconic. A window the window manager has
// just taken off the screen may be on a desktop the user is leaving: fluxbox
// makes the windows of that desktop iconic before it names the desktop the
// user goes to, and answers a raise of a window on another desktop, while
// no window has the keyboard (the user's new desktop is empty), by taking
// the user there. The raise is asked again once the window is shown.
bool mayRaise(const Seen &seen);

// The desktop a window is put on just before the full screen is asked for
// it (by the program's word, or again once the window manager took it
// away): the user's, where the window is on another and the window manager
// would take the user there; kNoDesktop where the window stays.
uint32_t desktopBeforeFullScreen(const Seen &seen, const Traits &traits);

// The Qt states among `states` that the window does not keep: a minimise
// without a minimise box (or of a window that blocks the program), a
// maximise without a maximise box, a full screen the program did not ask
// for.
Qt::WindowStates refusedStates(const Wanted &wanted, Qt::WindowStates states);

// Whether an ordinary window (not a dialog nor a tool) is told it is a
// utility window, which every window manager floats: one kept above every
// window (the panel), which a tiled window could never be, where ordinary
// windows are tiled; and one kept in front of another (`keptInFront`: the
// panel in front of the full-screen veil) where only a helper window is
// lifted into the layer of the window it is transient for, for as long as
// it is kept there. Elsewhere it stays an ordinary window (a task-bar
// entry, a minimise box).
bool toldUtility(const Boxes &boxes, bool keptInFront, const Traits &traits);

// Whether a tool window (the preferences, the key viewer) is told it is a
// utility window, as Qt tells it: everywhere but where utility windows are
// hidden with their owner's activity (the preferences, kept in front of the
// veil, would go as the panel is clicked; the key viewer, kept in front of
// the full-screen veil, on a workspace without it). There it is an ordinary
// window, transient all the same.
bool toolToldUtility(const Traits &traits);

// The Qt states the window is shown (mapped) with: the full screen the
// program wants, and no state it does not keep. A window manager reads the
// state a window is mapped with, and takes a window mapped at the screen's
// size without it for one to maximise (xfwm4 does, and then refuses to take
// the maximise back from a window without a maximise box). A full-screen
// window hidden and shown again has lost its state meanwhile: the window
// manager takes _NET_WM_STATE off a withdrawn window (i3 deletes it, KWin
// empties it), and Qt passes that on to the hidden widget; shown without
// it, the window would be one of the screen's size (the veil's limits are
// pinned to it) stacked over the windows kept in front of it. They are the
// states the program asks of a shown window too: Qt takes a window left
// iconic on another desktop for minimised, and asked for a state with that
// minimise in it, it asks the window manager to minimise the window again
// (which minimises it for good, and hides with it the windows transient
// for it).
Qt::WindowStates statesToShow(const Wanted &wanted, Qt::WindowStates states);

// The place a window that keeps none of its own (a dialog, the editor)
// goes back to once a state it may not keep is taken back: the last place
// it was seen at (`place`), unless the window manager moved it there
// `ageMs` before, from `previous`, as the first step of the state, before
// it said which state the move was for: to an edge of the screen or of its
// work area, where the state puts the window (`now`: IceWM), or a pixel or
// two off, at its size (fluxbox takes its border away as a full screen
// starts, moving the window a pixel up and left). Then `previous`; and
// where `place` is `previous` resized where it is to the state's size (the
// next step fluxbox may make before it says which state),
// `previousAgeMs` before, the same for `previous` and `earlier`.
QRect placeBeforeState(const QRect &place, const QRect &previous, qint64 ageMs, const QRect &now, const QRect &screen,
                       const QRect &workArea, const QRect &earlier = {}, qint64 previousAgeMs = -1);

// Whether the window holds a _NET_WM_STATE it must not keep (a maximise in
// either direction without a maximise box, a full screen not asked for):
// its place then is not its own.
bool holdsRefusedState(const Wanted &wanted, const NetStates &states);

} // namespace rules
