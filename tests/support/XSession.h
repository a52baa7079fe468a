#pragma once

// Tests under a real X display: real key and button events through XTEST,
// window properties read from the server, a window manager and a keyboard
// layout put in place for one test and taken away after it. Xlib and XTEST
// are looked up at run time, so the tests need no development headers.
// A window that is gone (a window manager's check window once it has ended)
// reads as one without properties: the server's error is not fatal.
#include "BusDaemon.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <signal.h>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace testsupport {

// The bound of a wait for what the X server, the window manager or the
// program answering them does (a window shown, moved, raised, a click
// delivered): generous, since a wait ends as soon as its state is reached,
// and a loaded machine can take seconds over what is quick on a quiet one.
inline constexpr int kDesktopMs = 20000;

// Xlib's client message (XClientMessageEvent), as on a 64-bit system; sent
// inside an event of 24 longs (XEvent).
struct XClientMessage {
  int type;
  unsigned long serial;
  int sendEvent;
  void *display;
  unsigned long window;
  unsigned long messageType;
  int format;
  long data[5];
};
union XClientMessageInEvent {
  XClientMessage message;
  long pad[24];
};

class XSession {
public:
  using Window = unsigned long;

  XSession() {
    void *x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    void *xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11 || !xtst)
      return;
    auto sym = [](void *lib, const char *name, auto &fn) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      return fn != nullptr;
    };
    const bool ok =
        sym(x11, "XOpenDisplay", OpenDisplay) && sym(x11, "XCloseDisplay", CloseDisplay) &&
        sym(x11, "XDefaultRootWindow", DefaultRootWindow) && sym(x11, "XInternAtom", InternAtom) &&
        sym(x11, "XGetWindowProperty", GetWindowProperty) && sym(x11, "XFree", Free) && sym(x11, "XSync", Sync) &&
        sym(x11, "XTranslateCoordinates", TranslateCoordinates) && sym(x11, "XSetErrorHandler", SetErrorHandler) &&
        sym(x11, "XCreateSimpleWindow", CreateSimpleWindow) && sym(x11, "XMapWindow", MapWindow) &&
        sym(x11, "XMoveWindow", MoveWindow) && sym(x11, "XDestroyWindow", DestroyWindow) &&
        sym(x11, "XDeleteProperty", DeleteProperty) && sym(x11, "XGetSelectionOwner", GetSelectionOwner) &&
        sym(x11, "XSelectInput", SelectInput) && sym(x11, "XKillClient", KillClient) &&
        sym(x11, "XDefaultScreen", DefaultScreen) && sym(x11, "XSendEvent", SendEvent) &&
        sym(x11, "XStringToKeysym", StringToKeysym) && sym(x11, "XKeysymToKeycode", KeysymToKeycode) &&
        sym(xtst, "XTestFakeKeyEvent", FakeKeyEvent) && sym(xtst, "XTestFakeButtonEvent", FakeButtonEvent) &&
        sym(xtst, "XTestFakeMotionEvent", FakeMotionEvent) && sym(x11, "XGrabPointer", GrabPointer) &&
        sym(x11, "XUngrabPointer", UngrabPointer) && sym(x11, "XGetGeometry", GetGeometry) &&
        sym(x11, "XGetImage", GetImage) && sym(x11, "XGetPixel", GetPixel) && sym(x11, "XDestroyImage", DestroyImage) &&
        sym(x11, "XGetInputFocus", GetInputFocus);
    if (ok)
      dpy_ = OpenDisplay(nullptr);
  }
  ~XSession() {
    if (dpy_ && probe_)
      DestroyWindow(dpy_, probe_);
    if (dpy_)
      CloseDisplay(dpy_);
  }
  XSession(const XSession &) = delete;
  XSession &operator=(const XSession &) = delete;

  bool isOpen() const { return dpy_ != nullptr; }

  // A key by its X key code (the evdev code plus 8), as a keyboard sends it.
  void key(unsigned keycode, bool down) {
    FakeKeyEvent(dpy_, keycode, down ? 1 : 0, 0);
    Sync(dpy_, 0);
  }
  void tap(unsigned keycode) {
    key(keycode, true);
    key(keycode, false);
  }
  void moveTo(QPoint at) {
    FakeMotionEvent(dpy_, -1, at.x(), at.y(), 0);
    Sync(dpy_, 0);
  }
  void button(unsigned number, bool down) {
    FakeButtonEvent(dpy_, number, down ? 1 : 0, 0);
    Sync(dpy_, 0);
  }
  void click(QPoint at) {
    moveTo(at);
    button(1, true);
    button(1, false);
  }

  // No client holds the pointer: a window manager that grabs it after a
  // press on a title bar, to tell a double click (xfwm4), takes the next
  // press as the second click of the first wherever it lands. Asking for
  // the pointer fails while another holds it; when it does not fail, this
  // connection gives it back at once.
  bool pointerFree() {
    constexpr int kGrabSuccess = 0, kGrabModeAsync = 1;
    const bool free = GrabPointer(dpy_, root(), 0, 0, kGrabModeAsync, kGrabModeAsync, 0, 0, 0) == kGrabSuccess;
    if (free)
      UngrabPointer(dpy_, 0);
    Sync(dpy_, 0);
    return free;
  }

  // The screen shows, around a point, the window the server has on top
  // there: the root's pixels (what a compositing window manager paints)
  // are those of the innermost window at the point (a window's frame
  // holds windows of other depths, whose pixels it does not give). Such a
  // window manager may draw a window away from where the server has it for
  // a moment (mutter slides the windows of a workspace in as the user
  // switches to it, and takes no click on them meanwhile): a user clicks
  // on what they see. A window the compositor blends with what is under it
  // (one with an `opacity` below 1) shows its own pixels blended: each
  // channel no further from the window's own than what is under it could
  // take it at that opacity (mutter, drawing a window it maps grow and fade
  // in, leaves it as it is at that moment, all but unseen, when the
  // user's workspace changes meanwhile). True where the root itself is on
  // top.
  bool screenShows(QPoint at, int reach = 12, double opacity = 1.0) {
    const ErrorHandler previous = SetErrorHandler(ignoreError);
    const Window top = windowAt(at);
    Window r = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned width = 0, height = 0, border = 0, bits = 0, rootWidth = 0, rootHeight = 0;
    bool same = top == root();
    if (!same && GetGeometry(dpy_, top, &r, &wx, &wy, &width, &height, &border, &bits) &&
        GetGeometry(dpy_, root(), &r, &wx, &wy, &rootWidth, &rootHeight, &border, &bits) &&
        TranslateCoordinates(dpy_, top, root(), 0, 0, &wx, &wy, &child)) {
      const QRect inside(wx, wy, int(width), int(height));
      const QRect around = QRect(at - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1)) & inside &
                           QRect(0, 0, int(rootWidth), int(rootHeight));
      constexpr unsigned long kAllPlanes = ~0ul;
      constexpr int kZPixmap = 2;
      void *shown = around.isEmpty() ? nullptr
                                     : GetImage(dpy_, root(), around.x(), around.y(), unsigned(around.width()),
                                                unsigned(around.height()), kAllPlanes, kZPixmap);
      void *own = shown ? GetImage(dpy_, top, around.x() - inside.x(), around.y() - inside.y(),
                                   unsigned(around.width()), unsigned(around.height()), kAllPlanes, kZPixmap)
                        : nullptr;
      same = own != nullptr;
      for (int py = 0; same && py < around.height(); ++py)
        for (int px = 0; same && px < around.width(); ++px)
          same = blendOf(GetPixel(shown, px, py), GetPixel(own, px, py), opacity);
      for (void *image : {shown, own})
        if (image)
          DestroyImage(image);
    }
    Sync(dpy_, 0);
    SetErrorHandler(previous);
    return same;
  }

  // The innermost window the server shows at that point of the screen: the
  // one a press there reaches (when no client holds the pointer); the root
  // where no window is mapped there. A window manager may map a window
  // inside its frame before it maps the frame (fluxbox): the window is
  // exposed for the toolkit, the screen shows nothing of it yet.
  Window windowAt(QPoint at) {
    const ErrorHandler previous = SetErrorHandler(ignoreError);
    Window top = root(), child = 0;
    int x = 0, y = 0;
    for (int depth = 0; depth < 16 && TranslateCoordinates(dpy_, root(), top, at.x(), at.y(), &x, &y, &child) && child;
         ++depth)
      top = child;
    SetErrorHandler(previous);
    return top;
  }

  // Whether the pixel `shown` may be `own` blended over anything at that
  // opacity (is `own` at 1), a unit of rounding allowed.
  static bool blendOf(unsigned long shown, unsigned long own, double opacity) {
    for (int shift : {0, 8, 16}) {
      const int s = int((shown >> shift) & 0xFF), o = int((own >> shift) & 0xFF);
      const double reach = (1.0 - opacity) * std::max(o, 255 - o) + (opacity < 1.0 ? 1.0 : 0.0);
      if (std::abs(s - o) > reach)
        return false;
    }
    return true;
  }

  // Waits, bounded, until the screen shows the window on top at the point
  // (screenShows), as a user looks before clicking; false when it did not
  // within the bound (a note over it).
  bool waitUntilShown(QPoint at, int timeoutMs = kShownMs, double opacity = 1.0) {
    return waitUntil([&] { return screenShows(at, 12, opacity); }, timeoutMs);
  }
  static constexpr int kShownMs = 3000;

  // The window that has the keyboard (the X input focus); 0 for none.
  Window inputFocus() {
    Window focus = 0;
    int revert = 0;
    GetInputFocus(dpy_, &focus, &revert);
    return focus;
  }

  // The key code that gives a key symbol by its name ("Right", "F4",
  // "Super_L", "q") in the display's layout; 0 when no key gives it.
  unsigned keycodeOf(const char *keysymName) {
    const unsigned long keysym = StringToKeysym(keysymName);
    return keysym ? KeysymToKeycode(dpy_, keysym) : 0;
  }

  // A property of 32-bit items (windows, atoms, cardinals); empty when absent.
  QList<unsigned long> longs(Window w, const char *property) {
    QList<unsigned long> out;
    unsigned long type = 0, items = 0, after = 0;
    int format = 0;
    unsigned char *data = nullptr;
    if (getProperty(w, property, &type, &format, &items, &after, &data) && data) {
      if (format == 32) {
        const auto *v = reinterpret_cast<const unsigned long *>(data);
        out = QList<unsigned long>(v, v + items);
      }
      Free(data);
    }
    return out;
  }
  // A property of 8-bit items (a name's text); empty when absent.
  QByteArray bytes(Window w, const char *property) {
    QByteArray out;
    unsigned long type = 0, items = 0, after = 0;
    int format = 0;
    unsigned char *data = nullptr;
    if (getProperty(w, property, &type, &format, &items, &after, &data) && data) {
      if (format == 8)
        out = QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(items));
      Free(data);
    }
    return out;
  }
  Window root() { return DefaultRootWindow(dpy_); }
  // Where the server has a window's top-left corner, in screen pixels.
  QPoint origin(Window w) {
    int x = 0, y = 0;
    Window child = 0;
    TranslateCoordinates(dpy_, w, root(), 0, 0, &x, &y, &child);
    return {x, y};
  }
  // Moves a window as another client asks it; with no window manager the
  // server moves it at once, and its owner hears of it from the event that
  // follows, once it reads its events.
  void moveWindow(Window w, QPoint to) {
    MoveWindow(dpy_, w, to.x(), to.y());
    Sync(dpy_, 0);
  }
  unsigned long atom(const char *name) { return InternAtom(dpy_, name, 0); }

  // The managed windows from bottom to top, as the window manager says.
  QList<unsigned long> stacking() { return longs(root(), "_NET_CLIENT_LIST_STACKING"); }
  bool hasWmState(Window w, const char *state) { return longs(w, "_NET_WM_STATE").contains(atom(state)); }

  // The window manager's check window when one manages the display, else
  // 0: the window the root's _NET_SUPPORTING_WM_CHECK names exists and its
  // own _NET_SUPPORTING_WM_CHECK names itself. A window manager that has
  // ended leaves the root's property behind, naming a window that is gone.
  Window windowManagerCheck() {
    const QList<unsigned long> onRoot = longs(root(), "_NET_SUPPORTING_WM_CHECK");
    if (onRoot.size() != 1 || onRoot[0] == 0)
      return 0;
    const QList<unsigned long> onItself = longs(onRoot[0], "_NET_SUPPORTING_WM_CHECK");
    return onItself == onRoot ? onRoot[0] : 0;
  }
  // The name the managing window manager gives itself on its check window
  // ("Openbox", "IceWM 3.3.1 (Linux/x86_64)"); empty when none manages.
  QByteArray windowManagerName() {
    const Window check = windowManagerCheck();
    return check ? bytes(check, "_NET_WM_NAME") : QByteArray();
  }
  bool windowManagerRunning() { return windowManagerCheck() != 0; }
  // Whether the window manager takes windows in hand: a small window of
  // ours, mapped, gets its WM_STATE (as a managed window does) within the
  // bound, and is destroyed again. A window manager sets its check window
  // before it has finished starting, and one that is starting may drop a
  // window's request to be shown (openbox does): the window is asked again
  // until one is taken in hand.
  bool windowManagerManagesWindows(int timeoutMs) {
    const Window probe = CreateSimpleWindow(dpy_, root(), 0, 0, 16, 16, 0, 0, 0);
    if (!probe)
      return false;
    QDeadlineTimer deadline(timeoutMs);
    bool managed = false;
    while (!managed && !deadline.hasExpired()) {
      MapWindow(dpy_, probe);
      Sync(dpy_, 0);
      managed = waitUntil([&] { return !longs(probe, "WM_STATE").isEmpty(); }, 200);
    }
    DestroyWindow(dpy_, probe);
    Sync(dpy_, 0);
    return managed;
  }

  // The window that owns the screen's WM_Sn selection: the one an ICCCM
  // window manager holds while it manages the screen (openbox and IceWM do);
  // 0 for none.
  Window windowManagerSelectionOwner() {
    const QByteArray name = "WM_S" + QByteArray::number(DefaultScreen(dpy_));
    return GetSelectionOwner(dpy_, InternAtom(dpy_, name.constData(), 0));
  }
  // Whether a client holds the root's substructure redirection, as every
  // window manager does, whatever it says of itself: asking for it fails
  // then. When it does not fail, this connection gives it back at once.
  bool rootRedirectTaken() {
    constexpr long kSubstructureRedirectMask = 1L << 20;
    errorSeen_ = false;
    const ErrorHandler previous = SetErrorHandler(noteError);
    SelectInput(dpy_, root(), kSubstructureRedirectMask);
    Sync(dpy_, 0);
    const bool taken = errorSeen_;
    SelectInput(dpy_, root(), 0);
    Sync(dpy_, 0);
    SetErrorHandler(previous);
    return taken;
  }
  // Some window manager manages the display: its check holds, or it owns
  // the screen's selection, or it holds the root's redirection.
  bool windowManagerPresent() {
    return windowManagerCheck() != 0 || windowManagerSelectionOwner() != 0 || rootRedirectTaken();
  }
  // What a window manager leaves on the root and a client reads to decide
  // that one runs: its list of what it supports and its check.
  bool windowManagerSupportOnRoot() {
    return !longs(root(), "_NET_SUPPORTED").isEmpty() || !longs(root(), "_NET_SUPPORTING_WM_CHECK").isEmpty();
  }
  // Ends, through the server, the connection of the window manager that
  // manages the display (the client that made its check window, and the
  // one that owns the screen's selection): it then no longer manages
  // anything, and a window manager ends with its connection. Gives whether
  // none manages within the bound. Only for a display of the tests' own
  // (displayIsPrivateServer): on someone's desktop this ends their window
  // manager.
  bool endWindowManager(int timeoutMs) {
    const ErrorHandler previous = SetErrorHandler(ignoreError);
    for (const Window w : {windowManagerCheck(), windowManagerSelectionOwner()})
      if (w)
        KillClient(dpy_, w);
    Sync(dpy_, 0);
    SetErrorHandler(previous);
    return waitUntil([this] { return !windowManagerPresent(); }, timeoutMs);
  }
  // A request about a window (or about the display, for the root) sent to
  // the window manager as a pager or a tool sends it: a client message of
  // 32-bit items to the root, the server's by the return.
  void sendToRoot(Window about, const char *type, std::initializer_list<long> data) {
    XClientMessageInEvent event{};
    event.message = {33 /* ClientMessage */, 0, 1, dpy_, about, atom(type), 32, {}};
    std::copy_n(data.begin(), std::min<std::size_t>(data.size(), 5), event.message.data);
    constexpr long kSubstructureNotifyAndRedirect = (1L << 19) | (1L << 20);
    SendEvent(dpy_, root(), 0, kSubstructureNotifyAndRedirect, &event);
    Sync(dpy_, 0);
  }
  // A round trip through the window manager: the program's requests are
  // made the server's (QGuiApplication::sync), then the window manager is
  // asked two things about a window of ours that is never shown, and the
  // first answer awaited, and what it did meanwhile is read by the program.
  // The two: the window's frame extents (_NET_REQUEST_FRAME_EXTENTS, which
  // fluxbox and KWin leave unanswered), and a move of the window, which the
  // server hands the window manager as a request (the root's redirection)
  // and which it grants as asked, the window being none it manages (every
  // window manager does; with none, the server moves it at once). The
  // window manager takes the events the server gives it in their order, so
  // once it has answered, it has handled every request the server had
  // before: the program's and those of a tool that has ended (its
  // connection's close waits for the server). A state that it has not given
  // then is one it refused. False when no answer came within the bound.
  // With `programReads` false, the program reads none of its events
  // meanwhile (a program busy while the desktop acts): the window manager
  // alone is waited for.
  bool windowManagerCaughtUp(int timeoutMs = kDesktopMs, bool programReads = true) {
    if (programReads)
      programCaughtUp();
    if (!probe_)
      probe_ = CreateSimpleWindow(dpy_, root(), kProbeAt.x(), kProbeAt.y(), 1, 1, 0, 0, 0);
    DeleteProperty(dpy_, probe_, atom("_NET_FRAME_EXTENTS"));
    sendToRoot(probe_, "_NET_REQUEST_FRAME_EXTENTS", {});
    const QPoint to = origin(probe_) == kProbeAt ? kProbeAt - QPoint(1, 0) : kProbeAt;
    MoveWindow(dpy_, probe_, to.x(), to.y());
    Sync(dpy_, 0);
    const auto answer = [&] { return longs(probe_, "_NET_FRAME_EXTENTS").size() == 4 || origin(probe_) == to; };
    if (!programReads) {
      const QDeadlineTimer deadline(timeoutMs);
      while (!answer() && !deadline.hasExpired())
        QThread::msleep(5);
      return answer();
    }
    const bool answered = waitUntil(answer, timeoutMs);
    programCaughtUp();
    return answered;
  }
  // The program has what the server sent it so far (the events of a key or
  // a click given through this session, which waits for the server): its
  // own connection taken through a round trip, then its events handled.
  void programCaughtUp() {
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
      QGuiApplication::sync();
    QCoreApplication::processEvents();
  }

  // Takes off the root what a window manager that has ended left there. A
  // window manager that ends need not clear its properties (IceWM keeps
  // _NET_SUPPORTED), and a client started afterwards would still believe
  // one runs: Qt then asks for activation through _NET_ACTIVE_WINDOW, which
  // nobody answers, and its windows never get the keyboard. The next window
  // manager reads some of them too: openbox starts with the desktop count
  // it finds there (one, after i3), and a window manager takes the layout
  // of the desktops a pager left; where to reach one that ended (its
  // process, i3's socket) goes as well.
  void forgetEndedWindowManager() {
    static const char *const left[] = {"_NET_SUPPORTED",
                                       "_NET_SUPPORTING_WM_CHECK",
                                       "_NET_ACTIVE_WINDOW",
                                       "_NET_CLIENT_LIST",
                                       "_NET_CLIENT_LIST_STACKING",
                                       "_NET_WORKAREA",
                                       "_NET_CURRENT_DESKTOP",
                                       "_NET_NUMBER_OF_DESKTOPS",
                                       "_NET_DESKTOP_NAMES",
                                       "_NET_DESKTOP_GEOMETRY",
                                       "_NET_DESKTOP_VIEWPORT",
                                       "_NET_SHOWING_DESKTOP",
                                       "_WIN_SUPPORTING_WM_CHECK",
                                       "_WIN_PROTOCOLS",
                                       "_WIN_WORKSPACE",
                                       "_WIN_WORKSPACE_COUNT",
                                       "_WIN_WORKSPACE_NAMES",
                                       "_WIN_CLIENT_LIST",
                                       "_WIN_AREA",
                                       "_WIN_AREA_COUNT",
                                       "_NET_DESKTOP_LAYOUT",
                                       "_OPENBOX_PID",
                                       "_BLACKBOX_PID",
                                       "I3_PID",
                                       "I3_SOCKET_PATH",
                                       "I3_CONFIG_PATH",
                                       "I3_LOG_STREAM_SOCKET_PATH"};
    for (const char *property : left)
      DeleteProperty(dpy_, root(), InternAtom(dpy_, property, 0));
    Sync(dpy_, 0);
  }

