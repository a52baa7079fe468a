// The real program under the X display of the test run: a fresh home
// folder, the panel and the About window of the first run, then the quit
// item, chosen with the mouse and the keyboard as a user would, and the
// preferences file written; and the veil, shown at start, closed through
// the window manager as soon as it is mapped: the quit each time.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QScopeGuard>
#include <QSize>
#include <QTemporaryDir>
#include <QThread>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/select.h>

#include "XSession.h"

namespace {

// The few Xlib and XTEST entry points the test drives the display with,
// looked up at run time.
struct Xlib {
  using Display = void;
  using Window = unsigned long;
  Display *(*OpenDisplay)(const char *) = nullptr;
  int (*CloseDisplay)(Display *) = nullptr;
  Window (*DefaultRootWindow)(Display *) = nullptr;
  int (*QueryTree)(Display *, Window, Window *, Window *, Window **, unsigned *) = nullptr;
  int (*FetchName)(Display *, Window, char **) = nullptr;
  int (*Free)(void *) = nullptr;
  int (*TranslateCoordinates)(Display *, Window, Window, int, int, int *, int *, Window *) = nullptr;
  unsigned char (*KeysymToKeycode)(Display *, unsigned long) = nullptr;
  int (*Sync)(Display *, int) = nullptr;
  unsigned long (*InternAtom)(Display *, const char *, int) = nullptr;
  int (*GetWindowProperty)(Display *, Window, unsigned long, long, long, int, unsigned long, unsigned long *, int *,
                           unsigned long *, unsigned long *, unsigned char **) = nullptr;
  int (*GetGeometry)(Display *, Window, Window *, int *, int *, unsigned *, unsigned *, unsigned *,
                     unsigned *) = nullptr;
  int (*FakeKeyEvent)(Display *, unsigned, int, unsigned long) = nullptr;
  int (*FakeButtonEvent)(Display *, unsigned, int, unsigned long) = nullptr;
  int (*FakeMotionEvent)(Display *, int, int, int, unsigned long) = nullptr;
  int (*SelectInput)(Display *, Window, long) = nullptr;
  int (*Pending)(Display *) = nullptr;
  int (*NextEvent)(Display *, void *) = nullptr;
  int (*ConnectionNumber)(Display *) = nullptr;
  int (*SendEvent)(Display *, Window, int, long, void *) = nullptr;
  Display *dpy = nullptr;

