/*
 * Stacks two flat tool buttons in one widget and passes a click on either straight on as the
 * widget's own signal.
 */
#include "capture/UpDownArrows.h"

#include "util/Fncts.h"

#include <QToolButton>

UpDownArrows::UpDownArrows(QWidget *parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setProperty(Fncts::KindProperty, QStringLiteral("UpDownArrows"));
  up_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  up_->setFocusPolicy(Qt::NoFocus);
  up_->setAutoRaise(true);
  down_ = new QToolButton(this);
  down_->setArrowType(Qt::DownArrow);
  down_->setFocusPolicy(Qt::NoFocus);
  down_->setAutoRaise(true);
  connect(up_, &QToolButton::clicked, this, &UpDownArrows::upPressed);
  connect(down_, &QToolButton::clicked, this, &UpDownArrows::downPressed);
}

void UpDownArrows::resizeEvent(QResizeEvent *) {
  // A height of 23 gives 11 to the upper button and 12 to the lower, so no row is left over.
  const int h = height() / 2;
  up_->setGeometry(0, 0, width(), h);
  down_->setGeometry(0, h, width(), height() - h);
}
