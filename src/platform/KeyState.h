#pragma once

#include <QObject>
#include <QSet>
#include <optional>

// The keyboard as it is at the moment of an event: the modifiers and the
// keys held down, asked by key number.
//
// Key numbers are the program's own numbering, taken from the Mac's
// virtual key codes (8 = C, 48 = Tab, 49 = Space, 53 = Escape, 123..126 =
// left, right, down, up). They name physical keys on every platform: on
// Windows and Linux, 53 is Escape, never the digit that 53 means as a
// Windows key code.
namespace platform {

// A key as Qt reports it: its Qt::Key and whether it sits on the keypad.
struct QtKey {
  int key = 0;
  bool keypad = false;
  bool operator==(const QtKey &) const = default;
};
size_t qHash(const QtKey &k, size_t seed = 0);

// Key number -> Qt key, or none for a number that names no key.
std::optional<QtKey> qtKeyForKeyNumber(int keyNumber);
// Qt key -> key number, or -1 for a key without a number.
int keyNumberForQtKey(QtKey key);

namespace keynum {
inline constexpr int C = 8;
inline constexpr int Return = 36;
inline constexpr int Tab = 48;
inline constexpr int Space = 49;
inline constexpr int Delete = 51; // Backspace
inline constexpr int Escape = 53;
inline constexpr int Left = 123;
inline constexpr int Right = 124;
inline constexpr int Down = 125;
inline constexpr int Up = 126;
} // namespace keynum

// Shift, Control, Alt, Meta, AltGr and the lock keys: keys that are only
// ever pressed to change another key.
bool isModifierKey(int qtKey);

class KeyState {
public:
  virtual ~KeyState() = default;
  virtual bool shift() const = 0;
  virtual bool alt() const = 0; // Option on the Mac
  // The shortcut key: Control on Windows and Linux, Command on the Mac
  // (Qt reports both as Qt::ControlModifier).
  virtual bool control() const = 0;
  virtual bool keyDown(int keyNumber) const = 0;
};

// Tracks presses and releases through an application-wide event filter;
// auto-repeat is ignored and the set is cleared when the application loses
// focus. Modifiers come from QGuiApplication::queryKeyboardModifiers().
class QtKeyState final : public QObject, public KeyState {
  Q_OBJECT
public:
  QtKeyState();
  ~QtKeyState() override;
  bool shift() const override;
  bool alt() const override;
  bool control() const override;
  bool keyDown(int keyNumber) const override;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QSet<int> down_; // key numbers held down
};

} // namespace platform
