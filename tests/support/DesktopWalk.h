#pragma once

// A seeded random walk of desktop commands over a program's windows: at
// each step one command that applies now is drawn (std::mt19937, seeded
// explicitly), carried out as a user or a desktop's tools would, and then
// every invariant is checked. The first one broken ends the walk; its
// report gives the seed, the step and the log of every step before, so that
// the walk can be run again as it went (QV_WALK_SEED, QV_WALK_STEPS).
//
// A command may open a window that blocks the program (a modal dialog runs
// an event loop of its own, inside the command): the next steps are then
// taken from inside that loop, once the dialog is up, until one of them
// closes it. Once the walk is over or broken, a blocking window still open
// is closed by the walk's `unblock`, so that every loop ends.
//
// DesktopX sends what the desktop's own tools send (a pager's or a task
// bar's client messages) and reads what the X server has, not what a
// window manager says of it: a window's frame, the stacking of the frames,
// a window's rectangle.

#include "TestSupport.h"
#include "XSession.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace testsupport {

// The walk's seed and length: the environment's QV_WALK_SEED and
// QV_WALK_STEPS when set (a walk run again, or a long one), else the given
// ones.
inline std::uint32_t walkSeed(std::uint32_t fixed) {
  const QByteArray v = qgetenv("QV_WALK_SEED");
  bool ok = false;
  const std::uint32_t seed = v.toUInt(&ok);
  return ok ? seed : fixed;
}
inline int walkSteps(int fixed) {
  const QByteArray v = qgetenv("QV_WALK_STEPS");
  bool ok = false;
  const int steps = v.toInt(&ok);
  return ok && steps > 0 ? steps : fixed;
}

class Walk {
public:
  struct Command {
    std::string name;
    // Whether the command can be given now (its window shown, no blocking
    // window in the way...).
    std::function<bool()> applies;
    // Carries it out; gives what it did, for the log (the window, the
    // place), or a text starting with "!" when it found a fault itself.
    std::function<std::string(std::mt19937 &)> act;
    int weight = 1;
  };
  struct Invariant {
    std::string name;
    // Empty when it holds, else what is wrong.
    std::function<std::string()> broken;
    // Whether the program is given a moment to bring it back (a state of
    // the windows), or it holds at once (what a click reaches: a click is
    // no state to wait for).
    bool settles = true;
  };
  // How long the program is given to bring back an invariant of the
  // windows' state once the desktop has answered.
  static constexpr int kSettleMs = 3000;

  Walk(std::string world, std::uint32_t seed, int steps) : world_(std::move(world)), seed_(seed), steps_(steps) {
    random_.seed(seed_);
  }

  void add(Command c) { commands_.push_back(std::move(c)); }
  void check(Invariant i) { invariants_.push_back(std::move(i)); }
  // Before each step and after the walk: the desktop and the program done
  // with what came before. False when they did not answer.
  void settleWith(std::function<bool()> settle) { settle_ = std::move(settle); }
  // Whether a window that blocks the program is up, shown, as a step may
  // be taken from inside its loop; and how the walk closes one that is left.
  void blockingWith(std::function<bool()> up, std::function<void()> unblock) {
    blockingUp_ = std::move(up);
    unblock_ = std::move(unblock);
  }

  // Runs the walk within the bound; false when an invariant broke, a
  // command found a fault or the walk did not end in time (report() says).
  bool run(int boundMs) {
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, &tick, [this] { onTick(); });
    tick.start();
    clock_.start();
    const bool ended = waitUntil([this] { return over_ && depth_.empty(); }, boundMs);
    tick.stop();
    if (!ended && failure_.empty())
      fail("the walk did not end within " + std::to_string(boundMs / 1000) + " s");
    return failure_.empty();
  }

  const std::string &failure() const { return failure_; }
  std::uint32_t seed() const { return seed_; }
  int stepsDone() const { return done_; }
  // The seed, what broke and every step before it.
  std::string report() const {
    std::string out = "walk under " + world_ + ", seed " + std::to_string(seed_) + ", " + std::to_string(steps_) +
                      " steps (run it again: QV_WALK_SEED=" + std::to_string(seed_) +
                      " QV_WALK_STEPS=" + std::to_string(steps_) + ")\n";
    if (!failure_.empty())
      out += "broken: " + failure_ + "\n";
    out += "steps:\n";
    for (const std::string &line : log_)
      out += "  " + line + "\n";
    return out;
  }
  const std::vector<std::string> &log() const { return log_; }

