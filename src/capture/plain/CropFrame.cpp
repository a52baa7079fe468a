/*
 * Keeps a crop frame drawn over a picture on a canvas, and turns it into the part of the source to
 * cut out. Key and mouse handlers change the frame's two corners or the picture's centre and hand
 * back Steps, which tell the caller what to repaint, which cursor to show and what to do with the
 * timer. ActCanvImg holds the mode (1 moves the picture, 2 awaits a new frame, 0 is neither), and
 * mouseDown picks in NoHitRect what mouseDrag will move, so a press must come before its drags.
 * cropGeometry only reads the finished state.
 */
#include "capture/plain/CropFrame.h"

#include "platform/KeyState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace cropframe {

using platform::keynum::C;
using platform::keynum::Down;
using platform::keynum::Left;
using platform::keynum::Right;
using platform::keynum::Space;
using platform::keynum::Up;

int round(double v) {
  // Halves go up for negative values too: -2.5 gives -2, where std::round would give -3.
  return int(std::floor(v + 0.5));
}

QString formatNumber(qint64 value) {
  return QString::number(value);
}

bool View::contains(int x, int y) const {
  if (!shown())
    return false;
  const int hw = halfW(), hh = halfH();
  // The canvas position is the picture's centre, and the border itself is outside: with centre 100
  // and half width 50, x from 51 to 149 is inside.
  return canvX - hw < x && x < canvX + hw && canvY - hh < y && y < canvY + hh;
}

Qt::CursorShape cursorShape(int code) {
  // Codes 1 to 9 are the frame zones of RetSelRectCrop; 10 to 12 are the hands used while the
  // picture is being moved.
  switch (code) {
  case 1:
  case 3:
    return Qt::SizeFDiagCursor;
  case 2:
  case 4:
    return Qt::SizeBDiagCursor;
  case 5:
  case 7:
    return Qt::SizeVerCursor;
  case 6:
  case 8:
    return Qt::SizeHorCursor;
  case 9:
    return Qt::SizeAllCursor;
  case 10:
    return Qt::OpenHandCursor;
  case 11:
    return Qt::ClosedHandCursor;
  case 12:
    return Qt::PointingHandCursor;
  default:
    return Qt::ArrowCursor;
  }
}

QString Frame::sizeText() const {
  // The corners may lie either way round, since a drag can cross the anchor, hence the absolute
  // values.
  return formatNumber(std::abs(RectX - OrgX)) + QStringLiteral(" x ") + formatNumber(std::abs(RectY - OrgY));
}

// Zones run clockwise: 1 to 4 are the corners from the top left, 5 to 8 the edges from the top, 9
// the inside, 0 elsewhere. With corners (10,10) and (110,60), the point (108,58) gives 3 with both
// flags false, and (12,30) gives 8.
int Frame::RetSelRectCrop(int x, int y, bool &oxHit, bool &oyHit) const {
  const int left = std::min(OrgX, RectX), right = std::max(OrgX, RectX);
  const int top = std::min(OrgY, RectY), bottom = std::max(OrgY, RectY);
  // Within 3 points on either side of the edge.
  auto near = [](int c, int v) { return v - 4 < c && c < v + 4; };
  const bool vBand = top - 4 < y && y < bottom + 4;
  const bool hBand = left - 4 < x && x < right + 4;
  enum Side { None, Lo, Hi }; // Lo: left or top; Hi: right or bottom
  // The side of one axis whose edge c is near, the origin's edge first;
  // originHit tells whether it is the origin's (true when none is near).
  const auto side = [&near](int c, int origin, int corner, bool inBand, bool &originHit) {
    originHit = true;
    if (inBand && near(c, origin))
      return origin < corner ? Lo : Hi;
    if (inBand && near(c, corner)) {
      originHit = false;
      return origin < corner ? Hi : Lo;
    }
    return None;
  };
  const Side vSide = side(x, OrgX, RectX, vBand, oxHit);
  const Side hSide = side(y, OrgY, RectY, hBand, oyHit);
  // Corners are tested before edges, since a point near a corner is near two edges at once.
  if (hSide == Lo && vSide == Lo)
    return 1;
  if (hSide == Lo && vSide == Hi)
    return 2;
  if (hSide == Hi && vSide == Hi)
    return 3;
  if (hSide == Hi && vSide == Lo)
    return 4;
  if (hSide == Lo)
    return 5;
  if (vSide == Hi)
    return 6;
  if (hSide == Hi)
    return 7;
  if (vSide == Lo)
    return 8;
  return left < x && x < right && top < y && y < bottom ? 9 : 0;
}

int Frame::cursorFor(int x, int y, bool canvasEnabled, QSize canvas, const View &view) const {
  if (!canvasEnabled || !(0 < x && x < canvas.width()) || !(0 < y && y < canvas.height()) || !view.shown())
    return 0;
  if (ActCanvImg == 1)
    return view.contains(x, y) ? 10 : 12;
  if (!exists())
    return ActCanvImg == 2 ? 9 : 0;
  bool ox = true, oy = true;
  return RetSelRectCrop(x, y, ox, oy);
}

