// Under a real X display with a French (AZERTY) keyboard layout, keys typed
// through XTEST as a keyboard sends them: the viewer names the physical key
// as marked on a US keyboard, whatever character the layout gives it.
#include "app/App.h"
#include "keyviewer/WinKey.h"
#include "platform/KeyState.h"
#include "platform/fakes/FakePlatform.h"

#include "TestSupport.h"
#include "WindowManagerFixture.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// X key codes: the evdev code plus 8.
constexpr unsigned key(unsigned evdev) {
  return evdev + 8;
}
constexpr unsigned kShiftL = key(42), kAltL = key(56), kSuperL = key(125), kControlL = key(29);

class WinKeyFrenchKeyboardX11 : public testsupport::WithoutWindowManager<> {
protected:
  void SetUp() override {
    WithoutWindowManager::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_TRUE(layout.isSet()) << "setxkbmap could not set the French layout";
    App::get();
    WinKey &w = WinKey::get();
    w.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, testsupport::kDesktopMs));
    ASSERT_TRUE(testsupport::waitUntil([&] { return w.isActiveWindow() && w.TxtAreaTouch->hasFocus(); },
                                       testsupport::kDesktopMs));
  }
  void TearDown() override {
    if (WinKey *w = WinKey::existing())
      w->close();
    testsupport::waitUntil([] { return WinKey::existing() == nullptr; }, 2000);
  }

  // Holds the modifiers, types the key, and gives what the viewer shows
  // once the press has reached it; everything is released afterwards.
  QString typed(unsigned keycode, std::initializer_list<unsigned> modifiers = {}, QString *code = nullptr) {
    WinKey &w = *WinKey::existing();
    w.StTextNomsTouchs->setText(QStringLiteral("?"));
    w.StTextCodeAsc->setText(QStringLiteral("?"));
    for (unsigned m : modifiers)
      x.key(m, true);
    x.key(keycode, true);
    testsupport::waitUntil([&] { return w.StTextCodeAsc->text() != QLatin1String("?"); }, testsupport::kDesktopMs);
    const QString name = w.StTextNomsTouchs->text();
    if (code)
      *code = w.StTextCodeAsc->text();
    x.key(keycode, false);
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
      x.key(*it, false);
    x.programCaughtUp(); // the releases reach the viewer before the next press
    return name;
  }

  testsupport::ScopedKeyboardLayout layout{QStringLiteral("fr")};
  platform::fakes::FakePlatform fake; // no dialog blocks, no beep sounds
  platform::QtKeyState keys;          // the live keyboard, as the program has it
  platform::ScopedOverrides liveKeys{platform::Overrides{&keys}};
};

} // namespace

TEST_F(WinKeyFrenchKeyboardX11, NamesThePhysicalKeysAsOnAUsKeyboard) {
  struct Case {
    unsigned evdev;
    const char *name; // as marked on a US keyboard
    int code;         // the character the French layout types
  };
  const Case cases[] = {
      {2, "1", 38},   // "&"
      {3, "2", 233},  // "é"
      {9, "8", 95},   // "_"
      {16, "q", 97},  // "a"
      {30, "a", 113}, // "q"
      {17, "w", 122}, // "z"
      {39, ";", 109}, // "m"
      {50, "m", 44},  // ","
      {46, "c", 99},  {57, "Space", 32},
  };
  for (const Case &c : cases) {
    QString code;
    EXPECT_EQ(typed(key(c.evdev), {}, &code), QString::fromUtf8(c.name)) << "evdev key " << c.evdev;
    EXPECT_EQ(code, QString::number(c.code)) << "evdev key " << c.evdev;
  }
  // Two keys held: "##".
  x.key(key(16), true);
  EXPECT_EQ(typed(key(17)), QStringLiteral("##"));
  x.key(key(16), false);
}

TEST_F(WinKeyFrenchKeyboardX11, CommandOnlyWhileTheCommandKeyIsDown) {
  const QString shift = QStringLiteral("\u21E7 "), alt = QStringLiteral("\u2325 "), command = QStringLiteral("\u2756 "),
                control = QStringLiteral("\u2303 ");
  // X11 names Alt pressed after Shift Meta: still no command key.
  EXPECT_EQ(typed(key(16), {kShiftL, kAltL}), shift + alt + QStringLiteral("q"));
  EXPECT_EQ(typed(key(16), {kAltL, kShiftL}), shift + alt + QStringLiteral("q"));
  EXPECT_EQ(typed(key(16), {kAltL}), alt + QStringLiteral("q"));
  EXPECT_EQ(typed(key(16), {kSuperL}), command + QStringLiteral("q"));
  EXPECT_EQ(typed(key(16), {kControlL, kShiftL}), control + shift + QStringLiteral("q"));
}

// Keys that type a control character, typed on the keyboard: the text area
// names the code between its quotes instead of drawing an empty box.
TEST_F(WinKeyFrenchKeyboardX11, EscapeAndF5ShowTheirCodesName) {
  struct Case {
    unsigned evdev;
    const char *name;
    const char *code;
    const char *shown;
  };
  const Case cases[] = {{1, "ESC", "27", "'ESC'"}, {63, "F5", "16", "'DLE'"}, {105, "\u2190", "28", "'FS'"}};
  WinKey &w = *WinKey::existing();
  for (const Case &c : cases) {
    QString code;
    EXPECT_EQ(typed(key(c.evdev), {}, &code), QString::fromUtf8(c.name)) << "evdev key " << c.evdev;
    EXPECT_EQ(code, QLatin1String(c.code)) << "evdev key " << c.evdev;
    EXPECT_EQ(w.TxtAreaTouch->toPlainText(), QLatin1String(c.shown)) << "evdev key " << c.evdev;
  }
  EXPECT_TRUE(w.isVisible()); // Escape does not close the viewer
}
