/*
 * Provides the gallery window's picture list and a button that can draw its own symbol. The list
 * tells drags of its own rows from drags coming from outside: the first end in a reorder callback,
 * the second are accepted or refused by the window and handed over after the drop event has
 * returned. The answer given when a drag enters is kept in externalAccepted_ for the moves and the
 * drop that follow. The button tests whether its caption has glyphs at each paint and falls back
 * to simple lines and squares.
 */
#include "gallery/window/GalleryWidgets.h"

#include "platform/Services.h"
#include "platform/widgets/WidgetServices.h"
#include "util/Fncts.h"
#include "util/Guarded.h"

#include <QDragEnterEvent>
#include <QGlyphRun>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>

GalleryListBox::GalleryListBox(QWidget *parent) : QTreeWidget(parent) {
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  setDropIndicatorShown(false);
  setAlternatingRowColors(false);
}

std::optional<QColor> GalleryListBox::RowColour(int row, bool dark) {
  const bool even = row % 2 == 0;
  if (dark)
    return even ? QColor(35, 36, 37) : QColor(26, 27, 28);
  if (even)
    return QColor(240, 240, 240);
  return std::nullopt;
}

void GalleryListBox::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
  // Painted before the base class draws the row, so the contents lie on top. The fill spans the
  // whole viewport width, including any space right of the last column.
  if (const auto colour = RowColour(index.row(), platform::screens().isDarkMode()))
    painter->fillRect(QRect(0, option.rect.top(), viewport()->width(), option.rect.height()), *colour);
  QTreeWidget::drawRow(painter, option, index);
}

void GalleryListBox::dragEnterEvent(QDragEnterEvent *event) {
  if (event->source() == this) {
    event->setDropAction(Qt::MoveAction);
    event->accept();
    return;
  }
  // Refusal is the starting value, so without a dragEnter callback nothing from outside is
  // accepted.
  bool refuse = true;
  Fncts::Guarded("ListBoxFimg drag enter", [&] { refuse = dragEnter ? dragEnter(event->mimeData()) : true; });
  // Kept for dragMoveEvent, which does not ask the window again at each move.
  externalAccepted_ = !refuse;
  if (refuse)
    event->ignore();
  else
    Fncts::AcceptDropAsCopy(event);
}

void GalleryListBox::dragMoveEvent(QDragMoveEvent *event) {
  if (event->source() == this) {
    event->setDropAction(Qt::MoveAction);
    event->accept();
    return;
  }
  if (externalAccepted_)
    Fncts::AcceptDropAsCopy(event);
  else
    event->ignore();
}

void GalleryListBox::dragLeaveEvent(QDragLeaveEvent *event) {
  externalAccepted_ = false;
  Fncts::Guarded("ListBoxFimg drag exit", [&] {
    if (dragExit)
      dragExit();
  });
  event->accept();
}

void GalleryListBox::dropEvent(QDropEvent *event) {
  if (event->source() == this) {
    QList<int> rows;
    for (QTreeWidgetItem *item : selectedItems())
      rows << indexOfTopLevelItem(item);
    const QPoint pos = event->position().toPoint();
    // The insertion place is counted before any row moves. Dropping on the upper half of row 2
    // gives 2, on the lower half 3, and below the last row the row count, which means at the end.
    int before = topLevelItemCount();
    if (QTreeWidgetItem *item = itemAt(pos)) {
      before = indexOfTopLevelItem(item);
      if (pos.y() > visualItemRect(item).center().y())
        ++before;
    }
    Fncts::Guarded("ListBoxFimg reorder", [&] {
      if (reorderRows)
        reorderRows(rows, before);
    });
    // The rows were moved by the list itself: the drag must not remove them.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return;
  }
  // Taken as a copy while the list still takes it (the interface may have
  // become busy since the drag came in); what it holds is read out of the
  // drag.
  bool refuse = true;
  Fncts::Guarded("ListBoxFimg drop",
                 [&] { refuse = !externalAccepted_ || (dragEnter ? dragEnter(event->mimeData()) : true); });
  externalAccepted_ = false;
  if (refuse)
    event->ignore();
  else
    Fncts::AcceptDropAsCopy(event);
  Fncts::Guarded("ListBoxFimg drop", [&] {
    if (dragExit)
      dragExit(); // the highlight goes at once
  });
  // The drop's dialogs must not run inside the platform's drag loop.
  auto *mime = new QMimeData;
  // The event's data belongs to the drag and may be gone once this handler returns, so every
  // format is copied for the queued call.
  for (const QString &f : event->mimeData()->formats())
    mime->setData(f, event->mimeData()->data(f));
  QMetaObject::invokeMethod(
      this,
      [this, mime] {
        Fncts::Guarded("ListBoxFimg drop", [&] {
          if (dropObject)
            dropObject(mime);
        });
        // The copy lives just for the length of the callback: dropObject must take what it needs
        // and not keep the pointer.
        delete mime;
      },
      Qt::QueuedConnection);
}

