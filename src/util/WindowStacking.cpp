#include "util/WindowStacking.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdint>

#if defined(Q_OS_LINUX) && QT_CONFIG(xcb)
#include <dlfcn.h>
#endif

namespace stacking {

#if defined(Q_OS_LINUX) && QT_CONFIG(xcb)
namespace {

// The three calls needed from the X connection that Qt's xcb platform
// already has open, looked up in the library it already loaded, so the
// program needs no X development files and loads nothing of its own.
struct Xcb {
  struct Cookie {
    unsigned int sequence;
  };
  Cookie (*changeProperty)(xcb_connection_t *, uint8_t, uint32_t, uint32_t, uint32_t, uint8_t, uint32_t,
                           const void *) = nullptr;
  Cookie (*deleteProperty)(xcb_connection_t *, uint32_t, uint32_t) = nullptr;
  int (*flush)(xcb_connection_t *) = nullptr;

  static const Xcb *get() {
    static const Xcb xcb = [] {
      Xcb x;
      if (void *lib = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD)) {
        x.changeProperty = reinterpret_cast<decltype(x.changeProperty)>(dlsym(lib, "xcb_change_property"));
        x.deleteProperty = reinterpret_cast<decltype(x.deleteProperty)>(dlsym(lib, "xcb_delete_property"));
        x.flush = reinterpret_cast<decltype(x.flush)>(dlsym(lib, "xcb_flush"));
      }
      return x;
    }();
    return xcb.changeProperty && xcb.deleteProperty && xcb.flush ? &xcb : nullptr;
  }
};

constexpr uint32_t kAtomWindow = 33;         // XCB_ATOM_WINDOW
constexpr uint32_t kAtomWmTransientFor = 68; // XCB_ATOM_WM_TRANSIENT_FOR
constexpr uint8_t kPropModeReplace = 0;

} // namespace
#endif

void keepAbove(QWidget &front, const QWidget *behind) {
#if defined(Q_OS_LINUX) && QT_CONFIG(xcb)
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    return;
  auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  const Xcb *xcb = Xcb::get();
  if (!x11 || !x11->connection() || !xcb || !front.windowHandle() || (behind && !behind->windowHandle()))
    return;
  const auto window = static_cast<uint32_t>(front.winId());
  if (behind) {
    const auto owner = static_cast<uint32_t>(behind->winId());
    xcb->changeProperty(x11->connection(), kPropModeReplace, window, kAtomWmTransientFor, kAtomWindow, 32, 1, &owner);
    // A window manager reads the new owner without restacking: the window
    // goes above its owner only when one of the two is raised.
    front.raise();
  } else {
    xcb->deleteProperty(x11->connection(), window, kAtomWmTransientFor);
  }
  xcb->flush(x11->connection());
#else
  (void)front;
  (void)behind;
#endif
}

bool isOrdinaryWindow(const QWidget *window) {
  return window && window->isWindow() && window->isVisible() && window->windowType() == Qt::Window &&
         !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace stacking
