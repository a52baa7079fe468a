#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace platform {
class KeyState;
}

// The naming behind the key-code viewer, free of any window: the table of
// the physical keys it knows, the name of what is held down, the code of a
// typed character and where the viewer opens.
namespace keyviewer {

// One physical key: the name shown for it (as marked on a US keyboard) and
// its key number (see platform/KeyState.h).
struct KeyRow {
  QStringView name;
  int keyNumber;
};

inline constexpr int kKeyRowCount = 93;

// The 93 keys, in the order they are asked about.
const std::array<KeyRow, kKeyRowCount> &keyTable();

// Name given to a carriage return (code 13) with no table key down.
inline constexpr QStringView kReturnName = u"\u23CE";
// Name, code and text shown while more than one table key is down.
inline constexpr QStringView kManyKeys = u"##";

// The modifier prefixes, each put in front of what is already there, in
// this order: command ("❖ "), Alt ("⌥ "), Shift ("⇧ "), Control ("⌃ ").
inline constexpr QStringView kPrefixCommand = u"\u2756 ";
inline constexpr QStringView kPrefixAlt = u"\u2325 ";
inline constexpr QStringView kPrefixShift = u"\u21E7 ";
inline constexpr QStringView kPrefixControl = u"\u2303 ";

// The live modifier state as the naming sees it. On the Mac the command key
// is the shortcut key that KeyState::control() reports and Control is the
// physical Control key (key numbers 59 and 62); elsewhere the command key is
// the Windows/Super/Meta key held itself (key numbers 55 and 54).
struct Modifiers {
  bool command = false;
  bool alt = false;
  bool shift = false;
  bool control = false;
};
Modifiers modifiersNow(const platform::KeyState &keys);

// The name of the key held down with its modifier prefixes, or "##" when
// two or more table keys are down (or one while the code is 13). Every row
// of the table is asked at the moment of the call.
QString keyName(qint16 code, const platform::KeyState &keys);
QString keyName(qint16 code, const platform::KeyState &keys, const Modifiers &mods);

// Number of characters (code points) of a text.
int characterCount(const QString &text);

// Code of the first character of a typed key: its code point reduced to the
// low 16 bits and read as signed; 0 for an empty text.
qint16 characterCode(const QString &key);

// What the text area shows of a typed key between its quotes. A control
// character, which fonts draw as an empty box, is shown as the name of its
// code: "ESC" for 27 (Escape), "DLE" for 16 (the function keys), "DEL" for
// 127; the C1 codes (128..159) as nothing. A line feed and a carriage return
// stay line breaks and a tab a tab, as the text area lays them out. Every
// other character is shown as it is.
QString shownKey(const QString &key);

// What the key-down of a Qt key press delivers to the viewer: the typed
// text when there is one, else the character that a Mac keyboard gives for
// that key (arrows 28..31, function keys 16, Home 1, End 4, Page Up 11, Page
// Down 12, Help/Insert 5, Enter 3, Escape and Clear 27, forward delete 127),
// else a NUL character. None for a modifier pressed alone, which the viewer
// ignores.
std::optional<QString> keyTextForPress(int qtKey, const QString &text);

// Where the viewer opens. The stored place is used when it lies on the
// first display (left >= 0, top >= 50, right and bottom edges within it);
// otherwise the default place: right edges lined up with the panel's but
// never closer than 20 to the display's left edge, and 30 below the panel's
// unfolded bottom when the panel sits in the upper half of the display,
// else 60 from the top.
bool storedPlaceUsable(QPoint stored, QSize viewer, QSize display);
QPoint defaultPlace(QSize viewer, QSize display, QRect panel, int panelMaximumHeight);
QPoint openingPlace(QPoint stored, QSize viewer, QSize display, QRect panel, int panelMaximumHeight);

} // namespace keyviewer