private:
  static int loopLevel() { return QThread::currentThread()->loopLevel(); }

  void fail(std::string what) {
    if (failure_.empty())
      failure_ = std::move(what);
    over_ = true;
  }

  void onTick() {
    const int level = loopLevel();
    // A step runs at this loop level or deeper: this tick comes from its
    // waits. A deeper loop was opened by a step (a modal dialog).
    if (!depth_.empty() && depth_.back() >= level)
      return;
    if (!depth_.empty() && blockingUp_ && !blockingUp_()) {
      // Inside a loop a step opened, before its window is up (or after the
      // window went, before the loop has ended): nothing to do yet, unless
      // the walk is over or the window never comes, and the loop's window
      // must go.
      if (!waitingSince_.isValid())
        waitingSince_.start();
      if (waitingSince_.hasExpired(kDesktopMs))
        fail("a blocking window's loop ran " + std::to_string(kDesktopMs / 1000) + " s without its window");
      if (over_ && unblock_)
        unblock_();
      return;
    }
    waitingSince_.invalidate();
    if (over_) {
      if (!depth_.empty() && unblock_)
        unblock_(); // the step below this loop ends once its window goes
      return;
    }
    depth_.push_back(level);
    {
      // Qt never fires a timer again while its own handler runs: the
      // loops this step may open get a timer of their own.
      QTimer inner;
      inner.setInterval(5);
      QObject::connect(&inner, &QTimer::timeout, &inner, [this] { onTick(); });
      inner.start();
      step();
    }
    depth_.pop_back();
  }

  std::string timeStamp() const {
    return std::to_string(clock_.elapsed() / 1000) + "." + std::to_string(clock_.elapsed() / 100 % 10) + "s";
  }

  // One step: the desktop settled, the invariants checked (a command
  // running under a loop of its own left before its checks), one command
  // drawn among those that apply, carried out, then the invariants again.
  void step() {
    if (done_ >= steps_) {
      // The walk is over once no window blocks the program any more.
      if (blockingUp_ && blockingUp_() && unblock_) {
        log_.push_back("end: the blocking window closed by the walk");
        unblock_();
        return;
      }
      over_ = true;
      return;
    }
    // The desktop done with what came before: a step taken inside a loop a
    // step opened follows that window's map at once, and a window manager
    // may still be taking the window in hand (fluxbox gives a window it maps
    // the keyboard as it sees the map done, and goes to the window's
    // workspace if the user has left it meanwhile), which no user is quick
    // enough to come between.
    if (settle_ && !settle_()) {
      fail("before step " + std::to_string(done_ + 1) + ": the desktop did not answer");
      return;
    }
    std::vector<const Command *> open;
    int total = 0;
    for (const Command &c : commands_)
      if (c.applies()) {
        open.push_back(&c);
        total += c.weight;
      }
    if (open.empty()) {
      fail("no command applies");
      return;
    }
    int pick = std::uniform_int_distribution<int>(0, total - 1)(random_);
    const Command *chosen = open.front();
    for (const Command *c : open) {
      if (pick < c->weight) {
        chosen = c;
        break;
      }
      pick -= c->weight;
    }
    const int number = ++done_;
    const std::size_t line = log_.size();
    log_.push_back(std::to_string(number) + " [" + timeStamp() + "] " + chosen->name);
    const std::string what = chosen->act(random_);
    if (!what.empty())
      log_[line] += ": " + what;
    if (!what.empty() && what.front() == '!') {
      fail("step " + std::to_string(number) + " (" + chosen->name + "): " + what.substr(1));
      return;
    }
    if (over_)
      return;
    // Steps were taken under a loop this command opened, and its window is
    // gone: the loop has ended, what the last of them left is checked now.
    if (done_ != number) {
      checkAll("after step " + std::to_string(done_) + ", once the window step " + std::to_string(number) +
               " opened has gone");
      return;
    }
    // This step closed the window of the loop it runs under: the loop ends
    // once the step is over, and the step that opened it checks.
    if (depth_.size() > 1 && blockingUp_ && !blockingUp_())
      return;
    checkAll("after step " + std::to_string(number) + " (" + chosen->name + ")");
  }

  void checkAll(const std::string &when) {
    if (settle_ && !settle_()) {
      fail(when + ": the desktop did not answer");
      return;
    }
    for (const Invariant &i : invariants_) {
      std::string why = i.broken();
      // The program may still be answering what the desktop did: a state
      // it takes back takes a round trip or two.
      if (!why.empty() && i.settles)
        waitUntil(
            [&] {
              why = settle_ && !settle_() ? "the desktop did not answer" : i.broken();
              return why.empty();
            },
            kSettleMs);
      if (!why.empty()) {
        fail(when + ": " + i.name + ": " + why);
        return;
      }
    }
  }

  const std::string world_;
  const std::uint32_t seed_;
  const int steps_;
  std::mt19937 random_;
  std::vector<Command> commands_;
  std::vector<Invariant> invariants_;
  std::function<bool()> settle_;
  std::function<bool()> blockingUp_;
  std::function<void()> unblock_;
  std::vector<int> depth_; // the loop level of each step running, outermost first
  std::vector<std::string> log_;
  std::string failure_;
  int done_ = 0;
  bool over_ = false;
  QElapsedTimer clock_;
  QElapsedTimer waitingSince_; // inside a loop whose window is not up yet
};

