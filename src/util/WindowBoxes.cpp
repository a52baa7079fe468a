#include "util/WindowBoxes.h"

#include "util/Guarded.h"

#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#if defined(Q_OS_LINUX) && QT_CONFIG(xcb)
#include <dlfcn.h>
#endif

namespace WindowBoxes {

namespace {

constexpr const char *kBoxesProperty = "qvWindowBoxes";

int bitsOf(Boxes b) {
  return 1 | (b.close ? 2 : 0) | (b.minimise ? 4 : 0) | (b.maximise ? 8 : 0) | (b.onTop ? 16 : 0);
}

#if defined(Q_OS_LINUX) && QT_CONFIG(xcb)

// The few calls needed from the X connection that Qt's xcb platform has
// open, looked up in the library it already loaded: the program needs no
// X development files and loads nothing of its own.
struct Xcb {
  struct Cookie {
    unsigned int sequence;
  };
  struct RootsIterator {
    const uint32_t *screen; // a screen begins with its root window
    int rem;
    int index;
  };
  struct AtomReply {
    uint8_t responseType, pad0;
    uint16_t sequence;
    uint32_t length;
    uint32_t atom;
  };
  Cookie (*changeProperty)(xcb_connection_t *, uint8_t, uint32_t, uint32_t, uint32_t, uint8_t, uint32_t,
                           const void *) = nullptr;
  Cookie (*internAtom)(xcb_connection_t *, uint8_t, uint16_t, const char *) = nullptr;
  AtomReply *(*internAtomReply)(xcb_connection_t *, Cookie, void **) = nullptr;
  Cookie (*getProperty)(xcb_connection_t *, uint8_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) = nullptr;
  void *(*getPropertyReply)(xcb_connection_t *, Cookie, void **) = nullptr;
  void *(*getPropertyValue)(const void *) = nullptr;
  int (*getPropertyValueLength)(const void *) = nullptr;
  const void *(*getSetup)(xcb_connection_t *) = nullptr;
  RootsIterator (*setupRootsIterator)(const void *) = nullptr;
  int (*flush)(xcb_connection_t *) = nullptr;

  static const Xcb *get() {
    static const Xcb xcb = [] {
      Xcb x;
      if (void *lib = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD)) {
        auto sym = [lib](const char *name, auto &fn) {
          fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
        };
        sym("xcb_change_property", x.changeProperty);
        sym("xcb_intern_atom", x.internAtom);
        sym("xcb_intern_atom_reply", x.internAtomReply);
        sym("xcb_get_property", x.getProperty);
        sym("xcb_get_property_reply", x.getPropertyReply);
        sym("xcb_get_property_value", x.getPropertyValue);
        sym("xcb_get_property_value_length", x.getPropertyValueLength);
        sym("xcb_get_setup", x.getSetup);
        sym("xcb_setup_roots_iterator", x.setupRootsIterator);
        sym("xcb_flush", x.flush);
      }
      return x;
    }();
    const bool complete = xcb.changeProperty && xcb.internAtom && xcb.internAtomReply && xcb.getProperty &&
                          xcb.getPropertyReply && xcb.getPropertyValue && xcb.getPropertyValueLength && xcb.getSetup &&
                          xcb.setupRootsIterator && xcb.flush;
    return complete ? &xcb : nullptr;
  }
};

constexpr uint32_t kAtomAny = 0;
constexpr uint32_t kAtomAtom = 4;
constexpr uint32_t kAtomString = 31;
constexpr uint32_t kAtomWmName = 39;
constexpr uint32_t kAtomWmHints = 35;
constexpr uint32_t kWindowGroupHint = 1u << 6;
constexpr uint8_t kPropModeReplace = 0;

// Motif window-manager hints.
constexpr uint32_t kMwmHintsFunctions = 1, kMwmHintsDecorations = 2;
constexpr uint32_t kMwmFuncResize = 2, kMwmFuncMove = 4, kMwmFuncMinimize = 8, kMwmFuncMaximize = 16,
                   kMwmFuncClose = 32;
constexpr uint32_t kMwmDecorBorder = 2, kMwmDecorResizeH = 4, kMwmDecorTitle = 8, kMwmDecorMenu = 16,
                   kMwmDecorMinimize = 32, kMwmDecorMaximize = 64;

struct Connection {
  const Xcb *xcb = nullptr;
  xcb_connection_t *c = nullptr;

  static Connection open() {
    Connection out;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      return out;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    out.xcb = Xcb::get();
    out.c = x11 && out.xcb ? x11->connection() : nullptr;
    return out;
  }
  bool ok() const { return c != nullptr; }