  bool load() {
    void *x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    void *xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11 || !xtst)
      return false;
    auto sym = [](void *lib, const char *name, auto &fn) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      return fn != nullptr;
    };
    return sym(x11, "XOpenDisplay", OpenDisplay) && sym(x11, "XCloseDisplay", CloseDisplay) &&
           sym(x11, "XDefaultRootWindow", DefaultRootWindow) && sym(x11, "XQueryTree", QueryTree) &&
           sym(x11, "XFetchName", FetchName) && sym(x11, "XFree", Free) &&
           sym(x11, "XTranslateCoordinates", TranslateCoordinates) && sym(x11, "XKeysymToKeycode", KeysymToKeycode) &&
           sym(x11, "XSync", Sync) && sym(x11, "XInternAtom", InternAtom) &&
           sym(x11, "XGetWindowProperty", GetWindowProperty) && sym(x11, "XGetGeometry", GetGeometry) &&
           sym(xtst, "XTestFakeKeyEvent", FakeKeyEvent) && sym(xtst, "XTestFakeButtonEvent", FakeButtonEvent) &&
           sym(xtst, "XTestFakeMotionEvent", FakeMotionEvent) && sym(x11, "XSelectInput", SelectInput) &&
           sym(x11, "XPending", Pending) && sym(x11, "XNextEvent", NextEvent) &&
           sym(x11, "XConnectionNumber", ConnectionNumber) && sym(x11, "XSendEvent", SendEvent);
  }

  // Xlib's event: its type, then for the create and map notices the window
  // at the place each has it; 24 longs in all.
  union Event {
    int type;
    struct {
      int type;
      unsigned long serial;
      int sendEvent;
      Display *display;
      Window parent; // the created window's parent; the map notice's event window
      Window window;
    } notice;
    testsupport::XClientMessage message;
    long pad[24];
  };
  static constexpr int kCreateNotify = 16, kMapNotify = 19, kClientMessage = 33;
  static constexpr long kStructureNotifyMask = 1L << 17, kSubstructureNotifyMask = 1L << 19,
                        kSubstructureRedirectMask = 1L << 20;

  QByteArray name(Window w) {
    char *text = nullptr;
    QByteArray out;
    if (FetchName(dpy, w, &text) && text) {
      out = text;
      Free(text);
    }
    return out;
  }
  // Waits (bounded) for a window of the process named `text` to be mapped
  // and gives it at once; 0 when none came in time. Every window made from
  // here on is watched for its mapping.
  Window waitForMapped(const QByteArray &text, qint64 pid, int ms) {
    const Window root = DefaultRootWindow(dpy);
    SelectInput(dpy, root, kSubstructureNotifyMask);
    Sync(dpy, 0);
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
      while (Pending(dpy)) {
        Event e{};
        NextEvent(dpy, &e);
        if (e.type == kCreateNotify)
          SelectInput(dpy, e.notice.window, kStructureNotifyMask);
        else if (e.type == kMapNotify && name(e.notice.window) == text && pidOf(e.notice.window) == pid)
          return e.notice.window;
      }
      const int fd = ConnectionNumber(dpy);
      fd_set read;
      FD_ZERO(&read);
      FD_SET(fd, &read);
      timeval tick{0, 20000};
      select(fd + 1, &read, nullptr, nullptr, &tick);
    }
    return 0;
  }
  // The window manager is asked to close the window, as its close command does.
  void closeThroughWindowManager(Window w) {
    Event e{};
    e.message.type = kClientMessage;
    e.message.window = w;
    e.message.messageType = InternAtom(dpy, "_NET_CLOSE_WINDOW", 0);
    e.message.format = 32;
    e.message.data[0] = 0; // CurrentTime
    e.message.data[1] = 2; // asked by the user
    SendEvent(dpy, DefaultRootWindow(dpy), 0, kSubstructureRedirectMask | kSubstructureNotifyMask, &e);
    Sync(dpy, 0);
  }

  // The process that made a window (0 when it does not say).
  qint64 pidOf(Window w) {
    const unsigned long atom = InternAtom(dpy, "_NET_WM_PID", 0);
    unsigned long type = 0, items = 0, after = 0;
    int format = 0;
    unsigned char *data = nullptr;
    qint64 pid = 0;
    if (GetWindowProperty(dpy, w, atom, 0, 1, 0, 0 /* any type */, &type, &format, &items, &after, &data) == 0 &&
        data) {
      if (items == 1 && format == 32)
        pid = qint64(*reinterpret_cast<unsigned long *>(data));
      Free(data);
    }
    return pid;
  }
  // The first window of that process whose name contains the text.
  Window find(const QByteArray &text, qint64 pid) { return find(DefaultRootWindow(dpy), text, pid); }
  Window find(Window w, const QByteArray &text, qint64 pid) {
    char *name = nullptr;
    if (FetchName(dpy, w, &name) && name) {
      const bool hit = QByteArray(name).contains(text);
      Free(name);
      if (hit && pidOf(w) == pid)
        return w;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (QueryTree(dpy, w, &root, &parent, &children, &n)) {
      for (unsigned i = 0; i < n && !found; ++i)
        found = find(children[i], text, pid);
      if (children)
        Free(children);
    }
    return found;
  }
  QPoint origin(Window w) {
    int x = 0, y = 0;
    Window child = 0;
    TranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    return {x, y};
  }
  QSize size(Window w) {
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    GetGeometry(dpy, w, &root, &x, &y, &width, &height, &border, &depth);
    return QSize(int(width), int(height));
  }
  void click(QPoint at) {
    FakeMotionEvent(dpy, -1, at.x(), at.y(), 0);
    FakeButtonEvent(dpy, 1, 1, 0);
    FakeButtonEvent(dpy, 1, 0, 0);
    Sync(dpy, 0);
  }
  void key(unsigned long keysym) {
    const unsigned code = KeysymToKeycode(dpy, keysym);
    FakeKeyEvent(dpy, code, 1, 0);
    FakeKeyEvent(dpy, code, 0, 0);
    Sync(dpy, 0);
  }
};

bool waitFor(const std::function<bool()> &cond, int ms) {
  QDeadlineTimer deadline(ms);
  while (!cond()) {
    if (deadline.hasExpired())
      return cond();
    QThread::msleep(50);
  }
  return true;
}

// Starts the program built beside this test in the given environment.
bool startProgram(QProcess &program, const QProcessEnvironment &env) {
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(QCoreApplication::applicationDirPath() + "/quorvane", QStringList());
  return program.waitForStarted(10000);
}

// Ends a program a failed check left running, bounded.
void killIfRunning(QProcess &program) {
  if (program.state() != QProcess::NotRunning) {
    program.kill();
    program.waitForFinished(5000);
  }
}

