#include "util/WindowKeeper.h"

#include "util/Guarded.h"
#include "util/XConnection.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <functional>

namespace {

constexpr const char *kKeeperName = "qvWindowKeeper";

#ifdef QV_HAS_X11_CONNECTION

using x11::Connection;
constexpr uint32_t kWindowGroupHint = 1u << 6;
constexpr uint32_t kRemove = 0, kAdd = 1, kFromApplication = 1, kFromPager = 2, kAbove = 0;

// Motif window-manager hints.
constexpr uint32_t kMwmHintsFunctions = 1, kMwmHintsDecorations = 2;
constexpr uint32_t kMwmFuncResize = 2, kMwmFuncMove = 4, kMwmFuncMinimize = 8, kMwmFuncMaximize = 16,
                   kMwmFuncClose = 32;
constexpr uint32_t kMwmDecorBorder = 2, kMwmDecorResizeH = 4, kMwmDecorTitle = 8, kMwmDecorMenu = 16,
                   kMwmDecorMinimize = 32, kMwmDecorMaximize = 64;

// The window alone in its window group (ICCCM's WM_HINTS window_group).
void giveGroupOfItsOwn(const Connection &x, uint32_t id) {
  QByteArray hints = x.property(id, x11::kAtomWmHints);
  if (hints.size() < 9 * 4)
    hints.append(QByteArray(9 * 4 - hints.size(), '\0'));
  auto *h = reinterpret_cast<uint32_t *>(hints.data());
  h[0] |= kWindowGroupHint;
  h[8] = id;
  x.set(id, x11::kAtomWmHints, x11::kAtomWmHints, 32, h, 9);
}

// The window's type, for its boxes and its state.
void tellType(const Connection &x, QWidget &window, rules::Boxes b, bool keptInFront, bool fullScreen) {
  const auto id = static_cast<uint32_t>(window.winId());
  const Qt::WindowType kind = window.windowType();
  const rules::Traits traits = rules::traitsOf(x.windowManagerName());
  QList<uint32_t> types;
  if (!b.minimise && !b.maximise && traits.boxesFollowWindowType && !fullScreen)
    types << x.atom("_NET_WM_WINDOW_TYPE_TOOLBAR");
  // Out of the program's group where a window manager would take the
  // window for a helper of every window of the group (rules::groupOfItsOwn).
  if (rules::groupOfItsOwn(b, kind, traits))
    giveGroupOfItsOwn(x, id);
  if (kind == Qt::Dialog)
    types << x.atom("_NET_WM_WINDOW_TYPE_DIALOG");
  else if ((kind == Qt::Tool && rules::toolToldUtility(traits)) ||
           (kind == Qt::Window && rules::toldUtility(b, keptInFront, traits)))
    types << x.atom("_NET_WM_WINDOW_TYPE_UTILITY");
  types << x.atom("_NET_WM_WINDOW_TYPE_NORMAL");
  x.set(id, x.atom("_NET_WM_WINDOW_TYPE"), x11::kAtomAtom, 32, types.constData(), static_cast<uint32_t>(types.size()));
}

// What the desktop is told about the window, for its boxes and its state.
void tellDesktop(QWidget &window, rules::Boxes b, bool keptInFront, Qt::WindowStates state) {
  const Connection x = Connection::open();
  if (!x.ok() || !window.windowHandle())
    return;
  const auto id = static_cast<uint32_t>(window.winId());
  const bool resizable = window.minimumSize() != window.maximumSize();

  // The type first: a window manager that reads it again on a change of
  // the Motif hints then has both.
  tellType(x, window, b, keptInFront, state.testFlag(Qt::WindowFullScreen));

  uint32_t functions = kMwmFuncMove | (resizable ? kMwmFuncResize : 0);
  uint32_t decorations = kMwmDecorBorder | kMwmDecorTitle | (resizable ? kMwmDecorResizeH : 0);
  if (b.close || b.minimise || b.maximise)
    decorations |= kMwmDecorMenu;
  if (b.close)
    functions |= kMwmFuncClose;
  if (b.minimise) {
    functions |= kMwmFuncMinimize;
    decorations |= kMwmDecorMinimize;
  }
  if (b.maximise) {
    functions |= kMwmFuncMaximize;
    decorations |= kMwmDecorMaximize;
  }
  const uint32_t hints[5] = {kMwmHintsFunctions | kMwmHintsDecorations, functions, decorations, 0, 0};
  const uint32_t mwm = x.atom("_MOTIF_WM_HINTS");
  x.set(id, mwm, mwm, 32, hints, 5);

  // An empty title: Qt writes the application's name in its place, and a
  // window manager names a window with an empty name itself ("Unnamed
  // Window"); a lone space shows as the empty title it is.
  if (window.windowTitle().isEmpty()) {
    const char blank = ' ';
    x.set(id, x.atom("_NET_WM_NAME"), x.atom("UTF8_STRING"), 8, &blank, 1);
    x.set(id, x11::kAtomWmName, x11::kAtomString, 8, &blank, 1);
  }
  x.flush();
}

// The _NET_WM_STATE atoms the rules look at.
struct StateAtoms {
  uint32_t fullScreen, maxVert, maxHorz, hidden, above;
  explicit StateAtoms(const Connection &x)
      : fullScreen(x.atom("_NET_WM_STATE_FULLSCREEN")), maxVert(x.atom("_NET_WM_STATE_MAXIMIZED_VERT")),
        maxHorz(x.atom("_NET_WM_STATE_MAXIMIZED_HORZ")), hidden(x.atom("_NET_WM_STATE_HIDDEN")),
        above(x.atom("_NET_WM_STATE_ABOVE")) {}
};

rules::NetStates netStatesOf(const Connection &x, uint32_t id, const StateAtoms &a) {
  const QByteArray bytes = x.property(id, x.atom("_NET_WM_STATE"));
  const auto *states = reinterpret_cast<const uint32_t *>(bytes.constData());
  const qsizetype count = bytes.size() / 4;
  const auto holds = [&](uint32_t atom) { return std::find(states, states + count, atom) != states + count; };
  rules::NetStates s;
  s.fullScreen = holds(a.fullScreen);
  s.maxVert = holds(a.maxVert);
  s.maxHorz = holds(a.maxHorz);
  s.hidden = holds(a.hidden);
  s.above = holds(a.above);
  return s;
}

// Where `front` is against `behind`, in the window manager's stacking list
// and as the server stacks their frames (bottom first, both).
rules::Order order(qsizetype front, qsizetype behind) {
  if (front < 0 || behind < 0)
    return rules::Order::Unknown;
  return front > behind ? rules::Order::InFront : rules::Order::Behind;
}

// The window's desktop, `desktop` as read; for a window yet to be mapped,
// which has none yet, the user's (`usersDesktop`), where it comes up.
uint32_t desktopOrUsers(const Connection &x, uint32_t id, uint32_t desktop, uint32_t usersDesktop) {
  return desktop == rules::kNoDesktop && x.unmapped(id) ? usersDesktop : desktop;
}

// Where `front` is against `behind` as the server stacks their frames.
rules::Order serverOrder(const Connection &x, uint32_t front, uint32_t behind) {
  const QList<uint32_t> stacked = x.stackedTopLevels();
  return order(stacked.indexOf(x.topLevelOf(front)), stacked.indexOf(x.topLevelOf(behind)));
}

void seeOrder(const Connection &x, uint32_t front, uint32_t behind, rules::Seen &seen, const rules::Traits &traits) {
  // A list that says nothing of the stacking: the server's order stands
  // for it.
  if (traits.stackingListInMapOrder) {
    seen.stacked = serverOrder(x, front, behind);
    seen.listed = seen.stacked;
    return;
  }
  const QByteArray bytes = x.property(x.root(), x.atom("_NET_CLIENT_LIST_STACKING"));
  const auto *ids = reinterpret_cast<const uint32_t *>(bytes.constData());
  const QList<uint32_t> listed(ids, ids + bytes.size() / 4);
  seen.listed = order(listed.indexOf(front), listed.indexOf(behind));
  if (seen.listed != rules::Order::InFront)
    return; // the server's order matters only then: spare the queries
  seen.stacked = serverOrder(x, front, behind);
}

// The program's other windows shown that a window on top is to be in front
// of: kept neither on top, nor in front of another window, nor blocking the
// program.
QList<uint32_t> belowTheTop(uint32_t front) {
  QList<uint32_t> out;
  for (QWidget *w : QApplication::topLevelWidgets()) {
    const auto other = static_cast<uint32_t>(w->internalWinId());
    const WindowKeeper *keeper = WindowKeeper::find(*w);
    if (other && other != front && w->isVisible() && !w->isModal() && keeper && !keeper->wanted().boxes.onTop &&
        !keeper->wanted().inFrontOf)
      out << other;
  }
  return out;
}

// Of the windows `behind` shown on the screen, one that the server stacks
// over `front` while the window manager's list does not: it has it behind
// `front`, or says nothing of the stacking (a list in map order, or none
// written yet), where the server's order stands alone. One the list has
// over `front` too is where the window manager means it; 0 for none.
uint32_t coveringWindow(const Connection &x, uint32_t front, const QList<uint32_t> &behind,
                        const rules::Traits &traits) {
  if (behind.isEmpty())
    return 0;
  QList<uint32_t> listed;
  if (!traits.stackingListInMapOrder) {
    const QByteArray bytes = x.property(x.root(), x.atom("_NET_CLIENT_LIST_STACKING"));
    const auto *ids = reinterpret_cast<const uint32_t *>(bytes.constData());
    listed = QList<uint32_t>(ids, ids + bytes.size() / 4);
  }
  const qsizetype frontListed = listed.indexOf(front);
  if (!listed.isEmpty() && frontListed < 0)
    return 0;
  const QList<uint32_t> stacked = x.stackedTopLevels();
  const qsizetype frontStacked = stacked.indexOf(x.topLevelOf(front));
  if (frontStacked < 0)
    return 0;
  for (const uint32_t other : behind) {
    const bool listedOver = !listed.isEmpty() && listed.indexOf(other) > frontListed;
    if (!listedOver && !x.unmapped(other) && stacked.indexOf(x.topLevelOf(other)) > frontStacked)
      return other;
  }
  return 0;
}

#endif

// Gives the windows that block the program a keeper when they are shown.
class BlockingWindowWatch final : public QObject {
public:
  explicit BlockingWindowWatch(QObject *app) : QObject(app) {
    setObjectName(QStringLiteral("qvWindowBoxesBlockingWatch"));
    app->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType())
      return false;
    auto *w = static_cast<QWidget *>(watched);
    if (w->isWindow() && w->isModal() && !WindowKeeper::find(*w))
      Fncts::Guarded("WindowKeeper blocking window", [&] { WindowKeeper::of(*w).setBoxes({.close = true}, false); });
    return false;
  }
};

