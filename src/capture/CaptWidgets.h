#pragma once

#include <QWidget>

class WinCapt;

// The editor's picture canvas: grey background, a border, and the
// destination picture centred on (CanvX, CanvY) at 1/CoeffDpi scale, with
// the dashed crop frame. Accepts file drops.
class CaptCanvas final : public QWidget {
  Q_OBJECT
public:
  CaptCanvas(WinCapt *owner, QWidget *parent);

protected:
  void paintEvent(QPaintEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;

private:
  WinCapt *owner_;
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
