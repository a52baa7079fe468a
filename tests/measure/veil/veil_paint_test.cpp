// The veil's painting, pixel by pixel: outline in the shape colour, the
// diagonal in that colour with its alpha, one-pixel shapes, 1-pixel lines
// without antialiasing, and the region that a repaint must cover.
#include "measure/veil/VeilShape.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QColor kShape(0x7F, 0x00, 0x7F);
const QColor kWhite(Qt::white);

veil::Frame frameFor(int ax, int ay, int cx, int cy, bool centre = false, bool square = false, bool oval = false) {
  veil::ShapeState s;
  veil::Geometry g;
  s.MemX = qint16(ax);
  s.MemY = qint16(ay);
  s.P_Xnbre = qint16(cx);
  s.P_Ynbre = qint16(cy);
  s.P_DrapCentre = centre;
  s.P_DrapCarre = square;
  s.P_DrapOval = oval;
  s.P_DrapQueEff = false;
  return veil::computeFrame(s, g);
}

QImage paint(const veil::Frame &f, QSize size = {400, 300}, QColor background = kWhite) {
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(background);
  QPainter p(&img);
  veil::paintFrame(p, f, kShape);
  return img;
}

// The shape colour with alpha 96 on the scale where 0 is opaque, laid on the
// background.
QColor blended(QColor background) {
  constexpr int a = 255 - 96;
  auto mix = [](int c, int b) { return (c * a + b * (255 - a) + 127) / 255; };
  return QColor(mix(kShape.red(), background.red()), mix(kShape.green(), background.green()),
                mix(kShape.blue(), background.blue()));
}

bool near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 && std::abs(a.blue() - b.blue()) <= 1;
}

QColor at(const QImage &img, int x, int y) {
  return img.pixelColor(x, y);
}

} // namespace

TEST(VeilPaint, RectangleOutlineCoversItsPixelsEndsIncluded) {
  const QImage img = paint(frameFor(100, 100, 160, 140));
  for (QPoint p : {QPoint(100, 100), QPoint(160, 100), QPoint(100, 140), QPoint(160, 140), QPoint(130, 100),
                   QPoint(100, 120), QPoint(160, 120), QPoint(130, 140)})
    EXPECT_EQ(at(img, p.x(), p.y()), kShape) << p.x() << "," << p.y();
  for (QPoint p : {QPoint(99, 100), QPoint(161, 120), QPoint(130, 99), QPoint(130, 141), QPoint(120, 130)})
    EXPECT_EQ(at(img, p.x(), p.y()), kWhite) << p.x() << "," << p.y();
}

TEST(VeilPaint, DiagonalIsTheShapeColourWithItsAlpha) {
  const QImage img = paint(frameFor(100, 100, 160, 140));
  EXPECT_TRUE(near(at(img, 130, 120), blended(kWhite))) << at(img, 130, 120).name().toStdString();
  EXPECT_TRUE(near(at(img, 103, 102), blended(kWhite)));
  // Over a coloured backdrop the diagonal lets it show through.
  const QColor green(0, 200, 0);
  const QImage onGreen = paint(frameFor(100, 100, 160, 140), {400, 300}, green);
  EXPECT_TRUE(near(at(onGreen, 130, 120), blended(green))) << at(onGreen, 130, 120).name().toStdString();
  EXPECT_EQ(at(onGreen, 160, 140), kShape); // the outline lies over the diagonal
}

TEST(VeilPaint, CentreModeDiagonalStopsOnePixelShortOfTheCorner) {
  const QImage img = paint(frameFor(200, 200, 230, 180, true));
  EXPECT_TRUE(near(at(img, 200, 200), blended(kWhite)));
  EXPECT_TRUE(near(at(img, 229, 181), blended(kWhite))) << at(img, 229, 181).name().toStdString();
  EXPECT_EQ(at(img, 230, 180), kShape);
  EXPECT_EQ(at(img, 231, 179), kWhite);
}

TEST(VeilPaint, OnePixelShapeSetsOnePixelOnly) {
  const QImage img = paint(frameFor(50, 60, 50, 60), {100, 100});
  EXPECT_EQ(at(img, 50, 60), kShape);
  int coloured = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      coloured += at(img, x, y) != kWhite;
  EXPECT_EQ(coloured, 1);
}

TEST(VeilPaint, ThinShapesAreLines) {
  const QImage img = paint(frameFor(50, 50, 50, 90)); // 1 x 41
  for (int y = 50; y <= 90; ++y)
    EXPECT_EQ(at(img, 50, y), kShape) << y;
  EXPECT_EQ(at(img, 49, 70), kWhite);
  EXPECT_EQ(at(img, 51, 70), kWhite);
  EXPECT_EQ(at(img, 50, 91), kWhite);
}

