#include "keyviewer/names/KeyNames.h"

#include "platform/KeyState.h"
#include "platform/Os.h"
#include "platform/fakes/FakePlatform.h"

#include <QSet>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using platform::fakes::FakeKeyState;

namespace {

constexpr int kCommand = 55; // the command (Windows / Meta) key

QString nameFor(qint16 code, const QSet<int> &down, bool shift = false, bool alt = false, bool control = false) {
  FakeKeyState k;
  k.keysDown = down;
  k.shiftDown = shift;
  k.altDown = alt;
  k.controlDown = control;
  return keyviewer::keyName(code, k);
}

} // namespace

// ---------------------------------------------------------------------------
// The key table

TEST(KeyTable, HoldsNinetyThreeKeysEachNumberOnce) {
  const auto &t = keyviewer::keyTable();
  ASSERT_EQ(t.size(), 93u);
  QSet<int> numbers;
  for (const auto &row : t) {
    EXPECT_GE(row.keyNumber, 0);
    EXPECT_LE(row.keyNumber, 126);
    EXPECT_FALSE(row.name.isEmpty());
    numbers.insert(row.keyNumber);
  }
  EXPECT_EQ(numbers.size(), 93);
  // The Return key of the main block and the modifiers are not in it.
  for (int n : {36, 55, 56, 58, 59})
    EXPECT_FALSE(numbers.contains(n)) << n;
}

TEST(KeyTable, RowsAsListed) {
  struct Case {
    int row;
    QString name;
    int key;
  };
  const Case cases[] = {
      {0, "a", 0},
      {1, "b", 11},
      {18, "s", 1},
      {25, "z", 6},
      {26, "0", 29},
      {31, "5", 23},
      {32, "6", 22},
      {36, "F1", 122},
      {45, "F10", 109},
      {50, "F15", 113},
      {51, "ESC", 53},
      {52, "Space", 49},
      {53, QString(QChar(0x21E5)), 48},
      {54, "Home", 115},
      {55, QString(QChar(0x27F5)), 51},
      {58, "Page Down", 121},
      {59, "Delete", 117},
      {60, "Help", 114},
      {61, QString(QChar(0x2190)), 123},
      {62, QString(QChar(0x2192)), 124},
      {63, QString(QChar(0x2191)), 126},
      {64, QString(QChar(0x2193)), 125},
      {66, QString(QChar(0x2013)), 27},
      {69, "\\", 42},
      {70, "'", 50},
      {71, "'", 39},
      {74, ",", 43},
      {85, "Keypad 0", 82},
      {87, QString("Keypad ") + QChar(0x2013), 78},
      {90, "Keypad Enter", 76},
      {92, "Keypad Clear", 71},
  };
  const auto &t = keyviewer::keyTable();
  for (const Case &c : cases) {
    EXPECT_EQ(t[c.row].name.toString(), c.name) << "row " << c.row;
    EXPECT_EQ(t[c.row].keyNumber, c.key) << "row " << c.row;
  }
  EXPECT_EQ(t[69].name.size(), 1);
}

// Every key of the table names a physical key that the key state can
// track, and that key gives its number back.
TEST(KeyTable, EveryKeyMapsToAPhysicalKeyAndBack) {
  for (const auto &row : keyviewer::keyTable()) {
    const auto qt = platform::qtKeyForKeyNumber(row.keyNumber);
    ASSERT_TRUE(qt.has_value()) << row.keyNumber;
    EXPECT_EQ(platform::keyNumberForQtKey(*qt), row.keyNumber) << row.name.toString().toStdString();
  }
}

// ---------------------------------------------------------------------------
// Naming

