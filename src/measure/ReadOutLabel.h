#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

// One of the panel's read-outs: a one-line label whose whole text is always
// shown. The text is drawn in the label's font when it fits the label's
// width less a gap kept free on its left (which keeps two read-outs side by
// side apart); a longer text is drawn condensed, then in the largest smaller
// size at which it fits (in a face of outlines when the label's face is
// drawn from bitmaps that do not shrink), so that no digit is ever cut off,
// whatever the value and the desktop's font.
class ReadOutLabel final : public QLabel {
  Q_OBJECT
public:
  ReadOutLabel(const QString &text, int gap, QWidget *parent);

  // The pixels kept free on the left of the text.
  int gap() const { return gap_; }
  // The width the text may take.
  int textRoom() const;
  // The font the present text is drawn in.
  QFont shownFont() const;

  // The width `text` takes in `font`: its advance or its ink, the wider.
  static int textWidth(const QFont &font, const QString &text);
  // The font in which `text` takes at most `room` pixels: `font` itself
  // when it fits; else, from the font's size down, that size condensed,
  // then the next size down as it is, condensed, and so on; when no size of
  // the font's face fits (a bitmap face keeps its few sizes and cannot be
  // condensed), the same steps in the nearest face of outlines.
  static QFont fittingFont(const QFont &font, const QString &text, int room);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  int gap_;
};