  uint32_t atom(const char *name) const {
    Xcb::AtomReply *reply =
        xcb->internAtomReply(c, xcb->internAtom(c, 0, static_cast<uint16_t>(qstrlen(name)), name), nullptr);
    const uint32_t a = reply ? reply->atom : 0;
    std::free(reply);
    return a;
  }
  uint32_t root() const {
    const Xcb::RootsIterator it = xcb->setupRootsIterator(xcb->getSetup(c));
    return it.screen ? it.screen[0] : 0;
  }
  QByteArray property(uint32_t window, uint32_t property) const {
    void *reply = xcb->getPropertyReply(c, xcb->getProperty(c, 0, window, property, kAtomAny, 0, 1024), nullptr);
    if (!reply)
      return {};
    const QByteArray out(static_cast<const char *>(xcb->getPropertyValue(reply)), xcb->getPropertyValueLength(reply));
    std::free(reply);
    return out;
  }
  void set(uint32_t window, uint32_t property, uint32_t type, uint8_t format, const void *data, uint32_t items) const {
    xcb->changeProperty(c, kPropModeReplace, window, property, type, format, items, data);
  }
};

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
  x.xcb->flush(x.c);
}

#else

void tellDesktop(QWidget &, Boxes, Qt::WindowStates) {}

#endif

// Keeps one window to its boxes: tells the desktop before each showing,
// and takes back a state the window has no box for.
class Keeper final : public QObject {
public:
  Keeper(QWidget &window, Boxes boxes) : QObject(&window), window_(&window), boxes_(boxes) {
    setObjectName(QStringLiteral("qvWindowBoxesKeeper"));
    window.installEventFilter(this);
  }
  void setBoxes(Boxes b) { boxes_ = b; }
  Boxes boxes() const { return boxes_; }
  void tell(Qt::WindowStates state) {
    toldFullScreen_ = state.testFlag(Qt::WindowFullScreen);
    tellDesktop(*window_, boxes_, state);
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched != window_)
      return false;
    // The show event comes before the window is mapped: the desktop reads
    // the hints when it takes the window.
    if (event->type() == QEvent::Show) {
      Fncts::Guarded("WindowBoxes show", [&] {
        tell(window_->windowState());
        watchWaylandStates();
      });
    } else if (event->type() == QEvent::WindowStateChange) {
      Fncts::Guarded("WindowBoxes state", [&] {
        // Out of full screen: told once the request to leave it has gone,
        // since a window manager refuses to take a window out of a state
        // that its new type does not allow.
        const Qt::WindowStates state = window_->windowState();
        if (window_->isVisible() && toldFullScreen_ && !state.testFlag(Qt::WindowFullScreen))
          tell(state);
        takeBackRefusedState();
      });
    }
    return false;
  }

private:
  // On Wayland itself Qt's title bar draws the minimise and maximise boxes
  // on every window, whatever its flags, and what they ask reaches the
  // desktop before the widget hears of it. A window without the box is
  // given a new surface before the desktop's answer is taken, which the
  // desktop shows again as it was:
  // - a window of a fixed size that took a maximised answer would break
  //   the protocol, and the desktop would end the program;
  // - a minimised window can only come back through the desktop (the
  //   protocol has no way back for the program, and Qt reports no
  //   minimised state to the widget).
  void watchWaylandStates() {
    QWindow *handle = window_->windowHandle();
    if (!handle || handle == watched_ || QGuiApplication::platformName() != QLatin1String("wayland"))
      return;
    watched_ = handle;
    connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState) {
      Fncts::Guarded("WindowBoxes Wayland state", [&] {
        const Qt::WindowStates states = watched_ ? watched_->windowStates() : Qt::WindowStates();
        Qt::WindowStates refused;
        if (states.testFlag(Qt::WindowMaximized) && !boxes_.maximise)
          refused |= Qt::WindowMaximized;
        if (states.testFlag(Qt::WindowMinimized) && !boxes_.minimise)
          refused |= Qt::WindowMinimized;
        if (!refused)
          return;
        // Once the title bar that asked has returned (it belongs to the
        // surface), and before the desktop's answer, which comes later
        // through the same queue.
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

  void takeBackRefusedState() {
    const Qt::WindowStates state = window_->windowState();
    Qt::WindowStates refused;
    if (state.testFlag(Qt::WindowMinimized) && !boxes_.minimise)
      refused |= Qt::WindowMinimized;
    if (state.testFlag(Qt::WindowMaximized) && !boxes_.maximise)
      refused |= Qt::WindowMaximized;
    if (!refused)
      return;
    // After the state change has gone through Qt and the desktop.
    QPointer<QWidget> w = window_;
    QTimer::singleShot(0, this, [w, refused] {
      Fncts::Guarded("WindowBoxes take back", [&] {
        if (!w || !(w->windowState() & refused))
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
  bool toldFullScreen_ = false;
};

Keeper *keeperOf(QWidget &window) {
  return window.findChild<Keeper *>(QStringLiteral("qvWindowBoxesKeeper"), Qt::FindDirectChildrenOnly);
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
  if (keeper && window.isVisible() && next.testFlag(Qt::WindowFullScreen))
    keeper->tell(next);
}

QString WindowManagerName() {
#if defined(Q_OS_LINUX) && QT_CONFIG(xcb)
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
