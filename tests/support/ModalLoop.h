#pragma once

// The X tests' reads of the user's workspaces, and a test's steps run from
// inside the modal loop of a dialog of Qt's own.

#include "XSession.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testsupport {

// A window's desktop (_NET_WM_DESKTOP), and the user's; ~0 when unknown.
inline unsigned long desktopOf(XSession &x, unsigned long window) {
  const QList<unsigned long> d = x.longs(window, "_NET_WM_DESKTOP");
  return d.isEmpty() ? ~0ul : d.first();
}
inline unsigned long currentDesktop(XSession &x) {
  const QList<unsigned long> d = x.longs(x.root(), "_NET_CURRENT_DESKTOP");
  return d.isEmpty() ? ~0ul : d.first();
}

// Waits, bounded, for what the server alone says, the program reading none
// of its events meanwhile (a program busy for a moment as the desktop acts);
// gives whether it came within the desktop's time.
inline bool untilOnTheServer(const std::function<bool()> &done) {
  QDeadlineTimer deadline(kDesktopMs);
  while (!done() && !deadline.hasExpired())
    QThread::msleep(5);
  return done();
}

// Once the window manager shows the window (WM_STATE normal), as the server
// alone says (see untilOnTheServer).
inline bool shownOnTheServer(XSession &x, unsigned long window) {
  return untilOnTheServer([&] { return x.longs(window, "WM_STATE").value(0) == 1; });
}

// Opens the dialog through `open` (which returns once it has closed) and
// runs `steps` on it from inside its modal loop; `steps` leaves it to be
// rejected. Gives whether it came up within 20 s (else the modal window
// there is closed).
template <class Dialog>
bool duringModal(const std::function<void()> &open, const std::function<void(Dialog &)> &steps) {
  bool ran = false;
  QTimer poll;
  poll.setInterval(20);
  int polls = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
    if (dialog && !ran) {
      ran = true;
      poll.stop();
      steps(*dialog);
      dialog->reject();
    } else if (++polls > 1000) {
      poll.stop();
      if (QWidget *modal = QApplication::activeModalWidget())
        modal->close();
    }
  });
  poll.start();
  open();
  return ran;
}

} // namespace testsupport
