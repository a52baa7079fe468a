#include "QtPrint.h"
#include "TurnHold.h"
#include "util/plain/FnctsImage.h"
#include "util/plain/FnctsPlain.h"

#include <QImage>
#include <QTransform>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A picture whose every pixel is different and opaque.
QImage sample(int w, int h, int dpiX = 72, int dpiY = 96) {
  QImage img(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, qRgba(x * 7 % 256, y * 13 % 256, (x + y * w) % 256, 255));
  img.setDotsPerMeterX(qRound(dpiX / 0.0254));
  img.setDotsPerMeterY(qRound(dpiY / 0.0254));
  return img;
}

bool samePixels(const QImage &a, const QImage &b) {
  if (a.size() != b.size())
    return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        return false;
  return true;
}

class Images : public ::testing::Test {
protected:
  void TearDown() override { Fncts::ArretUrg = false; }
};

TEST_F(Images, PairsThatUndoEachOther) {
  const QImage src = sample(5, 3);
  EXPECT_TRUE(samePixels(Fncts::FlipImg(Fncts::FlipImg(src, true), true), src));
  EXPECT_TRUE(samePixels(Fncts::FlipImg(Fncts::FlipImg(src, false), false), src));
  EXPECT_TRUE(samePixels(Fncts::PivotImg(Fncts::PivotImg(src, 2, false), 2, false), src));
  EXPECT_TRUE(samePixels(Fncts::PivotImg(Fncts::PivotImg(src, 1, false), 3, false), src));
  for (int8_t mode : {1, 3}) {
    QImage img = src;
    for (int i = 0; i < 4; ++i)
      img = Fncts::PivotImg(img, mode, false);
    EXPECT_TRUE(samePixels(img, src)) << int(mode);
  }
  // A half turn is both flips.
  EXPECT_TRUE(samePixels(Fncts::PivotImg(src, 2, false), Fncts::FlipImg(Fncts::FlipImg(src, true), false)));
}

TEST_F(Images, AgreesWithQtsOwnTransforms) {
  const QImage src = sample(7, 4);
  EXPECT_TRUE(samePixels(Fncts::PivotImg(src, 1, false), src.transformed(QTransform().rotate(90))));
  EXPECT_TRUE(samePixels(Fncts::PivotImg(src, 3, false), src.transformed(QTransform().rotate(-90))));
  EXPECT_TRUE(samePixels(Fncts::FlipImg(src, true), src.mirrored(false, true)));
  EXPECT_TRUE(samePixels(Fncts::FlipImg(src, false), src.mirrored(true, false)));
}

TEST_F(Images, CornersGoWhereTheModeSays) {
  const QImage src = sample(4, 3);
  const QRgb topLeft = src.pixel(0, 0);
  const QImage m1 = Fncts::PivotImg(src, 1, false), m2 = Fncts::PivotImg(src, 2, false),
               m3 = Fncts::PivotImg(src, 3, false);
  EXPECT_EQ(m1.pixel(m1.width() - 1, 0), topLeft);
  EXPECT_EQ(m2.pixel(m2.width() - 1, m2.height() - 1), topLeft);
  EXPECT_EQ(m3.pixel(0, m3.height() - 1), topLeft);
  const QImage upside = Fncts::FlipImg(src, true);
  for (int x = 0; x < src.width(); ++x)
    EXPECT_EQ(upside.pixel(x, src.height() - 1), src.pixel(x, 0));
}

TEST_F(Images, SizesAndResolutions) {
  const QImage src = sample(6, 2, 72, 96);
  for (int8_t mode : {1, 3}) {
    const QImage out = Fncts::PivotImg(src, mode, false);
    EXPECT_EQ(out.size(), QSize(2, 6));
    EXPECT_EQ(qRound(out.dotsPerMeterX() * 0.0254), 96);
    EXPECT_EQ(qRound(out.dotsPerMeterY() * 0.0254), 72);
  }
  for (const QImage &out : {Fncts::PivotImg(src, 2, false), Fncts::FlipImg(src, true), Fncts::FlipImg(src, false)}) {
    EXPECT_EQ(out.size(), QSize(6, 2));
    EXPECT_EQ(qRound(out.dotsPerMeterX() * 0.0254), 72);
    EXPECT_EQ(qRound(out.dotsPerMeterY() * 0.0254), 96);
    EXPECT_TRUE(out.hasAlphaChannel());
  }
}

