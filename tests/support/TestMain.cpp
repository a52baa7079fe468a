// Shared main of the test executables: a temporary home folder, so that
// preferences and user folders never touch the real ones, then a
// QApplication on the platform CTest chose (offscreen unless told). The
// windowless tests' main (built without Qt Widgets) makes a
// QGuiApplication instead.
#include "platform/AppLifetime.h"

#ifdef QT_WIDGETS_LIB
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
#include <QThreadPool>
#include <gtest/gtest.h>

#if defined(__SANITIZE_THREAD__)
#include <atomic>
#include <latch>

extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

namespace {

// One round of calls on the threads of Qt's pool. The tasks capture
// nothing and find the round through an atomic: Qt hands a task to its
// thread under locks ThreadSanitizer does not see, so what the task reads
// must be ordered by a hand-over of ours.
struct PoolRound {
  void (*call)();
  std::latch taken, done;
};
std::atomic<PoolRound *> poolRound{nullptr};

// Runs the call once on each thread of Qt's global thread pool, the
// threads made now and kept for the whole run (never expired, and never
// QThreadPool::waitForDone, which ends them): each thread takes one call
// and waits for the others, so no thread takes two.
void onEachPoolThread(void (*call)()) {
  QThreadPool *pool = QThreadPool::globalInstance();
  pool->setExpiryTimeout(-1);
  const int n = pool->maxThreadCount();
  PoolRound round{call, std::latch(n), std::latch(n)};
  poolRound.store(&round, std::memory_order_release);
  for (int i = 0; i < n; ++i)
    pool->start([] {
      PoolRound *r = poolRound.load(std::memory_order_acquire);
      r->call();
      r->taken.arrive_and_wait();
      r->done.count_down();
    });
  round.done.wait();
}

} // namespace
#endif

int main(int argc, char **argv) {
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
  TestApplication app(argc, argv);
  // What the tests made for the run (windows, sounds, services) is released
  // before the application ends, as in the program.
  platform::AppLifetime lifetime;
#if defined(__SANITIZE_THREAD__)
  // ThreadSanitizer does not judge the threads of Qt's pool: Qt turns and
  // converts large pictures there in pieces and hands them back under its
  // own locks, which it cannot see. Our workers are threads of their own
  // and stay checked.
  onEachPoolThread(&__tsan_ignore_thread_begin);
#endif
  const int code = RUN_ALL_TESTS();
#if defined(__SANITIZE_THREAD__)
  onEachPoolThread(&__tsan_ignore_thread_end);
#endif
  lifetime.releaseAll();
  return code;
}
