/*
 * Turns a key press into what the key-code viewer displays, and works out where that viewer opens.
 * A press passes first through keyTextForPress, which settles on a character; characterCode then
 * reduces it to a number, and keyName joins that number with the keys held at that moment to build
 * the name. The name therefore comes from the key state and not from the character, except for a
 * return. Nothing is kept between calls: the table is constant and the key state is handed in by
 * the caller.
 */
#include "keyviewer/names/KeyNames.h"

#include "platform/KeyState.h"
#include "platform/Os.h"

#include <Qt>

namespace keyviewer {

namespace {

// The row count must match kKeyRowCount. A row too few would still compile and leave an empty
// entry with key number 0, which is also the number of "a", so holding that key would match twice
// and give "##".
constexpr std::array<KeyRow, kKeyRowCount> kTable{{
    {u"a", 0},
    {u"b", 11},
    {u"c", 8},
    {u"d", 2},
    {u"e", 14},
    {u"f", 3},
    {u"g", 5},
    {u"h", 4},
    {u"i", 34},
    {u"j", 38},
    {u"k", 40},
    {u"l", 37},
    {u"m", 46},
    {u"n", 45},
    {u"o", 31},
    {u"p", 35},
    {u"q", 12},
    {u"r", 15},
    {u"s", 1},
    {u"t", 17},
    {u"u", 32},
    {u"v", 9},
    {u"w", 13},
    {u"x", 7},
    {u"y", 16},
    {u"z", 6},
    {u"0", 29},
    {u"1", 18},
    {u"2", 19},
    {u"3", 20},
    {u"4", 21},
    {u"5", 23},
    {u"6", 22},
    {u"7", 26},
    {u"8", 28},
    {u"9", 25},
    {u"F1", 122},
    {u"F2", 120},
    {u"F3", 99},
    {u"F4", 118},
    {u"F5", 96},
    {u"F6", 97},
    {u"F7", 98},
    {u"F8", 100},
    {u"F9", 101},
    {u"F10", 109},
    {u"F11", 103},
    {u"F12", 111},
    {u"F13", 105},
    {u"F14", 107},
    {u"F15", 113},
    {u"ESC", 53},
    {u"Space", 49},
    {u"\u21E5", 48},
    {u"Home", 115},
    {u"\u27F5", 51},
    {u"End", 119},
    {u"Page Up", 116},
    {u"Page Down", 121},
    {u"Delete", 117},
    {u"Help", 114},
    {u"\u2190", 123},
    {u"\u2192", 124},
    {u"\u2191", 126},
    {u"\u2193", 125},
    {u"=", 24},
    {u"\u2013", 27},
    {u"[", 33},
    {u"]", 30},
    {u"\\", 42},
    {u"'", 50},
    {u"'", 39},
    {u";", 41},
    {u"/", 44},
    {u",", 43},
    {u".", 47},
    {u"Keypad 1", 83},
    {u"Keypad 2", 84},
    {u"Keypad 3", 85},
    {u"Keypad 4", 86},
    {u"Keypad 5", 87},
    {u"Keypad 6", 88},
    {u"Keypad 7", 89},
    {u"Keypad 8", 91},
    {u"Keypad 9", 92},
    {u"Keypad 0", 82},
    {u"Keypad +", 69},
    {u"Keypad \u2013", 78},
    {u"Keypad /", 75},
    {u"Keypad *", 67},
    {u"Keypad Enter", 76},
    {u"Keypad .", 65},
    {u"Keypad Clear", 71},
}};

} // namespace

const std::array<KeyRow, kKeyRowCount> &keyTable() {
  return kTable;
}

Modifiers modifiersNow(const platform::KeyState &keys) {
  using namespace platform::keynum;
  Modifiers m;
  m.alt = keys.alt();
  m.shift = keys.shift();
  if (platform::isMac()) {
    // Qt reports the command key as the shortcut key on the Mac; the
    // Control key is a key of its own.
    m.command = keys.control();
    m.control = keys.keyDown(Control) || keys.keyDown(RightControl);
  } else {
    // The command key itself (Windows, Super or Meta), by its position: X11
    // also names Shift and Alt pressed in that order Meta.
    m.command = keys.keyDown(Command) || keys.keyDown(RightCommand);
    m.control = keys.control();
  }
  return m;
}

QString keyName(qint16 code, const platform::KeyState &keys) {
  return keyName(code, keys, modifiersNow(keys));
}

QString keyName(qint16 code, const platform::KeyState &keys, const Modifiers &mods) {
  // Return has no row in the table, so its name is seeded from the code.
  QString result = code == 13 ? kReturnName.toString() : QString();
  for (const KeyRow &row : kTable) {
    if (!keys.keyDown(row.keyNumber))
      continue;
    // A name already found, or the seeded return, means a second key: the scan can stop.
    if (!result.isEmpty()) {
      result = kManyKeys.toString();
      break;
    }
    result = row.name.toString();
  }
  // Returned without prefixes, because AffichTouch compares the whole text with kManyKeys.
  if (result == kManyKeys)
    return result;
  // Each prefix goes in front of the previous ones, so the last test ends up leftmost: command and
  // Shift with "a" give "⇧ ❖ a". With no table key down the prefixes stand alone.
  if (mods.command)
    result.prepend(kPrefixCommand);
  if (mods.alt)
    result.prepend(kPrefixAlt);
  if (mods.shift)
    result.prepend(kPrefixShift);
  if (mods.control)
    result.prepend(kPrefixControl);
  return result;
}

int characterCount(const QString &text) {
  int n = 0;
  for (auto it = text.cbegin(); it != text.cend(); ++it) {
    // A surrogate pair counts once and an unpaired surrogate counts as one, so a quoted emoji
    // gives 3, the same as a quoted "a".
    if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate())
      ++it;
    ++n;
  }
  return n;
}

