// The portal's screenshot call against a stand-in portal on a private
// session bus of the test's own.
#include "platform/ScreenshotPortal.h"

#include "PrivateBus.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

namespace portal = platform::portal;

class Portal : public ::testing::Test {
protected:
  testsupport::PrivateBus session;
  QTemporaryDir dir;

  void SetUp() override { ASSERT_TRUE(session.isUp()) << "no private session bus (dbus-daemon)"; }
};

TEST_F(Portal, AnswersWithThePicturesFile) {
  EXPECT_FALSE(portal::offered(session.bus())) << "no portal yet";
  const QString picture = dir.filePath("Capture d'écran.png");
  ASSERT_TRUE(QImage(4, 3, QImage::Format_RGB32).save(picture));
  ASSERT_TRUE(session.startPortal({"saved", picture}));
  EXPECT_TRUE(portal::offered(session.bus()));

  portal::Shot shot = testsupport::portalShot(session.bus(), false, 10000);
  EXPECT_EQ(shot.outcome, portal::Shot::Saved);
  EXPECT_EQ(shot.file, picture);
  EXPECT_EQ(session.portalAsked(), "interactive=0");

  shot = testsupport::portalShot(session.bus(), true, 10000);
  EXPECT_EQ(shot.outcome, portal::Shot::Saved) << "a second request has its own answer";
  EXPECT_EQ(session.portalAsked(), "interactive=1") << "a window or an area: the portal asks the user";
}

TEST_F(Portal, ARefusalIsNoPicture) {
  ASSERT_TRUE(session.startPortal({"refuse"}));
  const portal::Shot shot = testsupport::portalShot(session.bus(), true, 10000);
  EXPECT_EQ(shot.outcome, portal::Shot::Refused);
  EXPECT_TRUE(shot.file.isEmpty());
}

TEST_F(Portal, NoAnswerWithinTheBoundIsNoAnswer) {
  ASSERT_TRUE(session.startPortal({"silent"}));
  EXPECT_EQ(testsupport::portalShot(session.bus(), false, 400).outcome, portal::Shot::NoAnswer);
}

// The call returns at once: the answer comes later through the event loop,
// which runs meanwhile.
TEST_F(Portal, TheAnswerIsToldLaterWhileTheEventLoopRuns) {
  ASSERT_TRUE(session.startPortal({"silent"}));
  std::optional<portal::Shot> told;
  portal::screenshot(session.bus(), false, 400, QString(), [&](const portal::Shot &shot) { told = shot; });
  EXPECT_FALSE(told.has_value()) << "told inside the call";
  bool fired = false;
  const QObject scope; // the shot ends with the test
  QTimer::singleShot(10, &scope, [&] { fired = true; });
  ASSERT_TRUE(testsupport::waitUntil([&] { return told.has_value(); }, 20000));
  EXPECT_TRUE(fired) << "the event loop ran while the portal was awaited";
  EXPECT_EQ(told->outcome, portal::Shot::NoAnswer);
}

TEST_F(Portal, NoPortalOnTheBusIsNoAnswer) {
  EXPECT_FALSE(portal::offered(session.bus()));
  EXPECT_EQ(testsupport::portalShot(session.bus(), false, 2000).outcome, portal::Shot::NoAnswer);
}

// The private bus is the test's alone: a portal that is not the stand-in,
// its service file where the machine's session bus looks (a folder of
// XDG_DATA_DIRS, before the machine's own), is neither offered nor started
// on it, and nothing of the machine's is startable there.
TEST(PrivateBusAlone, NoServiceOfTheMachineIsStartedOnIt) {
  QTemporaryDir data;
  ASSERT_TRUE(data.isValid());
  const QString touch = QStandardPaths::findExecutable("touch");
  ASSERT_FALSE(touch.isEmpty());
  const QString started = data.filePath("started");
  ASSERT_TRUE(QDir(data.path()).mkpath("dbus-1/services"));
  QFile service(data.filePath("dbus-1/services/org.freedesktop.portal.Desktop.service"));
  ASSERT_TRUE(service.open(QIODevice::WriteOnly));
  service.write(QStringLiteral("[D-BUS Service]\nName=org.freedesktop.portal.Desktop\nExec=%1 %2\n")
                    .arg(touch, started)
                    .toUtf8());
  service.close();
  // The daemon takes the environment it is started with.
  const bool hadDataDirs = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
  const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
  qputenv("XDG_DATA_DIRS", data.path().toLocal8Bit() + ':' +
                               (dataDirs.isEmpty() ? QByteArray("/usr/local/share:/usr/share") : dataDirs));
  testsupport::PrivateBus session;
  if (hadDataDirs)
    qputenv("XDG_DATA_DIRS", dataDirs);
  else
    qunsetenv("XDG_DATA_DIRS");
  ASSERT_TRUE(session.isUp()) << "no private session bus (dbus-daemon)";

  EXPECT_EQ(session.bus().interface()->activatableServiceNames().value().join(' ').toStdString(),
            "org.freedesktop.DBus");
  EXPECT_FALSE(portal::offered(session.bus()));
  const QDBusReply<void> start = session.bus().interface()->startService("org.freedesktop.portal.Desktop");
  EXPECT_EQ(start.error().type(), QDBusError::ServiceUnknown) << start.error().message().toStdString();
  EXPECT_FALSE(QFile::exists(started)) << "the machine's portal was started on the private bus";
}

} // namespace