private:
  using Display = void;
  using ErrorHandler = int (*)(Display *, void *);
  static int ignoreError(Display *, void *) { return 0; }
  static int noteError(Display *, void *) {
    errorSeen_ = true;
    return 0;
  }
  static inline bool errorSeen_ = false;
  // A property read; false when it failed (the window is gone).
  bool getProperty(Window w, const char *property, unsigned long *type, int *format, unsigned long *items,
                   unsigned long *after, unsigned char **data) {
    const ErrorHandler previous = SetErrorHandler(ignoreError);
    const int status = GetWindowProperty(dpy_, w, InternAtom(dpy_, property, 0), 0, 4096, 0, 0 /* any type */, type,
                                         format, items, after, data);
    SetErrorHandler(previous);
    return status == 0;
  }
  Display *(*OpenDisplay)(const char *) = nullptr;
  int (*CloseDisplay)(Display *) = nullptr;
  Window (*DefaultRootWindow)(Display *) = nullptr;
  unsigned long (*InternAtom)(Display *, const char *, int) = nullptr;
  int (*GetWindowProperty)(Display *, Window, unsigned long, long, long, int, unsigned long, unsigned long *, int *,
                           unsigned long *, unsigned long *, unsigned char **) = nullptr;
  int (*Free)(void *) = nullptr;
  int (*Sync)(Display *, int) = nullptr;
  int (*TranslateCoordinates)(Display *, Window, Window, int, int, int *, int *, Window *) = nullptr;
  ErrorHandler (*SetErrorHandler)(ErrorHandler) = nullptr;
  Window (*CreateSimpleWindow)(Display *, Window, int, int, unsigned, unsigned, unsigned, unsigned long,
                               unsigned long) = nullptr;
  int (*MapWindow)(Display *, Window) = nullptr;
  int (*MoveWindow)(Display *, Window, int, int) = nullptr;
  int (*DestroyWindow)(Display *, Window) = nullptr;
  int (*DeleteProperty)(Display *, Window, unsigned long) = nullptr;
  Window (*GetSelectionOwner)(Display *, unsigned long) = nullptr;
  int (*SelectInput)(Display *, Window, long) = nullptr;
  int (*KillClient)(Display *, unsigned long) = nullptr;
  int (*DefaultScreen)(Display *) = nullptr;
  int (*SendEvent)(Display *, Window, int, long, void *) = nullptr;
  unsigned long (*StringToKeysym)(const char *) = nullptr;
  unsigned char (*KeysymToKeycode)(Display *, unsigned long) = nullptr;
  int (*FakeKeyEvent)(Display *, unsigned, int, unsigned long) = nullptr;
  int (*FakeButtonEvent)(Display *, unsigned, int, unsigned long) = nullptr;
  int (*FakeMotionEvent)(Display *, int, int, int, unsigned long) = nullptr;
  int (*GrabPointer)(Display *, Window, int, unsigned, int, int, Window, unsigned long, unsigned long) = nullptr;
  int (*UngrabPointer)(Display *, unsigned long) = nullptr;
  int (*GetGeometry)(Display *, Window, Window *, int *, int *, unsigned *, unsigned *, unsigned *,
                     unsigned *) = nullptr;
  void *(*GetImage)(Display *, Window, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
  unsigned long (*GetPixel)(void *, int, int) = nullptr;
  int (*DestroyImage)(void *) = nullptr;
  int (*GetInputFocus)(Display *, Window *, int *) = nullptr;
  Display *dpy_ = nullptr;
  Window probe_ = 0; // the window asked about (windowManagerCaughtUp), off the screen
  static constexpr QPoint kProbeAt{-100, -100};
};

