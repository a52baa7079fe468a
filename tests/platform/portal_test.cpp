// The portal's screenshot call against a stand-in portal on a private
// session bus of the test's own.
#include "platform/ScreenshotPortal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace portal = platform::portal;

// Reads lines from a process until one satisfies `done`, bounded.
bool readUntil(QProcess &p, const std::function<bool(const QByteArray &)> &done, int ms = 10000) {
  QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) {
    while (p.canReadLine())
      if (done(p.readLine().trimmed()))
        return true;
    p.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
  }
  return false;
}

class Portal : public ::testing::Test {
protected:
  QProcess daemon, service;
  QString address;
  QTemporaryDir dir;
  std::optional<QDBusConnection> bus;

  void SetUp() override {
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
      GTEST_SKIP() << "no dbus-daemon";
    daemon.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    ASSERT_TRUE(daemon.waitForStarted(10000));
    ASSERT_TRUE(readUntil(daemon, [&](const QByteArray &line) {
      address = QString::fromUtf8(line);
      return !address.isEmpty();
    })) << "the bus gave no address";
    bus = QDBusConnection::connectToBus(address, "portal-test");
    ASSERT_TRUE(bus->isConnected());
  }
  void TearDown() override {
    if (bus)
      QDBusConnection::disconnectFromBus("portal-test");
    for (QProcess *p : {&service, &daemon})
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
  }
  void startPortal(const QStringList &args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", address);
    service.setProcessEnvironment(env);
    service.start(QCoreApplication::applicationDirPath() + "/fake_portal", args);
    ASSERT_TRUE(service.waitForStarted(10000));
    ASSERT_TRUE(readUntil(service, [](const QByteArray &line) { return line == "ready"; })) << "no portal";
  }
  // What the portal was asked, as it printed it.
  QByteArray asked() {
    QByteArray line;
    readUntil(service, [&](const QByteArray &l) {
      line = l;
      return l.startsWith("interactive=");
    });
    return line;
  }
};

TEST_F(Portal, AnswersWithThePicturesFile) {
  EXPECT_FALSE(portal::offered(*bus)) << "no portal yet";
  const QString picture = dir.filePath("Capture d'écran.png");
  ASSERT_TRUE(QImage(4, 3, QImage::Format_RGB32).save(picture));
  startPortal({"saved", picture});
  EXPECT_TRUE(portal::offered(*bus));

  portal::Shot shot = portal::screenshot(*bus, false, 10000);
  EXPECT_EQ(shot.outcome, portal::Shot::Saved);
  EXPECT_EQ(shot.file, picture);
  EXPECT_EQ(asked(), "interactive=0");

  shot = portal::screenshot(*bus, true, 10000);
  EXPECT_EQ(shot.outcome, portal::Shot::Saved) << "a second request has its own answer";
  EXPECT_EQ(asked(), "interactive=1") << "a window or an area: the portal asks the user";
}

TEST_F(Portal, ARefusalIsNoPicture) {
  startPortal({"refuse"});
  const portal::Shot shot = portal::screenshot(*bus, true, 10000);
  EXPECT_EQ(shot.outcome, portal::Shot::Refused);
  EXPECT_TRUE(shot.file.isEmpty());
}

TEST_F(Portal, NoAnswerWithinTheBoundIsNoAnswer) {
  startPortal({"silent"});
  const portal::Shot shot = portal::screenshot(*bus, false, 400);
  EXPECT_EQ(shot.outcome, portal::Shot::NoAnswer);
}

TEST_F(Portal, NoPortalOnTheBusIsNoAnswer) {
  EXPECT_FALSE(portal::offered(*bus));
  EXPECT_EQ(portal::screenshot(*bus, false, 2000).outcome, portal::Shot::NoAnswer);
}

} // namespace
