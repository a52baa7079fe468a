#include "measure/veil/VeilShape.h"

#include "platform/KeyState.h"
#include "platform/Services.h"
#include "text/Localisation.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace veil {

namespace {

// Whole-number arithmetic that stores into a 16-bit field wraps, as the
// fields themselves do.
qint16 i16(int value) {
  return static_cast<qint16>(value);
}

} // namespace

QString formatNumber(qint64 value) {
  return QString::number(value);
}

QString sizeText(int width, int height) {
  return formatNumber(width) + QStringLiteral(", ") + formatNumber(height);
}

qint64 diagonal(int width, int height) {
  const qint64 d = qint64(width) * width + qint64(height) * height;
  // The root of a whole number never ends in exactly .5.
  return std::llround(std::sqrt(static_cast<double>(d)));
}

int angle(int width, int height, bool square, bool signPlusX, bool signPlusY) {
  int a;
  if (square)
    a = 45;
  else if (width == 1 || width == 0)
    a = 90;
  else
    a = static_cast<int>(std::atan(static_cast<double>(height) / width) * 57.2957795130823);
  if (!signPlusX)
    a = 180 - a;
  return signPlusY ? -a : a;
}

Readouts waitingReadouts() {
  const QString w = Localisation::Txt_Attente();
  return {w + QStringLiteral(", ") + w, w, w + QStringLiteral("°")};
}

Frame computeFrame(ShapeState &s, Geometry &g) {
  Frame f;
  if (s.P_DrapQueEff) {
    g.RectW = g.RectH = g.RectL = g.RectT = g.RayonW = g.RayonH = 0;
    s.DrapDess = false;
    return f; // nothing drawn, waiting read-outs
  }
  if (s.P_DrapQueDepl) {
    const int dX = g.SignPlusX ? s.P_Xnbre + 1 - (g.RectL + g.RectW) : s.P_Xnbre - g.RectL;
    const int dY = g.SignPlusY ? s.P_Ynbre + 1 - (g.RectT + g.RectH) : s.P_Ynbre - g.RectT;
    s.MemX = i16(s.MemX + dX);
    s.MemY = i16(s.MemY + dY);
    g.RectL = i16(g.RectL + dX);
    g.RectT = i16(g.RectT + dY);
  } else {
    g.MemDrCentre = s.P_DrapCentre;
    g.MemDrCarre = s.P_DrapCarre;
    g.MemDrOval = s.P_DrapOval;
    g.SignPlusX = s.MemX < s.P_Xnbre;
    g.SignPlusY = s.MemY < s.P_Ynbre;
    if (!g.MemDrCentre) {
      g.RectW = i16(std::abs(s.P_Xnbre - s.MemX) + 1);
      g.RectH = i16(std::abs(s.P_Ynbre - s.MemY) + 1);
      if (g.MemDrCarre) {
        g.RectW = g.RectH = std::min(g.RectW, g.RectH);
        g.RectL = g.SignPlusX ? s.MemX : i16(s.MemX + 1 - g.RectW);
        g.RectT = g.SignPlusY ? s.MemY : i16(s.MemY + 1 - g.RectH);
      } else {
        g.RectL = std::min(s.P_Xnbre, s.MemX);
        g.RectT = std::min(s.P_Ynbre, s.MemY);
      }
    } else {
      g.RayonW = i16(std::abs(s.P_Xnbre - s.MemX));
      g.RayonH = i16(std::abs(s.P_Ynbre - s.MemY));
      if (g.MemDrCarre)
        g.RayonW = g.RayonH = std::min(g.RayonW, g.RayonH);
      g.RectL = i16(s.MemX - g.RayonW);
      g.RectT = i16(s.MemY - g.RayonH);
      g.RectW = i16(2 * g.RayonW + 1);
      g.RectH = i16(2 * g.RayonH + 1);
    }
  }

  f.drawn = true;
  f.rect = QRect(g.RectL, g.RectT, g.RectW, g.RectH);
  f.anchor = QPoint(s.MemX, s.MemY);
  f.oval = g.MemDrOval;
  if (g.RectW == 1 && g.RectH == 1) {
    f.onePixel = true;
  } else {
    int dx = g.MemDrCentre ? g.RayonW : g.RectW;
    int dy = g.MemDrCentre ? g.RayonH : g.RectH;
    dx = g.SignPlusX ? dx - 1 : 1 - dx;
    dy = g.SignPlusY ? dy - 1 : 1 - dy;
    f.diagonalEnd = QPoint(i16(s.MemX + dx), i16(s.MemY + dy));
  }
  f.readouts.taille = sizeText(g.RectW, g.RectH);
  f.readouts.diag = formatNumber(diagonal(g.RectW, g.RectH));
  f.readouts.angle =
      formatNumber(angle(g.RectW, g.RectH, g.MemDrCarre, g.SignPlusX, g.SignPlusY)) + QStringLiteral("°");
  return f;
}