// Runs a tool from an argument list and waits for it, bounded. Gives its
// exit code, or -1 when it could not start or did not end in time.
inline int runTool(const QString &program, const QStringList &args, QString *output = nullptr, int timeoutMs = 10000) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(timeoutMs))
    return -1;
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished(2000);
    return -1;
  }
  if (output)
    *output = QString::fromLocal8Bit(p.readAllStandardOutput());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Whether the display is a server of the tests' own: an Xvfb (a screen
// nobody looks at) on this machine, found as the process that listens on
// the display's local socket. Anything else may be someone's desktop, whose
// window manager no test may end.
inline bool displayIsPrivateServer() {
  static const bool isPrivate = [] {
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype colon = display.lastIndexOf(':');
    if (colon < 0 || (colon > 0 && display.left(colon) != "unix"))
      return false;
    const QByteArray socket = "/tmp/.X11-unix/X" + display.mid(colon + 1).split('.').first();
    QFile sockets(QStringLiteral("/proc/net/unix"));
    if (!sockets.open(QIODevice::ReadOnly))
      return false;
    QList<std::string> listening; // as the server's descriptors name them
    for (const QByteArray &line : sockets.readAll().split('\n')) {
      const QList<QByteArray> f = line.simplified().split(' ');
      if (f.size() == 8 && (f[7] == socket || f[7] == '@' + socket))
        listening << "socket:[" + f[6].toStdString() + ']';
    }
    namespace fs = std::filesystem;
    std::error_code error;
    for (const fs::directory_entry &process : fs::directory_iterator("/proc", error)) {
      const std::string pid = process.path().filename().string();
      if (pid.find_first_not_of("0123456789") != std::string::npos)
        continue;
      std::error_code none;
      for (const fs::directory_entry &fd : fs::directory_iterator(process.path() / "fd", none)) {
        std::error_code unreadable;
        if (!listening.contains(fs::read_symlink(fd.path(), unreadable).string()))
          continue;
        QFile name(QString::fromStdString((process.path() / "comm").string()));
        return name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Xvfb";
      }
    }
    return false;
  }();
  return isPrivate;
}