void GalleryListBox::mousePressEvent(QMouseEvent *event) {
  if (QTreeWidgetItem *item = itemAt(event->position().toPoint())) {
    const int row = indexOfTopLevelItem(item);
    // Runs before the base class handles the press, so the callback still sees the selection as it
    // was. A press on empty space does not call it.
    Fncts::Guarded("ListBoxFimg cell pressed", [&] {
      if (cellPressed)
        cellPressed(row);
    });
  }
  QTreeWidget::mousePressEvent(event);
}

// ---------------------------------------------------------------- symbols --

SymbolButton::SymbolButton(const QString &symbol, QWidget *parent) : QPushButton(symbol, parent) {}

// Lays the text out as one line and looks at the resulting glyphs. Index 0 is a font's
// missing-glyph shape, so one of them is enough to answer false. An empty text has no glyph runs
// and also gives false.
bool SymbolButton::Drawable(const QString &text, const QFont &font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  if (runs.isEmpty())
    return false;
  for (const QGlyphRun &run : runs)
    for (quint32 glyph : run.glyphIndexes())
      if (glyph == 0)
        return false;
  return true;
}

bool SymbolButton::drawnAsFigure() const {
  return !Drawable(text(), font());
}

void SymbolButton::paintEvent(QPaintEvent *event) {
  if (!drawnAsFigure()) {
    QPushButton::paintEvent(event);
    return;
  }
  QStylePainter p(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // With the caption removed from the option, the style draws the button's frame and state without
  // the unreadable glyph.
  option.text.clear();
  p.drawControl(QStyle::CE_PushButton, option);
  const QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(ink, 1));
  // Leaves four pixels around the figure on the shorter side. A button of 30 by 24 gives s = 16
  // and a box starting at 7, 4.
  const int s = qMin(width(), height()) - 8;
  const QRect box((width() - s) / 2, (height() - s) / 2, s, s);
  const char32_t code = text().isEmpty() ? 0 : text().toUcs4().value(0);
  switch (code) {
  case 0x29C9: { // two joined squares
    // Squares of two thirds of the box have to overlap: with s = 16, q is 10 and the second starts
    // 5 pixels further right and down.
    const int q = s * 2 / 3;
    p.drawRect(box.left(), box.top(), q, q);
    p.drawRect(box.right() - q, box.bottom() - q, q, q);
    break;
  }
  case 0x29C8: // squared square
    // drawRect with a one-pixel pen covers one pixel more than the given width and height, so the
    // outline is shrunk to stay inside the box.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.fillRect(box.adjusted(s / 3, s / 3, -s / 3, -s / 3), ink);
    break;
  case 0x2386: { // enter symbol: an arrow turning left into the line
    QPainterPath path;
    path.moveTo(box.right(), box.top());
    path.lineTo(box.right(), box.center().y());
    path.lineTo(box.left() + 2, box.center().y());
    p.drawPath(path);
    p.drawLine(box.left() + 2, box.center().y(), box.left() + s / 3 + 2, box.center().y() - s / 3);
    p.drawLine(box.left() + 2, box.center().y(), box.left() + s / 3 + 2, box.center().y() + s / 3);
    break;
  }
  default: // three bars
    // Multiplying before dividing spreads the rounding: with s = 16 the bars lie 1, 6 and 11
    // pixels below the top of the box.
    for (int i = 0; i < 3; ++i)
      p.drawLine(box.left(), box.top() + 1 + i * s / 3, box.right(), box.top() + 1 + i * s / 3);
    break;
  }
}
