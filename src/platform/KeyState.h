#pragma once

#include "platform/Os.h"

#include <QObject>
#include <QSet>
#include <optional>

class QKeyEvent;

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
// Qt key -> key number, or -1 for a key without a number. Qt's key is the
// key's meaning in the layout in force (the French "&" key is Qt::Key_Ampersand),
// so this names the key of a US keyboard that types the same: the fallback
// where the platform tells no physical key.
int keyNumberForQtKey(QtKey key);

// How the platform in use tells the physical key of a key event.
enum class NativeKeys {
  None,          // it does not (Qt's offscreen platform, synthetic events)
  Xkb,           // X11 and Wayland: the XKB key code, the evdev code plus 8
  WindowsScan,   // Windows: the scan code, 0x100 added for extended keys
  MacVirtualKey, // macOS: the virtual key code, the key number itself
};
// The kind of the platform plugin that runs (xcb, wayland, windows, cocoa).
NativeKeys nativeKeysOfPlatform();
// Key number of a physical key from an event's native codes; -1 for a key
// without a number or for an event that carries none.
int keyNumberForNativeKey(NativeKeys kind, quint32 scanCode, quint32 virtualKey, quint32 nativeModifiers = 0);
// Key number of a key event: its physical key where the event tells it,
// else from Qt's key (keyNumberForQtKey).
int keyNumberForEvent(const QKeyEvent &event, NativeKeys kind);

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
inline constexpr int RightCommand = 54; // the right Windows / Meta key off the Mac
inline constexpr int Command = 55;      // the left one
inline constexpr int Shift = 56;
inline constexpr int Option = 58; // Alt
inline constexpr int Control = 59;
inline constexpr int RightShift = 60;
inline constexpr int RightOption = 61;
inline constexpr int RightControl = 62;
} // namespace keynum

// Shift, Control, Alt, Meta, AltGr and the lock keys: keys that are only
// ever pressed to change another key.
bool isModifierKey(int qtKey);

class KeyState {
public:
  virtual ~KeyState() = default;
  virtual bool shift() const = 0;
  virtual bool alt() const = 0; // Option on the Mac
  // The Super (Windows, Meta) key off the Mac; false on the Mac.
  virtual bool super() const = 0;
  // Alt as the program's features read it (a click or a drag "with ⌥"):
  // Alt, or the Super key where it stands for Alt (superKeyActsAsAlt).
  // The key viewer, which names the keys held, reads alt() itself.
  bool altOrSuper() const { return alt() || (superKeyActsAsAlt() && super()); }
  // The shortcut key: Control on Windows and Linux, Command on the Mac
  // (Qt reports both as Qt::ControlModifier).
  virtual bool control() const = 0;
  virtual bool keyDown(int keyNumber) const = 0;
};

// Tracks presses and releases through an application-wide event filter, by
// physical key where the platform tells it (so a French keyboard's "&" key
// is the key of "1"), else by Qt's key; auto-repeat is ignored and the set
// is cleared when the application loses focus. Modifiers come from
// QGuiApplication::queryKeyboardModifiers(); the Shift, Alt and shortcut
// keys (Control, or Command on the Mac) are down while their modifier is.
class QtKeyState final : public QObject, public KeyState {
  Q_OBJECT
public:
  QtKeyState();
  ~QtKeyState() override;
  bool shift() const override;
  bool alt() const override;
  bool super() const override;
  bool control() const override;
  bool keyDown(int keyNumber) const override;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QSet<int> down_; // key numbers held down
  NativeKeys native_ = NativeKeys::None;
};

} // namespace platform
