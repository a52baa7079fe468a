#include "util/WindowBoxes.h"

#include "util/Guarded.h"
#include "util/XConnection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cstdint>

namespace WindowBoxes {

namespace {

constexpr const char *kBoxesProperty = "qvWindowBoxes";

int bitsOf(Boxes b) {
  return 1 | (b.close ? 2 : 0) | (b.minimise ? 4 : 0) | (b.maximise ? 8 : 0) | (b.onTop ? 16 : 0);
}

#ifdef QV_HAS_X11_CONNECTION

using x11::Connection;
using x11::kAtomAtom;
using x11::kAtomString;
using x11::kAtomWmHints;
using x11::kAtomWmName;
constexpr uint32_t kWindowGroupHint = 1u << 6;

// Motif window-manager hints.
constexpr uint32_t kMwmHintsFunctions = 1, kMwmHintsDecorations = 2;
constexpr uint32_t kMwmFuncResize = 2, kMwmFuncMove = 4, kMwmFuncMinimize = 8, kMwmFuncMaximize = 16,
                   kMwmFuncClose = 32;
constexpr uint32_t kMwmDecorBorder = 2, kMwmDecorResizeH = 4, kMwmDecorTitle = 8, kMwmDecorMenu = 16,
                   kMwmDecorMinimize = 32, kMwmDecorMaximize = 64;

QString windowManagerName(const Connection &x) {
  const QByteArray check = x.property(x.root(), x.atom("_NET_SUPPORTING_WM_CHECK"));
  if (check.size() < 4)
    return {};
  const uint32_t wm = *reinterpret_cast<const uint32_t *>(check.constData());
  return QString::fromUtf8(x.property(wm, x.atom("_NET_WM_NAME")));
}

// What the desktop is told about the window, for its boxes and its state.
void tellDesktop(QWidget &window, Boxes b, Qt::WindowStates state) {
  const Connection x = Connection::open();
  if (!x.ok() || !window.windowHandle())
    return;
  const auto id = static_cast<uint32_t>(window.winId());
  const bool fullScreen = state.testFlag(Qt::WindowFullScreen);
  const bool resizable = window.minimumSize() != window.maximumSize();

  // The type first: a window manager that reads it again on a change of
  // the Motif hints then has both.
  const Qt::WindowType kind = window.windowType();
  QList<uint32_t> types;
  if (!b.minimise && !b.maximise && BoxesFollowWindowType(windowManagerName(x))) {
    if (!fullScreen)
      types << x.atom("_NET_WM_WINDOW_TYPE_TOOLBAR");
    // Such a window manager takes a toolbar for a helper of every window
    // of its group, stacked above them all: an ordinary window (the veil)
    // is given a group of its own, so that it stays an ordinary window
    // among the program's others.
    if (kind == Qt::Window) {
      QByteArray hints = x.property(id, kAtomWmHints);
      if (hints.size() < 9 * 4)
        hints.append(QByteArray(9 * 4 - hints.size(), '\0'));
      auto *h = reinterpret_cast<uint32_t *>(hints.data());
      h[0] |= kWindowGroupHint;
      h[8] = id;
      x.set(id, kAtomWmHints, kAtomWmHints, 32, h, 9);
    }
  }
  if (kind == Qt::Dialog)
    types << x.atom("_NET_WM_WINDOW_TYPE_DIALOG");
  else if (kind == Qt::Tool)
    types << x.atom("_NET_WM_WINDOW_TYPE_UTILITY");
  types << x.atom("_NET_WM_WINDOW_TYPE_NORMAL");
  x.set(id, x.atom("_NET_WM_WINDOW_TYPE"), kAtomAtom, 32, types.constData(), static_cast<uint32_t>(types.size()));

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
    x.set(id, kAtomWmName, kAtomString, 8, &blank, 1);
  }
  x.flush();
}

// The X events that can carry a state or a desktop the window must not
// keep: a change of the window's _NET_WM_STATE or _NET_WM_DESKTOP, or of
// the desktop the user is on.
bool isStateOrDesktopChange(const QByteArray &eventType, const void *message, uint32_t window) {
  const std::optional<x11::PropertyChange> e = x11::propertyChangeIn(eventType, message);
  if (!e || window == 0)
    return false;
  const auto named = [](const char *name) {
    const Connection x = Connection::open();
    return x.ok() ? x.atom(name) : 0u;
  };
  static const uint32_t wmState = named("_NET_WM_STATE"), wmDesktop = named("_NET_WM_DESKTOP"),
                        currentDesktop = named("_NET_CURRENT_DESKTOP");
  if (e->window == window)
    return e->atom == wmState || e->atom == wmDesktop;
  return e->atom == currentDesktop;
}

// The states the window holds and must not: a maximise in either direction
// without a maximise box, a full screen the program did not ask for.
QList<uint32_t> refusedStates(const Connection &x, uint32_t id, Boxes b, bool fullScreenAllowed) {
  const QByteArray stateBytes = x.property(id, x.atom("_NET_WM_STATE"));
  const auto *states = reinterpret_cast<const uint32_t *>(stateBytes.constData());
  const qsizetype count = stateBytes.size() / 4;
  const auto holds = [&](uint32_t atom) { return std::find(states, states + count, atom) != states + count; };
  QList<uint32_t> refused;
  if (!b.maximise)
    for (const char *name : {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"})
      if (const uint32_t a = x.atom(name); holds(a))
        refused << a;
  if (!fullScreenAllowed)
    if (const uint32_t a = x.atom("_NET_WM_STATE_FULLSCREEN"); holds(a))
      refused << a;
  return refused;
}

bool holdsRefusedState(QWidget &window, Boxes b, bool fullScreenAllowed) {
  const Connection x = Connection::open();
  return x.ok() && window.internalWinId() &&
         !refusedStates(x, static_cast<uint32_t>(window.internalWinId()), b, fullScreenAllowed).isEmpty();
}

// Asks the window manager to take back a state the window must not hold
// and, for a window that blocks the program, any desktop but the one the
// user is on. True when it asked for a state to be taken back.
bool takeBackOnDesktop(QWidget &window, Boxes b, bool fullScreenAllowed, bool blocking) {
  const Connection x = Connection::open();
  if (!x.ok() || !window.isVisible() || !window.internalWinId())
    return false;
  const auto id = static_cast<uint32_t>(window.internalWinId());
  const uint32_t netWmState = x.atom("_NET_WM_STATE");
  // A maximise in one direction only, which Qt names no state for; the
  // two-way maximise and the full screen are Qt's states, taken back when
  // Qt reports them, as off X.
  const QList<uint32_t> refused = refusedStates(x, id, b, fullScreenAllowed);
  const uint32_t vertical = x.atom("_NET_WM_STATE_MAXIMIZED_VERT"), horizontal = x.atom("_NET_WM_STATE_MAXIMIZED_HORZ");
  uint32_t oneWay = 0;
  if (refused.contains(vertical) != refused.contains(horizontal))
    oneWay = refused.contains(vertical) ? vertical : horizontal;
  constexpr uint32_t kRemove = 0, kFromApplication = 1;
  if (oneWay)
    x.ask(id, netWmState, {kRemove, oneWay, 0, kFromApplication});

  if (blocking) {
    constexpr uint32_t kEveryDesktop = 0xFFFFFFFFu;
    const uint32_t netWmDesktop = x.atom("_NET_WM_DESKTOP");
    const uint32_t current = x.cardinal(x.root(), x.atom("_NET_CURRENT_DESKTOP"), kEveryDesktop);
    const uint32_t desktop = x.cardinal(id, netWmDesktop, kEveryDesktop);
    if (current != kEveryDesktop && desktop != kEveryDesktop && desktop != current)
      x.ask(id, netWmDesktop, {current, kFromApplication});
  }
  return oneWay != 0;
}

// Asks the window manager itself to add or take away the full screen the
// program switches. Qt sends the same request only when its own copy of the
// window's state differs, and that copy follows the last state the window
// manager reported, which can be a passing one (a minimise taken back, a
// full screen on its way): a switch Qt then believes done never reaches the
// desktop. The request is idempotent, so both may go.
void askFullScreen(QWidget &window, bool fullScreen) {
  const Connection x = Connection::open();
  if (!x.ok() || !window.isVisible() || !window.internalWinId())
    return;
  constexpr uint32_t kRemove = 0, kAdd = 1, kFromApplication = 1;
  x.ask(static_cast<uint32_t>(window.internalWinId()), x.atom("_NET_WM_STATE"),
        {fullScreen ? kAdd : kRemove, x.atom("_NET_WM_STATE_FULLSCREEN"), 0, kFromApplication});
}

#else

void askFullScreen(QWidget &, bool) {}
void tellDesktop(QWidget &, Boxes, Qt::WindowStates) {}
bool isStateOrDesktopChange(const QByteArray &, const void *, uint32_t) {
  return false;
}
bool holdsRefusedState(QWidget &, Boxes, bool) {
  return false;
}
bool takeBackOnDesktop(QWidget &, Boxes, bool, bool) {
  return false;
}

#endif

// Keeps one window to its boxes: tells the desktop before each showing,
// and takes back a state the window has no box for, and a window that
// blocks the program back to the desktop the user is on. A window of Qt's
// own (a dialog) is only kept, its hints left as Qt made them.
class Keeper final : public QObject, public QAbstractNativeEventFilter {
public:
  Keeper(QWidget &window, Boxes boxes, bool tellsDesktop = true)
      : QObject(&window), window_(&window), boxes_(boxes), tellsDesktop_(tellsDesktop) {
    setObjectName(QStringLiteral("qvWindowBoxesKeeper"));
    window.installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~Keeper() override {
    if (QCoreApplication *app = QCoreApplication::instance())
      app->removeNativeEventFilter(this);
  }
  Keeper(const Keeper &) = delete;
  Keeper &operator=(const Keeper &) = delete;

  void setBoxes(Boxes b) {
    boxes_ = b;
    tellsDesktop_ = true;
  }
  Boxes boxes() const { return boxes_; }
  void tell(Qt::WindowStates state) {
    toldFullScreen_ = state.testFlag(Qt::WindowFullScreen);
    if (tellsDesktop_)
      tellDesktop(*window_, boxes_, state);
  }
  // Full screen is the program's to give: only the state it asks for last
  // is kept.
  void programAsks(Qt::WindowStates next) { programFullScreen_ = next.testFlag(Qt::WindowFullScreen); }

  bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
    if (window_ && !checkPending_ &&
        isStateOrDesktopChange(eventType, message, static_cast<uint32_t>(window_->internalWinId()))) {
      // Once the window manager has finished its change; the moves that
      // come with it are not the window's place.
      checkPending_ = true;
      QTimer::singleShot(0, this, [this] {
        checkPending_ = false;
        Fncts::Guarded("WindowBoxes desktop state", [&] {
          if (!window_)
            return;
          if (takeBackOnDesktop(*window_, boxes_, programFullScreen_, blocks()))
            placeBackFrom(window_->geometry());
          else if (placeBack_ > 0 && window_->windowState() == Qt::WindowNoState)
            toPlace();
        });
      });
    }
    return false;
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    // A state the window has no box for, as the desktop's answer reports
    // it: the widget never takes it (the state is taken back below).
    if (watched == watched_ && watched_ && event->type() == QEvent::WindowStateChange && event->spontaneous())
      return refusedOnWayland(watched_->windowStates()) != Qt::WindowStates();
    if (watched != window_)
      return false;
    // The show event comes before the window is mapped: the desktop reads
    // the hints when it takes the window.
    if (event->type() == QEvent::Show) {
      Fncts::Guarded("WindowBoxes show", [&] {
        tell(window_->windowState());
        watchWaylandStates();
        if (window_->windowState() == Qt::WindowNoState)
          record(window_->geometry());
      });
    } else if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
      // The place the window goes back to once a state it may not keep is
      // taken back (a window manager puts it back only roughly, if at all).
      if (!window_->isVisible() || window_->windowState() != Qt::WindowNoState)
        return false;
      Fncts::Guarded("WindowBoxes place", [&] {
        if (placeBack_ > 0)
          QTimer::singleShot(0, this, [this] { Fncts::Guarded("WindowBoxes place", [&] { toPlace(); }); });
        else if (!holdsRefusedState(*window_, boxes_, programFullScreen_))
          record(window_->geometry());
      });
    } else if (event->type() == QEvent::WindowStateChange) {
      Fncts::Guarded("WindowBoxes state", [&] {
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
        if (window_->isVisible() && !event->spontaneous() && fullScreen == programFullScreen_ &&
            fullScreen != wasFullScreen)
          askFullScreen(*window_, fullScreen);
        if (window_->isVisible() && toldFullScreen_ && !programFullScreen_ && !fullScreen)
          tell(state);
        takeBackRefusedState();
        if (placeBack_ > 0 && state == Qt::WindowNoState)
          QTimer::singleShot(0, this, [this] { Fncts::Guarded("WindowBoxes place", [&] { toPlace(); }); });
      });
    }
    return false;
  }

private:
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
  void watchWaylandStates() {
    QWindow *handle = window_->windowHandle();
    if (!handle || handle == watched_ || QGuiApplication::platformName() != QLatin1String("wayland"))
      return;
    watched_ = handle;
    handle->installEventFilter(this);
    connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState) {
      Fncts::Guarded("WindowBoxes Wayland state", [&] {
        const Qt::WindowStates refused = refusedOnWayland(watched_ ? watched_->windowStates() : Qt::WindowStates());
        if (!refused)
          return;
        // Once the title bar that asked has returned (it belongs to the
        // surface).
        QPointer<QWidget> w = window_;
        QTimer::singleShot(0, this, [w, refused] {
          Fncts::Guarded("WindowBoxes take back on Wayland", [&] {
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

  // The states among `states` that the window has no box for, on Wayland.
  Qt::WindowStates refusedOnWayland(Qt::WindowStates states) const {
    Qt::WindowStates refused;
    if (states.testFlag(Qt::WindowMaximized) && !boxes_.maximise)
      refused |= Qt::WindowMaximized;
    if (states.testFlag(Qt::WindowMinimized) && !boxes_.minimise)
      refused |= Qt::WindowMinimized;
    return refused;
  }

  bool blocks() const { return window_ && window_->isModal(); }

  // A window manager may move the window before it says which state the
  // move is for (IceWM): a place just taken at an edge of the screen or of
  // its work area, where such a state puts a window, is not the window's.
  void record(const QRect &place) {
    if (place == place_)
      return;
    previousPlace_ = place_;
    place_ = place;
    placeAge_.start();
  }
  void placeBackFrom(const QRect &now) {
    constexpr int kStateMoveMs = 2000;
    const QScreen *screen = window_->screen();
    const auto atEdge = [screen](const QRect &r) {
      return screen && (r.left() == screen->geometry().left() || r.top() == screen->geometry().top() ||
                        r.left() == screen->availableGeometry().left() || r.top() == screen->availableGeometry().top());
    };
    if (now == place_ && atEdge(place_) && previousPlace_.isValid() && placeAge_.isValid() &&
        placeAge_.elapsed() < kStateMoveMs)
      place_ = previousPlace_;
    placeBack_ = kPlaceTries;
  }

  void toPlace() {
    if (!window_ || placeBack_ <= 0 || window_->windowState() != Qt::WindowNoState || !place_.isValid())
      return;
    if (window_->geometry() == place_) {
      placeBack_ = 0;
      return;
    }
    --placeBack_;
    window_->setGeometry(place_);
  }

  void takeBackRefusedState() {
    // A window the program hid is not the desktop's to show: some window
    // managers (IceWM) mark a window withdrawn while they change its state
    // as minimised, and taking that back would map it again.
    if (!window_->isVisible())
      return;
    const Qt::WindowStates state = window_->windowState();
    Qt::WindowStates refused;
    if (state.testFlag(Qt::WindowMinimized) && (!boxes_.minimise || blocks()))
      refused |= Qt::WindowMinimized;
    if (state.testFlag(Qt::WindowMaximized) && !boxes_.maximise)
      refused |= Qt::WindowMaximized;
    if (state.testFlag(Qt::WindowFullScreen) && !programFullScreen_)
      refused |= Qt::WindowFullScreen;
    if (!refused)
      return;
    placeBackFrom(window_->geometry());
    // After the state change has gone through Qt and the desktop.
    QPointer<QWidget> w = window_;
    QTimer::singleShot(0, this, [w, refused] {
      Fncts::Guarded("WindowBoxes take back", [&] {
        if (!w || !w->isVisible() || !(w->windowState() & refused))
          return;
        w->setWindowState(w->windowState() & ~refused);
        if (refused.testFlag(Qt::WindowMinimized) && w->isVisible()) {
          w->raise();
          w->activateWindow();
        }
      });
    });
  }

  QPointer<QWidget> window_;
  QPointer<QWindow> watched_;
  Boxes boxes_;
  bool tellsDesktop_ = true;
  bool toldFullScreen_ = false;
  bool programFullScreen_ = false;
  bool checkPending_ = false;
  QRect place_, previousPlace_;
  QElapsedTimer placeAge_;
  // Tries left to put the window back at place_: the window manager may
  // answer each with a place of its own.
  static constexpr int kPlaceTries = 3;
  int placeBack_ = 0;
};

Keeper *keeperOf(QWidget &window) {
  return window.findChild<Keeper *>(QStringLiteral("qvWindowBoxesKeeper"), Qt::FindDirectChildrenOnly);
}

// Gives every window that blocks the program and that no Apply reached (the
// dialogs of Qt's own: message boxes, the colour and file pickers) a keeper
// of its own when it is shown: a close box and nothing else.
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
    if (w->isWindow() && w->isModal() && !keeperOf(*w))
      Fncts::Guarded("WindowBoxes blocking window", [&] { new Keeper(*w, {.close = true}, false); });
    return false;
  }
};

void watchBlockingWindows() {
  QCoreApplication *app = QCoreApplication::instance();
  if (app &&
      !app->findChild<BlockingWindowWatch *>(QStringLiteral("qvWindowBoxesBlockingWatch"), Qt::FindDirectChildrenOnly))
    new BlockingWindowWatch(app);
}

} // namespace

void Apply(QWidget &window, Qt::WindowType kind, Boxes b) {
  Qt::WindowFlags flags = kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (b.close || b.minimise || b.maximise)
    flags |= Qt::WindowSystemMenuHint;
  if (b.close)
    flags |= Qt::WindowCloseButtonHint;
  if (b.minimise)
    flags |= Qt::WindowMinimizeButtonHint;
  if (b.maximise)
    flags |= Qt::WindowMaximizeButtonHint;
  if (b.onTop)
    flags |= Qt::WindowStaysOnTopHint;
  window.setWindowFlags(flags);
  window.setProperty(kBoxesProperty, bitsOf(b));
  if (Keeper *keeper = keeperOf(window))
    keeper->setBoxes(b);
  else
    new Keeper(window, b);
  watchBlockingWindows();
}

Boxes BoxesOf(const QWidget &window) {
  const int bits = window.property(kBoxesProperty).toInt();
  Boxes b;
  b.close = bits & 2;
  b.minimise = bits & 4;
  b.maximise = bits & 8;
  b.onTop = bits & 16;
  return b;
}

void BeforeStateChange(QWidget &window, Qt::WindowStates next) {
  Keeper *keeper = keeperOf(window);
  // A hidden window is told when it is shown; the way out of full screen
  // is told once it has been asked for.
  if (keeper)
    keeper->programAsks(next);
  if (keeper && window.isVisible() && next.testFlag(Qt::WindowFullScreen))
    keeper->tell(next);
}

QString WindowManagerName() {
#ifdef QV_HAS_X11_CONNECTION
  const Connection x = Connection::open();
  return x.ok() ? windowManagerName(x) : QString();
#else
  return {};
#endif
}

bool BoxesFollowWindowType(const QString &windowManagerName) {
  return windowManagerName.compare(QLatin1String("Openbox"), Qt::CaseInsensitive) == 0;
}

} // namespace WindowBoxes
