// The portal's screenshot call against a stand-in portal on a private
// session bus of the test's own.
#include "platform/ScreenshotPortal.h"

#include "PrivateBus.h"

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
  QTimer::singleShot(10, [&] { fired = true; });
  ASSERT_TRUE(testsupport::waitUntil([&] { return told.has_value(); }, 20000));
  EXPECT_TRUE(fired) << "the event loop ran while the portal was awaited";
  EXPECT_EQ(told->outcome, portal::Shot::NoAnswer);
}

TEST_F(Portal, NoPortalOnTheBusIsNoAnswer) {
  EXPECT_FALSE(portal::offered(session.bus()));
  EXPECT_EQ(testsupport::portalShot(session.bus(), false, 2000).outcome, portal::Shot::NoAnswer);
}

} // namespace