// The window-manager worlds the tests run in: none, or one of those a user
// of the program may run.
enum class WindowManager { None, Openbox, IceWm, Xfwm4, Fluxbox, Metacity, Mutter, KWin, I3 };

// A file a window manager finds in its home when it starts: its text, or
// an installed file's without its `exec` lines (the programs a session
// starts along with it: autostarted services, a screen locker, a
// first-start wizard's window).
struct WindowManagerFile {
  const char *path; // in the window manager's home
  const char *text;
  const char *installed = nullptr;
};

// How each world's window manager is started and known, as data.
struct WindowManagerWorld {
  WindowManager which;
  // The start of the name it gives itself on its check window.
  const char *name;
  const char *program;
  std::array<const char *, 3> args;
  // A daemon started before it on its bus, without which its keys do
  // nothing (KWin's key daemon, xfwm4's settings).
  const char *keysDaemon;
  std::array<WindowManagerFile, 2> files;
  // It takes the user to the workspace a pager, or its own send key, sends
  // a window that blocks the program to (the README says so of fluxbox):
  // the window and its owner are to be together there, with the user,
  // rather than back on the workspace the user was on.
  bool followsModalWindow = false;
};

inline constexpr WindowManagerWorld kWindowManagerWorlds[] = {
    {WindowManager::Openbox, "Openbox", "openbox", {"--sm-disable", "--replace"}, nullptr, {}},
    {WindowManager::IceWm, "IceWM", "icewm", {"--replace"}, nullptr, {}},
    // Its settings, keys included, come from xfconfd on its bus.
    {WindowManager::Xfwm4, "Xfwm4", "xfwm4", {"--replace"}, "/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd", {}},
    // Without a style overlay, fluxbox's style sets the root's picture
    // through fbsetbg, which opens a message window when it cannot.
    {.which = WindowManager::Fluxbox,
     .name = "Fluxbox",
     .program = "fluxbox",
     .args = {},
     .keysDaemon = nullptr,
     .files = {{{".fluxbox/overlay", "background: none\n"}}},
     .followsModalWindow = true},
    {WindowManager::Metacity, "Metacity", "metacity", {"--replace"}, nullptr, {}},
    {WindowManager::Mutter, "Mutter", "mutter", {"--x11", "--replace"}, nullptr, {}},
    // KWin has a single desktop and draws no title bars unless told.
    {WindowManager::KWin,
     "KWin",
     "kwin_x11",
     {"--replace"},
     "kglobalaccel5",
     {{{".config/kwinrc", "[Desktops]\nNumber=4\nRows=1\n\n[org.kde.kdecoration2]\nlibrary=org.kde.breeze\n"
                          "theme=Breeze\n"}}}},
    // i3 with the configuration it is installed with, as a user who never
    // changed it has it (keys, bar), without the programs it starts.
    {WindowManager::I3, "i3", "i3", {}, nullptr, {{{".config/i3/config", nullptr, "/etc/i3/config"}}}},
};

