#include "platform/Opener.h"

#include "platform/Os.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

namespace platform {

RevealCommand revealCommand(const QString &nativePath) {
  if (isWindows())
    return {"explorer.exe", {"/root,/separate,/select,", QDir::toNativeSeparators(nativePath)}};
  if (isMac())
    return {"open", {"-R", nativePath}};
  return {}; // elsewhere the file manager is asked over D-Bus: revealMessage
}

QDBusMessage revealMessage(const QString &nativePath) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  // A real array of one string: a name holding "," stays one item.
  call << QStringList{QUrl::fromLocalFile(nativePath).toString(QUrl::FullyEncoded)} << QString();
  return call;
}

namespace {

class DetachedProgram final : public RunningProgram {
public:
  explicit DetachedProgram(qint64 pid) : pid_(pid) {}
  bool isRunning() const override {
#ifdef Q_OS_WIN
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid_));
    if (!h)
      return false;
    DWORD code = 0;
    const bool alive = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    CloseHandle(h);
    return alive;
#else
    if (::kill(static_cast<pid_t>(pid_), 0) != 0 && errno != EPERM)
      return false;
    // Where nobody reaps finished programs (a container's first process),
    // an ended one lingers as a zombie: it counts as ended.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid_));
    if (stat.open(QIODevice::ReadOnly)) {
      const QByteArray line = stat.readAll();
      const qsizetype close = line.lastIndexOf(')');
      if (close > 0 && close + 2 < line.size() && line.at(close + 2) == 'Z')
        return false;
    }
    return true;
#endif
  }

private:
  qint64 pid_;
};

} // namespace

bool QtOpener::openUrl(const QUrl &url) {
  return QDesktopServices::openUrl(url);
}

bool QtOpener::openPath(const QString &nativePath) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(nativePath));
}

bool QtOpener::reveal(const QString &nativePath) {
  const RevealCommand cmd = revealCommand(nativePath);
#ifdef Q_OS_WIN
  // Explorer parses its own command line: the path goes quoted right after
  // the comma, which an argument list cannot express.
  QProcess p;
  p.setProgram(cmd.program);
  p.setNativeArguments(cmd.arguments.at(0) + " \"" + cmd.arguments.at(1) + "\"");
  if (p.startDetached())
    return true;
#else
  if (!cmd.program.isEmpty()) {
    const RunResult r = run(cmd.program, cmd.arguments, 5000);
    if (r.started && r.exitCode == 0)
      return true;
  } else {
    // Only a reply, not an error, counts: without a session bus or a file
    // manager that offers the call, the folder is opened instead.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() &&
        bus.call(revealMessage(nativePath), QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage)
      return true;
  }
#endif
  return openPath(QFileInfo(nativePath).absolutePath());
}

std::shared_ptr<RunningProgram> QtOpener::start(const QString &program, const QStringList &arguments) {
  qint64 pid = 0;
  if (!QProcess::startDetached(program, arguments, QString(), &pid) || pid <= 0)
    return nullptr;
  return std::make_shared<DetachedProgram>(pid);
}

RunResult QtOpener::run(const QString &program, const QStringList &arguments, int timeoutMs) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.setStandardOutputFile(QProcess::nullDevice());
  p.start(program, arguments);
  RunResult r;
  if (!p.waitForStarted(timeoutMs))
    return r;
  r.started = true;
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished(1000);
    r.timedOut = true;
    return r;
  }
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return r;
}

} // namespace platform
