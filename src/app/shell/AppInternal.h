#pragma once

#include <QString>

class QWidget;

namespace appinternal {

// The plain box of an internal inconsistency: "Error ! Please contact the
// authors.", a line end, then the detail. The program goes on after it.
void internalError(const QString &detail);
// A plain box with exactly this text.
void plainMessage(const QString &text);
// Shows the window and brings it to the front.
void showAndRaise(QWidget *window);
// Whether the command-line screen-capture tool exists on this desktop.
bool captureGate();
// Whether quitting the magnifier is carried out on this desktop.
bool magnifierQuitGate();

} // namespace appinternal