// Every window manager of the worlds, in the table's order.
inline std::vector<WindowManager> everyWindowManager() {
  std::vector<WindowManager> all;
  for (const WindowManagerWorld &world : kWindowManagerWorlds)
    all.push_back(world.which);
  return all;
}
// Every window manager of the worlds but those named, in the table's order.
inline std::vector<WindowManager> everyWindowManagerBut(std::initializer_list<WindowManager> leftOut) {
  std::vector<WindowManager> all;
  for (const WindowManagerWorld &world : kWindowManagerWorlds)
    if (std::find(leftOut.begin(), leftOut.end(), world.which) == leftOut.end())
      all.push_back(world.which);
  return all;
}
// A window manager's row (none has none).
inline const WindowManagerWorld *worldOf(WindowManager which) {
  for (const WindowManagerWorld &world : kWindowManagerWorlds)
    if (world.which == which)
      return &world;
  return nullptr;
}

// How many worlds the guards below were asked for in this process: every
// X test asks for one (XWorldCheck.cpp fails one that does not).
inline int &worldsStated() {
  static int stated = 0;
  return stated;
}

// A window manager's own surroundings: a session bus of its own, and a
// home of its own for its configuration, its caches and its runtime files,
// so that it never reads or writes the developer's, nor talks to their
// session's services (a window manager without a bus starts one that
// outlives it).
class WindowManagerSurroundings {
public:
  explicit WindowManagerSurroundings(const WindowManagerWorld &world) {
    if (bus_.address().isEmpty() || !home_.isValid() || !runtime_.isValid())
      return;
    for (const WindowManagerFile &file : world.files)
      if (file.path && !write(file))
        return;
    const QString home = home_.path();
    env_ = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"SESSION_MANAGER", "DESKTOP_SESSION", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP",
                             "WAYLAND_DISPLAY", "LD_PRELOAD"})
      env_.remove(QString::fromLatin1(name));
    env_.insert("HOME", home);
    env_.insert("XDG_CONFIG_HOME", home + "/.config");
    env_.insert("XDG_CACHE_HOME", home + "/.cache");
    env_.insert("XDG_DATA_HOME", home + "/.local/share");
    env_.insert("XDG_STATE_HOME", home + "/.local/state");
    env_.insert("XDG_RUNTIME_DIR", runtime_.path());
    env_.insert("DBUS_SESSION_BUS_ADDRESS", bus_.address());
    env_.insert("GSETTINGS_BACKEND", "memory");
    env_.insert("NO_AT_BRIDGE", "1");
    env_.insert("QT_QPA_PLATFORM", "xcb");
    ready_ = true;
  }
  bool ready() const { return ready_; }
  const QProcessEnvironment &environment() const { return env_; }

