#include "platform/KeyState.h"

#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using platform::QtKey;

TEST(KeyNumbers, NameThePhysicalKeysNotWindowsCodes) {
  struct Case {
    int number;
    int key;
    bool keypad;
  };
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
  EXPECT_FALSE(platform::qtKeyForKeyNumber(52).has_value());
  EXPECT_FALSE(platform::qtKeyForKeyNumber(-1).has_value());
  EXPECT_EQ(platform::keyNumberForQtKey({Qt::Key_Launch0, false}), -1);
}

TEST(KeyNumbers, EveryNumberMapsToOneKeyAndBack) {
  for (int n = 0; n < 128; ++n) {
    const auto key = platform::qtKeyForKeyNumber(n);
    if (key) {
      EXPECT_EQ(platform::keyNumberForQtKey(*key), n) << n;
    }
  }
}

class QtKeyStateTest : public ::testing::Test {
protected:
  platform::QtKeyState state;
  QWidget target;
};

TEST_F(QtKeyStateTest, TracksPressAndReleaseOfPhysicalKeys) {
  QTest::keyPress(&target, Qt::Key_Escape);
  EXPECT_TRUE(state.keyDown(platform::keynum::Escape));
  EXPECT_FALSE(state.keyDown(platform::keynum::Space));
  QTest::keyPress(&target, Qt::Key_Space);
  EXPECT_TRUE(state.keyDown(platform::keynum::Space));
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
  QEvent deactivate(QEvent::ApplicationDeactivate);
  QCoreApplication::sendEvent(qApp, &deactivate);
  EXPECT_FALSE(state.keyDown(platform::keynum::Left));
}

TEST_F(QtKeyStateTest, BacktabCountsAsTab) {
  QTest::keyPress(&target, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(state.keyDown(platform::keynum::Tab));
}