TEST_F(Images, OnePixelAndOtherFormats) {
  const QImage one = sample(1, 1);
  for (int8_t mode : {1, 2, 3})
    EXPECT_TRUE(samePixels(Fncts::PivotImg(one, mode, false), one));
  EXPECT_TRUE(samePixels(Fncts::FlipImg(one, true), one));
  // A 24-bit source with no alpha: every output pixel opaque, none left clear.
  const QImage rgb = sample(5, 4).convertToFormat(QImage::Format_RGB888);
  const QImage out = Fncts::PivotImg(rgb, 1, false);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x)
      EXPECT_EQ(qAlpha(out.pixel(x, y)), 255);
  EXPECT_TRUE(samePixels(out, rgb.convertToFormat(QImage::Format_ARGB32).transformed(QTransform().rotate(90))));
  // Translucent pixels keep their alpha.
  QImage clear(2, 2, QImage::Format_ARGB32);
  clear.fill(qRgba(10, 20, 30, 40));
  EXPECT_EQ(Fncts::FlipImg(clear, false).pixel(0, 0), qRgba(10, 20, 30, 40));
}

// Every pixel format a picture can be opened in, on odd sizes, strips and a
// picture large enough to be turned in bands on several threads: each turn
// and flip gives exactly Qt's own transform, in the same format.
TEST_F(Images, EqualQtsTransformsInEveryFormat) {
  const QSize sizes[] = {{37, 23}, {1, 1}, {1, 301}, {301, 1}, {613, 509}};
  for (const QSize &size : sizes) {
    // Translucent, different pixels, so no format hides a misplaced one.
    QImage base(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x)
        base.setPixel(x, y, qRgba(x * 7 % 256, y * 13 % 256, (x * 3 + y * 5) % 256, (x + y) % 2 ? 255 : 90 + x % 100));
    for (int f = QImage::Format_Mono; f < QImage::NImageFormats; ++f) {
      const auto format = QImage::Format(f);
      const QImage src = base.convertToFormat(format);
      ASSERT_EQ(src.format(), format);
      const struct {
        const char *what;
        QImage ours, qt;
      } cases[] = {
          {"quarter clockwise", Fncts::PivotImg(src, 1, true), src.transformed(QTransform().rotate(90))},
          {"half turn", Fncts::PivotImg(src, 2, true), src.transformed(QTransform().rotate(180))},
          {"quarter counter-clockwise", Fncts::PivotImg(src, 3, true), src.transformed(QTransform().rotate(-90))},
          {"upside down", Fncts::FlipImg(src, true), src.mirrored(false, true)},
          {"left to right", Fncts::FlipImg(src, false), src.mirrored(true, false)},
      };
      for (const auto &k : cases) {
        ASSERT_EQ(k.qt.format(), format) << k.what;
        EXPECT_EQ(k.ours.format(), format) << k.what << " format " << f << " " << size.width() << "x" << size.height();
        EXPECT_TRUE(k.ours == k.qt) << k.what << " format " << f << " " << size.width() << "x" << size.height();
      }
    }
  }
}

TEST_F(Images, CounterEndsAtTheStepsOnSeveralThreads) {
  const QImage src = sample(1203, 777);
  Fncts::PivotImg(src, 1, true);
  EXPECT_EQ(Fncts::FnctsPivImgNbre, 1203);
  Fncts::PivotImg(src, 3, true);
  EXPECT_EQ(Fncts::FnctsPivImgNbre, 1203);
  Fncts::PivotImg(src, 2, true);
  EXPECT_EQ(Fncts::FnctsPivImgNbre, 777);
}