Steps Frame::keyDown(const QString &key, const platform::KeyState &keys, qint64 now, View &view, QPoint pointer) {
  Steps s;
  if (view.shown()) {
    // The held arrows are read from the key state, not from `key`, so two together move diagonally
    // and opposite ones cancel out.
    const bool left = keys.keyDown(Left), right = keys.keyDown(Right);
    const bool up = keys.keyDown(Up), down = keys.keyDown(Down);
    if (left || right || up || down) {
      // With Space held the arrows move the picture, otherwise the frame.
      ActCanvImg = keys.keyDown(Space) ? 1 : 0;
      const int step = keys.shift() ? 10 : 1;
      const int dx = (right ? step : 0) - (left ? step : 0);
      const int dy = (down ? step : 0) - (up ? step : 0);
      if (dx != 0 || dy != 0) {
        if (ActCanvImg == 1) {
          view.canvX = qint16(view.canvX + dx);
          view.canvY = qint16(view.canvY + dy);
          s.repaint = true;
        } else if (exists()) {
          // Both corners take the same step, so the size is unchanged and need not be written
          // again.
          OrgX = qint16(OrgX + dx);
          RectX = qint16(RectX + dx);
          OrgY = qint16(OrgY + dy);
          RectY = qint16(RectY + dy);
          s.repaint = true;
        }
      }
    } else if (key == QLatin1String(" ")) {
      // The mode starts only when more than 18 counts of `now` have passed since the previous key;
      // a repeat from a held key falls short of that or finds the mode already on, and merely
      // restarts the timer.
      if (ActCanvImg != 1 && now > TpDerTicks + 18) {
        ActCanvImg = 1;
        s.cursor = view.contains(pointer.x(), pointer.y()) ? 10 : 12;
        s.timer = Steps::Timer::Start;
      } else {
        s.timer = Steps::Timer::Restart;
      }
    } else if (!exists() && key.compare(QLatin1String("c"), Qt::CaseInsensitive) == 0) {
      if (ActCanvImg != 2 && now > TpDerTicks + 18) {
        ActCanvImg = 2;
        s.cursor = 9;
        s.timer = Steps::Timer::Start;
      } else {
        s.timer = Steps::Timer::Restart;
      }
    } else {
      ActCanvImg = 0;
    }
  }
  // Recorded for each key, even with no picture shown, as the delay above is measured from the
  // last key of any kind.
  TpDerTicks = now;
  s.handled = key != QLatin1String("\t");
  return s;
}

Steps Frame::mouseDown(int x, int y, const View &view) {
  Steps s;
  s.timer = Steps::Timer::Stop;
  if (!view.shown())
    return s;
  if (ActCanvImg == 1) {
    NoHitRect = 0;
    if (view.contains(x, y)) {
      s.tic = true;
      DrapHitImgDest = true;
      s.cursor = 11;
    } else {
      DrapHitImgDest = false;
      s.cursor = 12;
    }
  } else if (!exists()) {
    if (ActCanvImg == 2) {
      s.cursor = 9;
      NoHitRect = 1;
      // A new frame starts as a single point; the drag then pulls the Rect corner away from it.
      OrgX = RectX = qint16(x);
      OrgY = RectY = qint16(y);
      s.enableMenus = true;
      s.writeSize = true;
    } else {
      NoHitRect = 0;
    }
  } else {
    bool ox = true, oy = true;
    const int code = RetSelRectCrop(x, y, ox, oy);
    if (code == 0) {
      NoHitRect = 0;
    } else if (code <= 4) {
      s.tic = true;
      NoHitRect = 1;
      // The grabbed corner must become Rect, the one that follows the pointer, so an origin side
      // first takes the opposite coordinate, before Rect is overwritten. Pressing (11,9) on a
      // frame from (10,10) to (110,60) makes the origin (110,60) and Rect (11,9).
      if (ox)
        OrgX = RectX;
      if (oy)
        OrgY = RectY;
      RectX = qint16(x);
      RectY = qint16(y);
    } else if (code == 5 || code == 7) {
      s.tic = true;
      NoHitRect = 2;
      // Only the vertical flag counts here: the horizontal one is also true when no side edge is
      // near, and acting on it would collapse the width.
      if (oy)
        OrgY = RectY;
      RectY = qint16(y);
    } else if (code == 6 || code == 8) {
      s.tic = true;
      NoHitRect = 3;
      if (ox)
        OrgX = RectX;
      RectX = qint16(x);
    } else {
      s.tic = true;
      NoHitRect = 4;
    }
    s.writeSize = true;
  }
  if (DrapHitImgDest || NoHitRect != 0) {
    // The drag measures its movement from this point.
    MemX = qint16(x);
    MemY = qint16(y);
  }
  s.repaint = true;
  return s;
}

