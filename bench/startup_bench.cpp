// Start-up time, side by side in one run: a bare Qt window (startup_bare)
// and the program's measuring panel (quorvane, a fresh home holding the
// preferences of an earlier run, so no first-run window). Each iteration
// starts the program as a child process on the X display in force (run it
// under Xvfb, without a window manager) and stops the clock when the
// child's window is mapped; the child is then ended.
//
//   xvfb-run -a build-rel/bin/startup_bench
//
// Goal: the panel's median at most 1.5 times the bare window's.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

Display *gDisplay = nullptr;

long pidOf(Window w) {
  static const Atom atom = XInternAtom(gDisplay, "_NET_WM_PID", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char *data = nullptr;
  long pid = 0;
  if (XGetWindowProperty(gDisplay, w, atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
          Success &&
      data) {
    if (items == 1 && format == 32)
      pid = long(*reinterpret_cast<unsigned long *>(data));
    XFree(data);
  }
  return pid;
}

// A viewable top-level window of the process whose title holds the text.
bool shown(long pid, const char *title) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  bool found = false;
  if (!XQueryTree(gDisplay, DefaultRootWindow(gDisplay), &root, &parent, &children, &n))
    return false;
  for (unsigned i = 0; i < n && !found; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(gDisplay, children[i], &a) || a.map_state != IsViewable)
      continue;
    char *name = nullptr;
    if (XFetchName(gDisplay, children[i], &name) && name) {
      found = std::strstr(name, title) && pidOf(children[i]) == pid;
      XFree(name);
    }
  }
  if (children)
    XFree(children);
  return found;
}

// A home as an earlier run of the program leaves it.
void prepareHome(const QString &home) {
  const QString prefs = home + "/.local/share/fr.brenlow.Quorvane Datas";
  QDir().mkpath(prefs);
  QDir().mkpath(home + "/.config");
  QDir().mkpath(home + "/Desktop");
  QFile f(prefs + "/Quorvane Prefs.txt");
  if (!f.open(QIODevice::WriteOnly))
    return;
  const QString folder = "/" + QString(home + "/Desktop/").replace('/', '\\');
  f.write(QStringLiteral("Date Launch :@: %1\nDeja Envoye Don 01 :@: True\nAuto Check Update :@: False\n"
                         "Chemin DossImgCapt :@: %2\n")
              .arg(QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd HH:mm:ss"), folder)
              .toUtf8());
}

void startUntilShown(benchmark::State &state, const char *program, const char *title) {
  const QString path = QCoreApplication::applicationDirPath() + "/" + program;
  for (auto _ : state) {
    QTemporaryDir home;
    prepareHome(home.path());
    QDir().mkpath(home.path() + "/.runtime");
    QFile::setPermissions(home.path() + "/.runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("XDG_DATA_HOME", home.path() + "/.local/share");
    // The session's runtime folder (and its sound server) when there is one.
    if (!env.contains("XDG_RUNTIME_DIR"))
      env.insert("XDG_RUNTIME_DIR", home.path() + "/.runtime");
    env.insert("QT_QPA_PLATFORM", "xcb");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    const auto start = std::chrono::steady_clock::now();
    child.start(path, QStringList());
    if (!child.waitForStarted(10000)) {
      state.SkipWithError("the program did not start");
      break;
    }
    bool seen = false;
    while (!seen && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
      seen = shown(child.processId(), title);
      if (!seen)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const auto end = std::chrono::steady_clock::now();
    child.kill();
    child.waitForFinished(5000);
    if (!seen) {
      state.SkipWithError("the window did not show within 20 s");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  gDisplay = XOpenDisplay(nullptr);
  if (!gDisplay) {
    std::fprintf(stderr, "startup_bench: no X display (run it under Xvfb)\n");
    return 2;
  }
  benchmark::RegisterBenchmark("bare_qt_window", startUntilShown, "startup_bare", "Startup-Bare-Window")
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(21)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("quorvane_panel", startUntilShown, "quorvane", "Quorvane-ZuzuvAdazid")
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(21)
      ->ReportAggregatesOnly(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  XCloseDisplay(gDisplay);
  return 0;
}
