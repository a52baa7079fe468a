#pragma once

// A session bus of a test's own (BusDaemon.h), and the stand-in desktop
// portal (fake_portal, built beside the tests) on it. Since nothing can be
// started by name on that bus, a desktop portal installed on the machine
// never takes the stand-in's name at the first question asked of the
// portal.
#include "platform/ScreenshotPortal.h"

#include "BusDaemon.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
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

class PrivateBus {
public:
  PrivateBus() {
    if (!daemon_.address().isEmpty())
      bus_ = QDBusConnection::connectToBus(daemon_.address(), "private-test-bus");
  }
  ~PrivateBus() {
    if (bus_)
      QDBusConnection::disconnectFromBus("private-test-bus");
    if (portal_.state() != QProcess::NotRunning) {
      portal_.kill();
      portal_.waitForFinished(5000);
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
    env.insert("DBUS_SESSION_BUS_ADDRESS", daemon_.address());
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
  BusDaemon daemon_;
  QProcess portal_;
  QByteArray parent_;
  std::optional<QDBusConnection> bus_;
};

} // namespace testsupport
