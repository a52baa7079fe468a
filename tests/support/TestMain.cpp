// Shared main of the test executables: a temporary home folder, so that
// preferences and user folders never touch the real ones, then a
// QApplication on the platform CTest chose (offscreen unless told), with
// the program's internal-error and beep handlers, and, in the tests that
// link the whole program (QV_TEST_SHELL, qv_test_shell), the shell behind
// the windows' requests. The windowless tests'
// main (built without Qt Widgets) makes a QGuiApplication instead. A program of X tests first takes its display
// (DisplayTurn.h).
#include "DisplayTurn.h"
#include "platform/AppLifetime.h"

#ifdef QV_TEST_SHELL
#include "ProgramWindows.h"
#include "shell/Shell.h"
#endif
#ifdef QT_WIDGETS_LIB
#include "util/Fncts.h"
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string_view>
#include <unistd.h>

#if defined(__SANITIZE_THREAD__)
#include <cstring>
#include <dlfcn.h>
#include <pthread.h>

extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

namespace {

// Ends the ignoring of a thread of Qt's as the thread ends, after the last
// of Qt's code on it (ThreadSanitizer fails a thread that ends ignored):
// the destructor of a thread key, which runs as the thread ends.
pthread_key_t ignoredUntilItEnds;
pthread_once_t ignoredKeyMade = PTHREAD_ONCE_INIT;

// The threads Qt starts for itself, by the name Qt gives them: its pool's,
// and its D-Bus thread, named after its class (the system keeps the first
// 15 characters, which ThreadSanitizer's reports show).
bool isQtsOwnThread(const char *name) {
  return std::strcmp(name, "Thread (pooled)") == 0 || std::strcmp(name, "QDBusConnectionManager") == 0;
}

} // namespace

// ThreadSanitizer does not judge the threads Qt starts for itself, which run
// only Qt's code and hand what they make over under Qt's own locks, which it
// cannot see: its pool's (Qt turns and converts large pictures there in
// pieces) and its D-Bus thread (the strings of its connections). Qt names
// each of its threads on the thread itself as it starts, before the thread's
// work begins: there the ignoring starts. Our definition comes before the C
// library's, to which it passes the call on. Our workers are threads of
// their own and stay judged.
extern "C" int prctl(int option, unsigned long a2, unsigned long a3, unsigned long a4, unsigned long a5) {
  using Prctl = int (*)(int, unsigned long, unsigned long, unsigned long, unsigned long);
  static const auto next = reinterpret_cast<Prctl>(dlsym(RTLD_NEXT, "prctl"));
  constexpr int setName = 15; // PR_SET_NAME
  if (option == setName && a2 && isQtsOwnThread(reinterpret_cast<const char *>(a2))) {
    pthread_once(&ignoredKeyMade,
                 [] { pthread_key_create(&ignoredUntilItEnds, [](void *) { __tsan_ignore_thread_end(); }); });
    __tsan_ignore_thread_begin();
    pthread_setspecific(ignoredUntilItEnds, &ignoredUntilItEnds);
  }
  return next(option, a2, a3, a4, a5);
}
#endif

namespace {

// The run's own time limit: --qv-run-seconds=N (CTest gives it to the X
// tests, whose CTest timeout also covers their wait for the display) ends
// the program N seconds after its display was taken.
int takeRunSeconds(int &argc, char **argv) {
  constexpr std::string_view flag = "--qv-run-seconds=";
  int seconds = 0;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]).substr(0, flag.size()) == flag)
      seconds = std::atoi(argv[i] + flag.size());
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  argv[argc] = nullptr;
  return seconds;
}

void runOutOfTime(int) {
  static const char message[] = "\nTest program ended: out of its time (--qv-run-seconds)\n";
  [[maybe_unused]] const auto written = write(2, message, sizeof message - 1);
  _exit(124);
}

#ifdef QV_TEST_SHELL
// The tests of the whole program share one process: each starts as in a
// process of its own, with no window an earlier test made and the settings
// and program-wide flags as a start has them, whatever order they run in.
class FreshProgramForEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo &) override { testsupport::freshProgram(); }
};
#endif

} // namespace

int main(int argc, char **argv) {
  const int runSeconds = takeRunSeconds(argc, argv);
  QTemporaryDir home;
  if (!home.isValid())
    return 2;
  for (const char *dir : {"Desktop", "Pictures", ".config", ".local/share", ".cache"})
    QDir(home.path()).mkpath(dir);
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
  qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toLocal8Bit());
  qputenv("XDG_DESKTOP_DIR", (home.path() + "/Desktop").toLocal8Bit());
  qputenv("XDG_PICTURES_DIR", (home.path() + "/Pictures").toLocal8Bit());
  const QString runtime = home.path() + "/.runtime";
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  if (qgetenv("QT_QPA_PLATFORM") == "xcb" && !::testing::GTEST_FLAG(list_tests)) {
    const std::string why = testsupport::takeDisplayTurn();
    if (!why.empty()) {
      std::fprintf(stderr, "X tests not run: %s\n", why.c_str());
      return 2;
    }
  }
  if (runSeconds > 0) {
    std::signal(SIGALRM, runOutOfTime);
    alarm(static_cast<unsigned>(runSeconds));
  }
  TestApplication app(argc, argv);
  // What the tests made for the run (windows, sounds, services) is released
  // before the application ends, as in the program.
  platform::AppLifetime lifetime;
#ifdef QT_WIDGETS_LIB
  // As in the program: an internal error shows its box (the tests answer it
  // through the fake dialogs), and windowless code beeps. The windowless
  // tests keep the defaults: a log line, and no beep.
  Fncts::InstallErrorAndBeepHandlers();
#endif
#ifdef QV_TEST_SHELL
  // As in the program: the shell stands behind the windows' requests before
  // the first window is made.
  Shell::Install();
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProgramForEachTest);
#endif
  const int code = RUN_ALL_TESTS();
  lifetime.releaseAll();
  return code;
}
