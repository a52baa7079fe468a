#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <functional>

namespace testsupport {

// Runs the event loop until the condition holds or the time is up; gives
// the condition's last value. Every wait in the tests is bounded.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);

// The folder that holds the program's resources beside the test executables.
QString resourcesDir();

// Runs a helper program (mount, umount) from an argument list, found on the
// PATH, and waits for it, bounded; gives its exit code, or -1 when it could
// not start, ended by a signal or did not end in time (it is then killed).
// For tests that run threads afterwards: QProcess starts its child with a
// clone ThreadSanitizer does not follow, and the child's calls in the
// shared memory leave it misjudging the locks of the threads that come
// after (a correct mutex-guarded pool is then reported as a race), so
// these tests start their helpers with posix_spawn.
int runHelper(const QString &program, const QStringList &args, int timeoutMs = 20000);

// What runHelper may add: variables ("NAME=value") that replace the test's
// own of the same name in the child's environment, and a file that
// receives its standard error.
struct HelperRun {
  QStringList environment;
  QString errorFile;
};
int runHelper(const QString &program, const QStringList &args, const HelperRun &run, int timeoutMs = 20000);

// A small file system of its own, mounted at `at` (made when missing) for
// the object's life through runHelper (root only): a tmpfs with the given
// mount options ("ro" for a read-only disk, "size=16k" for one that fills
// up). Unmounted at the end even when busy.
class ScopedTmpfs {
public:
  ScopedTmpfs(const QString &at, const QString &options);
  ~ScopedTmpfs();
  ScopedTmpfs(const ScopedTmpfs &) = delete;
  ScopedTmpfs &operator=(const ScopedTmpfs &) = delete;
  bool mounted() const { return mounted_; }

private:
  QString at_;
  bool mounted_ = false;
};

} // namespace testsupport
