#pragma once

// A drag as a file manager starts one, carried by the real pointer: a small
// window of the test's own offers its data for a copy, a move or a link with
// the move proposed (a file manager does so with Shift, some by default on
// one volume), and XTest moves the pointer onto a point of the screen and
// lets the button go there. What the source reads back is the action the
// drop answered: a source that follows Qt's contract deletes its data after
// a move. The source also keeps each action the target offered while the
// drag was over it (the desktop's status messages, which a source may count
// or log before the drop).
#include "TestSupport.h"
#include "XSession.h"

#include <QDrag>
#include <QGuiApplication>
#include <QList>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

namespace testsupport {

class DragSourceWindow final : public QWidget {
public:
  DragSourceWindow(XSession &x, std::function<QMimeData *()> data, QPoint to)
      : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), x_(x),
        data_(std::move(data)), to_(to) {
    setAttribute(Qt::WA_DeleteOnClose, false);
  }

  bool started = false, ended = false;
  Qt::DropAction answered = Qt::IgnoreAction;
  QList<Qt::DropAction> offered; // each change, in order

protected:
  void mousePressEvent(QMouseEvent *event) override {
    if (started || event->button() != Qt::LeftButton)
      return;
    started = true;
    auto *drag = new QDrag(this);
    drag->setMimeData(data_());
    QObject::connect(drag, &QDrag::actionChanged, this, [this](Qt::DropAction a) { offered << a; });
    // The drag loop is modal: the pointer is driven from a timer inside it,
    // a step at a time onto the target, then the button is let go. Should
    // the loop go on after that (it never should), Escape ends it.
    const QPoint from = mapToGlobal(rect().center());
    constexpr int kSteps = 12;
    int step = 0;
    QTimer drive;
    drive.setInterval(30);
    QObject::connect(&drive, &QTimer::timeout, &drive, [&] {
      ++step;
      if (step <= kSteps)
        x_.moveTo(from + (to_ - from) * step / kSteps);
      else if (step == kSteps + 4)
        x_.button(1, false);
      else if (step > kSteps + 150) {
        x_.tap(9); // Escape
        x_.button(1, false);
      }
    });
    drive.start();
    answered = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
    drive.stop();
    ended = true;
  }

private:
  XSession &x_;
  std::function<QMimeData *()> data_;
  QPoint to_;
};

// The data of a drag holding these items, in order, as a file manager
// offers files: each a local file's path, or a URL given whole ("https:").
inline std::function<QMimeData *()> itemsOf(const QStringList &items) {
  return [items] {
    auto *m = new QMimeData;
    QList<QUrl> urls;
    for (const QString &i : items)
      urls << (i.startsWith(QLatin1String("https:")) ? QUrl(i) : QUrl::fromLocalFile(i));
    m->setUrls(urls);
    return m;
  };
}

struct DragOutcome {
  Qt::DropAction answered = Qt::IgnoreAction; // what the drop answered
  QList<Qt::DropAction> offered;              // what the target offered on the way, in order
};

// Drags the data from a source window in a bottom corner of the screen, on
// the side away from `to` (screen coordinates; the panel sits at the top),
// and drops it at `to`; gives what the source
// read back, or none when the drag could not be made (the source never got
// the press, or its loop did not end within the bound).
inline std::optional<DragOutcome> dragAndDropSeen(XSession &x, const std::function<QMimeData *()> &data, QPoint to) {
  DragSourceWindow source(x, data, to);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QSize size(60, 60);
  const QPoint corner(to.x() < screen.center().x() ? screen.right() - size.width() - 10 : screen.left() + 10,
                      screen.bottom() - size.height() - 10);
  source.setGeometry(QRect(corner, size));
  source.show();
  // The press lands on the source once the screen shows it there, where
  // Qt has it: a window manager may place it elsewhere than asked, and may
  // map it inside its frame (Qt has it exposed) before it maps the frame.
  const QPoint press = source.mapToGlobal(source.rect().center());
  const auto shownThere = [&] {
    return x.windowAt(press) == source.winId() && x.origin(source.winId()) == source.mapToGlobal(QPoint(0, 0));
  };
  if (!QTest::qWaitForWindowExposed(&source, testsupport::kDesktopMs) || !waitUntil(shownThere, kDesktopMs))
    return std::nullopt;
  x.moveTo(press);
  x.button(1, true);
  const bool ended = waitUntil([&] { return source.ended; }, kDesktopMs);
  if (!source.started)
    x.button(1, false);
  if (!ended)
    return std::nullopt;
  return DragOutcome{source.answered, source.offered};
}

inline std::optional<Qt::DropAction> dragAndDrop(XSession &x, const std::function<QMimeData *()> &data, QPoint to) {
  if (const std::optional<DragOutcome> seen = dragAndDropSeen(x, data, to))
    return seen->answered;
  return std::nullopt;
}

} // namespace testsupport