qint16 characterCode(const QString &key) {
  if (key.isEmpty())
    return 0;
  char32_t cp = key.at(0).unicode();
  if (key.at(0).isHighSurrogate() && key.size() > 1 && key.at(1).isLowSurrogate())
    cp = QChar::surrogateToUcs4(key.at(0), key.at(1));
  // Codes from 0x8000 up come out negative: U+1F600 is cut to 0xF600 and read as -2560.
  return static_cast<qint16>(static_cast<quint16>(cp & 0xFFFF));
}

QString shownKey(const QString &key) {
  // The ASCII names of the codes 0..31.
  static constexpr const char *kNames[32] = {
      "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",  "VT",  "FF", "CR", "SO", "SI",
      "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US"};
  QString shown;
  shown.reserve(key.size());
  for (const QChar c : key) {
    const char16_t u = c.unicode();
    // Tested before the range below 32, which would otherwise replace these three with their
    // names.
    if (u == u'\t' || u == u'\n' || u == u'\r')
      shown += c;
    else if (u < 32)
      shown += QLatin1String(kNames[u]);
    else if (u == 127)
      shown += QLatin1String("DEL");
    else if (u >= 128 && u < 160)
      continue;
    else
      shown += c;
  }
  return shown;
}

std::optional<QString> keyTextForPress(int qtKey, const QString &text) {
  // No value means the key-down handler is not called at all, unlike the NUL of the default case,
  // which still refreshes the display.
  if (platform::isModifierKey(qtKey))
    return std::nullopt;
  if (!text.isEmpty())
    return text;
  auto one = [](int code) { return QString(QChar(code)); };
  // All function keys share one code; keyName tells them apart by key number.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35)
    return one(16);
  switch (qtKey) {
  case Qt::Key_Home:
    return one(1);
  case Qt::Key_Enter:
    return one(3);
  case Qt::Key_End:
    return one(4);
  case Qt::Key_Help:
  case Qt::Key_Insert:
    return one(5);
  case Qt::Key_Backspace:
    return one(8);
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    return one(9);
  case Qt::Key_PageUp:
    return one(11);
  case Qt::Key_PageDown:
    return one(12);
  case Qt::Key_Return:
    return one(13);
  case Qt::Key_Escape:
  case Qt::Key_Clear:
    return one(27);
  case Qt::Key_Left:
    return one(28);
  case Qt::Key_Right:
    return one(29);
  case Qt::Key_Up:
    return one(30);
  case Qt::Key_Down:
    return one(31);
  case Qt::Key_Space:
    return one(32);
  case Qt::Key_Delete:
    return one(127);
  default:
    return one(0);
  }
}

bool storedPlaceUsable(QPoint stored, QSize viewer, QSize display) {
  // The -1 of an unset place fails here. Touching the far edge is allowed: a viewer 260 wide fits
  // a 1440 display up to x = 1180.
  return stored.x() >= 0 && stored.y() >= 50 && stored.x() + viewer.width() <= display.width() &&
         stored.y() + viewer.height() <= display.height();
}

QPoint defaultPlace(QSize viewer, QSize display, QRect panel, int panelMaximumHeight) {
  const int left = std::max(20, panel.x() + panel.width() - viewer.width());
  // The panel's top edge decides the half: at y = 100 on a 900 high display, 200 < 900, so a
  // maximum height of 400 gives a top of 530.
  const int top = 2 * panel.y() < display.height() ? panel.y() + panelMaximumHeight + 30 : 60;
  return {left, top};
}

QPoint openingPlace(QPoint stored, QSize viewer, QSize display, QRect panel, int panelMaximumHeight) {
  if (storedPlaceUsable(stored, viewer, display))
    return stored;
  return defaultPlace(viewer, display, panel, panelMaximumHeight);
}

} // namespace keyviewer
