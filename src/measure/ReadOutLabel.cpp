#include "measure/ReadOutLabel.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <algorithm>

ReadOutLabel::ReadOutLabel(const QString &text, int gap, QWidget *parent) : QLabel(text, parent), gap_(gap) {}

int ReadOutLabel::textRoom() const {
  return std::max(0, contentsRect().width() - gap_);
}

QFont ReadOutLabel::shownFont() const {
  return fittingFont(font(), text(), textRoom());
}

namespace {

// From the font's size down, that size as it is, then condensed, until the
// text takes at most `room` pixels; the smallest tried when none does.
QFont shrunk(const QFont &font, const QString &text, int room) {
  const int start = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
  QFont f = font;
  for (int size = start; size >= 1; --size) {
    f.setPixelSize(size);
    if (ReadOutLabel::textWidth(f, text) <= room)
      return f;
    QFont condensed = f;
    condensed.setStretch(QFont::Condensed);
    if (ReadOutLabel::textWidth(condensed, text) <= room)
      return condensed;
  }
  return f;
}

} // namespace

int ReadOutLabel::textWidth(const QFont &font, const QString &text) {
  const QFontMetrics fm(font);
  return std::max(fm.horizontalAdvance(text), fm.boundingRect(text).width());
}

QFont ReadOutLabel::fittingFont(const QFont &font, const QString &text, int room) {
  if (text.isEmpty() || textWidth(font, text) <= room)
    return font;
  const QFont smaller = shrunk(font, text, room);
  if (textWidth(smaller, text) <= room)
    return smaller;
  // A face drawn from bitmaps has only its own few sizes and no condensed
  // form: the steps above leave it as wide as it was. A face of outlines
  // (the desktop's nearest) takes its place.
  QFont outline = font;
  outline.setStyleStrategy(static_cast<QFont::StyleStrategy>(font.styleStrategy() | QFont::ForceOutline));
  return shrunk(outline, text, room);
}

void ReadOutLabel::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setFont(shownFont());
  style()->drawItemText(&p, contentsRect().adjusted(gap_, 0, 0, 0),
                        static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                        isEnabled(), text(), foregroundRole());
}