// ---------------------------------------------------------------- painting

namespace {

QPen onePixelPen(const QColor &c) {
  QPen pen(c, 1);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

// Outline of a rectangle whose pixels run from left to left + width - 1.
void outlineRect(QPainter &p, const QRect &r, const QColor &c) {
  if (r.width() <= 0 || r.height() <= 0)
    return;
  const int l = r.left(), t = r.top(), w = r.width(), h = r.height();
  p.fillRect(l, t, w, 1, c);
  if (h > 1)
    p.fillRect(l, t + h - 1, w, 1, c);
  if (h > 2) {
    p.fillRect(l, t + 1, 1, h - 2, c);
    if (w > 1)
      p.fillRect(l + w - 1, t + 1, 1, h - 2, c);
  }
}

} // namespace

void paintFrame(QPainter &p, const Frame &f, const QColor &colour) {
  if (!f.drawn)
    return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::NoBrush);
  QColor opaque = colour;
  opaque.setAlpha(255);
  if (f.onePixel) {
    p.fillRect(f.rect.left(), f.rect.top(), 1, 1, opaque);
    p.restore();
    return;
  }
  QColor diag = opaque;
  diag.setAlpha(255 - 0x60); // program alpha 96 on the scale where 0 is opaque
  p.setPen(onePixelPen(diag));
  if (f.anchor == f.diagonalEnd)
    p.drawPoint(f.anchor);
  else
    p.drawLine(f.anchor, f.diagonalEnd);
  if (f.oval && f.rect.width() > 2 && f.rect.height() > 2) {
    p.setPen(onePixelPen(opaque));
    p.drawEllipse(QRect(f.rect.left(), f.rect.top(), f.rect.width() - 1, f.rect.height() - 1));
  } else {
    // An oval one or two pixels across fills its rectangle's outline.
    outlineRect(p, f.rect, opaque);
  }
  p.restore();
}