private:
  bool write(const WindowManagerFile &file) {
    QByteArray text = file.text ? QByteArray(file.text) : QByteArray();
    if (file.installed) {
      QFile installed(QString::fromLatin1(file.installed));
      if (!installed.open(QIODevice::ReadOnly))
        return false;
      for (const QByteArray &line : installed.readAll().split('\n'))
        if (!line.trimmed().startsWith("exec ") && !line.trimmed().startsWith("exec_always "))
          text += line + '\n';
    }
    QFile out(home_.filePath(QString::fromLatin1(file.path)));
    return QDir().mkpath(QFileInfo(out).absolutePath()) && out.open(QIODevice::WriteOnly) &&
           out.write(text) == text.size() && out.flush();
  }
  BusDaemon bus_;
  QTemporaryDir home_, runtime_;
  QProcessEnvironment env_;
  bool ready_ = false;
};

// The display in the world asked for, for the life of the guard, whatever
// an earlier test or a window manager that died left on it. For a window
// manager: when the display's manager (by the check above) is another or
// none, the one asked for is started (with --replace where it has it) in
// surroundings of its own (above), and ended, by its own process and the
// processes it started, when the guard goes; one of the kind asked for that
// already manages the display is left alone. Either way it counts as
// running once it has taken a window of the guard's in hand. For none: no
// window manager runs and none is believed to (what an ended one left on
// the root is taken away). A window manager the guard did not start is
// ended (another kind's, or any for none) only on a display of the tests'
// own (displayIsPrivateServer); elsewhere the world is not made and the
// guard says why. Every wait is bounded.
class ScopedWindowManager {
public:
  explicit ScopedWindowManager(XSession &x, WindowManager which = WindowManager::Openbox)
      : x_(x), which_(which), world_(worldOf(which)) {
    ++worldsStated();
    if (!x_.isOpen()) {
      why_ = QStringLiteral("no X display");
      return;
    }
    if (which == WindowManager::None) {
      if (clearDisplay())
        inPlace_ = !x_.windowManagerSupportOnRoot();
      return;
    }
    if (!isTheOneAskedFor()) {
      if (!clearDisplay())
        return;
      if (!start())
        return;
      startedChecks().push_back(x_.windowManagerCheck());
    }
    managing_ = x_.windowManagerManagesWindows(kDesktopMs);
    inPlace_ = managing_;
    if (!managing_)
      why_ = name() + QStringLiteral(" took no window in hand") + said();
  }
  ~ScopedWindowManager() {
    if (wm_.state() != QProcess::NotRunning) {
      const XSession::Window check = x_.windowManagerCheck();
      std::erase(startedChecks(), check);
      // Its connection ended through the server first: one that is asked
      // to end by a signal may hang in its handler (fluxbox does, now and
      // then), and this one is gone for the server too once it returns, so
      // that the next test does not take it for one that manages.
      if (running())
        x_.endWindowManager(kDesktopMs);
      end(wm_);
      if (check)
        waitUntil([&] { return x_.windowManagerCheck() != check; }, kDesktopMs);
      x_.forgetEndedWindowManager();
    }
    end(keysDaemon_);
  }
  ScopedWindowManager(const ScopedWindowManager &) = delete;
  ScopedWindowManager &operator=(const ScopedWindowManager &) = delete;

