#pragma once

#include "util/plain/WindowRules.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWindow>
#include <cstdint>
#include <optional>

class QTimer;
class QWidget;
namespace x11 {
struct Connection;
}

// The one keeper of a window's state: the state the program wants for the
// window (rules::Wanted), kept in one place, and one way to bring the
// window back to it. A child of the window, made by the first call of of()
// (WindowBoxes::Apply, stacking::keepAbove, a window that blocks the
// program being shown).
//
// It sees what becomes of the window through Qt's events (show, hide,
// moves, resizes, state changes) and, under X11, the window manager's
// changes of the window's properties and of the root's (_NET_WM_STATE,
// _NET_WM_DESKTOP, _NET_CURRENT_DESKTOP, _NET_CLIENT_LIST_STACKING), and of
// its owner's _NET_WM_DESKTOP when it blocks the program (and, of the
// window it is kept in front of, its map, its desktop and whether it is
// minimised). Once
// the window manager has finished a change (a posted check, one for many
// changes) it reads what it sees into rules::Seen, asks
// rules::requestsFor, and carries the requests out (carryOut), with the
// desktop's conventions alone: _NET_WM_STATE, _NET_WM_DESKTOP (of the
// window and of the owner of a window that blocks the program),
// _NET_RESTACK_WINDOW, a map (de-iconify), an activation (only on the
// user's desktop), the program's own configure requests. Qt asks for the
// activation of a window that blocks the program on its own at its map: the
// window and its owner are asked to the user's desktop first; and as the
// keyboard comes to, leaves or is offered to a window it blocks, wherever
// the blocking window is: off the user's desktop, Qt is not given that
// event (the review brings the window over, then activates it). Off X11
// (offscreen, Wayland) only the Qt part applies: the states Qt reports that
// the window does not keep are taken back, the window put back at its place.
//
// A window that keeps its place (keepPlace: the panel, the veil) has a
// windowed rectangle, the client rectangle it has as a window: the last
// one the program gave it (setGeometry, move; a resize gives it its size
// alone) or the user chose by dragging its title bar or a border (a
// pointer button held while it moved). Any other change of its place while it is a window (a window
// manager's tiling, a quick tile, a re-map moving it by its frame, a state
// taken back) is taken back to that rectangle, a few times at most, and
// never taken as the window's; back from full screen the window is given
// that rectangle again until the desktop keeps it. Hidden, it is put back
// at that rectangle at once when the window system moves it (a window
// manager letting it go where its frame was). A window the program wants
// full screen is shown full screen, whatever Qt was told of it while it
// was hidden (rules::statesToShow).
class WindowKeeper final : public QObject, public QAbstractNativeEventFilter {
public:
  // The window's keeper, made on the first call.
  static WindowKeeper &of(QWidget &window);
  // The window's keeper, or null when it has none yet.
  static WindowKeeper *find(const QWidget &window);
  // Gives every window that blocks the program and that no Apply reached
  // (the dialogs of Qt's own: message boxes, the colour and file pickers) a
  // keeper when it is shown: a close box and nothing else, its hints left
  // as Qt made them.
  static void watchBlockingWindows();

  ~WindowKeeper() override;
  WindowKeeper(const WindowKeeper &) = delete;
  WindowKeeper &operator=(const WindowKeeper &) = delete;

  const rules::Wanted &wanted() const { return wanted_; }

  // The boxes the window offers; with `tellsDesktop`, the desktop is told
  // of them (type, Motif hints) before each showing.
  void setBoxes(rules::Boxes boxes, bool tellsDesktop = true);
  // Before the program changes the window's state to `next` (full screen
  // or back): full screen is the program's to give, only the state asked
  // last is kept; going full screen, the desktop is told first what the
  // state allows.
  void beforeStateChange(Qt::WindowStates next);
  // Keeps the window in front of `behind` (see stacking::keepAbove); null
  // stops.
  void keepInFrontOf(const QWidget *behind);

  // The window keeps its windowed rectangle (see above).
  void keepPlace();
  // The windowed rectangle: the one the window is given back and the one
  // the quit writes, whatever the window shows now (full screen,
  // minimised, on its way back); the window's geometry until it has one.
  QRect windowedRect() const;
  // On the way back to the windowed rectangle, until the desktop keeps it.
  bool bringingBack() const { return bringing_; }
  // The user acts in the window (a click in it): the place it has is left
  // to the user from here on.
  void endBringingBack();