namespace {

// The repaint region of a frame follows each line it draws in a band a few
// points wide, never its bounding box. A pixel the painter sets lies within
// kReach points of its ideal line, across and along (the curve's
// flattening and the rasteriser's rounding). The rows of a line are
// gathered into bands of rows; in each, one rectangle a side of the line
// covers its points in those rows and kReach rows above and below, grown by
// kReach columns left and right. A band closes on a row that is a multiple
// of kBand when it would grow wider than kBand points: a steep part gives
// tall narrow rectangles, a flat part low wide ones, a slanted part squares
// of about kBand. The bands of every line start on the same rows, so the
// union of two frames (the one erased, the one drawn) keeps their number
// of rectangles: a few hundred for a large oval and its diagonal.
constexpr int kReach = 2;
constexpr int kBand = 8;

// The columns a line takes in a window of rows, as a closed range; empty
// when lo > hi.
struct Span {
  double lo = 1e9, hi = -1e9;
  bool empty() const { return lo > hi; }
  double width() const { return empty() ? 0.0 : hi - lo; }
  Span joined(const Span &o) const { return {std::min(lo, o.lo), std::max(hi, o.hi)}; }
};
// A line's two sides in a window of rows (a single line: one side empty).
using Spans = std::array<Span, 2>;

// The bands of the rows first..last, spansOf(a, b) giving the columns of
// the rows a..b.
template <class SpansOf> QRegion rowBands(int first, int last, SpansOf spansOf) {
  QList<QRect> rects;
  auto close = [&rects](const Spans &band, int top, int rows) {
    QRect sides[2];
    int count = 0;
    for (const Span &s : band)
      if (!s.empty())
        sides[count++] =
            QRect(QPoint(int(std::floor(s.lo)) - kReach, top), QPoint(int(std::ceil(s.hi)) + kReach, top + rows - 1));
    if (count == 2) {
      if (sides[1].left() < sides[0].left())
        std::swap(sides[0], sides[1]);
      if (sides[1].left() <= sides[0].right() + 1) { // overlapping or side by side: one
        sides[0].setRight(std::max(sides[0].right(), sides[1].right()));
        count = 1;
      }
    }
    for (int i = 0; i < count; ++i)
      rects.append(sides[i]);
  };
  Spans band;
  int top = first, rows = 0;
  for (int y = first; y <= last; ++y) {
    const Spans row = spansOf(double(y - kReach), double(y + kReach));
    const Spans grown = {band[0].joined(row[0]), band[1].joined(row[1])};
    const bool onGrid = ((y % kBand) + kBand) % kBand == 0;
    if (rows > 0 && onGrid && (grown[0].width() > kBand || grown[1].width() > kBand)) {
      close(band, top, rows);
      band = row;
      top = y;
      rows = 1;
    } else {
      band = grown;
      ++rows;
    }
  }
  if (rows > 0)
    close(band, top, rows);
  // Bands sorted by row, one or two rectangles each, in column order, never
  // side by side: the form QRegion takes as it is.
  QRegion region;
  if (!rects.isEmpty())
    region.setRects(rects.constData(), int(rects.size()));
  return region;
}

// The segment from a to b: its columns in the rows a window of them shares
// with the segment.
QRegion segmentBand(QPoint a, QPoint b) {
  if (a.y() > b.y())
    std::swap(a, b);
  const double y0 = a.y(), y1 = b.y();
  return rowBands(a.y() - kReach, b.y() + kReach, [&](double from, double to) {
    Spans spans;
    from = std::max(from, y0);
    to = std::min(to, y1);
    if (from > to)
      return spans;
    if (y1 == y0) {
      spans[0] = {double(std::min(a.x(), b.x())), double(std::max(a.x(), b.x()))};
      return spans;
    }
    const double slope = (b.x() - a.x()) / (y1 - y0);
    const double x0 = a.x() + slope * (from - y0), x1 = a.x() + slope * (to - y0);
    spans[0] = {std::min(x0, x1), std::max(x0, x1)};
    return spans;
  });
}

// The oval inscribed in r (ends included), as the painter draws it: its
// left and right halves in each window of rows.
QRegion ovalBand(const QRect &r) {
  const double cx = r.left() + (r.width() - 1) / 2.0, cy = r.top() + (r.height() - 1) / 2.0;
  const double rx = (r.width() - 1) / 2.0, ry = (r.height() - 1) / 2.0;
  // Half the oval's width at a row, from its centre.
  auto halfWidth = [&](double y) {
    const double t = (y - cy) / ry;
    return rx * std::sqrt(std::max(0.0, 1.0 - t * t));
  };
  // The painter's joins at the two ends of a flat oval stick out sideways,
  // by about rx / (2 ry) points: twice that is allowed for.
  const double spike = rx / ry;
  return rowBands(r.top() - kReach, r.bottom() + kReach, [&](double from, double to) {
    Spans spans;
    from = std::max(from, cy - ry);
    to = std::min(to, cy + ry);
    if (from > to)
      return spans;
    const double wFrom = halfWidth(from), wTo = halfWidth(to);
    const double narrow = std::min(wFrom, wTo);
    const double wide = (from <= cy && cy <= to) ? rx + spike : std::max(wFrom, wTo);
    spans[0] = {cx - wide, cx - narrow};
    spans[1] = {cx + narrow, cx + wide};
    return spans;
  });
}

// A rectangle's four sides, each grown by the reach.
QRegion outlineBand(const QRect &r) {
  const QRect grown = r.adjusted(-kReach, -kReach, kReach, kReach);
  const int across = 2 * kReach + 1;
  QRegion region(grown.left(), grown.top(), grown.width(), across);
  region += QRect(grown.left(), grown.bottom() - across + 1, grown.width(), across);
  region += QRect(grown.left(), grown.top(), across, grown.height());
  region += QRect(grown.right() - across + 1, grown.top(), across, grown.height());
  return region;
}

} // namespace

QRegion frameRegion(const Frame &f) {
  if (!f.drawn)
    return QRegion();
  const QRect r = f.rect;
  if (f.onePixel)
    return QRegion(r.left(), r.top(), 1, 1);
  const QRegion outline = (f.oval && r.width() > 2 && r.height() > 2) ? ovalBand(r) : outlineBand(r);
  return outline.united(segmentBand(f.anchor, f.diagonalEnd));
}

// ---------------------------------------------------------------- editing

QString keyTextFor(int qtKey, const QString &text) {
  switch (qtKey) {
  case Qt::Key_Escape:
    return kKeyEscape;
  case Qt::Key_Backspace:
    return kKeyBackspace;
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    return QStringLiteral("\t");
  case Qt::Key_Space:
    return QStringLiteral(" ");
  default:
    return text;
  }
}