  // The world asked for holds: for a window manager, the check holds and
  // names it, it took a window of the guard's in hand, and the one started
  // here, if any, is still running; for none, none manages the display and
  // the root says of none that it does.
  bool inPlace() {
    if (which_ == WindowManager::None)
      return inPlace_ && !x_.windowManagerPresent() && !x_.windowManagerSupportOnRoot();
    return running();
  }
  // The window manager asked for manages the display (never for none).
  bool running() {
    return which_ != WindowManager::None && managing_ && (!started_ || wm_.state() == QProcess::Running) &&
           isTheOneAskedFor();
  }
  // Why the world is not in place, as a message says it.
  QString why() {
    if (!why_.isEmpty())
      return why_;
    if (started_ && wm_.state() == QProcess::NotRunning)
      return name() + QStringLiteral(" ended") + said();
    return QStringLiteral("the display changed under the test");
  }
  // Whether the guard started its window manager (else it found it managing the display).
  bool startedHere() const { return started_; }
  // The name the window manager gives itself, as a message says it.
  QString name() const { return world_ ? QString::fromLatin1(world_->name) : QStringLiteral("no window manager"); }
  WindowManager which() const { return which_; }

private:
  bool isTheOneAskedFor() { return world_ && x_.windowManagerName().startsWith(world_->name); }
  // The window manager started in its surroundings (and the daemon its keys
  // need before it), and named on the display within the bound.
  bool start() {
    surroundings_ = std::make_unique<WindowManagerSurroundings>(*world_);
    if (!surroundings_->ready()) {
      why_ = name() + QStringLiteral(": no session bus or home of its own could be made");
      return false;
    }
    auto launch = [this](QProcess &p, const char *program, const QStringList &args) {
      p.setProcessEnvironment(surroundings_->environment());
      p.setStandardOutputFile(QProcess::nullDevice());
      // A group of its own, so that what it starts ends with it.
      p.setChildProcessModifier([] { setpgid(0, 0); });
      p.start(QString::fromLatin1(program), args);
      return p.waitForStarted(kDesktopMs);
    };
    if (world_->keysDaemon && !launch(keysDaemon_, world_->keysDaemon, {})) {
      why_ = QString::fromLatin1(world_->keysDaemon) + QStringLiteral(" did not start");
      return false;
    }
    QStringList args;
    for (const char *arg : world_->args)
      if (arg)
        args << QString::fromLatin1(arg);
    started_ = true;
    if (!launch(wm_, world_->program, args) ||
        !waitUntil([this] { return wm_.state() == QProcess::Running && isTheOneAskedFor(); }, kDesktopMs)) {
      why_ = name() + QStringLiteral(" did not start") + said();
      return false;
    }
    return true;
  }
  // The last of what the window manager said on its error output.
  QString said() {
    const QString text = QString::fromLocal8Bit(wm_.readAllStandardError()).trimmed().right(600);
    return text.isEmpty() ? QString() : QStringLiteral(" (it said: ") + text + QLatin1Char(')');
  }
  // A process of the guard's ended, with what it started (its group):
  // asked (SIGTERM), then made to, each within the bound.
  static void end(QProcess &p) {
    if (p.state() == QProcess::NotRunning)
      return;
    const pid_t group = pid_t(p.processId());
    ::kill(-group, SIGTERM);
    if (!p.waitForFinished(kDesktopMs)) {
      ::kill(-group, SIGKILL);
      p.waitForFinished(kDesktopMs);
    }
    endGroup(group);
  }
  // What a process of the guard's started and has not ended with it.
  static void endGroup(pid_t group) {
    if (!groupLives(group))
      return;
    ::kill(-group, SIGTERM);
    if (!waitUntil([&] { return !groupLives(group); }, kDesktopMs))
      ::kill(-group, SIGKILL);
  }
  // Some process of the group runs (one that has ended and waits for its
  // parent to collect it does not).
  static bool groupLives(pid_t group) {
    if (::kill(-group, 0) != 0)
      return false;
    namespace fs = std::filesystem;
    std::error_code error;
    for (const fs::directory_entry &process : fs::directory_iterator("/proc", error)) {
      QFile stat(QString::fromStdString((process.path() / "stat").string()));
      if (!stat.open(QIODevice::ReadOnly))
        continue;
      // pid (name) state ppid pgrp ...: the name may hold spaces.
      const QByteArray line = stat.readAll();
      const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
      if (f.size() > 2 && f[0] != "Z" && f[2].toLong() == group)
        return true;
    }
    return false;
  }
  // No window manager left on the display, nor what one that ended left on
  // the root: one that runs is ended only on a display of the tests' own.
  bool clearDisplay() {
    if (x_.windowManagerPresent()) {
      const XSession::Window check = x_.windowManagerCheck();
      const bool ours = check && std::ranges::find(startedChecks(), check) != startedChecks().end();
      if (!ours && !displayIsPrivateServer()) {
        why_ = QStringLiteral("a window manager the test did not start manages a display that is not a private "
                              "Xvfb: it is left alone (run the X tests on an Xvfb of their own)");
        return false;
      }
      if (!x_.endWindowManager(kDesktopMs)) {
        why_ = QStringLiteral("the window manager found on the display did not end");
        return false;
      }
      std::erase(startedChecks(), check);
    }
    x_.forgetEndedWindowManager();
    return true;
  }