// Calls back at the user's first press of a button or a key in any window
// of the program.
class UserInputWatch final : public QObject {
public:
  UserInputWatch(QObject *parent, std::function<void()> onInput) : QObject(parent), onInput_(std::move(onInput)) {
    qApp->installEventFilter(this);
  }
  ~UserInputWatch() override {
    if (QCoreApplication *app = QCoreApplication::instance())
      app->removeEventFilter(this);
  }

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    const QEvent::Type t = event->type();
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick || t == QEvent::KeyPress)
      Fncts::Guarded("WindowKeeper user input", [&] { onInput_(); });
    return false;
  }

private:
  std::function<void()> onInput_;
};

} // namespace

WindowKeeper &WindowKeeper::of(QWidget &window) {
  WindowKeeper *keeper = find(window);
  return keeper ? *keeper : *new WindowKeeper(window);
}

WindowKeeper *WindowKeeper::find(const QWidget &window) {
  return window.findChild<WindowKeeper *>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly);
}

void WindowKeeper::watchBlockingWindows() {
  QCoreApplication *app = QCoreApplication::instance();
  if (app &&
      !app->findChild<BlockingWindowWatch *>(QStringLiteral("qvWindowBoxesBlockingWatch"), Qt::FindDirectChildrenOnly))
    new BlockingWindowWatch(app);
}

WindowKeeper::WindowKeeper(QWidget &window) : QObject(&window), window_(&window) {
  setObjectName(QLatin1String(kKeeperName));
  window.installEventFilter(this);
  QCoreApplication::instance()->installNativeEventFilter(this);
#ifdef QV_HAS_X11_CONNECTION
  if (const Connection x = Connection::open(); x.ok()) {
    atomState_ = x.atom("_NET_WM_STATE");
    atomDesktop_ = x.atom("_NET_WM_DESKTOP");
    atomCurrentDesktop_ = x.atom("_NET_CURRENT_DESKTOP");
    atomStackingList_ = x.atom("_NET_CLIENT_LIST_STACKING");
    atomActiveWindow_ = x.atom("_NET_ACTIVE_WINDOW");
    atomWmState_ = x.atom("WM_STATE");
    atomProtocols_ = x.atom("WM_PROTOCOLS");
    atomTakeFocus_ = x.atom("WM_TAKE_FOCUS");
  }
#endif
  quiet_ = new QTimer(this);
  quiet_->setSingleShot(true);
  quiet_->setInterval(400);
  connect(quiet_, &QTimer::timeout, this,
          [this] { Fncts::Guarded("WindowKeeper windowed place", [&] { bringBackStep(true); }); });
}

WindowKeeper::~WindowKeeper() {
  if (QCoreApplication *app = QCoreApplication::instance())
    app->removeNativeEventFilter(this);
}

void WindowKeeper::setBoxes(rules::Boxes boxes, bool tellsDesktop) {
  wanted_.boxes = boxes;
  wanted_.keepsBoxes = true;
  tellsDesktop_ = tellsDesktop;
}

void WindowKeeper::beforeStateChange(Qt::WindowStates next) {
  const bool fullScreen = next.testFlag(Qt::WindowFullScreen), was = wanted_.fullScreen;
  if (fullScreen != was)
    fullScreenReasserts_ = 0;
  if (wanted_.keepsPlace && window_ && fullScreen && !was) {
    // Into full screen from a window: a place given while hidden is the
    // program's (nothing else moves a hidden window).
    if (!wanted_.windowed.isValid() || (!window_->isVisible() && showsWindowed() && !bringing_))
      wanted_.windowed = window_->geometry();
    bringing_ = false;
    quiet_->stop();
  }
  wanted_.fullScreen = fullScreen;
  if (wanted_.keepsPlace && window_ && was && !fullScreen && wanted_.windowed.isValid()) {
    // Back to the window: the windowed rectangle is given again until the
    // desktop keeps it. A hidden window shown again is new to the desktop
    // (a full-screen window hidden and shown is full screen from the
    // start, with no other place): it takes the place it has here.
    bringing_ = true;
    fromFullScreen_ = true;
    bringTries_ = 0;
    gaveUpAt_ = {};
    if (!window_->isVisible())
      window_->setGeometry(wanted_.windowed);
    quiet_->start();
  }
  // A hidden window is told when it is shown; the way out of full screen
  // is told once it has been asked for.
  if (window_ && window_->isVisible() && fullScreen)
    tell(next);
#ifdef QV_HAS_X11_CONNECTION
  // Into full screen, shown on another desktop: first to the user's, where
  // the window manager would take the user away (rules::desktopBeforeFullScreen).
  if (window_ && window_->isVisible() && window_->internalWinId() && fullScreen && !was) {
    const Connection x = Connection::open();
    if (x.ok()) {
      const auto id = static_cast<uint32_t>(window_->internalWinId());
      const uint32_t desktop = x.atom("_NET_WM_DESKTOP");
      rules::Seen seen;
      seen.desktop = x.cardinal(id, desktop, rules::kNoDesktop);
      seen.currentDesktop = x.cardinal(x.root(), x.atom("_NET_CURRENT_DESKTOP"), rules::kNoDesktop);
      const uint32_t to = rules::desktopBeforeFullScreen(seen, rules::traitsOf(x.windowManagerName()));
      if (to != rules::kNoDesktop) {
        x.ask(id, desktop, {to, kFromApplication});
        x.flush();
      }
    }
  }
#endif
}