  // Whether the window is on the desktop the user is on (true off X, or
  // when the desktop does not say): only there is it activated or raised.
  bool onUsersDesktop() const;

  // Whether a request of the program to activate the window would take the
  // full screen away from the window it is shown in front of: the window is
  // transient for a full-screen window (its transient parent), under a
  // window manager that takes the full screen away as another window is
  // activated (rules::Traits::activationLeavesFullScreen), and which gives
  // the keyboard itself to a window it maps transient for the full-screen
  // one.
  static bool activationLeavesFullScreen(const QWidget &window);

  // Before the program shows the window to the front (it activates it):
  // where the window is on another desktop than the user's, it is asked to
  // the user's first, which the window manager carries out before the
  // activation that follows (some answer an activation on another desktop
  // by going there: KWin); a window that blocks the program brings its
  // owner along.
  void beforeShownToFront();

  // The program gives the window the keyboard (it shows it to the front):
  // the window is owed it until the user presses a button or a key in a
  // window of the program, or the window is hidden. The keeper of a window
  // kept in front of this one activates it again where its restacking
  // would hand the keyboard on (rules::Traits::keyboardToTransientOfActive),
  // a few times at most.
  void keyboardGiven();

  // Raises the window where rules::mayRaise allows it (on the user's
  // desktop, neither it nor the window it is kept in front of minimised),
  // as every other raise of the keeper's: a raise of a window on another
  // desktop, or minimised, takes some window managers' users there
  // (fluxbox focuses the raised window).
  void raise();
  // Whether the window may be raised now (rules::mayRaise).
  bool mayBeRaised() const;

  bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  explicit WindowKeeper(QWidget &window);

  // What the desktop is told of the window's boxes and state.
  void tell(Qt::WindowStates state);
  // Once the window manager has finished its change.
  void postReview();
  void review();
  // What the server and the window manager show of the window now; none
  // off X11.
  std::optional<rules::Seen> see();
  // Carries out what the rules ask, through the desktop's conventions:
  // the one place where the window is brought back.
  void carryOut(const rules::Requests &requests, const rules::Seen &seen);
  // Restacks the window in front of the one it is kept in front of, where
  // the server and the window manager's list disagree.
  void restackInFront();
  // What the rules ask of the stacking (rules::Requests::restackInFront,
  // lowerBehind); a raise or a lowering only where rules::mayRaise allows
  // (`mayRaise`).
  void restack(const x11::Connection &x, const rules::Requests &r, bool mayRaise);
  void takeBackRefusedState();
  // The window this one is kept in front of has its minimise taken back:
  // this one, minimised now, went down with it.
  void behindBroughtBack();
  void watchWaylandStates();
  void watchExposures();
  // Full screen is the program's: a state change that drops it (a size
  // change made on the way in, the size limits pinned) is asked again, a
  // few times at most.
  void reassertFullScreen();
  // Another window of the program blocks this one.
  bool blocked() const;
  // The window this one is kept in front of is owed the keyboard the
  // program gave it (keyboardGiven).
  bool behindOwedKeyboard() const;
  // Whether Qt answers the native event by asking for the activation of
  // this window, which blocks the program: its map. (Qt asks again as the
  // keyboard comes to or leaves a window it blocks; moving the windows at
  // that moment raced fluxbox's own hand-over of the keyboard, which then
  // took the user back to the workspace they had just left.)
  bool qtActivatesOn(const QByteArray &eventType, const void *message) const;
  // Whether Qt answers the native event by asking for the activation of
  // this window, which blocks the program, wherever it is: the keyboard
  // coming to, leaving or offered to another window of the program that
  // this one blocks (Qt hands it on to the window that blocks it).
  bool qtHandsKeyboardOn(const QByteArray &eventType, const void *message) const;
  // This window and its owner asked to the user's desktop at once, where
  // they are elsewhere.
  void toTheUsersDesktop();
  // The window this one belongs to: the one WM_TRANSIENT_FOR names, or the
  // one it named before the keeper took it off (rules::Requests::untieFromOwner).
  uint32_t ownerOf(const x11::Connection &x) const;

