#include "measure/veil/VeilShape.h"

#include "platform/KeyState.h"
#include "platform/Services.h"
#include "text/Localisation.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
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

// The repaint region of a frame: the tiles of a 32-point grid that hold a
// pixel of the frame (with a margin for the rasteriser's rounding), merged
// into runs along each row of tiles. A long diagonal or a large oval marks a
// thin band of tiles, never its whole bounding box, and the region stays a
// few hundred rectangles at most.
class TileMarks {
public:
  static constexpr int kTile = 32;
  static constexpr int kMargin = 3;

  explicit TileMarks(const QRect &bounds) {
    const QRect b = bounds.adjusted(-kMargin, -kMargin, kMargin, kMargin);
    tx0_ = floorDiv(b.left()), ty0_ = floorDiv(b.top());
    cols_ = floorDiv(b.right()) - tx0_ + 1;
    rows_ = floorDiv(b.bottom()) - ty0_ + 1;
    marks_.assign(size_t(cols_) * size_t(rows_), 0);
  }

  // Marks the tiles that meet the rectangle (grown by the margin).
  void mark(const QRect &r) {
    const int c0 = std::max(0, floorDiv(r.left() - kMargin) - tx0_);
    const int c1 = std::min(cols_ - 1, floorDiv(r.right() + kMargin) - tx0_);
    const int r0 = std::max(0, floorDiv(r.top() - kMargin) - ty0_);
    const int r1 = std::min(rows_ - 1, floorDiv(r.bottom() + kMargin) - ty0_);
    for (int row = r0; row <= r1; ++row)
      for (int col = c0; col <= c1; ++col)
        marks_[size_t(row) * size_t(cols_) + size_t(col)] = 1;
  }
  void mark(double x, double y) {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    mark(QRect(ix, iy, 2, 2));
  }
  void markSegment(QPoint a, QPoint b) {
    const int n = std::max(1, std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())) / 4);
    for (int i = 0; i <= n; ++i)
      mark(a.x() + double(b.x() - a.x()) * i / n, a.y() + double(b.y() - a.y()) * i / n);
  }

  QRegion region() const {
    QList<QRect> rects;
    for (int row = 0; row < rows_; ++row) {
      const unsigned char *m = marks_.data() + size_t(row) * size_t(cols_);
      for (int col = 0; col < cols_;) {
        if (!m[col]) {
          ++col;
          continue;
        }
        int end = col;
        while (end + 1 < cols_ && m[end + 1])
          ++end;
        rects.append(QRect((tx0_ + col) * kTile, (ty0_ + row) * kTile, (end - col + 1) * kTile, kTile));
        col = end + 1;
      }
    }
    // Runs sorted by row then column, one height per row, never touching
    // side by side: the form QRegion takes as it is.
    QRegion region;
    if (!rects.isEmpty())
      region.setRects(rects.constData(), int(rects.size()));
    return region;
  }

private:
  static int floorDiv(int v) { return v >= 0 ? v / kTile : -((-v + kTile - 1) / kTile); }
  int tx0_ = 0, ty0_ = 0, cols_ = 0, rows_ = 0;
  std::vector<unsigned char> marks_;
};

} // namespace

QRegion frameRegion(const Frame &f) {
  if (!f.drawn)
    return QRegion();
  const QRect r = f.rect;
  if (f.onePixel)
    return QRegion(r.left(), r.top(), 1, 1);
  TileMarks tiles(r.united(QRect(f.anchor, f.diagonalEnd).normalized()));
  if (f.oval && r.width() > 2 && r.height() > 2) {
    const double cx = r.left() + (r.width() - 1) / 2.0, cy = r.top() + (r.height() - 1) / 2.0;
    const double rx = (r.width() - 1) / 2.0, ry = (r.height() - 1) / 2.0;
    // Steps of at most two points along the curve.
    const double step = 2.0 / std::max(rx, ry);
    for (double t = 0; t < 2 * M_PI + step; t += step)
      tiles.mark(cx + rx * std::cos(t), cy + ry * std::sin(t));
  } else {
    tiles.mark(QRect(r.left(), r.top(), r.width(), 1));
    tiles.mark(QRect(r.left(), r.bottom(), r.width(), 1));
    tiles.mark(QRect(r.left(), r.top(), 1, r.height()));
    tiles.mark(QRect(r.right(), r.top(), 1, r.height()));
  }
  tiles.markSegment(f.anchor, f.diagonalEnd);
  return tiles.region();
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