void WindowKeeper::tell(Qt::WindowStates state) {
  toldFullScreen_ = state.testFlag(Qt::WindowFullScreen);
#ifdef QV_HAS_X11_CONNECTION
  if (tellsDesktop_ && window_)
    tellDesktop(*window_, wanted_.boxes, wanted_.inFrontOf != 0, state);
#endif
}

void WindowKeeper::keepInFrontOf(const QWidget *behind) {
#ifdef QV_HAS_X11_CONNECTION
  const Connection x = Connection::open();
  if (!x.ok() || !window_ || !window_->windowHandle() || (behind && !behind->windowHandle()))
    return;
  rules::Wanted was = wanted_;
  if (behind_)
    was.inFrontOf = static_cast<uint32_t>(behind_->winId());
  const rules::Requests onRelease =
      behind ? rules::Requests{} : rules::requestsOnRelease(was, rules::traitsOf(x.windowManagerName()));
  behind_ = const_cast<QWidget *>(behind);
  wanted_.inFrontOf = behind ? static_cast<uint32_t>(behind->winId()) : 0;
  const auto window = static_cast<uint32_t>(window_->winId());
  // Where only a helper window is lifted into the layer of the window it is
  // transient for, the window is told it is one while it is kept in front
  // (its type alone: its boxes stay as they are).
  if (rules::traitsOf(x.windowManagerName()).ownersLayerForHelpersOnly && tellsDesktop_ && window_->isVisible() &&
      (was.inFrontOf != 0) != (wanted_.inFrontOf != 0))
    tellType(x, *window_, wanted_.boxes, wanted_.inFrontOf != 0, window_->windowState().testFlag(Qt::WindowFullScreen));
  if (behind) {
    // Transient for it where the rules tie the two (rules::tiedToBehind).
    rules::Seen seen;
    seen.apartFromBehind =
        rules::apartOnDesktops(desktopOrUsers(x, window, x.cardinal(window, atomDesktop_, rules::kNoDesktop),
                                              x.cardinal(x.root(), atomCurrentDesktop_, rules::kNoDesktop)),
                               x.cardinal(wanted_.inFrontOf, atomDesktop_, rules::kNoDesktop));
    if (rules::tiedToBehind(seen, rules::traitsOf(x.windowManagerName())))
      x.set(window, x11::kAtomWmTransientFor, x11::kAtomWindow, 32, &wanted_.inFrontOf, 1);
    else
      x.remove(window, x11::kAtomWmTransientFor);
    // A window manager reads the new owner without restacking: the window
    // goes above its owner only when one of the two is raised (or, where a
    // raise is an activation, lowered).
    if (mayBeRaised() && !rules::traitsOf(x.windowManagerName()).raiseActivates)
      window_->raise();
    restackInFront();
  } else {
    x.remove(window, x11::kAtomWmTransientFor);
    // After the owner is gone (the window manager takes the requests in
    // their order).
    const uint32_t above = x.atom("_NET_WM_STATE_ABOVE");
    if (onRelease.remove.above)
      x.ask(window, atomState_, {kRemove, above, 0, kFromApplication});
    if (onRelease.add.above)
      x.ask(window, atomState_, {kAdd, above, 0, kFromApplication});
  }
  x.flush();
#else
  (void)behind;
#endif
}

bool WindowKeeper::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
#ifdef QV_HAS_X11_CONNECTION
  if (window_ && inputOpcode_)
    inputSeen(eventType, message);
  if (window_ && atomState_ && lastHeld_.isValid())
    endDragAtStateChange(eventType, message);
  // Qt asks for the activation of a window that blocks the program once
  // it is mapped (it asks as it shows the window, and waits for the map).
  // On another desktop than the user's (a pager sent it there meanwhile), that
  // activation would take the user there (rules::mayActivate): the window
  // and its owner are first asked to the user's desktop, which the window
  // manager carries out before the activation that follows.
  if (qtActivatesOn(eventType, message))
    toTheUsersDesktop();
  // So does Qt as the keyboard comes to, leaves or is offered to a window
  // this one blocks (the window manager gives it to a window of the program
  // on the desktop a pager took the user to, or left as it sent this one
  // away): from another desktop than the user's, that activation would take
  // the user back there (KWin answers it so), before the review has brought
  // this window to the user. Qt is not given the event; the review brings
  // the window and its owner to the user's desktop, and activates it there.
  if (qtHandsKeyboardOn(eventType, message) && !onUsersDesktop()) {
    postReview();
    return true;
  }
  if (!window_ || reviewPending_ || !atomState_)
    return false;
  const auto id = static_cast<uint32_t>(window_->internalWinId());
  // The server's stacking changes without the window manager's list: a
  // window taken out of its frame or into one goes on top of its new
  // parent's children (metacity takes a full-screen window out of its frame
  // after its last change of the list).
  if (behind_) {
    const std::optional<uint32_t> moved = x11::reparentOrMapIn(eventType, message);
    if (moved && id && (*moved == id || *moved == static_cast<uint32_t>(behind_->internalWinId()))) {
      postReview();
      return false;
    }
  } else if (wanted_.keepsBoxes && (wanted_.boxes.onTop || wanted_.blocks)) {
    // ... and so does it when another window of the program is taken into
    // a frame (metacity puts a window back from full screen into a new one,
    // which it stacks over the window on top, or over a window that blocks
    // the program).
    const std::optional<uint32_t> moved = x11::reparentOrMapIn(eventType, message);
    if (moved && id && *moved != id && QWidget::find(*moved)) {
      postReview();
      return false;
    }
  }
  // Unmapped by the window manager, which may say all the same that it
  // shows the window.
  if (const std::optional<uint32_t> unmapped = x11::unmapIn(eventType, message);
      unmapped && id && *unmapped == id && wanted_.keepsBoxes) {
    postReview();
    return false;
  }
  const std::optional<x11::PropertyChange> e = x11::propertyChangeIn(eventType, message);
  if (!e)
    return false;
  const bool ours =
      id && e->window == id && (e->atom == atomState_ || e->atom == atomDesktop_ || e->atom == atomWmState_);
  const bool desktops = id && wanted_.keepsBoxes && e->atom == atomCurrentDesktop_;
  const bool stacking = behind_ && e->atom == atomStackingList_;
  // The window it is kept in front of minimised or shown again, or sent
  // to another desktop.
  const bool behinds = behind_ && wanted_.inFrontOf && e->window == wanted_.inFrontOf &&
                       (e->atom == atomWmState_ || e->atom == atomState_ || e->atom == atomDesktop_);
  // The owner of a window that blocks the program sent to another desktop
  // (i3 moves the owner alone, and says nothing to the window), or given
  // another state or made transient for another window or no longer (a
  // window manager may move it to another layer, over the window): nothing
  // of the window itself need change with it.
  const bool ownersDesktop = wanted_.keepsBoxes && wanted_.blocks && wanted_.owner && e->window == wanted_.owner &&
                             (e->atom == atomDesktop_ || e->atom == atomState_ || e->atom == x11::kAtomWmTransientFor);
  // The keyboard taken from a window that blocks the program, which the
  // keeper gave it.
  const bool keyboard = id && wanted_.blocks && hadKeyboard_ && keyboardRetakes_ > 0 && e->atom == atomActiveWindow_;
  if ((ours && wanted_.keepsBoxes) || desktops || stacking || behinds || ownersDesktop || keyboard)
    postReview();
#else
  (void)eventType;
  (void)message;
#endif
  return false;
}

void WindowKeeper::postReview() {
  // Once the window manager has finished the change it is making; the
  // moves that come with it are not the window's place.
  reviewPending_ = true;
  QTimer::singleShot(0, this, [this] {
    reviewPending_ = false;
    Fncts::Guarded("WindowKeeper review", [&] { review(); });
  });
}