  // The check windows of the window managers the guards of this process
  // started and have not ended yet.
  static std::vector<XSession::Window> &startedChecks() {
    static std::vector<XSession::Window> checks;
    return checks;
  }

  XSession &x_;
  const WindowManager which_;
  const WindowManagerWorld *world_;
  bool started_ = false;
  bool managing_ = false;
  bool inPlace_ = false;
  QString why_;
  std::unique_ptr<WindowManagerSurroundings> surroundings_;
  QProcess keysDaemon_, wm_;
};

// Openbox, as ScopedWindowManager gives it.
class ScopedOpenbox : public ScopedWindowManager {
public:
  explicit ScopedOpenbox(XSession &x) : ScopedWindowManager(x, WindowManager::Openbox) {}
};

// The keyboard layout of the display set for the life of the guard, and the
// layout found before it put back afterwards.
class ScopedKeyboardLayout {
public:
  explicit ScopedKeyboardLayout(const QString &layout) {
    QString query;
    if (runTool(QStringLiteral("setxkbmap"), {QStringLiteral("-query")}, &query) != 0)
      return;
    for (const QString &line : query.split(QLatin1Char('\n'))) {
      const QStringList parts = line.simplified().split(QLatin1Char(' '));
      if (parts.size() == 2 && parts[0] == QLatin1String("layout:"))
        previous_ = parts[1];
      if (parts.size() == 2 && parts[0] == QLatin1String("variant:"))
        previousVariant_ = parts[1];
    }
    if (previous_.isEmpty())
      return;
    set_ = runTool(QStringLiteral("setxkbmap"),
                   {QStringLiteral("-layout"), layout, QStringLiteral("-variant"), QString()}) == 0;
  }
  ~ScopedKeyboardLayout() {
    if (set_)
      runTool(QStringLiteral("setxkbmap"),
              {QStringLiteral("-layout"), previous_, QStringLiteral("-variant"), previousVariant_});
  }
  bool isSet() const { return set_; }
  QString previous() const { return previous_; }

private:
  QString previous_, previousVariant_;
  bool set_ = false;
};

} // namespace testsupport