Steps Frame::mouseDrag(int x, int y, View &view) {
  Steps s;
  if (!view.shown())
    return s;
  if (ActCanvImg == 1) {
    if (DrapHitImgDest) {
      // Moves by the distance from the previous event, not from the press, since MemX and MemY are
      // renewed at the end of each drag step.
      view.canvX = qint16(view.canvX + x - MemX);
      view.canvY = qint16(view.canvY + y - MemY);
    }
  } else if (NoHitRect != 0) {
    switch (NoHitRect) {
    case 1:
      RectX = qint16(x);
      RectY = qint16(y);
      break;
    case 2:
      RectY = qint16(y);
      break;
    case 3:
      RectX = qint16(x);
      break;
    default:
      OrgX = qint16(OrgX + x - MemX);
      RectX = qint16(RectX + x - MemX);
      OrgY = qint16(OrgY + y - MemY);
      RectY = qint16(RectY + y - MemY);
      break;
    }
    // Each side stays at least 3 points long, on its side of the anchor.
    auto minimum = [](qint16 org, qint16 &moving) {
      // With the anchor at 100, a pointer at 99 gives 97, while 100 to 102 give 103.
      const int d = moving - org;
      if (d >= -2 && d <= -1)
        moving = qint16(org - 3);
      else if (d >= 0 && d <= 2)
        moving = qint16(org + 3);
    };
    minimum(OrgX, RectX);
    minimum(OrgY, RectY);
    s.writeSize = true;
  }
  if (DrapHitImgDest || NoHitRect != 0) {
    MemX = qint16(x);
    MemY = qint16(y);
  }
  s.repaint = true;
  return s;
}

Steps Frame::mouseUp(int x, int y, const platform::KeyState &keys, bool canvasEnabled, QSize canvas, const View &view) {
  Steps s;
  // Taken before the mode is read again, so the cursor still matches the mode the drag ran in.
  s.cursor = cursorFor(x, y, canvasEnabled, canvas, view);
  ActCanvImg = keys.keyDown(Space) ? 1 : 0;
  return s;
}

bool Frame::timerFired(const platform::KeyState &keys, QPoint pointer, bool canvasEnabled, QSize canvas,
                       const View &view, int &cursor) {
  // True while Space or C is still down; `cursor` is then left untouched.
  if (keys.keyDown(Space) || keys.keyDown(C))
    return true;
  ActCanvImg = 0;
  cursor = cursorFor(pointer.x(), pointer.y(), canvasEnabled, canvas, view);
  return false;
}

Crop cropGeometry(const Frame &frame, const View &view, double coeffDim, double echAff, int srcW, int srcH) {
  Crop r;
  // A zero coeffDim or echAff would make the scale k zero or undefined, and k is a divisor below.
  if (!frame.exists() || !view.shown() || srcW < 1 || srcH < 1 || echAff <= 0 || coeffDim == 0)
    return r;
  const int c = std::max<int>(1, view.coeffDpi);
  const int w = view.destW, h = view.destH;
  const int L = view.canvX - view.halfW(), T = view.canvY - view.halfH();
  // One point inside the frame on each side, so the border line is not part of the crop.
  const int x1 = std::min(frame.OrgX, frame.RectX) + 1, y1 = std::min(frame.OrgY, frame.RectY) + 1;
  const int x2 = std::max(frame.OrgX, frame.RectX) - 1, y2 = std::max(frame.OrgY, frame.RectY) - 1;
  // Offsets and sizes from here on are in shown pixels, c to a canvas point, and are cut to where
  // frame and picture overlap. With L 0, c 1, w 200 and a frame from 10 to 60, sx is 11 and ws is
  // 48.
  const double sx = L < x1 ? double(x1 - L) * c : 0.0;
  const double sy = T < y1 ? double(y1 - T) * c : 0.0;
  const double ws = double(w) / c + L > x2 ? double(x2 - L) * c - sx : w - sx;
  const double hs = double(h) / c + T > y2 ? double(y2 - T) * c - sy : h - sy;
  const int left = L + int(sx / c), top = T + int(sy / c);
  // A positive coeffDim multiplies and a negative one divides: with echAff 1, 2 gives 2 and -2
  // gives 0.5. At k 2 the example above starts at source column 5 and is 24 wide.
  const double k = coeffDim > 0 ? coeffDim * echAff : echAff / -coeffDim;
  const int x = int(sx / k), y = int(sy / k);
  int width = int(ws / k), height = int(hs / k);
  // The shown size is rounded, so the part can reach one pixel past the
  // source's edge: it never takes a column or row the source lacks.
  width = std::min(width, srcW - x);
  height = std::min(height, srcH - y);
  // A frame wholly beside the picture ends here, its overlap being zero or negative.
  if (width < 1 || height < 1)
    return r;
  r.ok = true;
  r.source = QRect(x, y, width, height);
  // The centre of the kept part on the canvas, so it can stay where it was seen: 11 + 24 = 35 in
  // the example.
  r.canvX = qint16(left + round(ws / c / 2));
  r.canvY = qint16(top + round(hs / c / 2));
  return r;
}

} // namespace cropframe
