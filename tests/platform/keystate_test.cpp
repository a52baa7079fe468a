/*
 * Checks the tables that turn Qt keys and native key codes into one set of key numbers, and the
 * key state that is read by those numbers. Some tests go from a number to a Qt key and back,
 * others feed Xkb, Windows and Mac codes and expect the same numbers, with -1 where there is none.
 * The fixture's tests send key events to a window and ask which keys are held. The last test sets
 * the operating system and a fake's key flags to see when Super counts as Alt.
 */
#include "platform/KeyState.h"
#include "platform/Os.h"
#include "platform/fakes/FakePlatform.h"

#include <QKeyEvent>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using platform::QtKey;

TEST(KeyNumbers, NameThePhysicalKeysNotWindowsCodes) {
  struct Case {
    int number;
    int key;
    bool keypad;
  };
  // The keypad flag is part of the key: 29 and 82 both give Key_0, and without the flag the way
  // back could not return both numbers.
  const Case cases[] = {
      {8, Qt::Key_C, false},      {36, Qt::Key_Return, false},    {48, Qt::Key_Tab, false},
      {49, Qt::Key_Space, false}, {51, Qt::Key_Backspace, false}, {53, Qt::Key_Escape, false},
      {123, Qt::Key_Left, false}, {124, Qt::Key_Right, false},    {125, Qt::Key_Down, false},
      {126, Qt::Key_Up, false},   {29, Qt::Key_0, false},         {82, Qt::Key_0, true},
      {76, Qt::Key_Enter, true},  {122, Qt::Key_F1, false},       {117, Qt::Key_Delete, false},
  };
  for (const Case &c : cases) {
    const auto key = platform::qtKeyForKeyNumber(c.number);
    ASSERT_TRUE(key.has_value()) << c.number;
    EXPECT_EQ(key->key, c.key) << c.number;
    EXPECT_EQ(key->keypad, c.keypad) << c.number;
    EXPECT_EQ(platform::keyNumberForQtKey(*key), c.number) << c.number;
  }
  // 53 is the digit 5 as a Windows key code; here it must be Escape only.
  EXPECT_EQ(platform::keyNumberForQtKey({Qt::Key_5, false}), 23);
  // A number without a key gives an empty optional, whether it is a gap such as 52 or out of range
  // such as -1. The way back says -1 instead, because 0 is a key number of its own.
  EXPECT_FALSE(platform::qtKeyForKeyNumber(52).has_value());
  EXPECT_FALSE(platform::qtKeyForKeyNumber(-1).has_value());
  EXPECT_EQ(platform::keyNumberForQtKey({Qt::Key_Launch0, false}), -1);
}

TEST(KeyNumbers, EveryNumberMapsToOneKeyAndBack) {
  // Gaps are passed over. Two numbers that shared a Qt key and keypad flag would fail here, since
  // the way back can return just one of them.
  for (int n = 0; n < 128; ++n) {
    const auto key = platform::qtKeyForKeyNumber(n);
    if (key) {
      EXPECT_EQ(platform::keyNumberForQtKey(*key), n) << n;
    }
  }
}

// Nothing connects the two members: the state has to notice events sent to a plain window, and
// later one sent to the application, without being told of either.
class QtKeyStateTest : public ::testing::Test {
protected:
  platform::QtKeyState state;
  QWindow target;
};

TEST_F(QtKeyStateTest, TracksPressAndReleaseOfPhysicalKeys) {
  QTest::keyPress(&target, Qt::Key_Escape);
  EXPECT_TRUE(state.keyDown(platform::keynum::Escape));
  EXPECT_FALSE(state.keyDown(platform::keynum::Space));
  QTest::keyPress(&target, Qt::Key_Space);
  EXPECT_TRUE(state.keyDown(platform::keynum::Space));
  // Both keys are held at this point, so the release must clear Escape alone and leave Space down.
  QTest::keyRelease(&target, Qt::Key_Escape);
  EXPECT_FALSE(state.keyDown(platform::keynum::Escape));
  EXPECT_TRUE(state.keyDown(platform::keynum::Space));
  QTest::keyRelease(&target, Qt::Key_Space);
  EXPECT_FALSE(state.keyDown(platform::keynum::Space));
}

TEST_F(QtKeyStateTest, IgnoresAutoRepeatAndClearsOnDeactivation) {
  QTest::keyPress(&target, Qt::Key_Left);
  // An auto-repeated release (the platform sends release+press pairs) must
  // not make the key look released.
  QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(&target, &repeatRelease);
  EXPECT_TRUE(state.keyDown(platform::keynum::Left));
  // Once another application is active, the release of Left goes there and is not seen here. The
  // deactivation itself has to clear the key, or it would look held from then on.
  QEvent deactivate(QEvent::ApplicationDeactivate);
  QCoreApplication::sendEvent(qApp, &deactivate);
  EXPECT_FALSE(state.keyDown(platform::keynum::Left));
}

