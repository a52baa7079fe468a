/*
 * Gives tests a wait that keeps the Qt event loop turning, and child processes run through
 * posix_spawnp. The short runHelper forwards to the long one, which builds the argument and
 * environment arrays, spawns, polls for the end and reduces the outcome to one int. ScopedTmpfs
 * rests on that int: only a mount that gave 0 is unmounted later.
 */
#include "TestSupport.h"

#include <QDir>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace testsupport {

bool waitUntil(const std::function<bool()> &condition, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!condition()) {
    // Asked once more, since the last round of events may have met the condition.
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
  return runHelper(program, args, HelperRun{}, timeoutMs);
}

int runHelper(const QString &program, const QStringList &args, const HelperRun &run, int timeoutMs) {
  std::vector<std::string> words{program.toStdString()};
  for (const QString &a : args)
    words.push_back(a.toStdString());
  // These pointers lead into the strings of `words`, which must stay unchanged until the spawn.
  std::vector<char *> argv;
  for (std::string &w : words)
    argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> vars;
  for (char **e = environ; *e; ++e) {
    const QString var = QString::fromLocal8Bit(*e);
    // The '=' stays in the name, so replacing "PATH=" leaves "PATHEXT=x" alone.
    const QString name = var.left(var.indexOf(u'=') + 1);
    if (std::none_of(run.environment.begin(), run.environment.end(),
                     [&](const QString &v) { return v.startsWith(name); }))
      vars.emplace_back(*e);
  }
  for (const QString &v : run.environment)
    vars.push_back(v.toStdString());
  std::vector<char *> envp;
  for (std::string &v : vars)
    envp.push_back(v.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string output = run.errorFile.toStdString();
  if (!output.empty())
    posix_spawn_file_actions_addopen(&actions, 2, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0)
    return -1;
  QDeadlineTimer deadline(timeoutMs);
  int status = 0;
  pid_t done = 0;
  // 0 means the child still runs; an interrupted call is retried, and other errors end the loop
  // with -1.
  while (((done = waitpid(pid, &status, WNOHANG)) == 0 || (done < 0 && errno == EINTR)) && !deadline.hasExpired())
    QThread::msleep(5);
  if (done != pid) {
    kill(pid, SIGKILL);
    // Blocks until the killed child is collected, so no zombie stays behind.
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
  // With -l the mount is detached at once, even while files on it are open.
  if (mounted_)
    runHelper(QStringLiteral("umount"), {QStringLiteral("-l"), at_});
}

} // namespace testsupport