TEST(KeyName, SingleKeysModifiersAndReturn) {
  const QString cmd = QString(QChar(0x2756)) + ' ';
  const QString alt = QString(QChar(0x2325)) + ' ';
  const QString shift = QString(QChar(0x21E7)) + ' ';
  const QString ctrl = QString(QChar(0x2303)) + ' ';
  const QString ret = QString(QChar(0x23CE));
  EXPECT_EQ(nameFor(97, {0}), "a");
  EXPECT_EQ(nameFor(65, {0}, true), shift + "a");
  EXPECT_EQ(nameFor(44, {43}), ",");
  EXPECT_EQ(nameFor(39, {39}), "'");
  EXPECT_EQ(nameFor(96, {50}), "'");
  EXPECT_EQ(nameFor(28, {123}), QString(QChar(0x2190)));
  // All four modifiers: Control, Shift, Alt, command, in that order.
  EXPECT_EQ(nameFor(1, {0, kCommand}, true, true, true), ctrl + shift + alt + cmd + "a");
  EXPECT_EQ(nameFor(97, {0}, false, true, false), alt + "a");
  // Return: not in the table.
  EXPECT_EQ(nameFor(13, {}), ret);
  EXPECT_EQ(nameFor(13, {}, true), shift + ret);
  // A key not in the table (or released already): prefixes alone.
  EXPECT_EQ(nameFor(97, {}), "");
  EXPECT_EQ(nameFor(97, {}, true), shift);
  EXPECT_EQ(nameFor(97, {10}), "");
}

TEST(KeyName, TwoKeysHeldGiveHashesWithoutPrefixes) {
  EXPECT_EQ(nameFor(115, {0, 1}), "##");
  EXPECT_EQ(nameFor(115, {0, 1}, true, true, true), "##");
  EXPECT_EQ(nameFor(115, {0, 1, kCommand}), "##");
  // A table key held with a carriage return, the keypad's Enter included.
  EXPECT_EQ(nameFor(13, {76}), "##");
  EXPECT_EQ(nameFor(13, {0}, true), "##");
}

TEST(KeyName, MacCommandIsTheShortcutKey) {
  platform::ScopedOs mac(platform::Os::Mac);
  const QString cmd = QString(QChar(0x2756)) + ' ';
  const QString ctrl = QString(QChar(0x2303)) + ' ';
  EXPECT_EQ(nameFor(97, {0}, false, false, true), cmd + "a");
  // The Control key is the key of its own position, left or right.
  EXPECT_EQ(nameFor(1, {0, platform::keynum::Control}), ctrl + "a");
  EXPECT_EQ(nameFor(1, {0, platform::keynum::RightControl}), ctrl + "a");
  EXPECT_EQ(nameFor(1, {0, kCommand}), "a");
}

TEST(KeyName, OffTheMacCommandIsTheCommandKeyItself) {
  const QString cmd = QString(QChar(0x2756)) + ' ';
  EXPECT_EQ(nameFor(97, {0, kCommand}), cmd + "a");
  EXPECT_EQ(nameFor(97, {0, platform::keynum::RightCommand}), cmd + "a");
  // Shift and Alt held (which X11 reports as Meta): no command.
  EXPECT_EQ(nameFor(65, {0}, true, true), QString(QChar(0x21E7)) + ' ' + QChar(0x2325) + ' ' + "a");
}

// ---------------------------------------------------------------------------
// Character codes and what a key press delivers

TEST(CharacterCode, LowSixteenBitsReadAsSigned) {
  EXPECT_EQ(keyviewer::characterCode("a"), 97);
  EXPECT_EQ(keyviewer::characterCode("A"), 65);
  EXPECT_EQ(keyviewer::characterCode("\n"), 10);
  EXPECT_EQ(keyviewer::characterCode(QString(QChar(0x7FFF))), 32767);
  EXPECT_EQ(keyviewer::characterCode(QString(QChar(0x8000))), -32768);
  EXPECT_EQ(keyviewer::characterCode(QString(QChar(0xFFFF))), -1);
  EXPECT_EQ(keyviewer::characterCode(QString::fromUcs4(U"\U0001F600")), static_cast<qint16>(0xF600));
  EXPECT_EQ(keyviewer::characterCode("ab"), 97);
  EXPECT_EQ(keyviewer::characterCode(""), 0);
}