TEST_F(QtKeyStateTest, BacktabCountsAsTab) {
  // Qt reports Shift+Tab as Key_Backtab, though the physical key is still Tab.
  QTest::keyPress(&target, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(state.keyDown(platform::keynum::Tab));
}

// ---------------------------------------------------------------------------
// Physical keys from the platform's native codes

TEST(NativeKeys, XkbCodesNameTheKeysOfTheirPosition) {
  using platform::NativeKeys;
  struct Case {
    quint32 evdev;
    int number;
  };
  // The French layout types "&", "é", "a", "q", "m" and "," on these keys.
  const Case cases[] = {
      {2, 18},   {3, 19},    {16, 12},   {30, 0},    {39, 41},   {50, 46},   {1, 53},    {14, 51},  {15, 48},
      {57, 49},  {46, 8},    {105, 123}, {106, 124}, {108, 125}, {103, 126}, {28, 36},   {96, 76},  {82, 82},
      {79, 83},  {71, 89},   {55, 67},   {98, 75},   {74, 78},   {78, 69},   {83, 65},   {69, 71},  {59, 122},
      {88, 111}, {111, 117}, {110, 114}, {102, 115}, {107, 119}, {104, 116}, {109, 121}, {41, 50},  {40, 39},
      {86, 10},  {42, 56},   {54, 60},   {29, 59},   {97, 62},   {56, 58},   {100, 61},  {125, 55}, {126, 54},
  };
  // Xkb codes are the evdev codes plus 8: evdev 30 goes in as 38 and gives number 0, a real key.
  for (const Case &c : cases)
    EXPECT_EQ(platform::keyNumberForNativeKey(NativeKeys::Xkb, c.evdev + 8, 0), c.number) << c.evdev;
  EXPECT_EQ(platform::keyNumberForNativeKey(NativeKeys::Xkb, 0, 0), -1);
  EXPECT_EQ(platform::keyNumberForNativeKey(NativeKeys::Xkb, 8 + 240, 0), -1); // a key without a number
  // With None the codes are ignored, even 10, which under Xkb is evdev 2 and gives 18.
  EXPECT_EQ(platform::keyNumberForNativeKey(NativeKeys::None, 10, 0x31), -1);
}

TEST(NativeKeys, WindowsScanCodesAndMacKeyCodes) {
  using platform::NativeKeys;
  struct Case {
    quint32 scan;
    int number;
  };
  // Extended keys carry 0x100 on top of the scan code, which tells twins apart: 0x1C is the main
  // Return (36), 0x11C the keypad's Enter (76).
  const Case cases[] = {
      {0x01, 53},   {0x02, 18},   {0x10, 12},   {0x1E, 0},    {0x2E, 8},   {0x39, 49},   {0x1C, 36},   {0x11C, 76},
      {0x14B, 123}, {0x14D, 124}, {0x150, 125}, {0x148, 126}, {0x47, 89},  {0x147, 115}, {0x153, 117}, {0x53, 65},
      {0x45, 113},  {0x145, 71},  {0x15B, 55},  {0x1D, 59},   {0x11D, 62}, {0x57, 103},  {0x58, 111},  {0x64, 105},
  };
  for (const Case &c : cases)
    EXPECT_EQ(platform::keyNumberForNativeKey(NativeKeys::WindowsScan, c.scan, 0), c.number) << c.scan;
  // The virtual key 0x41 is the letter A, which depends on the layout, so it does not stand in for
  // a scan code of 0.
  EXPECT_EQ(platform::keyNumberForNativeKey(NativeKeys::WindowsScan, 0, 0x41), -1);
  // The Mac's key codes are the key numbers; code 0 is the A key.
  EXPECT_EQ(platform::keyNumberForNativeKey(NativeKeys::MacVirtualKey, 0, 0, 0x100), 0);
  EXPECT_EQ(platform::keyNumberForNativeKey(NativeKeys::MacVirtualKey, 0, 53, 0x100), 53);
  // Key code 0 alone could be the A key or an event without native codes. The last argument
  // decides: 0x100 gives the A key, 0 gives no number.
  EXPECT_EQ(platform::keyNumberForNativeKey(NativeKeys::MacVirtualKey, 0, 0, 0), -1);
}

TEST(NativeKeys, AnEventWithoutNativeCodesFallsBackToQtsKey) {
  using platform::NativeKeys;
  // The French "&" key: physically the key of "1".
  const QKeyEvent native(QEvent::KeyPress, Qt::Key_Ampersand, Qt::NoModifier, 10, 0x26, 0, QStringLiteral("&"));
  // Scan code 10 is evdev 2 plus 8, so the position gives 18 although the Qt key is "&". By the Qt
  // key alone it would be 26, the US key of "7", as expected below where no native code can be
  // used.
  EXPECT_EQ(platform::keyNumberForEvent(native, NativeKeys::Xkb), 18);
  // Without native codes (offscreen, synthetic events): the US key of "&".
  const QKeyEvent synthetic(QEvent::KeyPress, Qt::Key_Ampersand, Qt::NoModifier, QStringLiteral("&"));
  EXPECT_EQ(platform::keyNumberForEvent(synthetic, NativeKeys::Xkb), 26);
  EXPECT_EQ(platform::keyNumberForEvent(native, NativeKeys::None), 26);
  EXPECT_EQ(platform::nativeKeysOfPlatform(), NativeKeys::None); // the tests' offscreen platform
}

TEST(AltOrSuper, TheSuperKeyStandsForAltOnLinuxOnly) {
  struct Case {
    platform::Os os;
    bool alt, super, expected;
  };
  const Case cases[] = {
      {platform::Os::Linux, false, false, false}, {platform::Os::Linux, true, false, true},
      {platform::Os::Linux, false, true, true},   {platform::Os::Windows, false, true, false},
      {platform::Os::Windows, true, false, true}, {platform::Os::Mac, false, true, false},
      {platform::Os::Mac, true, false, true},
  };
  for (const Case &c : cases) {
    // Made inside the loop, so the override ends with its case and the next one starts from the
    // native system.
    platform::ScopedOs os(c.os);
    platform::fakes::FakeKeyState keys;
    keys.altDown = c.alt;
    keys.superDown = c.super;
    EXPECT_EQ(keys.altOrSuper(), c.expected) << int(c.os) << " alt " << c.alt << " super " << c.super;
    // What the key viewer names stays the Alt key itself.
    EXPECT_EQ(keys.alt(), c.alt);
  }
}
