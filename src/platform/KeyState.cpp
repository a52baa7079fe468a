#include "platform/KeyState.h"

#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <array>

namespace platform {

size_t qHash(const QtKey &k, size_t seed) {
  return ::qHash((k.key << 1) | (k.keypad ? 1 : 0), seed);
}

namespace {

struct Row {
  int number;
  int key;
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

QtKey fromEvent(const QKeyEvent *e) {
  int key = e->key();
  if (key == Qt::Key_Backtab)
    key = Qt::Key_Tab;
  return QtKey{key, (e->modifiers() & Qt::KeypadModifier) != 0};
}

} // namespace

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

std::optional<QtKey> qtKeyForKeyNumber(int keyNumber) {
  for (const Row &r : kRows)
    if (r.number == keyNumber && r.key != Qt::Key_unknown)
      return QtKey{r.key, r.keypad};
  return std::nullopt;
}

int keyNumberForQtKey(QtKey key) {
  // Letters arrive upper case whatever Shift says; digits on the main row
  // can come with the keypad flag on some layouts, so fall back to it.
  for (const Row &r : kRows)
    if (r.key == key.key && r.keypad == key.keypad)
      return r.number;
  for (const Row &r : kRows)
    if (r.key == key.key)
      return r.number;
  return -1;
}

QtKeyState::QtKeyState() {
  if (QCoreApplication::instance())
    QCoreApplication::instance()->installEventFilter(this);
}

QtKeyState::~QtKeyState() {
  if (QCoreApplication::instance())
    QCoreApplication::instance()->removeEventFilter(this);
}

bool QtKeyState::shift() const {
  return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}
bool QtKeyState::alt() const {
  return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
}
bool QtKeyState::control() const {
  return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}

bool QtKeyState::keyDown(int keyNumber) const {
  const auto key = qtKeyForKeyNumber(keyNumber);
  if (!key)
    return false;
  if (key->key == Qt::Key_Shift)
    return shift();
  if (key->key == Qt::Key_Alt)
    return alt();
  if (key->key == Qt::Key_Control)
    return control();
  return down_.contains(keyNumber);
}

bool QtKeyState::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
  case QEvent::KeyPress:
  case QEvent::ShortcutOverride: {
    // A key event reaches the filter once for every object on its way;
    // a set makes repeats harmless.
    // Kept by key number: a key pressed alone and released with Shift held
    // (or the reverse) is reported under two Qt keys, one physical key.
    auto *e = static_cast<QKeyEvent *>(event);
    const int number = keyNumberForQtKey(fromEvent(e));
    if (!e->isAutoRepeat() && number >= 0)
      down_.insert(number);
    break;
  }
  case QEvent::KeyRelease: {
    auto *e = static_cast<QKeyEvent *>(event);
    const int number = keyNumberForQtKey(fromEvent(e));
    if (!e->isAutoRepeat() && number >= 0)
      down_.remove(number);
    break;
  }
  case QEvent::ApplicationDeactivate:
    down_.clear();
    break;
  default:
    break;
  }
  return QObject::eventFilter(watched, event);
}

} // namespace platform
