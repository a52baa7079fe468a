#pragma once

// A drag that its target refused, let go over it as the desktop ends one:
// the source sends no drop but leaves, the pointer still over the target,
// and the target's window hears the leave (the target itself hears no more
// of a drag it refused at the entry).
#include <QCoreApplication>
#include <QCursor>
#include <QDragLeaveEvent>
#include <QPoint>
#include <QWidget>
#include <QWindow>

namespace testsupport {

inline void letGoRefusedDragOver(QWidget *target, QPoint at) {
  QCursor::setPos(target->mapToGlobal(at));
  if (QWindow *w = target->window()->windowHandle()) {
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(w, &leave);
  }
}

} // namespace testsupport
