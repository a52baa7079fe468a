#pragma once

#include "platform/Opener.h"

#include <QString>
#include <QStringList>

#include <functional>

// The desktop's command-line capture tools: finding one, and running it
// without holding the user-interface thread. A tool starts from an argument
// list, never through a shell; its end is told later, on the
// user-interface thread, so the program's windows go on painting while the
// user picks an area or a window.
namespace platform {

class CaptureTools {
public:
  // How a run ended: `started` false when the program could not start;
  // `timedOut` when it outlived its bound and was killed; else its exit
  // code (-1 for a crash).
  using Ended = std::function<void(const RunResult &)>;

  virtual ~CaptureTools() = default;
  // The program `name` as the desktop finds it (on PATH); empty when none.
  virtual QString find(const QString &name) = 0;
  // Starts `program` and returns at once; `ended` is called once, on the
  // user-interface thread, after the call has returned: when the program
  // ends, could not start, or has run `timeoutMs` and been killed.
  virtual void start(const QString &program, const QStringList &arguments, int timeoutMs, Ended ended) = 0;
};

class QtCaptureTools final : public CaptureTools {
public:
  QString find(const QString &name) override;
  void start(const QString &program, const QStringList &arguments, int timeoutMs, Ended ended) override;
};

} // namespace platform
