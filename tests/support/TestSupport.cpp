#include "TestSupport.h"

#include <QDir>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace testsupport {

bool waitUntil(const std::function<bool()> &condition, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!condition()) {
    if (deadline.hasExpired())
      return condition();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

QString resourcesDir() {
  return QCoreApplication::applicationDirPath() + "/resources";
}

int runHelper(const QString &program, const QStringList &args, int timeoutMs) {
  std::vector<std::string> words{program.toStdString()};
  for (const QString &a : args)
    words.push_back(a.toStdString());
  std::vector<char *> argv;
  for (std::string &w : words)
    argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    return -1;
  QDeadlineTimer deadline(timeoutMs);
  int status = 0;
  pid_t done = 0;
  while (((done = waitpid(pid, &status, WNOHANG)) == 0 || (done < 0 && errno == EINTR)) && !deadline.hasExpired())
    QThread::msleep(5);
  if (done != pid) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ScopedTmpfs::ScopedTmpfs(const QString &at, const QString &options) : at_(at) {
  QDir().mkpath(at);
  mounted_ = runHelper(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                 options, QStringLiteral("tmpfs"), at}) == 0;
}

ScopedTmpfs::~ScopedTmpfs() {
  if (mounted_)
    runHelper(QStringLiteral("umount"), {QStringLiteral("-l"), at_});
}

} // namespace testsupport