void WindowKeeper::review() {
  const bool placeSeen = placeSeen_;
  const std::optional<rules::Seen> seen = see();
  if (!seen)
    return;
  // The user's drag gives the window its windowed rectangle.
  if (wanted_.keepsPlace && placeSeen && window_->windowState() == Qt::WindowNoState &&
      rules::placeIsTheUsers(wanted_, *seen)) {
    wanted_.windowed = seen->client;
    gaveUpAt_ = {};
    bringing_ = false;
    quiet_->stop();
  }
  carryOut(rules::requestsFor(wanted_, *seen, traits_), *seen);
}

std::optional<rules::Seen> WindowKeeper::see() {
#ifdef QV_HAS_X11_CONNECTION
  const Connection x = Connection::open();
  if (!x.ok() || !window_ || !window_->isVisible() || !window_->internalWinId())
    return std::nullopt;
  const auto id = static_cast<uint32_t>(window_->internalWinId());
  wanted_.blocks = window_->isModal();
  wanted_.shown = true;
  wanted_.fixedSize = window_->minimumSize() == window_->maximumSize();
  wanted_.owner = wanted_.blocks ? ownerOf(x) : 0;
  if (behind_ && !behind_->isVisible())
    wanted_.inFrontOf = 0;
  else if (behind_)
    wanted_.inFrontOf = static_cast<uint32_t>(behind_->winId());
  traits_ = rules::traitsOf(x.windowManagerName());

  rules::Seen seen;
  seen.states = netStatesOf(x, id, StateAtoms(x));
  seen.desktop = x.cardinal(id, atomDesktop_, rules::kNoDesktop);
  seen.currentDesktop = x.cardinal(x.root(), atomCurrentDesktop_, rules::kNoDesktop);
  if (lastUsersDesktop_ != rules::kNoDesktop && seen.currentDesktop != lastUsersDesktop_)
    keyboardOwed_ = true;
  lastUsersDesktop_ = seen.currentDesktop;
  if (wanted_.owner)
    seen.ownerDesktop = x.cardinal(wanted_.owner, atomDesktop_, rules::kNoDesktop);
  const uint32_t active = x.cardinal(x.root(), atomActiveWindow_, 0);
  seen.active = active == id;
  // The keyboard the keeper gave a window that blocks the program handed
  // on to no window, the user having done nothing since (fluxbox does as
  // it ends a move of the window or of its owner between desktops): owed
  // again, a few times at most.
  if (wanted_.blocks && hadKeyboard_ && !active && keyboardRetakes_ > 0) {
    --keyboardRetakes_;
    keyboardOwed_ = retakingKeyboard_ = true;
  }
  hadKeyboard_ = seen.active;
  if (seen.active)
    keyboardOwed_ = retakingKeyboard_ = false;
  seen.keyboardOwed = keyboardOwed_;
  constexpr uint32_t kNormalState = 1, kIconicState = 3;
  const uint32_t wmState = x.cardinal(id, atomWmState_, 0);
  seen.iconic = wmState == kIconicState;
  seen.unmappedWhileNormal = wmState == kNormalState && x.unmapped(id);
  seen.client = window_->geometry();
  if (const QScreen *screen = window_->screen())
    seen.screen = screen->geometry();
  if (wanted_.inFrontOf) {
    const uint32_t behindState = x.cardinal(wanted_.inFrontOf, atomWmState_, 0);
    seen.behindIconic = behindState == kIconicState || netStatesOf(x, wanted_.inFrontOf, StateAtoms(x)).hidden;
    const uint32_t behindDesktop = x.cardinal(wanted_.inFrontOf, atomDesktop_, rules::kNoDesktop);
    seen.behindElsewhere = rules::apartOnDesktops(behindDesktop, seen.currentDesktop);
    seen.apartFromBehind =
        rules::apartOnDesktops(desktopOrUsers(x, id, seen.desktop, seen.currentDesktop), behindDesktop);
    seen.transientForBehind = x.cardinal(id, x11::kAtomWmTransientFor, 0) == wanted_.inFrontOf;
  }
  if (!wanted_.inFrontOf || !(seen.iconic || seen.states.hidden))
    downWithBehind_ = false;
  else if (seen.behindIconic)
    downWithBehind_ = true;
  seen.downWithBehind = downWithBehind_;
  seen.buttonHeld = heldAtChange_;
  seen.blocked = blocked();
  seen.qtStates = window_->windowState();
  heldAtChange_ = false;
  placeSeen_ = false;
  if (wanted_.inFrontOf) {
    seeOrder(x, id, wanted_.inFrontOf, seen, traits_);
    seen.behindOwedKeyboard = behindOwedKeyboard();
  } else if (wanted_.keepsBoxes && wanted_.blocks && wanted_.owner) {
    seen.coveredBy = coveringWindow(x, id, {wanted_.owner}, traits_);
    seen.ownerAbove = netStatesOf(x, wanted_.owner, StateAtoms(x)).above;
    seen.transientForOwner = x.cardinal(id, x11::kAtomWmTransientFor, 0) == wanted_.owner;
  } else if (wanted_.keepsBoxes && wanted_.boxes.onTop) {
    seen.coveredBy = coveringWindow(x, id, belowTheTop(id), traits_);
  }
  return seen;
#else
  return std::nullopt;
#endif
}

// The one way a window is brought back: the requests of the desktop's
// conventions, then the program's own moves.
void WindowKeeper::carryOut(const rules::Requests &r, const rules::Seen &seen) {
#ifdef QV_HAS_X11_CONNECTION
  const Connection x = Connection::open();
  if (!x.ok() || !window_ || !window_->internalWinId())
    return;
  const auto id = static_cast<uint32_t>(window_->internalWinId());
  const StateAtoms a(x);
  const auto change = [&](uint32_t how, const rules::NetStates &s) {
    const std::pair<bool, uint32_t> each[] = {
        {s.fullScreen, a.fullScreen}, {s.maxVert, a.maxVert}, {s.maxHorz, a.maxHorz},
        {s.hidden, a.hidden},         {s.above, a.above},
    };
    for (const auto &[asked, atom] : each)
      if (asked)
        x.ask(id, atomState_, {how, atom, 0, kFromApplication});
  };
  if (r.toDesktop != rules::kNoDesktop)
    x.ask(id, atomDesktop_, {r.toDesktop, kFromApplication});
  if (r.ownerToDesktop != rules::kNoDesktop)
    x.ask(wanted_.owner, atomDesktop_, {r.ownerToDesktop, kFromApplication});
  if (r.map)
    x.map(id);
  if (r.untieFromOwner) {
    untiedOwner_ = wanted_.owner;
    x.remove(id, x11::kAtomWmTransientFor);
  }
  change(kRemove, r.remove);
  // Full screen, the window's place is the desktop's to give: asked before
  // the states (the full screen is asked from that place).
  const bool desktopsPlace = r.moveResize.isValid() && wanted_.fullScreen;
  if (desktopsPlace) {
    constexpr uint32_t kStaticGravity = 10, kXYWH = 0xFu << 8, kSourceApplication = 1u << 12;
    const QRect &to = r.moveResize;
    x.ask(id, x.atom("_NET_MOVERESIZE_WINDOW"),
          {kStaticGravity | kXYWH | kSourceApplication, static_cast<uint32_t>(to.x()), static_cast<uint32_t>(to.y()),
           static_cast<uint32_t>(to.width()), static_cast<uint32_t>(to.height())});
    // The window manager may answer the move by stacking the window over
    // the one kept in front of it again, whose keeper restacks that one,
    // which (fluxbox) takes the keyboard with it: while the window is owed
    // the keyboard the program gave it, each such request of the program's
    // own earns one more return of the keyboard.
    if (inputWatch_ && keyboardReturns_ < kKeyboardReturns)
      ++keyboardReturns_;
  }
  change(kAdd, r.add);
  if (r.untieFromBehind)
    x.remove(id, x11::kAtomWmTransientFor);
  if (r.tieToBehind)
    x.set(id, x11::kAtomWmTransientFor, x11::kAtomWindow, 32, &wanted_.inFrontOf, 1);
  if (r.tieToOwner) {
    x.set(id, x11::kAtomWmTransientFor, x11::kAtomWindow, 32, &wanted_.owner, 1);
    untiedOwner_ = 0;
  }
  restack(x, r, rules::mayRaise(seen));
  x.flush();
  // A window brought back owes the keyboard until it has been activated
  // there, once.
  if (r.map || r.toDesktop != rules::kNoDesktop)
    keyboardOwed_ = true;
  if (r.activate) {
    keyboardOwed_ = false;
    if (!retakingKeyboard_)
      keyboardRetakes_ = kKeyboardReturns;
    retakingKeyboard_ = false;
    window_->activateWindow();
  }
  // Tied again: in front of the other as keepInFrontOf puts it.
  if (r.tieToBehind)
    restackInFront();

  if (desktopsPlace)
    return;
  if (r.moveResize.isValid() && seen.client != gaveUpAt_) {
    if (r.leaveTile) {
      x.ask(id, atomState_, {kAdd, a.maxVert, 0, kFromApplication});
      x.ask(id, atomState_, {kRemove, a.maxVert, 0, kFromApplication});
      x.flush();
    }
    bringBack();
  } else if (r.remove.maxVert || r.remove.maxHorz || r.remove.fullScreen)
    placeBackFrom(window_->geometry());
  else if (placeBack_ > 0 && window_->windowState() == Qt::WindowNoState)
    toPlace();
#else
  (void)r;
  (void)seen;
#endif
}

