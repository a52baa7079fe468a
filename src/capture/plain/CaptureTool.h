#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {
struct Session;
}

// The desktop's command-line screen-capture tool, and the argument list
// that asks it for one capture. The program's option letters are those of
// the Mac's "screencapture": s selection, i and w window, o no window
// shadow, C with the pointer, x no sound ("T", the delay, never reaches a
// tool: the program counts down itself).
namespace capturetool {

// The tools looked for on Linux in an X11 session, in this order.
QStringList linuxTools();
// The tools looked for in a session: in a Wayland session only the
// desktop's own tool that can see a Wayland screen (gnome-screenshot on
// GNOME, spectacle on KDE; scrot and maim see only the X windows there).
QStringList linuxTools(const platform::Session &session);

// What takes the captures.
struct Choice {
  enum Kind { None, Tool, Portal } kind = None;
  QString program; // the tool, for Tool
};
// The choice in a Linux session: in a Wayland session the desktop's portal
// when it offers the screenshot call, else its own tool; in an X11 session the first tool
// found. `findProgram` finds a program on PATH.
Choice choose(const platform::Session &session, bool portalOffered,
              const std::function<QString(const QString &)> &findProgram);
// This desktop's choice: the Mac's "screencapture" where it exists, on
// Linux choose() for the running session, never anything on Windows.
Choice choice();
// The same, the portal asked on `bus` (the session's bus is asked for only
// in a Wayland session).
Choice choice(QDBusConnection bus);

// The tool of this desktop as a program path (choice() when it is a tool);
// empty where captures go through the portal or cannot be taken.
QString find();
// Captures can be taken here: a tool or the portal (the capture items'
// enabling).
bool available();

struct Command {
  QString program;
  QStringList arguments;
};
// The argument list for one capture into `file` with the option letters.
// `tool` is the program found (its file name chooses the mapping).
Command command(const QString &tool, const QString &letters, const QString &file);

// How a capture ended: true when the tool or the portal says it took one
// (the caller checks the file).
using Done = std::function<void(bool captured)>;

// Starts one capture into `file` with the option letters, through the chosen
// tool or the portal (a portal that answers with an error, or not at all,
// gives way to the session's tool; a refusal stays one), and returns at
// once: `done` is called once, later, from the user-interface thread's event
// loop, so the program's windows go on painting meanwhile. A tool still
// running at the bound (timeoutMs) is killed and counts as no capture. The
// portal cannot take the pointer or mute the sound; a window or an area is
// its own interactive choice, asked over the window `parent` names
// (platform::portal::parentWindow).
void capture(const QString &letters, const QString &file, const QString &parent, const Done &done);
void capture(const QString &letters, const QString &file, QDBusConnection bus, const QString &parent, const Done &done);

// The command text of a capture as the mailbox keeps it (what runs).
QString commandText(const QString &letters, const QString &file);

// The longest wait for the tool, an interactive selection included (ms).
// Tests shorten it.
int &timeoutMs();

// The option letters as the mailbox holds them (" -" and the letters, or
// empty) back to the letters.
QString lettersOf(const QString &optionText);

} // namespace capturetool
