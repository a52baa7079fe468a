// The real program under the X display of the test run: a fresh home
// folder, the panel and the About window of the first run, then the quit
// item, chosen with the mouse and the keyboard as a user would, and the
// preferences file written.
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
           sym(xtst, "XTestFakeMotionEvent", FakeMotionEvent);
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

TEST(Program, FirstRunThenTheQuitItemWritesThePreferences) {
  Xlib x;
  if (!x.load())
    GTEST_SKIP() << "libX11 or libXtst not available";
  x.dpy = x.OpenDisplay(nullptr);
  ASSERT_NE(x.dpy, nullptr) << "no X display";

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
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(QCoreApplication::applicationDirPath() + "/quorvane", QStringList());
  ASSERT_TRUE(program.waitForStarted(10000));
  auto stop = qScopeGuard([&] {
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished(5000);
    }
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

} // namespace