void WindowKeeper::restackInFront() {
#ifdef QV_HAS_X11_CONNECTION
  const Connection x = Connection::open();
  if (!x.ok() || !window_ || !behind_ || !window_->isVisible() || !behind_->isVisible())
    return;
  rules::Seen seen;
  const auto id = static_cast<uint32_t>(window_->winId());
  const rules::Traits traits = rules::traitsOf(x.windowManagerName());
  seeOrder(x, id, wanted_.inFrontOf, seen, traits);
  seen.behindOwedKeyboard = behindOwedKeyboard();
  restack(x, rules::requestsFor(wanted_, seen, traits), mayBeRaised());
  x.flush();
#endif
}

#ifdef QV_HAS_X11_CONNECTION
void WindowKeeper::restack(const x11::Connection &x, const rules::Requests &r, bool mayRaise) {
  const auto id = static_cast<uint32_t>(window_->winId());
  const uint32_t behind = r.restackOver ? r.restackOver : wanted_.inFrontOf;
  if (r.restackInFront || (r.restackOver && !r.lowerBehind)) {
    x.ask(behind, x.atom("_NET_RESTACK_WINDOW"), {kFromPager, id, kAbove});
    if (mayRaise)
      window_->raise();
  }
  if (r.lowerBehind && mayRaise)
    x.stackNextTo(behind, id, false);
  // After the restacking, which the window manager takes in order; only
  // where the window behind is on the user's desktop too.
  WindowKeeper *behindKeeper = behind_ ? find(*behind_) : nullptr;
  if (r.activateBehind && mayRaise && behindKeeper && behindKeeper->keyboardReturns_ > 0 &&
      behindKeeper->onUsersDesktop()) {
    --behindKeeper->keyboardReturns_;
    x.flush();
    behind_->activateWindow();
  }
}
#endif

bool WindowKeeper::eventFilter(QObject *watched, QEvent *event) {
  // A state the window has no box for, as the desktop's answer reports
  // it: the widget never takes it (the state is taken back below).
  if (watched == watched_ && watched_ && event->type() == QEvent::WindowStateChange && event->spontaneous())
    return (rules::refusedStates(wanted_, watched_->windowStates()) & (Qt::WindowMaximized | Qt::WindowMinimized)) !=
           Qt::WindowStates();
  // More of the window shown: what the window system has may be a place
  // the widget never heard of.
  if (watched == exposeWatched_ && exposeWatched_ && event->type() == QEvent::Expose)
    QTimer::singleShot(0, this, [this] { Fncts::Guarded("WindowKeeper exposure", [&] { adoptWindowGeometry(); }); });
  if (watched == window_ && event->type() == QEvent::Hide) {
    forgetKeyboardGiven();
    untiedOwner_ = 0; // Qt names the owner again as it shows the window
  }
  if (watched != window_ || !wanted_.keepsBoxes)
    return false;
  // The show event comes before the window is mapped: the desktop reads
  // the hints when it takes the window.
  if (event->type() == QEvent::Show) {
    Fncts::Guarded("WindowKeeper show", [&] {
      // Before the window is mapped, the state it is mapped with.
      if (const Qt::WindowStates shown = rules::statesToShow(wanted_, window_->windowState());
          shown != window_->windowState())
        window_->setWindowState(shown);
      placeHiddenBack();
      tell(window_->windowState());
      watchWaylandStates();
      watchExposures();
      watchPointer(true);
#ifdef QV_HAS_X11_CONNECTION
      if (const Connection x = Connection::open(); x.ok())
        lastUsersDesktop_ = x.cardinal(x.root(), atomCurrentDesktop_, rules::kNoDesktop);
#endif
      if (wanted_.keepsPlace && showsWindowed() && !bringing_)
        wanted_.windowed = window_->geometry(); // where the program put it while hidden
      else if (!wanted_.keepsPlace && window_->windowState() == Qt::WindowNoState)
        record(window_->geometry());
    });
  } else if (event->type() == QEvent::WindowUnblocked && wanted_.fullScreen) {
    // A full screen left for the window that blocked the program is asked
    // for again.
    postReview();
  } else if (event->type() == QEvent::Hide && wanted_.keepsPlace) {
    // Hidden as a window: kept at its windowed rectangle, which it shows
    // again with (it is new to the desktop then).
    Fncts::Guarded("WindowKeeper hide", [&] {
      watchPointer(false);
      if (wanted_.fullScreen || !wanted_.windowed.isValid())
        return;
      bringing_ = false;
      quiet_->stop();
      if (window_->geometry() != wanted_.windowed)
        window_->setGeometry(wanted_.windowed);
    });
  } else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && wanted_.keepsPlace) {
    if (window_->isVisible()) {
      Fncts::Guarded("WindowKeeper place",
                     [&] { placeChanged(!event->spontaneous() && !adopting_, event->type() == QEvent::Resize); });
    } else if (event->spontaneous() && !wanted_.fullScreen && wanted_.windowed.isValid()) {
      // Hidden, the window is let go by the window manager, which may leave
      // it where its frame was rather than where the window was (mutter
      // does, whatever the window's gravity, 37 pixels up under its title
      // bar): it is put back at once, for the quit to write and the next
      // showing to map it at its windowed rectangle.
      movedWhileHidden_ = true;
      QTimer::singleShot(0, this, [this] { Fncts::Guarded("WindowKeeper hidden place", [&] { placeHiddenBack(); }); });
    }
  } else if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
    if (!window_->isVisible() || window_->windowState() != Qt::WindowNoState)
      return false;
    Fncts::Guarded("WindowKeeper place", [&] {
      if (placeBack_ > 0) {
        postToPlace();
        return;
      }
#ifdef QV_HAS_X11_CONNECTION
      if (const Connection x = Connection::open(); x.ok() && window_->internalWinId()) {
        const auto id = static_cast<uint32_t>(window_->internalWinId());
        if (rules::holdsRefusedState(wanted_, netStatesOf(x, id, StateAtoms(x))))
          return;
      }
#endif
      record(window_->geometry());
    });
  } else if (event->type() == QEvent::WindowStateChange) {
    Fncts::Guarded("WindowKeeper state", [&] {
      // Out of full screen: told once the request to leave it has gone,
      // since a window manager refuses to take a window out of a state
      // that its new type does not allow. Only the program's way out
      // counts: on the way in, Qt may first pass on the state the window
      // manager wrote before it took the request, and a type told then
      // would keep the window in full screen for good.
      const Qt::WindowStates state = window_->windowState();
      const bool fullScreen = state.testFlag(Qt::WindowFullScreen);
      const bool wasFullScreen =
          static_cast<QWindowStateChangeEvent *>(event)->oldState().testFlag(Qt::WindowFullScreen);
#ifdef QV_HAS_X11_CONNECTION
      // The window manager itself is asked to add or take away the full
      // screen the program switches. Qt sends the same request only when
      // its own copy of the window's state differs, and that copy follows
      // the last state the window manager reported, which can be a passing
      // one (a minimise taken back, a full screen on its way): a switch Qt
      // then believes done never reaches the desktop. The request is
      // idempotent, so both may go.
      if (window_->isVisible() && !event->spontaneous() && fullScreen == wanted_.fullScreen &&
          fullScreen != wasFullScreen && window_->internalWinId())
        if (const Connection x = Connection::open(); x.ok())
          x.ask(static_cast<uint32_t>(window_->internalWinId()), atomState_,
                {fullScreen ? kAdd : kRemove, x.atom("_NET_WM_STATE_FULLSCREEN"), 0, kFromApplication});
#else
      (void)wasFullScreen;
#endif
      if (window_->isVisible() && toldFullScreen_ && !wanted_.fullScreen && !fullScreen)
        tell(state);
      takeBackRefusedState();
      reassertFullScreen();
      if (placeBack_ > 0 && state == Qt::WindowNoState)
        postToPlace();
      if (bringing_)
        postBringBackStep();
    });
  }
  return false;
}

