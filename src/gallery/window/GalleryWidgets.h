#pragma once

#include <QPushButton>
#include <QTreeWidget>
#include <functional>

class QMimeData;

// The picture list box: rows drawn in the list's alternating colours (light
// and dark), rows re-ordered by dragging without ever nesting, file drops
// and presses handed to the window.
class GalleryListBox final : public QTreeWidget {
  Q_OBJECT
public:
  explicit GalleryListBox(QWidget *parent);
  // Handed to the window (all optional):
  std::function<bool(const QMimeData *)> dragEnter; // True refuses
  std::function<void()> dragExit;
  std::function<void(const QMimeData *)> dropObject;
  std::function<void(const QList<int> &rows, int before)> reorderRows;
  std::function<void(int row)> cellPressed;
  // The background of a display row: none (the list's own) or a colour.
  static std::optional<QColor> RowColour(int row, bool dark);

protected:
  void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dragLeaveEvent(QDragLeaveEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;

private:
  bool externalAccepted_ = false;
};

// A push button whose symbol caption is drawn as a figure when no font of
// the desktop has its glyph; the caption text stays the button's text.
class SymbolButton final : public QPushButton {
  Q_OBJECT
public:
  SymbolButton(const QString &symbol, QWidget *parent);
  // Whether a font of the desktop draws the whole text (fallbacks included).
  static bool Drawable(const QString &text, const QFont &font);
  bool drawnAsFigure() const;

protected:
  void paintEvent(QPaintEvent *event) override;
};