TEST(CharacterCount, CountsCodePoints) {
  EXPECT_EQ(keyviewer::characterCount("'a'"), 3);
  EXPECT_EQ(keyviewer::characterCount(QString::fromUcs4(U"'\U0001F600'")), 3);
  EXPECT_EQ(keyviewer::characterCount(""), 0);
}

TEST(KeyPress, KeysWithoutTextDeliverOneCharacter) {
  struct Case {
    int key;
    int code;
  };
  const Case cases[] = {
      {Qt::Key_Left, 28},     {Qt::Key_Right, 29},  {Qt::Key_Up, 30},     {Qt::Key_Down, 31},   {Qt::Key_F1, 16},
      {Qt::Key_F12, 16},      {Qt::Key_F15, 16},    {Qt::Key_Home, 1},    {Qt::Key_End, 4},     {Qt::Key_PageUp, 11},
      {Qt::Key_PageDown, 12}, {Qt::Key_Insert, 5},  {Qt::Key_Help, 5},    {Qt::Key_Escape, 27}, {Qt::Key_Clear, 27},
      {Qt::Key_Delete, 127},  {Qt::Key_Enter, 3},   {Qt::Key_Return, 13}, {Qt::Key_Tab, 9},     {Qt::Key_Backspace, 8},
      {Qt::Key_Print, 0},     {Qt::Key_unknown, 0},
  };
  for (const Case &c : cases) {
    const auto text = keyviewer::keyTextForPress(c.key, QString());
    ASSERT_TRUE(text.has_value()) << c.key;
    ASSERT_EQ(text->size(), 1) << c.key;
    EXPECT_EQ(text->at(0).unicode(), c.code) << c.key;
  }
  // Typed text comes as it is.
  EXPECT_EQ(keyviewer::keyTextForPress(Qt::Key_A, "a"), QString("a"));
  EXPECT_EQ(keyviewer::keyTextForPress(Qt::Key_Escape, "\x1b"), QString("\x1b"));
}

TEST(KeyPress, ModifierAloneIsIgnored) {
  for (int key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta, Qt::Key_AltGr, Qt::Key_CapsLock})
    EXPECT_FALSE(keyviewer::keyTextForPress(key, QString()).has_value()) << key;
}

// ---------------------------------------------------------------------------
// Where the viewer opens

