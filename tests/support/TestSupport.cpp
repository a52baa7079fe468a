#include "TestSupport.h"

#include <QThread>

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

} // namespace testsupport
