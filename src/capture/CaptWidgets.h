#pragma once

#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

class WinCapt;

// The editor's picture canvas: grey background, the picture centred on
// (CanvX, CanvY) at 1/CoeffDpi scale, a black border and the dashed crop
// frame. It draws only the part of the picture that shows, scaled as it
// paints, so a deep zoom never builds the zoomed picture as one bitmap.
// Its mouse, key and drop events go to the editor.
class CaptCanvas final : public QWidget {
  Q_OBJECT
public:
  CaptCanvas(WinCapt *owner, QWidget *parent);
  // Paints the canvas into a painter (the paint event and the benchmark).
  void paintCanvas(QPainter &g, const QRect &exposed);

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dragLeaveEvent(QDragLeaveEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  WinCapt *owner_;
  QPointer<QWindow> watchedWindow_; // the window whose drag leave ends a refused drag
  bool dragTaken_ = false;          // the drag over the canvas is one the drop takes
  bool dragToldWhy_ = false;        // refused local files: told why if let go here
  // A reduced copy of the picture for strong reductions, made once per zoom.
  QImage reduced_;
  qint64 reducedKey_ = 0;
  QSize reducedSize_;
};

// The crop frame's colour swatch, laid over its button; mouse events go
// through to the button.
class CaptSwatch final : public QWidget {
  Q_OBJECT
public:
  CaptSwatch(WinCapt *owner, QWidget *parent);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  WinCapt *owner_;
};

// A push button whose symbol caption is drawn as large as its face allows,
// centred on what the glyph inks: the rotation arrows, which a font draws at
// a third of its line, so that they are told apart at 26 x 20 points. The
// caption stays the button's text.
class CaptGlyphButton final : public QPushButton {
  Q_OBJECT
public:
  CaptGlyphButton(const QString &caption, QWidget *parent);

protected:
  void paintEvent(QPaintEvent *event) override;
};