bool WindowKeeper::showsWindowed() const {
  return window_ && !wanted_.fullScreen &&
         !(window_->windowState() & (Qt::WindowFullScreen | Qt::WindowMinimized | Qt::WindowMaximized));
}

void WindowKeeper::placeChanged(bool byProgram, bool resized) {
  if (byProgram) {
    // The program's own place, unless on the way back from full screen
    // (where Qt may still resize the window to its limits). A resize alone
    // gives the rectangle its size: the place the window has then may be
    // one the window manager gave it and the keeper has yet to take back
    // (fluxbox reports its client a pixel up and left as it takes the
    // border away for a full screen).
    if (showsWindowed() && !(bringing_ && fromFullScreen_) && !takingBack_) {
      wanted_.windowed = resized && wanted_.windowed.isValid() ? QRect(wanted_.windowed.topLeft(), window_->size())
                                                               : window_->geometry();
      gaveUpAt_ = {};
    }
  } else {
    // The window manager's: the user's only while a pointer button is held
    // (looked at now, the drag may be over by the time of the review).
#ifdef QV_HAS_X11_CONNECTION
    if (inputOpcode_) {
      if (heldAtConfigure_)
        heldAtChange_ = true;
    } else {
      lookAtPointer();
      if (lastHeld_.isValid() && lastHeld_.elapsed() <= kDragTailMs)
        heldAtChange_ = true;
    }
#endif
    placeSeen_ = true;
    if (!reviewPending_)
      postReview();
  }
  if (bringing_)
    postBringBackStep();
}

// Some window managers (openbox) tell the window where a drag of its
// title bar took it only once the button is let go: the pointer is looked
// at while the window is shown, and a move that comes soon after a button
// was held over the window's frame is the user's drag.
void WindowKeeper::lookAtPointer() {
#ifdef QV_HAS_X11_CONNECTION
  const Connection x = Connection::open();
  if (!x.ok() || !window_ || !window_->internalWinId())
    return;
  const auto id = static_cast<uint32_t>(window_->internalWinId());
  // Over the frame, or on it with a window of the window manager's between:
  // one may lay an input window of its own over the screen while it moves a
  // window (KWin), which the pointer is then over.
  const Connection::Pointer p = x.pointer();
  if (!p.held) {
    dragging_ = false;
    return;
  }
  // A drag begun on the frame goes on wherever the pointer is taken while
  // the button stays down: a window manager that moves an outline moves the
  // window only once the button is let go, away from where it was.
  if (dragging_) {
    lastHeld_.start();
    return;
  }
  if (!((p.over && p.over == x.topLevelOf(id)) || window_->frameGeometry().contains(p.at)))
    return;
  // A press inside the window without the window manager's move modifier
  // is the program's own click (on a button of the panel), which moves
  // nothing: a full screen or a move the desktop makes just after it is not
  // the user's place.
  const std::optional<QRect> client = x.clientRect(id);
  if (!p.moveModifier && client && client->contains(p.at))
    return;
  dragging_ = true;
  lastHeld_.start();
#endif
}

// Where the server tells the program of the user's input, a drag is known
// from the events themselves, in their order, however late the program reads
// them (a poll of the pointer misses a drag shorter than its period, and a
// window manager may move the window only after the button is let go): a
// press that no window of the program gets (on a frame, or anywhere with the
// window manager's move modifier) begins a drag, which goes on until the
// last button is let go, then has its tail until the user's next key.
void WindowKeeper::inputSeen(const QByteArray &eventType, const void *message) {
#ifdef QV_HAS_X11_CONNECTION
  if (const std::optional<x11::Input> in = x11::inputIn(eventType, message, inputOpcode_)) {
    switch (in->kind) {
    case x11::Input::ButtonDown:
      if (buttonsDown_++ == 0)
        dragging_ = in->time != programPressTime_;
      pressTime_ = in->time;
      break;
    case x11::Input::PressInProgram:
      // The program's own click (a button of the panel) moves nothing;
      // the server tells it before or after the raw press, at its time.
      programPressTime_ = in->time;
      if (buttonsDown_ > 0 && in->time == pressTime_)
        dragging_ = false;
      break;
    case x11::Input::ButtonUp:
      if (buttonsDown_ > 0 && --buttonsDown_ == 0) {
        if (dragging_)
          lastHeld_.start();
        dragging_ = false;
      }
      break;
    case x11::Input::KeyDown:
      if (buttonsDown_ == 0)
        lastHeld_.invalidate();
      break;
    }
    return;
  }
  if (const std::optional<uint32_t> configured = x11::configureIn(eventType, message);
      configured && *configured == static_cast<uint32_t>(window_->internalWinId()))
    heldAtConfigure_ = dragging_ || (lastHeld_.isValid() && lastHeld_.elapsed() <= kDragTailMs);
#else
  (void)eventType;
  (void)message;
#endif
}

// A state the window manager gives the window or takes from it ends the
// tail of a drag once the button is up: the moves that come with it are
// the window manager's answer (to one of its keys pressed just after the
// drag, before the pointer was looked at again), not the user's place.
void WindowKeeper::endDragAtStateChange(const QByteArray &eventType, const void *message) {
#ifdef QV_HAS_X11_CONNECTION
  const std::optional<x11::PropertyChange> e = x11::propertyChangeIn(eventType, message);
  if (!e || e->atom != atomState_ || e->window != static_cast<uint32_t>(window_->internalWinId()))
    return;
  if (const Connection x = Connection::open(); x.ok() && (inputOpcode_ ? buttonsDown_ == 0 : !x.pointer().held)) {
    dragging_ = false;
    heldAtChange_ = false;
    lastHeld_.invalidate();
  }
#else
  (void)eventType;
  (void)message;
#endif
}

void WindowKeeper::watchPointer(bool shown) {
#ifdef QV_HAS_X11_CONNECTION
  if (!wanted_.keepsPlace || !atomState_)
    return;
  if (!inputOpcode_ && !pointerWatch_)
    if (const Connection x = Connection::open(); x.ok())
      inputOpcode_ = x.watchInput();
  if (inputOpcode_)
    return;
  if (!pointerWatch_) {
    constexpr int kPointerLookMs = 100;
    pointerWatch_ = new QTimer(this);
    pointerWatch_->setInterval(kPointerLookMs);
    connect(pointerWatch_, &QTimer::timeout, this,
            [this] { Fncts::Guarded("WindowKeeper pointer", [&] { lookAtPointer(); }); });
  }
  if (shown)
    pointerWatch_->start();
  else
    pointerWatch_->stop();
#else
  (void)shown;
#endif
}

void WindowKeeper::bringBack() {
  if (wanted_.fullScreen || !wanted_.windowed.isValid())
    return;
  if (!bringing_) {
    bringing_ = true;
    bringTries_ = 0;
    fromFullScreen_ = false;
  }
  postBringBackStep();
}

void WindowKeeper::postBringBackStep() {
  QTimer::singleShot(0, this, [this] { Fncts::Guarded("WindowKeeper windowed place", [&] { bringBackStep(false); }); });
}

