// What the program asks of a portal before it counts on its screenshot
// call, and what it tells it about the asking window, against the
// stand-in portal on a private session bus.
#include "platform/ScreenshotPortal.h"

#include "PrivateBus.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace portal = platform::portal;

class PortalInterface : public ::testing::Test {
protected:
  testsupport::PrivateBus session;
  QTemporaryDir dir;

  // A failed assertion in SetUp keeps the test body from running, so no test goes on without its
  // bus.
  void SetUp() override { ASSERT_TRUE(session.isUp()) << "no private session bus (dbus-daemon)"; }
};

TEST_F(PortalInterface, APortalWithoutTheScreenshotCallIsNotOffered) {
  ASSERT_TRUE(session.startPortal({"lacking"}));
  EXPECT_FALSE(portal::offered(session.bus())) << "the portal's name is on the bus, its screenshot call is not";
}

TEST_F(PortalInterface, AnErrorInsteadOfARequestIsNoAnswerNotARefusal) {
  ASSERT_TRUE(session.startPortal({"error"}));
  EXPECT_TRUE(portal::offered(session.bus()));
  // The request went out and came back as an error. The outcome must differ from Refused, which
  // stands for a portal that answered with a no.
  EXPECT_EQ(testsupport::portalShot(session.bus(), false, 10000).outcome, portal::Shot::NoAnswer);
}

TEST_F(PortalInterface, TheAskingWindowIsSentAsTheParent) {
  const QString picture = dir.filePath("shot.png");
  ASSERT_TRUE(QImage(4, 3, QImage::Format_RGB32).save(picture));
  ASSERT_TRUE(session.startPortal({"saved", picture}));
  // Asserted before the two checks below, since what the portal was asked means something once a
  // shot has gone through.
  ASSERT_EQ(testsupport::portalShot(session.bus(), true, 10000, "x11:3a0001f").outcome, portal::Shot::Saved);
  EXPECT_EQ(session.portalAsked(), "interactive=1");
  EXPECT_EQ(session.portalParent(), "x11:3a0001f");
}

TEST(PortalParent, AnXWindowByItsIdInHexadecimalAndNothingElsewhere) {
  struct Case {
    const char *platform;
    quintptr id;
    const char *parent;
  } cases[] = {
      {"xcb", 0x3a0001f, "x11:3a0001f"}, {"xcb", 10, "x11:a"},  {"xcb", 0, ""},
      {"wayland", 0x3a0001f, ""},        {"offscreen", 12, ""},
  };
  // The id is written in lower case without "0x", so 10 becomes "x11:a". An id of 0 names no
  // window and gives an empty parent, as do the Wayland and offscreen platforms with an id that is
  // not 0, and a null platform name.
  for (const Case &c : cases)
    EXPECT_EQ(portal::parentWindow(c.platform, c.id), c.parent) << c.platform << " " << c.id;
  EXPECT_EQ(portal::parentWindow(nullptr), "");
}

} // namespace