TEST(Program, FirstRunThenTheQuitItemWritesThePreferences) {
  Xlib x;
  if (!x.load())
    GTEST_SKIP() << "libX11 or libXtst not available";
  x.dpy = x.OpenDisplay(nullptr);
  ASSERT_NE(x.dpy, nullptr) << "no X display";
  testsupport::XSession session;
  testsupport::ScopedWindowManager none(session, testsupport::WindowManager::None);
  ASSERT_TRUE(none.inPlace()) << qPrintable(none.why());

  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  for (const char *d : {".config", ".local/share", "Desktop"})
    QDir(home.path()).mkpath(d);
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home.path());
  env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
  env.insert("XDG_DATA_HOME", home.path() + "/.local/share");
  env.insert("XDG_DESKTOP_DIR", home.path() + "/Desktop");
  env.insert("QT_QPA_PLATFORM", "xcb");
  ASSERT_TRUE(startProgram(program, env));
  auto stop = qScopeGuard([&] {
    killIfRunning(program);
    x.CloseDisplay(x.dpy);
  });

  // The panel, and the About window of a first run.
  Xlib::Window panel = 0, about = 0;
  ASSERT_TRUE(waitFor(
      [&] {
        panel = x.find("Quorvane-ZuzuvAdazid", program.processId());
        about = x.find("propos de Quorvane", program.processId());
        return panel && about;
      },
      15000))
      << "panel " << panel << " about " << about;

  // Close the About window with its Ok button, near its lower right corner.
  QThread::msleep(300);
  const QSize aboutSize = x.size(about);
  x.click(x.origin(about) + QPoint(aboutSize.width() - 57, aboutSize.height() - 31));
  QThread::msleep(500);

  // The quit item: open "Fichier" in the panel's menu bar, press its access key.
  const QString prefs = home.path() + "/.local/share/fr.brenlow.Quorvane Datas/Quorvane Prefs.txt";
  bool quit = false;
  for (int attempt = 0; attempt < 5 && !quit; ++attempt) {
    x.click(x.origin(panel) + QPoint(25, 8));
    QThread::msleep(300);
    x.key('q');
    quit = program.waitForFinished(3000);
  }
  ASSERT_TRUE(quit) << "the program did not quit";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_TRUE(QFile::exists(prefs)) << prefs.toStdString();
}

// Shown at start (the veil button and full screen stored so), the veil is
// closed through the window manager the moment it is mapped, while the
// program's windows are still coming up: each time the quit runs, the
// program ends and the preferences are written.
TEST(Program, TheVeilClosedAsSoonAsItIsMappedQuitsEachTime) {
  Xlib x;
  if (!x.load())
    GTEST_SKIP() << "libX11 or libXtst not available";
  x.dpy = x.OpenDisplay(nullptr);
  ASSERT_NE(x.dpy, nullptr) << "no X display";
  auto display = qScopeGuard([&] { x.CloseDisplay(x.dpy); });
  testsupport::XSession session;
  ASSERT_TRUE(session.isOpen());
  testsupport::ScopedOpenbox openbox(session);
  ASSERT_TRUE(openbox.inPlace()) << qPrintable(openbox.why());

  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  for (const char *d : {".config", ".local/share", "Desktop"})
    QDir(home.path()).mkpath(d);
  const QString folder = home.path() + "/.local/share/fr.brenlow.Quorvane Datas";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString prefs = folder + "/Quorvane Prefs.txt";
  // The capture folder in the program's path text: the volume, then the
  // folders, each ended by "\".
  const QString desktop = "/" + QString(home.path() + "/Desktop/").replace('/', '\\');
  const QByteArray stored = "Deja Envoye Don 01 :@: True\nBevButt Front :@: True\nWinTransp PleinEcran :@: True\n"
                            "Chemin DossImgCapt :@: " +
                            desktop.toUtf8() + "\n";

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home.path());
  env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
  env.insert("XDG_DATA_HOME", home.path() + "/.local/share");
  env.insert("XDG_DESKTOP_DIR", home.path() + "/Desktop");
  env.insert("QT_QPA_PLATFORM", "xcb");
  for (int run = 0; run < 16; ++run) {
    SCOPED_TRACE(run);
    QFile file(prefs);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(stored);
    file.close();
    QProcess program;
    ASSERT_TRUE(startProgram(program, env));
    auto stop = qScopeGuard([&] { killIfRunning(program); });
    const Xlib::Window veil = x.waitForMapped(" ", program.processId(), 20000);
    ASSERT_NE(veil, 0UL) << "the veil was not shown";
    x.closeThroughWindowManager(veil);
    ASSERT_TRUE(program.waitForFinished(20000)) << "the close of the veil did not quit";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Date Launch :@: ")) << "the preferences were not written";
    file.close();
  }
}

} // namespace
