#pragma once

#include <QWidget>

// The highlight laid over a drop target while a drag it accepts is over it:
// a 30 % black rounded rectangle that takes no mouse, key or drag event, so
// everything goes through to the control underneath. Made hidden and
// disabled, named "CanvDrag"; its owner places and shows it.
class DropOverlay final : public QWidget {
  Q_OBJECT
public:
  explicit DropOverlay(QWidget *parent);

protected:
  void paintEvent(QPaintEvent *event) override;
};