// Qt takes a rectangle asked for as the window's at once, and the desktop's
// answers (the full-screen size among them) may come later: the way back
// ends once the window has been there with no answer for a while (quiet).
void WindowKeeper::bringBackStep(bool quiet) {
  adoptWindowGeometry();
  // While it holds a state (on its way out of one), the state change to
  // come asks again.
  if (!bringing_ || !showsWindowed() || !window_->isVisible())
    return;
  if (window_->geometry() == wanted_.windowed) {
    if (quiet)
      bringing_ = false; // there: from here on the place is the user's
    else
      quiet_->start(); // the desktop may still be answering
    return;
  }
  // A few times at most: the desktop's own answer may come in between.
  // Past them, the window stays where the desktop keeps it; the windowed
  // rectangle stays the one wanted, and that place is not fought again.
  if (++bringTries_ > kPlaceTries) {
    bringing_ = false;
    quiet_->stop();
    gaveUpAt_ = window_->geometry();
    return;
  }
  window_->setGeometry(wanted_.windowed);
  quiet_->start();
}

// Widget and window can only differ after a dropped report (a window placed
// while hidden, shown where it was placed, gets no report of that place):
// the widget takes its geometry from the window, as the window system's
// report would have given it.
void WindowKeeper::adoptWindowGeometry() {
  QWindow *window = window_ ? window_->windowHandle() : nullptr;
  if (!window || !window_->isVisible())
    return;
  const QRect actual = window->geometry();
  if (actual == window_->geometry())
    return;
  const bool was = adopting_;
  adopting_ = true;
  QMoveEvent move(actual.topLeft(), window_->geometry().topLeft());
  QCoreApplication::sendEvent(window, &move);
  QResizeEvent resize(actual.size(), window_->size());
  QCoreApplication::sendEvent(window, &resize);
  adopting_ = was;
}

void WindowKeeper::watchExposures() {
  QWindow *handle = window_->windowHandle();
  if (!wanted_.keepsPlace || !handle || handle == exposeWatched_)
    return;
  exposeWatched_ = handle;
  handle->installEventFilter(this);
}

bool WindowKeeper::behindOwedKeyboard() const {
  const WindowKeeper *behind = behind_ ? find(*behind_) : nullptr;
  return behind && behind->keyboardReturns_ > 0;
}

bool WindowKeeper::qtActivatesOn(const QByteArray &eventType, const void *message) const {
#ifdef QV_HAS_X11_CONNECTION
  if (!window_ || !window_->isModal() || !window_->internalWinId())
    return false;
  const std::optional<uint32_t> mapped = x11::mapIn(eventType, message);
  return mapped && *mapped == static_cast<uint32_t>(window_->internalWinId());
#else
  (void)eventType;
  (void)message;
  return false;
#endif
}

bool WindowKeeper::qtHandsKeyboardOn(const QByteArray &eventType, const void *message) const {
#ifdef QV_HAS_X11_CONNECTION
  if (!window_ || !window_->isVisible() || QApplication::activeModalWidget() != window_)
    return false;
  const std::optional<uint32_t> focused = x11::keyboardChangeIn(eventType, message, atomProtocols_, atomTakeFocus_);
  const QWidget *other = focused ? QWidget::find(*focused) : nullptr;
  other = other ? other->window() : nullptr;
  if (!other || other == window_)
    return false;
  // A window of this one's own (transient for it) is not blocked by it.
  for (const QWindow *w = other->windowHandle(); w; w = w->transientParent())
    if (w == window_->windowHandle())
      return false;
  return true;
#else
  (void)eventType;
  (void)message;
  return false;
#endif
}

void WindowKeeper::toTheUsersDesktop() {
#ifdef QV_HAS_X11_CONNECTION
  const Connection x = Connection::open();
  if (!x.ok() || !window_ || !window_->internalWinId())
    return;
  const auto id = static_cast<uint32_t>(window_->internalWinId());
  rules::Wanted wanted = wanted_;
  wanted.blocks = true;
  wanted.owner = ownerOf(x);
  rules::Seen seen;
  seen.desktop = x.cardinal(id, atomDesktop_, rules::kNoDesktop);
  seen.currentDesktop = x.cardinal(x.root(), atomCurrentDesktop_, rules::kNoDesktop);
  if (rules::mayActivate(seen))
    return;
  if (wanted.owner)
    seen.ownerDesktop = x.cardinal(wanted.owner, atomDesktop_, rules::kNoDesktop);
  const rules::Requests r = rules::requestsFor(wanted, seen, rules::traitsOf(x.windowManagerName()));
  if (r.toDesktop != rules::kNoDesktop)
    x.ask(id, atomDesktop_, {r.toDesktop, kFromApplication});
  if (r.ownerToDesktop != rules::kNoDesktop)
    x.ask(wanted.owner, atomDesktop_, {r.ownerToDesktop, kFromApplication});
  x.flush();
  keyboardOwed_ = true;
#endif
}

void WindowKeeper::beforeShownToFront() {
  if (!window_ || !window_->isVisible() || onUsersDesktop())
    return;
  if (window_->isModal()) {
    toTheUsersDesktop();
    return;
  }
#ifdef QV_HAS_X11_CONNECTION
  const Connection x = Connection::open();
  if (!x.ok() || !window_->internalWinId())
    return;
  x.ask(static_cast<uint32_t>(window_->internalWinId()), atomDesktop_,
        {x.cardinal(x.root(), atomCurrentDesktop_, rules::kNoDesktop), kFromApplication});
  x.flush();
#endif
}

#ifdef QV_HAS_X11_CONNECTION
uint32_t WindowKeeper::ownerOf(const x11::Connection &x) const {
  const uint32_t named = x.cardinal(static_cast<uint32_t>(window_->internalWinId()), x11::kAtomWmTransientFor, 0);
  return named ? named : untiedOwner_;
}
#endif

bool WindowKeeper::blocked() const {
  const QWidget *modal = QApplication::activeModalWidget();
  return modal && modal != window_ && !wanted_.blocks;
}

void WindowKeeper::reassertFullScreen() {
  if (!wanted_.fullScreen || !window_->isVisible() || window_->windowState().testFlag(Qt::WindowFullScreen) ||
      fullScreenReasserts_ >= 3 || (traits_.activationLeavesFullScreen && blocked()))
    return;
  ++fullScreenReasserts_;
  QTimer::singleShot(0, this, [this] {
    Fncts::Guarded("WindowKeeper full screen", [&] {
      const Qt::WindowStates state = window_ ? window_->windowState() : Qt::WindowStates();
      if (!window_ || !wanted_.fullScreen || state.testFlag(Qt::WindowFullScreen))
        return;
      const Qt::WindowStates asked = rules::statesToShow(wanted_, state | Qt::WindowFullScreen);
      tell(asked);
      window_->setWindowState(asked);
    });
  });
}

void WindowKeeper::keepPlace() {
  wanted_.keepsPlace = true;
  if (window_ && !wanted_.windowed.isValid())
    wanted_.windowed = window_->geometry();
}

QRect WindowKeeper::windowedRect() const {
  if (!window_)
    return wanted_.windowed;
  // Placed while hidden as a window: the program's place.
  if (!wanted_.windowed.isValid() || (!window_->isVisible() && showsWindowed() && !bringing_))
    return window_->geometry();
  return wanted_.windowed;
}

void WindowKeeper::endBringingBack() {
  bringing_ = false;
  quiet_->stop();
}

void WindowKeeper::keyboardGiven() {
  keyboardReturns_ = kKeyboardReturns;
  if (!inputWatch_)
    inputWatch_ = new UserInputWatch(this, [this] { forgetKeyboardGiven(); });
}

void WindowKeeper::forgetKeyboardGiven() {
  keyboardReturns_ = 0;
  if (inputWatch_)
    inputWatch_->deleteLater(); // from inside its own event filter
  inputWatch_ = nullptr;
}

bool WindowKeeper::onUsersDesktop() const {
#ifdef QV_HAS_X11_CONNECTION
  const Connection x = Connection::open();
  if (!x.ok() || !window_ || !window_->internalWinId())
    return true;
  rules::Seen seen;
  seen.desktop = x.cardinal(static_cast<uint32_t>(window_->internalWinId()), atomDesktop_, rules::kNoDesktop);
  seen.currentDesktop = x.cardinal(x.root(), atomCurrentDesktop_, rules::kNoDesktop);
  return rules::mayActivate(seen);
#else
  return true;
#endif
}

