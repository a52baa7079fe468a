#pragma once

// A session bus of a test's own (dbus-daemon), and the stand-in desktop
// portal (fake_portal, built beside the tests) on it.
//
// The daemon reads a configuration of its own, never the machine's session
// configuration: that one names the machine's service folders, and a
// desktop portal installed there would be started by name on the test's
// bus at the first question asked of the portal, taking the stand-in's
// name. On this bus nothing can be started by name: only what a test
// starts is on it.
#include "platform/ScreenshotPortal.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <optional>

namespace testsupport {

// One screenshot asked of the portal, its told end awaited (bounded).
inline platform::portal::Shot portalShot(const QDBusConnection &bus, bool interactive, int timeoutMs,
                                         const QString &parent = QString()) {
  std::optional<platform::portal::Shot> told;
  platform::portal::screenshot(bus, interactive, timeoutMs, parent,
                               [&told](const platform::portal::Shot &shot) { told = shot; });
  waitUntil([&] { return told.has_value(); }, 2 * timeoutMs + 10000);
  return told.value_or(platform::portal::Shot{});
}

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

class PrivateBus {
public:
  PrivateBus() {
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
      return;
    bus_ = QDBusConnection::connectToBus(address_, "private-test-bus");
  }
  ~PrivateBus() {
    if (bus_)
      QDBusConnection::disconnectFromBus("private-test-bus");
    for (QProcess *p : {&portal_, &daemon_})
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
  }
  PrivateBus(const PrivateBus &) = delete;
  PrivateBus &operator=(const PrivateBus &) = delete;

  bool isUp() const { return bus_ && bus_->isConnected(); }
  QDBusConnection bus() const { return *bus_; }

  // The stand-in portal: "saved <picture>", "refuse", "silent", "error" or
  // "lacking" (FakePortal.cpp).
  bool startPortal(const QStringList &args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
    portal_.setProcessEnvironment(env);
    portal_.start(QCoreApplication::applicationDirPath() + "/fake_portal", args);
    return portal_.waitForStarted(10000) &&
           readLineUntil(portal_, [](const QByteArray &line) { return line == "ready"; });
  }
  // The stand-in portal ended, its name gone from the bus (bounded), so
  // that another can be started.
  bool stopPortal() {
    if (portal_.state() != QProcess::NotRunning) {
      portal_.kill();
      portal_.waitForFinished(5000);
    }
    QDeadlineTimer deadline(10000);
    while (bus_->interface()->isServiceRegistered("org.freedesktop.portal.Desktop"))
      if (deadline.hasExpired())
        return false;
    return true;
  }
  // What the portal was last asked ("interactive=0" or "interactive=1").
  QByteArray portalAsked() {
    QByteArray line;
    readLineUntil(portal_, [&](const QByteArray &l) {
      line = l;
      if (l.startsWith("parent="))
        parent_ = l.mid(7);
      return l.startsWith("interactive=");
    });
    return line;
  }
  // The parent window of the request portalAsked() last read.
  QByteArray portalParent() const { return parent_; }

private:
  // The bus's configuration and its socket.
  QTemporaryDir folder_;
  QProcess daemon_, portal_;
  QString address_;
  QByteArray parent_;
  std::optional<QDBusConnection> bus_;
};

} // namespace testsupport
