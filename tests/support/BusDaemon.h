#pragma once

// A session bus of a test's own: a dbus-daemon that reads a configuration
// of its own, never the machine's session configuration. That one names the
// machine's service folders, and a service installed there (a desktop
// portal, a settings daemon) would be started by name on the test's bus.
// On this bus nothing can be started by name: only what a test starts is
// on it. Its address is what a process started on it is given as
// DBUS_SESSION_BUS_ADDRESS.
#include "TestSupport.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

namespace testsupport {

// Reads lines from a process until one satisfies `done`, bounded.
inline bool readLineUntil(QProcess &p, const std::function<bool(const QByteArray &)> &done, int ms = 10000) {
  QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) {
    while (p.canReadLine())
      if (done(p.readLine().trimmed()))
        return true;
    p.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
  }
  return false;
}

class BusDaemon {
public:
  BusDaemon() {
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty() || !folder_.isValid())
      return;
    // A session bus's policy (everyone may own and send), listening in the
    // bus's own folder, without <standard_session_servicedirs/> or any
    // <servicedir>.
    const QString config = folder_.filePath("bus.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                  " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                  "<busconfig>\n"
                                  "  <type>session</type>\n"
                                  "  <listen>unix:dir=%1</listen>\n"
                                  "  <auth>EXTERNAL</auth>\n"
                                  "  <policy context=\"default\">\n"
                                  "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                                  "    <allow eavesdrop=\"true\"/>\n"
                                  "    <allow own=\"*\"/>\n"
                                  "  </policy>\n"
                                  "</busconfig>\n")
                       .arg(folder_.path().toHtmlEscaped())
                       .toUtf8()) < 0 ||
        !file.flush())
      return;
    file.close();
    daemon_.start("dbus-daemon", {"--config-file=" + config, "--nofork", "--nopidfile", "--print-address=1"});
    if (!daemon_.waitForStarted(10000) || !readLineUntil(daemon_, [&](const QByteArray &line) {
          address_ = QString::fromUtf8(line);
          return !address_.isEmpty();
        }))
      address_.clear();
  }
  ~BusDaemon() {
    if (daemon_.state() != QProcess::NotRunning) {
      daemon_.kill();
      daemon_.waitForFinished(5000);
    }
  }
  BusDaemon(const BusDaemon &) = delete;
  BusDaemon &operator=(const BusDaemon &) = delete;

  // The bus's address once its daemon listens; empty when it could not start.
  QString address() const { return address_; }

private:
  // The bus's configuration and its socket.
  QTemporaryDir folder_;
  QProcess daemon_;
  QString address_;
};

} // namespace testsupport
