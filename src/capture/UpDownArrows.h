#pragma once

#include <QWidget>

class QToolButton;

// A pair of small arrow buttons, up above down; each half raises its own
// signal. Takes no keyboard focus.
class UpDownArrows final : public QWidget {
  Q_OBJECT
public:
  explicit UpDownArrows(QWidget *parent = nullptr);

signals:
  void upPressed();
  void downPressed();

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  QToolButton *up_;
  QToolButton *down_;
};