void ShapeEditor::EffDessForm(qint16 x, qint16 y, bool centre, bool square, bool oval, bool moveOnly, bool eraseOnly) {
  state_.P_Xnbre = x;
  state_.P_Ynbre = y;
  state_.P_DrapCentre = centre;
  state_.P_DrapCarre = square;
  state_.P_DrapOval = oval;
  state_.P_DrapQueDepl = moveOnly;
  state_.P_DrapQueEff = eraseOnly;
  recompute();
}

void ShapeEditor::recompute() {
  const Frame previous = frame_;
  frame_ = computeFrame(state_, geometry_);
  host_.writeReadouts(frame_.readouts);
  host_.shapeRepaint(previous, frame_);
}

void ShapeEditor::EcrireCoord(qint16 x, qint16 y) {
  host_.writeCoord(formatNumber(x) + QStringLiteral(", ") + formatNumber(y));
}

void ShapeEditor::withModifiers(qint16 x, qint16 y) {
  const auto &k = platform::keys();
  EffDessForm(x, y, k.altOrSuper(), k.shift(), k.control(), false, false);
}

bool ShapeEditor::Event_MouseDown(qint16 x, qint16 y) {
  state_.MouseDwn = true;
  if (host_.keyTimerSingle())
    host_.keyTimerOff();
  if (state_.DrapDess && state_.ActWinImg) {
    host_.playTic();
    EcrireCoord(x, y);
    moveTo(x, y);
  } else {
    state_.MemX = x;
    state_.MemY = y;
    EcrireCoord(x, y);
    withModifiers(x, y);
    state_.DrapDess = true;
  }
  return true;
}

void ShapeEditor::Event_MouseDrag(qint16 x, qint16 y) {
  EcrireCoord(x, y);
  if (state_.ActWinImg)
    moveTo(x, y);
  else
    withModifiers(x, y);
}

void ShapeEditor::Event_MouseUp(qint16 x, qint16 y) {
  EcrireCoord(x, y);
  if (platform::keys().keyDown(platform::keynum::Space))
    moveTo(x, y);
  else
    withModifiers(x, y);
  state_.MouseDwn = false;
  state_.ActWinImg = false;
}

void ShapeEditor::Event_MouseMove(qint16 x, qint16 y) {
  host_.setCursorCode(state_.ActWinImg ? 9 : 0);
  EcrireCoord(x, y);
}

void ShapeEditor::Event_MouseExit() {
  host_.setCursorCode(0);
}

bool ShapeEditor::Event_KeyDown(const QString &key) {
  using namespace platform::keynum;
  const auto &k = platform::keys();
  const qint64 now = platform::ticks().now();
  if (host_.veilButtonSelected() && state_.DrapDess && !state_.MouseDwn) {
    const bool left = k.keyDown(Left), right = k.keyDown(Right), up = k.keyDown(Up), down = k.keyDown(Down);
    if (key == kKeyEscape || key == kKeyBackspace) {
      state_.ActWinImg = false;
      erase();
    } else if (left || right || up || down) {
      state_.ActWinImg = k.keyDown(Space);
      const int step = k.shift() ? 10 : 1;
      const qint16 nx = i16(state_.P_Xnbre - (left ? step : 0) + (right ? step : 0));
      const qint16 ny = i16(state_.P_Ynbre - (up ? step : 0) + (down ? step : 0));
      if (nx != state_.P_Xnbre || ny != state_.P_Ynbre) {
        EcrireCoord(nx, ny);
        EffDessForm(nx, ny, false, false, false, state_.ActWinImg, false);
      }
    } else if (key != QStringLiteral(" ")) {
      state_.ActWinImg = false;
    } else if (!state_.ActWinImg && now > TpDerTicks_ + kSpaceDebounceTicks) {
      state_.ActWinImg = true;
      host_.setCursorCode(9);
      host_.keyTimerSingleShot();
    } else {
      host_.keyTimerSingleShot(); // starts it, or starts its 200 ms again
    }
  }
  TpDerTicks_ = now;
  return true;
}

void ShapeEditor::TimerKeyDown_Action() {
  if (platform::keys().keyDown(platform::keynum::Space)) {
    host_.keyTimerSingleShot();
  } else {
    state_.ActWinImg = false;
    host_.setCursorCode(0);
  }
}

} // namespace veil