TEST(VeilPaint, NoAntialiasingOnlyThreeColours) {
  for (bool oval : {false, true}) {
    const QImage img = paint(frameFor(40, 30, 330, 250, false, false, oval));
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        colours.insert(img.pixel(x, y));
    EXPECT_LE(colours.size(), 3) << oval;
    EXPECT_TRUE(colours.contains(kShape.rgb()));
  }
}

TEST(VeilPaint, OvalIsInscribedInTheRectangle) {
  const veil::Frame f = frameFor(40, 30, 330, 250, false, false, true);
  const QImage img = paint(f);
  int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (at(img, x, y) == kShape) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  EXPECT_EQ(minX, 40);
  EXPECT_EQ(maxX, 330);
  EXPECT_EQ(minY, 30);
  EXPECT_EQ(maxY, 250);
  EXPECT_EQ(at(img, 330, 30), kWhite); // the corner belongs to the rectangle only
  EXPECT_EQ(at(img, 40, 140), kShape);
}

TEST(VeilPaint, RepaintRegionCoversEveryPaintedPixel) {
  const veil::Frame frames[] = {
      frameFor(100, 100, 160, 140),
      frameFor(20, 10, 1180, 890),
      frameFor(1180, 20, 10, 890, false, false, true),
      frameFor(600, 450, 1190, 890, true, false, true),
      frameFor(600, 450, 10, 20, true, true, true),
      frameFor(5, 450, 1195, 451),
      frameFor(5, 5, 6, 880, false, false, true),
      frameFor(300, 200, 303, 900, false, false, true),
      frameFor(20, 400, 1180, 403, false, false, true),
      frameFor(500, 500, 504, 505, false, false, true),
      frameFor(600, 450, 601, 880, true, false, true),
      frameFor(10, 10, 1190, 890, false, true, true),
      frameFor(1190, 880, 700, 860, false, false, true),
      frameFor(300, 700, 305, 20),
  };
  for (const veil::Frame &f : frames) {
    QImage img(1200, 900, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
      QPainter p(&img);
      veil::paintFrame(p, f, kShape);
    }
    const QRegion region = veil::frameRegion(f);
    qint64 area = 0;
    for (const QRect &r : region)
      area += qint64(r.width()) * r.height();
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qAlpha(img.pixel(x, y)) != 0) {
          ASSERT_TRUE(region.contains(QPoint(x, y))) << x << "," << y;
        }
    // A band, not the bounding box, for large shapes.
    if (f.rect.width() > 1000 && f.rect.height() > 800) {
      EXPECT_LT(area, qint64(f.rect.width()) * f.rect.height() / 3);
    }
  }
}

// The repaint region of a large shape is a band a few points wide along
// its lines (its outline and its diagonal), the oval's about as narrow as
// the rectangle's: on average at most 8 points across for a rectangle's
// straight sides, 14 for an oval, whose slanted parts the band's
// rectangles follow in steps.
TEST(VeilPaint, LargeShapesRepaintBandsAlongTheirLines) {
  auto areaOf = [](const QRegion &region) {
    qint64 area = 0;
    for (const QRect &r : region)
      area += qint64(r.width()) * r.height();
    return area;
  };
  for (QPoint corner : {QPoint(3800, 2100), QPoint(1900, 300), QPoint(400, 2000), QPoint(700, 600)}) {
    const double w = corner.x() - 20, h = corner.y() - 20;
    const double diagonal = std::hypot(w, h);
    const double a = w / 2, b = h / 2; // the oval's perimeter, by Ramanujan's formula
    const double ovalLength = M_PI * (3 * (a + b) - std::sqrt((3 * a + b) * (a + 3 * b))) + diagonal;
    const double rectangleLength = 2 * (w + h) + diagonal;
    const veil::Frame oval = frameFor(20, 20, corner.x(), corner.y(), false, false, true);
    const veil::Frame rectangle = frameFor(20, 20, corner.x(), corner.y());
    EXPECT_LT(double(areaOf(veil::frameRegion(oval))), 14 * ovalLength) << corner.x() << "," << corner.y();
    EXPECT_LT(double(areaOf(veil::frameRegion(rectangle))), 8 * rectangleLength) << corner.x() << "," << corner.y();
    EXPECT_LT(veil::frameRegion(oval).rectCount(), 1000);
  }
}