void WindowKeeper::raise() {
  if (window_ && mayBeRaised())
    window_->raise();
}

bool WindowKeeper::mayBeRaised() const {
#ifdef QV_HAS_X11_CONNECTION
  const Connection x = Connection::open();
  if (!x.ok() || !window_ || !window_->internalWinId())
    return true;
  const auto id = static_cast<uint32_t>(window_->internalWinId());
  constexpr uint32_t kIconicState = 3;
  rules::Seen seen;
  seen.desktop = x.cardinal(id, atomDesktop_, rules::kNoDesktop);
  seen.currentDesktop = x.cardinal(x.root(), atomCurrentDesktop_, rules::kNoDesktop);
  seen.iconic = x.cardinal(id, atomWmState_, 0) == kIconicState;
  seen.behindIconic = wanted_.inFrontOf && x.cardinal(wanted_.inFrontOf, atomWmState_, 0) == kIconicState;
  return rules::mayRaise(seen);
#else
  return true;
#endif
}

bool WindowKeeper::activationLeavesFullScreen(const QWidget &window) {
#ifdef QV_HAS_X11_CONNECTION
  const QWindow *handle = window.windowHandle();
  const QWindow *owner = handle ? handle->transientParent() : nullptr;
  if (!owner || !owner->isVisible() || !owner->windowStates().testFlag(Qt::WindowFullScreen))
    return false;
  const Connection x = Connection::open();
  return x.ok() && rules::traitsOf(x.windowManagerName()).activationLeavesFullScreen;
#else
  (void)window;
  return false;
#endif
}

// On Wayland itself Qt's title bar draws the minimise and maximise boxes
// on every window, whatever its flags, and what they ask reaches the
// desktop before the widget hears of it. A window without the box is
// given a new surface, which the desktop shows again as it was:
// - a window of a fixed size that took a maximised answer would break
//   the protocol, and the desktop would end the program;
// - a minimised window can only come back through the desktop (the
//   protocol has no way back for the program, and Qt reports no
//   minimised state to the widget).
// The new surface comes once the title bar has returned, and Qt may take
// the desktop's answer first (it waits for it when it next reads, before
// the program's own events, and on a busy machine the answer is there by
// then): the state that answer reports is never passed on to the widget.
void WindowKeeper::watchWaylandStates() {
  QWindow *handle = window_->windowHandle();
  if (!handle || handle == watched_ || QGuiApplication::platformName() != QLatin1String("wayland"))
    return;
  watched_ = handle;
  handle->installEventFilter(this);
  connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState) {
    Fncts::Guarded("WindowKeeper Wayland state", [&] {
      const Qt::WindowStates refused =
          rules::refusedStates(wanted_, watched_ ? watched_->windowStates() : Qt::WindowStates()) &
          (Qt::WindowMaximized | Qt::WindowMinimized);
      if (!refused)
        return;
      // Once the title bar that asked has returned (it belongs to the
      // surface).
      QPointer<QWidget> w = window_;
      QTimer::singleShot(0, this, [w, refused] {
        Fncts::Guarded("WindowKeeper take back on Wayland", [&] {
          QWindow *h = w && w->isVisible() ? w->windowHandle() : nullptr;
          if (!h)
            return;
          h->setWindowStates(h->windowStates() & ~refused);
          h->destroy();
          h->setVisible(true);
        });
      });
    });
  });
}

// A window manager may move the window before it says which state the
// move is for (rules::placeBeforeState): the place before is kept too.
void WindowKeeper::record(const QRect &place) {
  if (place == place_)
    return;
  earlierPlace_ = previousPlace_;
  previousPlace_ = place_;
  place_ = place;
  previousPlaceAge_ = placeAge_;
  placeAge_.start();
}

void WindowKeeper::placeBackFrom(const QRect &now) {
  if (wanted_.keepsPlace) {
    // A state taken back is a new answer of the window manager's, with a
    // way back of its own: one still waiting for the desktop to be quiet
    // after an earlier answer would leave it too few tries (fluxbox puts
    // the window back a title bar or a pixel off once it has left the
    // state, after the program's first try).
    bringTries_ = 0;
    gaveUpAt_ = {};
    bringBack();
    return;
  }
  if (const QScreen *screen = window_->screen())
    place_ = rules::placeBeforeState(place_, previousPlace_, placeAge_.isValid() ? placeAge_.elapsed() : -1, now,
                                     screen->geometry(), screen->availableGeometry(), earlierPlace_,
                                     previousPlaceAge_.isValid() ? previousPlaceAge_.elapsed() : -1);
  placeBack_ = kPlaceTries;
}

void WindowKeeper::placeHiddenBack() {
  if (!movedWhileHidden_ || !window_)
    return;
  movedWhileHidden_ = false;
  if (!wanted_.fullScreen && wanted_.windowed.isValid() && window_->geometry() != wanted_.windowed)
    window_->setGeometry(wanted_.windowed);
}

void WindowKeeper::postToPlace() {
  QTimer::singleShot(0, this, [this] { Fncts::Guarded("WindowKeeper place", [&] { toPlace(); }); });
}

void WindowKeeper::toPlace() {
  if (!window_ || placeBack_ <= 0 || window_->windowState() != Qt::WindowNoState || !place_.isValid())
    return;
  // What the window has, first: after a report the widget never heard of
  // (a window manager's own notice of the size the window had in the
  // state, as fluxbox sends it on the way out), Qt would ask a move of the
  // widget with the window's size, the state's.
  adoptWindowGeometry();
  if (window_->geometry() == place_) {
    placeBack_ = 0;
    return;
  }
  --placeBack_;
  window_->setGeometry(place_);
}

void WindowKeeper::takeBackRefusedState() {
  // A window the program hid is not the desktop's to show: some window
  // managers (IceWM) mark a window withdrawn while they change its state
  // as minimised, and taking that back would map it again.
  if (!window_->isVisible())
    return;
  wanted_.blocks = window_->isModal();
  Qt::WindowStates refused = rules::refusedStates(wanted_, window_->windowState());
  // Qt's way back from a minimise is a map, which a window manager may
  // answer by going to the window's desktop (fluxbox, which leaves the
  // windows of the desktops the user is not on iconic): off the user's
  // desktop, the review maps it once the user is there (rules::requestsFor).
  if (!onUsersDesktop())
    refused &= ~Qt::WindowMinimized;
  if (!refused)
    return;
  placeBackFrom(window_->geometry());
  // After the state change has gone through Qt and the desktop.
  QPointer<QWidget> w = window_;
  QTimer::singleShot(0, this, [this, w, refused] {
    Fncts::Guarded("WindowKeeper take back", [&] {
      if (!w || !w->isVisible() || !(w->windowState() & refused) ||
          (refused == Qt::WindowMinimized && !onUsersDesktop()))
        return;
      // Qt puts the window back at the place it last knew as it leaves
      // the state: that is none of the program's places.
      takingBack_ = true;
      w->setWindowState(w->windowState() & ~refused);
      takingBack_ = false;
      if (refused.testFlag(Qt::WindowMinimized))
        for (QWidget *top : QApplication::topLevelWidgets())
          if (WindowKeeper *front = find(*top); front && front != this && front->behind_ == w)
            front->behindBroughtBack();
      if (refused.testFlag(Qt::WindowMinimized) && w->isVisible() && onUsersDesktop()) {
        // Brought back: owed the keyboard until a look sees it active. A
        // window manager drops an activation that comes before it has shown
        // the window again (fluxbox, which minimises a window that blocks
        // the program with its owner sent away).
        keyboardOwed_ = true;
        w->raise();
        w->activateWindow();
      }
    });
  });
}

void WindowKeeper::behindBroughtBack() {
  if (!window_ || !window_->isVisible() || !window_->windowState().testFlag(Qt::WindowMinimized))
    return;
  downWithBehind_ = true;
  postReview();
}