// What a pager, a task bar or a desktop's keys send a window manager, and
// the X server's own view of the windows. A connection of its own: Xlib
// looked up at run time, as XSession does.
class DesktopX {
public:
  using Window = unsigned long;

  DesktopX() {
    void *x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (!x11)
      return;
    auto sym = [x11](const char *name, auto &fn) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(x11, name));
      return fn != nullptr;
    };
    const bool ok = sym("XOpenDisplay", OpenDisplay) && sym("XCloseDisplay", CloseDisplay) &&
                    sym("XDefaultRootWindow", DefaultRootWindow) && sym("XInternAtom", InternAtom) &&
                    sym("XSendEvent", SendEvent) && sym("XSync", Sync) && sym("XQueryTree", QueryTree) &&
                    sym("XFree", Free) && sym("XGetGeometry", GetGeometry) &&
                    sym("XTranslateCoordinates", TranslateCoordinates) && sym("XSetErrorHandler", SetErrorHandler) &&
                    sym("XCreateSimpleWindow", CreateSimpleWindow) && sym("XDestroyWindow", DestroyWindow) &&
                    sym("XSelectInput", SelectInput) && sym("XChangeProperty", ChangeProperty) &&
                    sym("XCheckTypedWindowEvent", CheckTypedWindowEvent);
    if (ok)
      dpy_ = OpenDisplay(nullptr);
  }
  ~DesktopX() {
    if (dpy_ && clock_)
      DestroyWindow(dpy_, clock_);
    if (dpy_)
      CloseDisplay(dpy_);
  }
  DesktopX(const DesktopX &) = delete;
  DesktopX &operator=(const DesktopX &) = delete;

  bool isOpen() const { return dpy_ != nullptr; }
  Window root() { return DefaultRootWindow(dpy_); }

  // _NET_WM_STATE's actions.
  enum StateAction { Remove = 0, Add = 1, Toggle = 2 };
  // A client message to the root, as EWMH has pagers and task bars send
  // them (source 2: a tool of the user's).
  void message(Window w, const char *type, std::initializer_list<long> data) {
    XClientMessageInEvent event{};
    event.message = {33 /* ClientMessage */, 0, 1, dpy_, w, atom(type), 32, {}};
    int i = 0;
    for (long d : data)
      event.message.data[i++] = d;
    constexpr long kSubstructureNotifyAndRedirect = (1L << 19) | (1L << 20);
    SendEvent(dpy_, root(), 0, kSubstructureNotifyAndRedirect, &event);
    Sync(dpy_, 0);
  }
  void state(Window w, StateAction action, const char *first, const char *second = nullptr) {
    message(w, "_NET_WM_STATE",
            {action, static_cast<long>(atom(first)), second ? static_cast<long>(atom(second)) : 0L, 2, 0});
  }
  void iconify(Window w) { message(w, "WM_CHANGE_STATE", {3 /* IconicState */}); }
  // As a task bar asks it on the user's click: with the time of the click
  // (the server's time now). A window manager may take an activation
  // without a time for one no user asked, and answer it for a window on
  // another workspace by marking the window as wanting attention, without
  // going there (mutter does).
  void activate(Window w) { message(w, "_NET_ACTIVE_WINDOW", {2, static_cast<long>(serverTime()), 0}); }
  void toDesktop(Window w, long desktop) { message(w, "_NET_WM_DESKTOP", {desktop, 2}); }
  void switchTo(long desktop) { message(root(), "_NET_CURRENT_DESKTOP", {desktop, 0}); }
  void close(Window w) { message(w, "_NET_CLOSE_WINDOW", {0, 2}); }
  // A move and a resize of the window's client area, static gravity.
  void moveResize(Window w, const QRect &r) {
    constexpr long kStaticGravity = 10, kXYWH = 0xF << 8, kFromUser = 2L << 12;
    message(w, "_NET_MOVERESIZE_WINDOW", {kStaticGravity | kXYWH | kFromUser, r.x(), r.y(), r.width(), r.height()});
  }

  // The root's child that holds the window (its frame, or the window when
  // it has none); 0 when the window is gone.
  Window frameOf(Window w) {
    const ErrorHandler previous = SetErrorHandler(ignoreError);
    Window at = w;
    for (int depth = 0; at && depth < 16; ++depth) {
      Window r = 0, parent = 0, *children = nullptr;
      unsigned n = 0;
      if (!QueryTree(dpy_, at, &r, &parent, &children, &n)) {
        at = 0;
        break;
      }
      if (children)
        Free(children);
      if (parent == r)
        break;
      at = parent;
    }
    SetErrorHandler(previous);
    return at;
  }
  // The root's children from bottom to top, as the server stacks them.
  QList<Window> serverStacking() {
    QList<Window> out;
    Window r = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (QueryTree(dpy_, root(), &r, &parent, &children, &n) && children) {
      out = QList<Window>(children, children + n);
      Free(children);
    }
    return out;
  }
  // Where the window's frame is in the server's stacking, bottom first; -1
  // when it is not there.
  qsizetype serverIndex(Window w) {
    const Window f = frameOf(w);
    return f ? serverStacking().indexOf(f) : -1;
  }
  // The root's child the server shows on top at that point of the screen:
  // the one a click there reaches; 0 for the root itself.
  Window frameAt(QPoint p) {
    int x = 0, y = 0;
    Window child = 0;
    TranslateCoordinates(dpy_, root(), root(), p.x(), p.y(), &x, &y, &child);
    return child;
  }
  // The window's own rectangle (inside its frame) in screen pixels, as the
  // server has it; empty when the window is gone.
  QRect rect(Window w) {
    const ErrorHandler previous = SetErrorHandler(ignoreError);
    Window r = 0, child = 0;
    int x = 0, y = 0, sx = 0, sy = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    QRect out;
    if (GetGeometry(dpy_, w, &r, &x, &y, &width, &height, &border, &depth) &&
        TranslateCoordinates(dpy_, w, r, 0, 0, &sx, &sy, &child))
      out = QRect(sx, sy, static_cast<int>(width), static_cast<int>(height));
    SetErrorHandler(previous);
    return out;
  }

  unsigned long atom(const char *name) { return InternAtom(dpy_, name, 0); }

  // The server's time now: that of the change of a property of a window of
  // our own, which the server reports with its time. 0 when it could not
  // be read.
  unsigned long serverTime() {
    constexpr long kPropertyChangeMask = 1L << 22;
    constexpr int kPropertyNotify = 28, kPropModeReplace = 0, kXaInteger = 19;
    if (!clock_) {
      clock_ = CreateSimpleWindow(dpy_, root(), -10, -10, 1, 1, 0, 0, 0);
      SelectInput(dpy_, clock_, kPropertyChangeMask);
    }
    const long zero = 0; // Xlib takes 32-bit items as longs
    ChangeProperty(dpy_, clock_, atom("_QV_TIME"), kXaInteger, 32, kPropModeReplace,
                   reinterpret_cast<const unsigned char *>(&zero), 1);
    Sync(dpy_, 0); // the server's notice is in the queue once the sync has its answer
    PropertyEventInEvent event{};
    unsigned long time = 0;
    while (CheckTypedWindowEvent(dpy_, clock_, kPropertyNotify, &event))
      time = event.property.time;
    return time;
  }

