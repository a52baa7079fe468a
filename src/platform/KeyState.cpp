/*
 * Translates key events into one set of key numbers, the Mac's virtual key codes, and remembers
 * which of those keys are held. An event goes through keyNumberForEvent, which prefers the native
 * code and its position tables and falls back on the Qt key and kRows. QtKeyState watches the
 * application's events and keeps the resulting numbers in down_. keyDown answers from that set,
 * except for the modifiers it can ask the window system about directly. Number 0 is a real key
 * (A), so "no key" is -1 throughout.
 */
#include "platform/KeyState.h"

#include "platform/Os.h"

#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <array>

namespace platform {

// The keypad flag takes the lowest bit, so the two keys that share a Qt code hash apart: Qt::Key_1
// (49) gives 98 on the main row and 99 on the keypad before seeding.
size_t qHash(const QtKey &k, size_t seed) {
  return ::qHash((k.key << 1) | (k.keypad ? 1 : 0), seed);
}

namespace {

// One pairing of a key number with a Qt key. A number may stand in several rows (18 is both
// Qt::Key_1 and Qt::Key_Exclam), and both searches take the first match, so the order of the rows
// matters.
struct Row {
  int number;
  int key;
  // Tells apart keys that share a Qt code: Qt::Key_1 is 18 without the flag and 83 with it.
  bool keypad;
};

// The Mac's virtual key codes (ANSI layout) and the keys they name.
constexpr std::array kRows{
    Row{0, Qt::Key_A, false},
    Row{1, Qt::Key_S, false},
    Row{2, Qt::Key_D, false},
    Row{3, Qt::Key_F, false},
    Row{4, Qt::Key_H, false},
    Row{5, Qt::Key_G, false},
    Row{6, Qt::Key_Z, false},
    Row{7, Qt::Key_X, false},
    Row{8, Qt::Key_C, false},
    Row{9, Qt::Key_V, false},
    Row{10, Qt::Key_section, false},
    Row{11, Qt::Key_B, false},
    Row{12, Qt::Key_Q, false},
    Row{13, Qt::Key_W, false},
    Row{14, Qt::Key_E, false},
    Row{15, Qt::Key_R, false},
    Row{16, Qt::Key_Y, false},
    Row{17, Qt::Key_T, false},
    Row{18, Qt::Key_1, false},
    Row{19, Qt::Key_2, false},
    Row{20, Qt::Key_3, false},
    Row{21, Qt::Key_4, false},
    Row{22, Qt::Key_6, false},
    Row{23, Qt::Key_5, false},
    Row{24, Qt::Key_Equal, false},
    Row{25, Qt::Key_9, false},
    Row{26, Qt::Key_7, false},
    Row{27, Qt::Key_Minus, false},
    Row{28, Qt::Key_8, false},
    Row{29, Qt::Key_0, false},
    Row{30, Qt::Key_BracketRight, false},
    Row{31, Qt::Key_O, false},
    Row{32, Qt::Key_U, false},
    Row{33, Qt::Key_BracketLeft, false},
    Row{34, Qt::Key_I, false},
    Row{35, Qt::Key_P, false},
    Row{36, Qt::Key_Return, false},
    Row{37, Qt::Key_L, false},
    Row{38, Qt::Key_J, false},
    Row{39, Qt::Key_Apostrophe, false},
    Row{40, Qt::Key_K, false},
    Row{41, Qt::Key_Semicolon, false},
    Row{42, Qt::Key_Backslash, false},
    Row{43, Qt::Key_Comma, false},
    Row{44, Qt::Key_Slash, false},
    Row{45, Qt::Key_N, false},
    Row{46, Qt::Key_M, false},
    Row{47, Qt::Key_Period, false},
    Row{48, Qt::Key_Tab, false},
    Row{49, Qt::Key_Space, false},
    Row{50, Qt::Key_QuoteLeft, false},
    Row{51, Qt::Key_Backspace, false},
    Row{53, Qt::Key_Escape, false},
    Row{55, Qt::Key_Meta, false},
    Row{56, Qt::Key_Shift, false},
    Row{57, Qt::Key_CapsLock, false},
    Row{58, Qt::Key_Alt, false},
    Row{59, Qt::Key_Control, false},
    Row{63, Qt::Key_unknown, false},
    Row{64, Qt::Key_F17, false},
    Row{65, Qt::Key_Period, true},
    Row{67, Qt::Key_Asterisk, true},
    Row{69, Qt::Key_Plus, true},
    Row{71, Qt::Key_Clear, true},
    Row{72, Qt::Key_VolumeUp, false},
    Row{73, Qt::Key_VolumeDown, false},
    Row{74, Qt::Key_VolumeMute, false},
    Row{75, Qt::Key_Slash, true},
    Row{76, Qt::Key_Enter, true},
    Row{78, Qt::Key_Minus, true},
    Row{79, Qt::Key_F18, false},
    Row{80, Qt::Key_F19, false},
    Row{81, Qt::Key_Equal, true},
    Row{82, Qt::Key_0, true},
    Row{83, Qt::Key_1, true},
    Row{84, Qt::Key_2, true},
    Row{85, Qt::Key_3, true},
    Row{86, Qt::Key_4, true},
    Row{87, Qt::Key_5, true},
    Row{88, Qt::Key_6, true},
    Row{89, Qt::Key_7, true},
    Row{90, Qt::Key_F20, false},
    Row{91, Qt::Key_8, true},
    Row{92, Qt::Key_9, true},
    Row{96, Qt::Key_F5, false},
    Row{97, Qt::Key_F6, false},
    Row{98, Qt::Key_F7, false},
    Row{99, Qt::Key_F3, false},
    Row{100, Qt::Key_F8, false},
    Row{101, Qt::Key_F9, false},
    Row{103, Qt::Key_F11, false},
    Row{105, Qt::Key_F13, false},
    Row{106, Qt::Key_F16, false},
    Row{107, Qt::Key_F14, false},
    Row{109, Qt::Key_F10, false},
    Row{111, Qt::Key_F12, false},
    Row{113, Qt::Key_F15, false},
    Row{114, Qt::Key_Insert, false},
    Row{115, Qt::Key_Home, false},
    Row{116, Qt::Key_PageUp, false},
    Row{117, Qt::Key_Delete, false},
    Row{118, Qt::Key_F4, false},
    Row{119, Qt::Key_End, false},
    Row{120, Qt::Key_F2, false},
    Row{121, Qt::Key_PageDown, false},
    Row{122, Qt::Key_F1, false},
    Row{123, Qt::Key_Left, false},
    Row{124, Qt::Key_Right, false},
    Row{125, Qt::Key_Down, false},
    Row{126, Qt::Key_Up, false},
    // With Shift held, Qt names a key after its shifted character: these
    // are the same physical keys of a US keyboard. They come after the
    // plain rows, so a number still gives its unshifted key.
    Row{18, Qt::Key_Exclam, false},
    Row{19, Qt::Key_At, false},
    Row{20, Qt::Key_NumberSign, false},
    Row{21, Qt::Key_Dollar, false},
    Row{23, Qt::Key_Percent, false},
    Row{22, Qt::Key_AsciiCircum, false},
    Row{26, Qt::Key_Ampersand, false},
    Row{28, Qt::Key_Asterisk, false},
    Row{25, Qt::Key_ParenLeft, false},
    Row{29, Qt::Key_ParenRight, false},
    Row{27, Qt::Key_Underscore, false},
    Row{24, Qt::Key_Plus, false},
    Row{33, Qt::Key_BraceLeft, false},
    Row{30, Qt::Key_BraceRight, false},
    Row{42, Qt::Key_Bar, false},
    Row{41, Qt::Key_Colon, false},
    Row{39, Qt::Key_QuoteDbl, false},
    Row{43, Qt::Key_Less, false},
    Row{47, Qt::Key_Greater, false},
    Row{44, Qt::Key_Question, false},
    Row{50, Qt::Key_AsciiTilde, false},
};

// One pairing of a native code with a key number. The numbers are those of kRows, though some have
// no row there: 54, 60, 61 and 62, the right-hand modifiers, are reached only from native codes.
struct NativeRow {
  quint32 code;
  int number;
};

// Linux input (evdev) key codes and the key numbers of the same positions.
constexpr std::array kEvdev{
    NativeRow{1, 53},    NativeRow{2, 18},    NativeRow{3, 19},    NativeRow{4, 20},    NativeRow{5, 21},
    NativeRow{6, 23},    NativeRow{7, 22},    NativeRow{8, 26},    NativeRow{9, 28},    NativeRow{10, 25},
    NativeRow{11, 29},   NativeRow{12, 27},   NativeRow{13, 24},   NativeRow{14, 51},   NativeRow{15, 48},
    NativeRow{16, 12},   NativeRow{17, 13},   NativeRow{18, 14},   NativeRow{19, 15},   NativeRow{20, 17},
    NativeRow{21, 16},   NativeRow{22, 32},   NativeRow{23, 34},   NativeRow{24, 31},   NativeRow{25, 35},
    NativeRow{26, 33},   NativeRow{27, 30},   NativeRow{28, 36},   NativeRow{29, 59},   NativeRow{30, 0},
    NativeRow{31, 1},    NativeRow{32, 2},    NativeRow{33, 3},    NativeRow{34, 5},    NativeRow{35, 4},
    NativeRow{36, 38},   NativeRow{37, 40},   NativeRow{38, 37},   NativeRow{39, 41},   NativeRow{40, 39},
    NativeRow{41, 50},   NativeRow{42, 56},   NativeRow{43, 42},   NativeRow{44, 6},    NativeRow{45, 7},
    NativeRow{46, 8},    NativeRow{47, 9},    NativeRow{48, 11},   NativeRow{49, 45},   NativeRow{50, 46},
    NativeRow{51, 43},   NativeRow{52, 47},   NativeRow{53, 44},   NativeRow{54, 60},   NativeRow{55, 67},
    NativeRow{56, 58},   NativeRow{57, 49},   NativeRow{58, 57},   NativeRow{59, 122},  NativeRow{60, 120},
    NativeRow{61, 99},   NativeRow{62, 118},  NativeRow{63, 96},   NativeRow{64, 97},   NativeRow{65, 98},
    NativeRow{66, 100},  NativeRow{67, 101},  NativeRow{68, 109},  NativeRow{69, 71},   NativeRow{70, 107},
    NativeRow{71, 89},   NativeRow{72, 91},   NativeRow{73, 92},   NativeRow{74, 78},   NativeRow{75, 86},
    NativeRow{76, 87},   NativeRow{77, 88},   NativeRow{78, 69},   NativeRow{79, 83},   NativeRow{80, 84},
    NativeRow{81, 85},   NativeRow{82, 82},   NativeRow{83, 65},   NativeRow{86, 10},   NativeRow{87, 103},
    NativeRow{88, 111},  NativeRow{96, 76},   NativeRow{97, 62},   NativeRow{98, 75},   NativeRow{99, 105},
    NativeRow{100, 61},  NativeRow{102, 115}, NativeRow{103, 126}, NativeRow{104, 116}, NativeRow{105, 123},
    NativeRow{106, 124}, NativeRow{107, 119}, NativeRow{108, 125}, NativeRow{109, 121}, NativeRow{110, 114},
    NativeRow{111, 117}, NativeRow{113, 74},  NativeRow{114, 73},  NativeRow{115, 72},  NativeRow{117, 81},
    NativeRow{119, 113}, NativeRow{125, 55},  NativeRow{126, 54},  NativeRow{138, 114}, NativeRow{183, 105},
    NativeRow{184, 107}, NativeRow{185, 113}, NativeRow{186, 106}, NativeRow{187, 64},  NativeRow{188, 79},
    NativeRow{189, 80},  NativeRow{190, 90},
};
// Keyboard scan codes (set 1) are the evdev codes below 0x59 but for
// Pause (0x45; Num Lock is 0x145); the others, and the extended keys
// (0x100 added), are listed here.
constexpr std::array kWindowsScan{
    NativeRow{0x45, 113},  NativeRow{0x59, 81},   NativeRow{0x64, 105},  NativeRow{0x65, 107},  NativeRow{0x66, 113},
    NativeRow{0x67, 106},  NativeRow{0x68, 64},   NativeRow{0x69, 79},   NativeRow{0x6A, 80},   NativeRow{0x6B, 90},
    NativeRow{0x11C, 76},  NativeRow{0x11D, 62},  NativeRow{0x120, 74},  NativeRow{0x12E, 73},  NativeRow{0x130, 72},
    NativeRow{0x135, 75},  NativeRow{0x137, 105}, NativeRow{0x138, 61},  NativeRow{0x145, 71},  NativeRow{0x147, 115},
    NativeRow{0x148, 126}, NativeRow{0x149, 116}, NativeRow{0x14B, 123}, NativeRow{0x14D, 124}, NativeRow{0x14F, 119},
    NativeRow{0x150, 125}, NativeRow{0x151, 121}, NativeRow{0x152, 114}, NativeRow{0x153, 117}, NativeRow{0x15B, 55},
    NativeRow{0x15C, 54},
};

// Linear search for a native code, giving -1 when it is not listed. Callers must test for a
// negative result and not for zero, since evdev code 30 rightly gives 0, the A key.
template <size_t N> int lookUp(const std::array<NativeRow, N> &rows, quint32 code) {
  for (const NativeRow &r : rows)
    if (r.code == code)
      return r.number;
  return -1;
}

// Reduces an event to the pair that kRows is searched by. Qt reports Shift+Tab as Key_Backtab,
// which has no row; turned back into Key_Tab it gives 48, like a plain Tab.
QtKey fromEvent(const QKeyEvent *e) {
  int key = e->key();
  if (key == Qt::Key_Backtab)
    key = Qt::Key_Tab;
  return QtKey{key, (e->modifiers() & Qt::KeypadModifier) != 0};
}

} // namespace

// Takes a Qt key, not a key number. The lock keys and the keyboard-switching key count as
// modifiers here, as well as those held with another key.
bool isModifierKey(int qtKey) {
  switch (qtKey) {
  case Qt::Key_Shift:
  case Qt::Key_Control:
  case Qt::Key_Meta:
  case Qt::Key_Alt:
  case Qt::Key_AltGr:
  case Qt::Key_CapsLock:
  case Qt::Key_NumLock:
  case Qt::Key_ScrollLock:
  case Qt::Key_Super_L:
  case Qt::Key_Super_R:
  case Qt::Key_Hyper_L:
  case Qt::Key_Hyper_R:
  case Qt::Key_Mode_switch:
    return true;
  default:
    return false;
  }
}

// The first matching row wins, so 18 gives Qt::Key_1 and never Qt::Key_Exclam. Empty for a number
// without a row (52, or the right Shift's 60) and for 63, whose row names no Qt key.
std::optional<QtKey> qtKeyForKeyNumber(int keyNumber) {
  for (const Row &r : kRows)
    if (r.number == keyNumber && r.key != Qt::Key_unknown)
      return QtKey{r.key, r.keypad};
  return std::nullopt;
}

// Finds the number in two passes over kRows, the exact pair first, so that keypad 1 gives 83 and
// is not taken for the main row's 18. Gives -1 when no row has the key.
int keyNumberForQtKey(QtKey key) {
  // Letters arrive upper case whatever Shift says; digits on the main row
  // can come with the keypad flag on some layouts, so fall back to it.
  for (const Row &r : kRows)
    if (r.key == key.key && r.keypad == key.keypad)
      return r.number;
  // The second pass ignores the keypad flag: an arrow key that arrives with it, such as
  // Qt::Key_Left, has no keypad row and still gives 123.
  for (const Row &r : kRows)
    if (r.key == key.key)
      return r.number;
  return -1;
}

// Tells which kind of native code the running Qt platform plugin puts in its key events. It
// depends on the plugin and not on the system the program was built for.
NativeKeys nativeKeysOfPlatform() {
  const QString name = QGuiApplication::platformName();
  if (name == QLatin1String("xcb") || name.startsWith(QLatin1String("wayland")))
    return NativeKeys::Xkb;
  if (name == QLatin1String("windows"))
    return NativeKeys::WindowsScan;
  if (name == QLatin1String("cocoa"))
    return NativeKeys::MacVirtualKey;
  // With another plugin, such as offscreen, native codes are not read and the Qt key decides.
  return NativeKeys::None;
}

// Turns native codes into a key number by position, whatever character the layout puts on the key.
// Which arguments count depends on kind: the scan code for Xkb and Windows, the virtual key for
// the Mac.
int keyNumberForNativeKey(NativeKeys kind, quint32 scanCode, quint32 virtualKey, quint32 nativeModifiers) {
  switch (kind) {
  case NativeKeys::Xkb:
    // XKB key codes are the evdev codes plus 8: 38 becomes 30, which gives 0, the A key. The test
    // for more than 8 also keeps the unsigned subtraction from wrapping.
    return scanCode > 8 ? lookUp(kEvdev, scanCode - 8) : -1;
  case NativeKeys::WindowsScan: {
    if (scanCode == 0)
      return -1;
    // The Windows table goes first because it overrides evdev where they differ: 0x45 is 113 here,
    // while evdev 69 would give 71.
    const int listed = lookUp(kWindowsScan, scanCode);
    // From 0x59 up the two code sets part, so an unlisted code ends here with -1. Scan code 0x60,
    // for one, would otherwise be read as evdev 96 and give 76, the keypad's Enter.
    if (listed >= 0 || scanCode >= 0x59)
      return listed;
    // Below 0x59 the codes agree: 0x1E is evdev 30 and gives 0.
    return lookUp(kEvdev, scanCode);
  }
  case NativeKeys::MacVirtualKey:
    // Key code 0 is the A key: an event with no native data at all is none.
    if (scanCode == 0 && virtualKey == 0 && nativeModifiers == 0)
      return -1;
    // The Mac's virtual key already is the key number, so no table is read and the result may be a
    // number without a row in kRows.
    return virtualKey <= 127 ? static_cast<int>(virtualKey) : -1;
  case NativeKeys::None:
    break;
  }
  return -1;
}

// Picks the native path or the Qt path for one event. An event with native data that the tables do
// not list gives -1; it is not tried again by its Qt key.
int keyNumberForEvent(const QKeyEvent &event, NativeKeys kind) {
  // On the Mac the virtual key or the native modifiers also count as native data, as the scan code
  // alone does not settle it. An event with all three at zero, such as one made in code, goes by
  // its Qt key; for the A key both ways give 0.
  const bool native = event.nativeScanCode() != 0 || (kind == NativeKeys::MacVirtualKey &&
                                                      (event.nativeVirtualKey() != 0 || event.nativeModifiers() != 0));
  if (kind != NativeKeys::None && native)
    return keyNumberForNativeKey(kind, event.nativeScanCode(), event.nativeVirtualKey(), event.nativeModifiers());
  return keyNumberForQtKey(fromEvent(&event));
}

// The plugin's kind of code is read once, here, and the filter is installed only if an application
// object exists. Made before the application, this object would see no events and down_ would stay
// empty.
QtKeyState::QtKeyState() : native_(nativeKeysOfPlatform()) {
  if (QCoreApplication::instance())
    QCoreApplication::instance()->installEventFilter(this);
}

// The application may be gone before this object, so it is looked up again and not assumed.
QtKeyState::~QtKeyState() {
  if (QCoreApplication::instance())
    QCoreApplication::instance()->removeEventFilter(this);
}

// This and the three queries below ask the window system for the state at the moment of the call,
// so they also know of a modifier pressed while another program had the keyboard.
bool QtKeyState::shift() const {
  return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}
bool QtKeyState::alt() const {
  return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
}
// On the Mac the Meta modifier stands for the Control key by default, hence the plain false there.
bool QtKeyState::super() const {
  // Off the Mac, Qt reports the Super key as the Meta modifier.
  return !isMac() && (QGuiApplication::queryKeyboardModifiers() & Qt::MetaModifier);
}
// By default Qt reports the Mac's Command key as this modifier, which is why keyDown uses it for
// Command there and for Control elsewhere.
bool QtKeyState::control() const {
  return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}

// Answers from two sources: a live query for Shift, Option and the shortcut key, and the set
// filled by eventFilter for the rest.
bool QtKeyState::keyDown(int keyNumber) const {
  using namespace keynum;
  switch (keyNumber) {
  case Shift:
  // The query does not tell left from right, so both numbers answer true when either key is held.
  case RightShift:
    return shift();
  case Option:
  case RightOption:
    return alt();
  default:
    break;
  }
  // The shortcut key, held since before the program had the keyboard too.
  const bool mac = isMac();
  // The opposite pair, Control on the Mac and Command elsewhere, is not caught here and goes by
  // the recorded set.
  if ((!mac && (keyNumber == Control || keyNumber == RightControl)) ||
      (mac && (keyNumber == Command || keyNumber == RightCommand)))
    return control();
  // Knows only presses seen as events: a key already down when the program got the keyboard reads
  // as up.
  return down_.contains(keyNumber);
}

bool QtKeyState::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
  case QEvent::KeyPress:
  // Qt sends ShortcutOverride ahead of the key press, and a key that triggers a shortcut may bring
  // no KeyPress at all; recording both keeps such a key from being missed.
  case QEvent::ShortcutOverride: {
    // A key event reaches the filter once for every object on its way;
    // a set makes repeats harmless.
    // Kept by key number: a key pressed alone and released with Shift held
    // (or the reverse) is reported under two Qt keys, one physical key.
    auto *e = static_cast<QKeyEvent *>(event);
    const int number = keyNumberForEvent(*e, native_);
    // A negative number means the key could not be placed, and it is not recorded. The test must
    // let 0 through, or A would never count as held.
    if (!e->isAutoRepeat() && number >= 0)
      down_.insert(number);
    break;
  }
  case QEvent::KeyRelease: {
    auto *e = static_cast<QKeyEvent *>(event);
    // Worked out with the same native_ as the press, so the number removed is the one inserted.
    // Without native data, 1 pressed alone and released under Shift comes as Key_1 and then
    // Key_Exclam, and both give 18.
    const int number = keyNumberForEvent(*e, native_);
    // Some systems repeat a held key as pairs of release and press marked as auto-repeat. Heeding
    // those releases would make the key read as up while it is still held.
    if (!e->isAutoRepeat() && number >= 0)
      down_.remove(number);
    break;
  }
  // Once another program has the keyboard, the releases go there, and a key held across the switch
  // would stay down here for good. A key still held on return reads as up until it is pressed
  // afresh, as repeats are not recorded.
  case QEvent::ApplicationDeactivate:
    down_.clear();
    break;
  default:
    break;
  }
  // The base filter returns false, so the events are only observed and go on to their receivers.
  return QObject::eventFilter(watched, event);
}

} // namespace platform
