#pragma once

#include "util/plain/WindowRules.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWindow>
#include <cstdint>

class QWidget;

// The one keeper of a window's state: the state the program wants for the
// window (rules::Wanted), kept in one place, and one way to bring the
// window back to it. A child of the window, made by the first call of of()
// (WindowBoxes::Apply, stacking::keepAbove, a window that blocks the
// program being shown).
//
// It sees what becomes of the window through Qt's events (show, hide,
// moves, resizes, state changes) and, under X11, the window manager's
// changes of the window's properties and of the root's (_NET_WM_STATE,
// _NET_WM_DESKTOP, _NET_CURRENT_DESKTOP, _NET_CLIENT_LIST_STACKING). Once
// the window manager has finished a change (a posted check, one for many
// changes) it reads what it sees into rules::Seen, asks
// rules::requestsFor, and carries the requests out (carryOut), with the
// desktop's conventions alone. Off X11 (offscreen, Wayland) only the Qt
// part applies: the states Qt reports that the window does not keep are
// taken back, the window put back at its place.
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
  // Restacks the window in front of the one it is kept in front of, where
  // the server and the window manager's list disagree.
  void restackInFront();
  void takeBackRefusedState();
  void watchWaylandStates();

  // The place the window goes back to once a state it may not keep is
  // taken back (a window manager puts it back only roughly, if at all).
  void record(const QRect &place);
  void placeBackFrom(const QRect &now);
  void toPlace();
  void postToPlace();

  QPointer<QWidget> window_;
  QPointer<QWindow> watched_;
  QPointer<QWidget> behind_;
  rules::Wanted wanted_;
  bool tellsDesktop_ = false;
  bool toldFullScreen_ = false;
  bool reviewPending_ = false;
  QRect place_, previousPlace_;
  QElapsedTimer placeAge_;
  // Tries left to put the window back at place_: the window manager may
  // answer each with a place of its own.
  static constexpr int kPlaceTries = 3;
  int placeBack_ = 0;
  // The atoms whose changes are looked at; 0 until known (off X, never).
  uint32_t atomState_ = 0, atomDesktop_ = 0, atomCurrentDesktop_ = 0, atomStackingList_ = 0;
};