  // The windowed rectangle's keeping.
  bool showsWindowed() const;
  void placeChanged(bool byProgram, bool resized);
  void bringBack();
  void postBringBackStep();
  void bringBackStep(bool quiet);
  // Qt passes a geometry on to the widget only when it differs from the
  // last one the window system reported, while a place the program asks
  // for reaches the widget and the window at once: after such a dropped
  // report the window's geometry is the one to believe.
  void adoptWindowGeometry();
  void lookAtPointer();
  // The user's input and the window's configure notices, in the order the
  // server sent them (x11::Connection::watchInput).
  void inputSeen(const QByteArray &eventType, const void *message);
  void endDragAtStateChange(const QByteArray &eventType, const void *message);
  void watchPointer(bool shown);

  // The place the window goes back to once a state it may not keep is
  // taken back (a window manager puts it back only roughly, if at all).
  void record(const QRect &place);
  void placeBackFrom(const QRect &now);
  void toPlace();
  void postToPlace();
  // Back at the windowed rectangle after a move made while it was hidden.
  void placeHiddenBack();

  QPointer<QWidget> window_;
  QPointer<QWindow> watched_;
  QPointer<QWindow> exposeWatched_;
  QPointer<QWidget> behind_;
  rules::Wanted wanted_;
  rules::Traits traits_; // the running window manager's, as last seen
  bool tellsDesktop_ = false;
  bool toldFullScreen_ = false;
  bool reviewPending_ = false;
  QRect place_, previousPlace_, earlierPlace_;
  QElapsedTimer placeAge_, previousPlaceAge_;
  // Tries left to put the window back at place_: the window manager may
  // answer each with a place of its own.
  static constexpr int kPlaceTries = 3;
  int placeBack_ = 0;
  // The windowed rectangle's way back: tries made, the quiet time after
  // which the window counts as there, the place a window manager kept
  // against every try (not fought again).
  bool bringing_ = false;
  bool fromFullScreen_ = false; // the way back is from full screen
  int bringTries_ = 0;
  QTimer *quiet_ = nullptr;
  QRect gaveUpAt_;
  bool adopting_ = false;
  bool takingBack_ = false; // a refused state being taken back (Qt restores the place it knew)
  // Moved by the window system while hidden (a window manager letting the
  // window go leaves it where its frame was): none of the window's places.
  bool movedWhileHidden_ = false;
  bool heldAtChange_ = false; // a pointer button was held at a change of place since the last look
  bool placeSeen_ = false;    // a change of place made by the window manager since the last look
  bool dragging_ = false;     // a button pressed on the frame is still held
  QElapsedTimer lastHeld_;    // since a button was last seen held over the frame (or a drag's last one let go)
  QTimer *pointerWatch_ = nullptr;
  // The user's input told by the server (watchInput): XInput's opcode, 0
  // where the pointer is looked at instead; the buttons down, the time of
  // the last press, the time of the last press a window of the program
  // got, and whether the last configure notice of the window came while a
  // drag of a frame went on (or in its tail).
  uint8_t inputOpcode_ = 0;
  int buttonsDown_ = 0;
  uint32_t pressTime_ = 0, programPressTime_ = 0;
  bool heldAtConfigure_ = false;
  // How long after a button held over the frame a move is still the drag's.
  static constexpr int kDragTailMs = 500;
  int fullScreenReasserts_ = 0;
  uint32_t lastUsersDesktop_ = rules::kNoDesktop;
  bool keyboardOwed_ = false; // a window that blocks the program, brought back, to be activated once there
  bool hadKeyboard_ = false;  // the desktop's active window at the last look
  // Activations left to take the keyboard back from no window after the
  // keeper gave it (see()); whether the one owed is such a one.
  int keyboardRetakes_ = 0;
  bool retakingKeyboard_ = false;
  // The keyboard the program gave the window (keyboardGiven): activations
  // left to give it back, and what ends it at the user's first input.
  static constexpr int kKeyboardReturns = 3;
  int keyboardReturns_ = 0;
  QPointer<QObject> inputWatch_;
  void forgetKeyboardGiven();
  bool downWithBehind_ = false; // minimised with the window it is kept in front of (rules::Seen::downWithBehind)
  uint32_t untiedOwner_ = 0;    // the owner whose WM_TRANSIENT_FOR the keeper took off, until given again
  // The atoms whose changes are looked at; 0 until known (off X, never).
  uint32_t atomState_ = 0, atomDesktop_ = 0, atomCurrentDesktop_ = 0, atomStackingList_ = 0, atomWmState_ = 0,
           atomProtocols_ = 0, atomTakeFocus_ = 0, atomActiveWindow_ = 0;
};
