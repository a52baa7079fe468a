#pragma once

// The program's few requests to the X server and its window manager, on the
// connection that Qt's xcb platform already has open (window boxes, window
// stacking). The calls are looked up in the xcb library Qt already loaded:
// the program needs no X development files and loads nothing of its own.

#include <QtGui/qtguiglobal.h>

#if defined(Q_OS_LINUX) && QT_CONFIG(xcb)
#define QV_HAS_X11_CONNECTION 1

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>

struct xcb_connection_t;

namespace x11 {

struct Calls;

// The connection of the running X application; !ok() off X.
struct Connection {
  const Calls *xcb = nullptr;
  xcb_connection_t *c = nullptr;

  static Connection open();
  bool ok() const { return c != nullptr; }

  uint32_t atom(const char *name) const;
  uint32_t root() const;
  QByteArray property(uint32_t window, uint32_t property) const;
  // A property of one 32-bit item, or `missing`.
  uint32_t cardinal(uint32_t window, uint32_t property, uint32_t missing) const;
  void set(uint32_t window, uint32_t property, uint32_t type, uint8_t format, const void *data, uint32_t items) const;
  void remove(uint32_t window, uint32_t property) const;
  // A request to the window manager about one of the program's windows, as
  // the desktop's conventions spell it: a client message to the root.
  void ask(uint32_t window, uint32_t type, std::initializer_list<uint32_t> data) const;
  // The window the window manager put `window` in (its frame), a child of
  // the root; `window` itself when it has no frame, 0 when it is unknown.
  uint32_t topLevelOf(uint32_t window) const;
  // The root's children as the server stacks them, bottom first.
  QList<uint32_t> stackedTopLevels() const;
  void flush() const;
  // The name the running window manager gives itself; empty when none runs.
  QString windowManagerName() const;
  // The pointer now: whether a button is held down (whichever client the
  // window manager grabbed the pointer for), the root's child it is over
  // (a frame), where it is on the root, and whether Alt or Super is held
  // with it (what window managers move a window with by any point of it);
  // none when unknown.
  struct Pointer {
    bool held = false;
    uint32_t over = 0;
    QPoint at;
    bool moveModifier = false;
  };
  Pointer pointer() const;
  // Has the server tell the program of the user's presses and releases of
  // a pointer button and presses of a key, wherever they go (XInput 2's raw
  // events, which no client's grab holds back: not the window manager's
  // while it drags a window by its title bar), in their order among the
  // other events (inputIn); XInput's opcode, or 0 when the server cannot.
  uint8_t watchInput() const;
  // Maps the window (ICCCM: a window manager takes an iconic window's map
  // request for a de-iconify).
  void map(uint32_t window) const;
  // Asks that the window be stacked just above (or below) `sibling`,
  // another top-level window of the program's, by a configure request sent
  // to the window manager (ICCCM: it stacks the frames so; a real one naming
  // a sibling fails, the window's parent being its frame).
  void stackNextTo(uint32_t window, uint32_t sibling, bool above) const;
  // Whether the window itself is unmapped (false when it is mapped, in a
  // frame shown or not, or unknown).
  bool unmapped(uint32_t window) const;
  // Whether the server shows the window: it is mapped, and so is every
  // window that holds it (its frame; a window manager may map a window in
  // its frame before it maps the frame).
  bool viewable(uint32_t window) const;
  // Whether a key that is none of the modifier keys is held down, as the
  // server has the keyboard (with the keys a window manager grabs, which
  // the program never hears of).
  bool otherKeyHeld() const;
  // Where the server has the window now, in root coordinates (whatever
  // frame holds it): its client rectangle, which the toolkit's own copy may
  // not have heard of yet; none when unknown.
  std::optional<QRect> clientRect(uint32_t window) const;
};

// A change of a window's property, read from a native event that Qt's xcb
// platform passes on (QAbstractNativeEventFilter); none for another event.
struct PropertyChange {
  uint32_t window, atom;
};
std::optional<PropertyChange> propertyChangeIn(const QByteArray &eventType, const void *message);

// The window a native event reports reparented (taken into a frame or out of
// one) or mapped; none for another event. A reparent puts the window on top
// of its new parent's children, whatever the window manager's list says.
std::optional<uint32_t> reparentOrMapIn(const QByteArray &eventType, const void *message);
// The window a native event reports configured (moved, resized or
// restacked; the window manager's own notice too); none for another event.
std::optional<uint32_t> configureIn(const QByteArray &eventType, const void *message);

// The user's input a native event reports (what watchInput asks for, with
// XInput's `opcode`), with the server's time of it: a pointer button
// pressed or let go anywhere, a key pressed, or a press that reached a window
// of the program; none for another event.
struct Input {
  enum Kind { ButtonDown, ButtonUp, KeyDown, PressInProgram } kind;
  uint32_t time;
};
std::optional<Input> inputIn(const QByteArray &eventType, const void *message, uint8_t opcode);

// The window a native event reports mapped; none for another event.
std::optional<uint32_t> mapIn(const QByteArray &eventType, const void *message);
// The window a native event reports unmapped; none for another event.
std::optional<uint32_t> unmapIn(const QByteArray &eventType, const void *message);
// The window a native event reports the keyboard coming to or leaving
// (FocusIn, FocusOut; not one told only because the pointer is over the
// window, which Qt ignores), or offers it (the window manager's
// WM_TAKE_FOCUS, ICCCM, whose atoms are given); none for another event.
std::optional<uint32_t> keyboardChangeIn(const QByteArray &eventType, const void *message, uint32_t wmProtocols,
                                         uint32_t wmTakeFocus);

constexpr uint32_t kAtomAny = 0;
constexpr uint32_t kAtomAtom = 4;
constexpr uint32_t kAtomString = 31;
constexpr uint32_t kAtomWindow = 33;
constexpr uint32_t kAtomWmHints = 35;
constexpr uint32_t kAtomWmName = 39;
constexpr uint32_t kAtomWmTransientFor = 68;

} // namespace x11

#endif
