/*
 * Sets up an input-transparent child widget, then fills a translucent shape sized to it at each
 * repaint.
 */
#include "util/DropOverlay.h"

#include <QPainter>
#include <QPainterPath>

DropOverlay::DropOverlay(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CanvDrag"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::NoFocus);
  setEnabled(false);
  // Hidden explicitly, so showing the parent does not show this child too.
  hide();
}

void DropOverlay::paintEvent(QPaintEvent *) {
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // Pixels outside the arcs stay unpainted and show what lies beneath.
  path.addRoundedRect(QRectF(rect()), 4, 4); // corner arcs 8 points wide and high
  g.fillPath(path, QColor(0, 0, 0, 77));     // 30 % opaque
}