// A stop asked while the bands are turning (the key handler sets the flag
// on the user-interface thread): no picture, and the counter holds the
// steps done, short of the end.
TEST_F(Images, StopInTheMiddleOfATurn) {
  for (int8_t mode : {1, 2}) {
    const QImage src = sample(3000, 3000);
    Fncts::ArretUrg = false;
    Fncts::FnctsPivImgNbre = -1; // the turn sets 0 first
    testsupport::ScopedTurnHold hold(64);
    std::thread keyHandler([&] {
      testsupport::spinUntil([&] { return hold.reached() || Fncts::ArretUrg.load(); });
      Fncts::ArretUrg = true;
    });
    const QImage out = Fncts::PivotImg(src, mode, true);
    Fncts::ArretUrg = true; // lets the other thread end if the turn never got there
    keyHandler.join();
    EXPECT_TRUE(hold.reached()) << int(mode);
    EXPECT_TRUE(out.isNull()) << int(mode);
    EXPECT_GE(Fncts::FnctsPivImgNbre.load(), 64) << int(mode);
    EXPECT_LT(Fncts::FnctsPivImgNbre.load(), 3000) << int(mode);
    Fncts::ArretUrg = false;
  }
}

TEST_F(Images, BadModesGiveNoneAndLeaveTheCounter) {
  Fncts::FnctsPivImgNbre = 77;
  EXPECT_TRUE(Fncts::PivotImg(sample(3, 3), 0, false).isNull());
  EXPECT_TRUE(Fncts::PivotImg(sample(3, 3), 4, false).isNull());
  EXPECT_EQ(Fncts::FnctsPivImgNbre, 77);
}

TEST_F(Images, CounterEndsAtTheNumberOfOuterSteps) {
  const QImage src = sample(6, 4);
  Fncts::PivotImg(src, 1, true);
  EXPECT_EQ(Fncts::FnctsPivImgNbre, 6); // one step per source column
  Fncts::PivotImg(src, 2, true);
  EXPECT_EQ(Fncts::FnctsPivImgNbre, 4); // one step per source row
}

TEST_F(Images, StopRequest) {
  const QImage src = sample(6, 4);
  Fncts::FnctsPivImgNbre = 5;
  Fncts::ArretUrg = true;
  EXPECT_TRUE(Fncts::PivotImg(src, 1, true).isNull());
  EXPECT_EQ(Fncts::FnctsPivImgNbre, 0);
  EXPECT_FALSE(Fncts::PivotImg(src, 1, false).isNull()); // ignored without honour stop
  EXPECT_TRUE(Fncts::ArretUrg);                          // never cleared here
}

} // namespace

namespace {

// An inch is 25.4 mm exactly: 254 dpi are 10000 dots a metre, 100 a
// centimetre. Both ways, unrounded, and back again.
TEST(ResolutionUnits, DotsPerInchMetreAndCentimetre) {
  const struct {
    double dpi, dpm;
  } cases[] = {{254, 10000},
               {72, 2834.6456692913385},
               {96, 3779.5275590551178},
               {300, 11811.023622047245},
               {1, 39.370078740157481},
               {0, 0},
               {32767, 1290039.3700787402}};
  for (const auto &k : cases) {
    EXPECT_DOUBLE_EQ(Fncts::DpmFromDpi(k.dpi), k.dpm) << k.dpi;
    EXPECT_DOUBLE_EQ(Fncts::DpiFromDpm(k.dpm), k.dpi) << k.dpm;
    EXPECT_DOUBLE_EQ(Fncts::DpiFromDpm(Fncts::DpmFromDpi(k.dpi)), k.dpi) << k.dpi;
    EXPECT_DOUBLE_EQ(Fncts::DpiFromDpcm(k.dpm / 100), k.dpi) << k.dpm;
  }
  // Qt's whole dots a metre for 72 dpi give 72.009 dpi back.
  EXPECT_NEAR(Fncts::DpiFromDpm(2835), 72.009, 1e-12);
  EXPECT_NEAR(Fncts::DpiFromDpcm(28), 71.12, 1e-12);
}

} // namespace
