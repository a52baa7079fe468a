#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

class QDBusMessage;

// Opening things outside the program: web pages, files with their default
// application, the file manager, other programs. Programs always start
// from an argument list, never through a shell.
namespace platform {

class RunningProgram {
public:
  virtual ~RunningProgram() = default;
  virtual bool isRunning() const = 0;
};

struct RunResult {
  bool started = false;
  int exitCode = -1;
  bool timedOut = false;
};

class Opener {
public:
  virtual ~Opener() = default;
  virtual bool openUrl(const QUrl &url) = 0;
  // A file or folder, with the desktop's default application.
  virtual bool openPath(const QString &nativePath) = 0;
  // Shows the item selected in the file manager.
  virtual bool reveal(const QString &nativePath) = 0;
  // Starts a program that outlives the call; none when it could not start.
  virtual std::shared_ptr<RunningProgram> start(const QString &program, const QStringList &arguments) = 0;
  // Runs a program to its end (bounded by the time-out) and gives its exit code.
  virtual RunResult run(const QString &program, const QStringList &arguments, int timeoutMs) = 0;
};

// How the file manager is asked to show an item: one program and its
// arguments on Windows and the Mac; no program elsewhere, where the
// freedesktop file-manager call (revealMessage) is made over D-Bus. When
// that fails, the folder that holds the item is opened.
struct RevealCommand {
  QString program;
  QStringList arguments;
};
RevealCommand revealCommand(const QString &nativePath);
QDBusMessage revealMessage(const QString &nativePath);

class QtOpener final : public Opener {
public:
  bool openUrl(const QUrl &url) override;
  bool openPath(const QString &nativePath) override;
  bool reveal(const QString &nativePath) override;
  std::shared_ptr<RunningProgram> start(const QString &program, const QStringList &arguments) override;
  RunResult run(const QString &program, const QStringList &arguments, int timeoutMs) override;
};

} // namespace platform