TEST(ViewerPlace, StoredPlaceLimits) {
  const QSize v(260, 88), d(1920, 1080);
  struct Case {
    QPoint stored;
    bool usable;
  };
  const Case cases[] = {
      {{-1, -1}, false},   {{100, 49}, false},   {{100, 50}, true},    {{0, 100}, true},
      {{-1, 100}, false},  {{1660, 100}, true},  {{1661, 100}, false}, {{100, 992}, true},
      {{100, 993}, false}, {{-300, 200}, false}, {{2000, 200}, false}, {{100, 1200}, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(keyviewer::storedPlaceUsable(c.stored, v, d), c.usable) << c.stored.x() << "," << c.stored.y();
}

TEST(ViewerPlace, DefaultBesideThePanel) {
  const QSize v(260, 88);
  const int pm = 112;
  // Right edges lined up, never closer than 20 to the left edge.
  EXPECT_EQ(keyviewer::defaultPlace(v, {1920, 1080}, QRect(1000, 100, 170, 34), pm), QPoint(910, 242));
  EXPECT_EQ(keyviewer::defaultPlace(v, {1920, 1080}, QRect(100, 100, 170, 34), pm).x(), 20);
  // Upper half: below the unfolded panel; lower half: 60 from the top.
  EXPECT_EQ(keyviewer::defaultPlace(v, {1920, 1080}, QRect(1000, 539, 170, 34), pm).y(), 681);
  EXPECT_EQ(keyviewer::defaultPlace(v, {1920, 1080}, QRect(1000, 540, 170, 34), pm).y(), 60);
  EXPECT_EQ(keyviewer::defaultPlace(v, {1920, 1081}, QRect(1000, 540, 170, 34), pm).y(), 682);
  // Unusable stored place -> default; usable -> as stored.
  EXPECT_EQ(keyviewer::openingPlace({-1, -1}, v, {1920, 1080}, QRect(1000, 100, 170, 34), pm), QPoint(910, 242));
  EXPECT_EQ(keyviewer::openingPlace({300, 50}, v, {1920, 1080}, QRect(1000, 100, 170, 34), pm), QPoint(300, 50));
}

// ---------------------------------------------------------------------------
// The live key state behind the names: a shifted key is the same physical key.

TEST(LiveKeyState, ShiftedCharactersNameTheirUnshiftedKeys) {
  platform::QtKeyState state;
  QWidget target;
  // Shift+1 arrives as "!": still the key of "1".
  QTest::keyPress(&target, Qt::Key_Exclam, Qt::ShiftModifier);
  EXPECT_TRUE(state.keyDown(18));
  // Pressed as "1", released as "!" (Shift went down meanwhile): released.
  QTest::keyRelease(&target, Qt::Key_Exclam, Qt::ShiftModifier);
  QTest::keyPress(&target, Qt::Key_1);
  QTest::keyRelease(&target, Qt::Key_Exclam, Qt::ShiftModifier);
  EXPECT_FALSE(state.keyDown(18));
  // The main block's "+" (Shift and "=") is not the keypad's.
  QTest::keyPress(&target, Qt::Key_Plus, Qt::ShiftModifier);
  EXPECT_TRUE(state.keyDown(24));
  EXPECT_FALSE(state.keyDown(69));
  QTest::keyRelease(&target, Qt::Key_Plus, Qt::ShiftModifier);
  EXPECT_FALSE(state.keyDown(24));
  struct Case {
    int key;
    int number;
  };
  for (const Case &c :
       {Case{Qt::Key_At, 19}, Case{Qt::Key_ParenLeft, 25}, Case{Qt::Key_Underscore, 27}, Case{Qt::Key_QuoteDbl, 39},
        Case{Qt::Key_Colon, 41}, Case{Qt::Key_Question, 44}, Case{Qt::Key_AsciiTilde, 50}, Case{Qt::Key_Bar, 42}})
    EXPECT_EQ(platform::keyNumberForQtKey({c.key, false}), c.number) << c.key;
}

// Every key of the table is a key of a PC keyboard, found by its position
// on X11 and Wayland (XKB key codes) and on Windows (scan codes).
TEST(KeyTable, EveryKeyHasAPcKeyboardPosition) {
  using platform::NativeKeys;
  QSet<int> xkb, windows;
  for (quint32 code = 1; code < 0x200; ++code) {
    xkb.insert(platform::keyNumberForNativeKey(NativeKeys::Xkb, code, 0));
    windows.insert(platform::keyNumberForNativeKey(NativeKeys::WindowsScan, code, 0));
  }
  for (const auto &row : keyviewer::keyTable()) {
    EXPECT_TRUE(xkb.contains(row.keyNumber)) << row.name.toString().toStdString();
    EXPECT_TRUE(windows.contains(row.keyNumber)) << row.name.toString().toStdString();
  }
}

// ---------------------------------------------------------------------------
// What the text area shows between its quotes

TEST(ShownKey, ControlCharactersAreShownAsTheirCodesName) {
  struct Case {
    QString key;
    QString shown;
  };
  const Case cases[] = {
      {QString(QChar(27)), "ESC"},
      {QString(QChar(16)), "DLE"},
      {QString(QChar(0)), "NUL"},
      {QString(QChar(1)), "SOH"},
      {QString(QChar(31)), "US"},
      {QString(QChar(127)), "DEL"},
      {QString(QChar(0x85)), ""},
      {QString(QChar(0x9F)), ""},
      {"\n", "\n"},
      {"\r", "\r"},
      {"\t", "\t"},
      {"a", "a"},
      {" ", " "},
      {QStringLiteral("é"), QStringLiteral("é")},
      {QStringLiteral("\U0001F600"), QStringLiteral("\U0001F600")},
      {QString(QChar(0xA0)), QString(QChar(0xA0))},
      {QString(QChar(27)) + "b", "ESCb"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(keyviewer::shownKey(c.key), c.shown) << c.key.toStdString();
}