private:
  // Xlib's property notice (XPropertyEvent), as on a 64-bit system, inside
  // an event of 24 longs (XEvent).
  struct PropertyEvent {
    int type;
    unsigned long serial;
    int sendEvent;
    void *display;
    Window window;
    unsigned long atom;
    unsigned long time;
    int state;
  };
  union PropertyEventInEvent {
    PropertyEvent property;
    long pad[24];
  };
  using Display = void;
  using ErrorHandler = int (*)(Display *, void *);
  static int ignoreError(Display *, void *) { return 0; }
  Display *(*OpenDisplay)(const char *) = nullptr;
  int (*CloseDisplay)(Display *) = nullptr;
  Window (*DefaultRootWindow)(Display *) = nullptr;
  unsigned long (*InternAtom)(Display *, const char *, int) = nullptr;
  int (*SendEvent)(Display *, Window, int, long, void *) = nullptr;
  int (*Sync)(Display *, int) = nullptr;
  int (*QueryTree)(Display *, Window, Window *, Window *, Window **, unsigned *) = nullptr;
  int (*Free)(void *) = nullptr;
  int (*GetGeometry)(Display *, Window, Window *, int *, int *, unsigned *, unsigned *, unsigned *,
                     unsigned *) = nullptr;
  int (*TranslateCoordinates)(Display *, Window, Window, int, int, int *, int *, Window *) = nullptr;
  ErrorHandler (*SetErrorHandler)(ErrorHandler) = nullptr;
  Window (*CreateSimpleWindow)(Display *, Window, int, int, unsigned, unsigned, unsigned, unsigned long,
                               unsigned long) = nullptr;
  int (*DestroyWindow)(Display *, Window) = nullptr;
  int (*SelectInput)(Display *, Window, long) = nullptr;
  int (*ChangeProperty)(Display *, Window, unsigned long, unsigned long, int, int, const unsigned char *,
                        int) = nullptr;
  int (*CheckTypedWindowEvent)(Display *, Window, int, void *) = nullptr;
  Display *dpy_ = nullptr;
  Window clock_ = 0; // the window whose property changes give the server's time
};

} // namespace testsupport
