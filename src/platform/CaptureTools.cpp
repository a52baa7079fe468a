#include "platform/CaptureTools.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace platform {

QString QtCaptureTools::find(const QString &name) {
  return QStandardPaths::findExecutable(name);
}

void QtCaptureTools::start(const QString &program, const QStringList &arguments, int timeoutMs, Ended ended) {
  // The process belongs to the application until its end has been told,
  // then goes at the next turn of the event loop.
  auto *process = new QProcess(QCoreApplication::instance());
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process->setStandardOutputFile(QProcess::nullDevice());
  auto *bound = new QTimer(process);
  bound->setSingleShot(true);
  struct Run {
    Ended ended;
    bool killed = false;
    bool told = false;
  };
  auto run = std::make_shared<Run>();
  run->ended = std::move(ended);
  auto tell = [run](const RunResult &r) {
    if (run->told)
      return;
    run->told = true;
    Ended ended = std::move(run->ended);
    ended(r);
  };
  QObject::connect(process, &QProcess::errorOccurred, process, [process, tell](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart)
      return;
    process->deleteLater();
    tell(RunResult{});
  });
  QObject::connect(process, &QProcess::finished, process,
                   [process, run, tell](int exitCode, QProcess::ExitStatus status) {
                     process->deleteLater();
                     RunResult r;
                     r.started = true;
                     r.timedOut = run->killed;
                     if (!run->killed)
                       r.exitCode = status == QProcess::NormalExit ? exitCode : -1;
                     tell(r);
                   });
  // Past its bound the tool is killed; one that does not go within a
  // second more is told as timed out all the same.
  QObject::connect(bound, &QTimer::timeout, process, [process, bound, run, tell] {
    if (run->killed) {
      tell(RunResult{true, -1, true});
      return;
    }
    run->killed = true;
    process->kill();
    bound->start(1000);
  });
  // Started from the event loop: the end is never told inside this call.
  QTimer::singleShot(0, process, [process, bound, program, arguments, timeoutMs] {
    bound->start(timeoutMs);
    process->start(program, arguments);
  });
}

} // namespace platform
