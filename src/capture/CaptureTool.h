#pragma once

#include <QString>
#include <QStringList>

// The desktop's command-line screen-capture tool, and the argument list
// that asks it for one capture. The program's option letters are those of
// the Mac's "screencapture": s selection, i and w window, o no window
// shadow, C with the pointer, x no sound ("T", the delay, never reaches a
// tool: the program counts down itself).
namespace capturetool {

// The tools looked for on Linux, in this order.
QStringList linuxTools();

// The tool of this desktop as a program path: "screencapture" on the Mac
// where it exists; on Linux the first of linuxTools() found on PATH; empty
// where there is none (always on Windows).
QString find();

struct Command {
  QString program;
  QStringList arguments;
};
// The argument list for one capture into `file` with the option letters.
// `tool` is the program found (its file name chooses the mapping).
Command command(const QString &tool, const QString &letters, const QString &file);

// The longest wait for the tool, an interactive selection included (ms).
// Tests shorten it.
int &timeoutMs();

// The option letters as the mailbox holds them (" -" and the letters, or
// empty) back to the letters.
QString lettersOf(const QString &optionText);

} // namespace capturetool
