// Asks a window to close as a window manager's close box does: the
// WM_DELETE_WINDOW message of the window's own protocols, sent to it. For
// tests under window managers that do not take the desktop's close request
// (_NET_CLOSE_WINDOW), such as a compositor's built-in X11 window manager.
// Xlib is looked up at run time, so the tool needs no development headers.
//   x_close <window id>      (the display from DISPLAY)
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {

using Display = void;
using Window = unsigned long;
using Atom = unsigned long;

// The layout of Xlib's XClientMessageEvent inside its 24-long XEvent.
union Event {
  struct {
    int type;
    unsigned long serial;
    int sendEvent;
    Display *display;
    Window window;
    Atom messageType;
    int format;
    long data[5];
  } message;
  long pad[24];
};

constexpr int kClientMessage = 33;

} // namespace

int main(int argc, char **argv) {
  if (argc != 2)
    return 2;
  void *x11 = dlopen("libX11.so.6", RTLD_NOW);
  if (!x11)
    return 3;
  auto openDisplay = reinterpret_cast<Display *(*)(const char *)>(dlsym(x11, "XOpenDisplay"));
  auto internAtom = reinterpret_cast<Atom (*)(Display *, const char *, int)>(dlsym(x11, "XInternAtom"));
  auto sendEvent = reinterpret_cast<int (*)(Display *, Window, int, long, Event *)>(dlsym(x11, "XSendEvent"));
  auto sync = reinterpret_cast<int (*)(Display *, int)>(dlsym(x11, "XSync"));
  auto closeDisplay = reinterpret_cast<int (*)(Display *)>(dlsym(x11, "XCloseDisplay"));
  if (!openDisplay || !internAtom || !sendEvent || !sync || !closeDisplay)
    return 3;
  Display *dpy = openDisplay(nullptr);
  if (!dpy)
    return 4;
  const Window window = std::strtoul(argv[1], nullptr, 0);
  Event e{};
  e.message.type = kClientMessage;
  e.message.window = window;
  e.message.messageType = internAtom(dpy, "WM_PROTOCOLS", 0);
  e.message.format = 32;
  e.message.data[0] = long(internAtom(dpy, "WM_DELETE_WINDOW", 0));
  e.message.data[1] = 0; // CurrentTime
  const int sent = sendEvent(dpy, window, 0, 0 /* NoEventMask */, &e);
  sync(dpy, 0);
  closeDisplay(dpy);
  return sent ? 0 : 5;
}
