/*
 * Exercises the picture model without any window. Small pictures whose pixels encode their own
 * position are loaded, changed through the model's acts, and compared pixel by pixel with a
 * mapping written beside each case. Rows run on a fresh Picture, so none inherits coefficients or
 * the unsaved mark from the one before. PictureBuilder puts a coefficient straight to a starting
 * value, and the act under test then works from it. Fncts::ArretUrg is the one state shared
 * between models here, so whoever raises it must lower it again.
 */
#include "capture/plain/CaptFiles.h"
#include "capture/plain/PictureModel.h"
#include "util/plain/FnctsPlain.h"

#include "PictureBuilder.h"

#include <QImage>
#include <QScopeGuard>
#include <functional>
#include <gtest/gtest.h>

namespace {

using captpicture::Picture;

// A w x h picture at dpiH x dpiV whose every pixel tells where it lies:
// red the column, green the row.
QImage marked(int w, int h, int dpiH = 72, int dpiV = 72) {
  QImage p(w, h, QImage::Format_RGB32);
  // The marks are distinct for up to 26 columns and 26 rows (10 * 25 = 250). Beyond that qRgb
  // keeps the low eight bits only, so in the large pictures of the saved-size cases a pixel no
  // longer tells its place.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.setPixel(x, y, qRgb(10 * x, 10 * y, 7));
  // QImage keeps its resolution in whole dots per metre, so dpi are converted on the way in and
  // converted back with dpiFromDpm before any comparison.
  p.setDotsPerMeterX(captfiles::dpmFromDpi(dpiH));
  p.setDotsPerMeterY(captfiles::dpmFromDpi(dpiV));
  return p;
}

// A model holding the picture as an opened file, its changes saved.
Picture holding(const QImage &p) {
  Picture m;
  // The arguments after the picture say that it is no capture, at scale 1, with an empty veil, so
  // nothing is cut and the resolution is read from the picture itself.
  m.load(p, false, 1, QRect());
  return m;
}

// The expected pixel is looked up from the result back to the source, so each shown pixel is
// accounted for. Unequal sides and unequal resolutions make an accidental exchange of the two axes
// visible.
TEST(PictureModel, FlipsMirrorEitherWayAndKeepTheRest) {
  const struct {
    // True mirrors across the horizontal axis, which exchanges rows: in the 5 x 3 picture, (1, 0)
    // then shows the source's (1, 2). False exchanges columns, and (1, 0) shows (3, 0).
    bool horizontalAxis;
    std::function<QPoint(int, int)> from; // the source pixel shown at (x, y) of 5 x 3
  } cases[] = {{true, [](int x, int y) { return QPoint(x, 2 - y); }},
               {false, [](int x, int y) { return QPoint(4 - x, y); }}};
  for (const auto &k : cases) {
    const QImage source = marked(5, 3, 100, 200);
    Picture m = holding(source);
    // A coefficient other than the 1 a load gives, so that a flip which reset it would be noticed.
    testsupport::PictureBuilder(m).sizeCoefficient(3);
    m.flip(k.horizontalAxis);
    ASSERT_EQ(m.ImgCapt().size(), QSize(5, 3)) << k.horizontalAxis;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(m.ImgCapt().pixel(x, y), source.pixel(k.from(x, y))) << k.horizontalAxis << " " << x << "," << y;
    EXPECT_EQ(QSize(m.ImgC_W(), m.ImgC_H()), QSize(5, 3));
    EXPECT_EQ(QSize(m.ImgC_DpiH(), m.ImgC_DpiV()), QSize(100, 200));
    // The load's own value for 100 x 200 dpi: 100 / 70 = 1 and 200 / 70 = 2 in whole numbers, and
    // their mean 3 / 2 gives 1.
    EXPECT_EQ(m.CoeffDpi(), 1);
    EXPECT_EQ(m.CoeffDim(), 3);
    EXPECT_TRUE(m.DrapSauverImg());
    // Twice the same way gives the picture back.
    m.flip(k.horizontalAxis);
    EXPECT_EQ(m.ImgCapt(), source);
  }
}

// The mapping here runs from source to result, the other way round from the flips. Sides of 5 and
// 3 have no common centre line to hide an off-by-one error, and 100 x 300 dpi shows whether the
// resolution follows the sides.
TEST(PictureModel, TurnsOfOddSizesMoveEveryPixelAndSwapTheResolutionOnAQuarter) {
  const int w = 5, h = 3;
  const struct {
    // 1 is a quarter turn clockwise, 3 a quarter turn the other way, 2 a half turn.
    int mode;
    QSize size;
    // For mode 1 the source's top-right pixel (4, 0) goes to (3 - 1 - 0, 4) = (2, 4), the
    // bottom-right of the 3 x 5 result.
    std::function<QPoint(int, int)> to; // where the source pixel (x, y) goes
    QSize dpi;
  } cases[] = {
      {1, QSize(h, w), [](int x, int y) { return QPoint(h - 1 - y, x); }, QSize(300, 100)},
      {3, QSize(h, w), [](int x, int y) { return QPoint(y, w - 1 - x); }, QSize(300, 100)},
      {2, QSize(w, h), [](int x, int y) { return QPoint(w - 1 - x, h - 1 - y); }, QSize(100, 300)},
  };
  for (const auto &k : cases) {
    const QImage source = marked(w, h, 100, 300);
    Picture m = holding(source);
    // Read after the load and before the turn, so the later comparison holds whatever values the
    // load derives from 100 x 300 dpi.
    const qint16 coeffDpi = m.CoeffDpi(), baseH = m.BaseDpiH(), baseV = m.BaseDpiV();
    testsupport::PictureBuilder(m).sizeCoefficient(-2);
    ASSERT_TRUE(m.turn(k.mode)) << k.mode;
    // Fatal on a mismatch, because the loop below reads pixels at places computed for this size.
    ASSERT_EQ(m.ImgCapt().size(), k.size) << k.mode;
    EXPECT_EQ(QSize(m.ImgC_W(), m.ImgC_H()), k.size) << k.mode;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        EXPECT_EQ(m.ImgCapt().pixel(k.to(x, y)), source.pixel(x, y)) << k.mode << " " << x << "," << y;
    EXPECT_EQ(QSize(m.ImgC_DpiH(), m.ImgC_DpiV()), k.dpi) << k.mode;
    // The coefficients and the base resolution are the loaded picture's.
    EXPECT_EQ(m.CoeffDpi(), coeffDpi) << k.mode;
    // The base resolution keeps its loaded order even after a quarter turn, although the picture's
    // own dpi change places.
    EXPECT_EQ(QSize(m.BaseDpiH(), m.BaseDpiV()), QSize(baseH, baseV)) << k.mode;
    EXPECT_EQ(m.CoeffDim(), -2) << k.mode;
    EXPECT_TRUE(m.DrapSauverImg()) << k.mode;
  }
}

// A turn can fail in three ways: an unknown mode, a stop asked while it works, or an empty result
// handed to takeTurn. In each the pixels and the unsaved mark must stay as they were.
TEST(PictureModel, ATurnThatGivesNothingChangesNothing) {
  const QImage source = marked(5, 3);
  {
    Picture m = holding(source);
    EXPECT_FALSE(m.turn(4));
    EXPECT_EQ(m.ImgCapt(), source);
    EXPECT_FALSE(m.DrapSauverImg());
  }
  {
    Fncts::ArretUrg = true; // the stop asked before the turn's first band
    // The flag is static and outlives this block. Left raised, it would stop the turns of the
    // tests that follow in the same process.
    const auto reset = qScopeGuard([] { Fncts::ArretUrg = false; });
    Picture m = holding(source);
    EXPECT_FALSE(m.turn(1));
    EXPECT_EQ(m.ImgCapt(), source);
    EXPECT_EQ(QSize(m.ImgC_W(), m.ImgC_H()), QSize(5, 3));
    EXPECT_FALSE(m.DrapSauverImg());
  }
  {
    Picture m = holding(source);
    // A null picture stands for a turn that was stopped, so takeTurn must refuse it and not
    // replace the held picture with nothing.
    EXPECT_FALSE(m.takeTurn(QImage()));
    EXPECT_EQ(m.ImgCapt(), source);
    EXPECT_FALSE(m.DrapSauverImg());
  }
}

// The result takes the size of the asked rectangle even where that hangs over the picture or
// misses it entirely; it is not clipped to the source.
TEST(PictureModel, CropsInsideAtTheEdgesAndBeyond) {
  const int w = 6, h = 4;
  const struct {
    const char *what;
    QRect rect;
  } cases[] = {
      {"inside", QRect(1, 1, 3, 2)},
      {"the whole picture", QRect(0, 0, w, h)},
      {"the top-left pixel", QRect(0, 0, 1, 1)},
      {"the bottom-right corner", QRect(w - 2, h - 2, 2, 2)},
      {"over the left and top edges", QRect(-2, -1, 4, 3)},
      {"over the right and bottom edges", QRect(w - 2, h - 1, 5, 4)},
      {"wholly beyond", QRect(w + 3, 0, 2, 2)},
  };
  for (const auto &k : cases) {
    const QImage source = marked(w, h, 150, 300);
    Picture m = holding(source);
    m.crop(k.rect);
    const QImage &out = m.ImgCapt();
    ASSERT_EQ(out.size(), k.rect.size()) << k.what;
    EXPECT_EQ(QSize(m.ImgC_W(), m.ImgC_H()), k.rect.size()) << k.what;
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x) {
        // For the rectangle at (-2, -1), result pixel (0, 0) lies outside the source and is black,
        // while result pixel (2, 1) is the source's (0, 0).
        const QPoint at = k.rect.topLeft() + QPoint(x, y);
        // Qt's copy gives black beyond the source.
        const QRgb expected = source.rect().contains(at) ? source.pixel(at) : qRgb(0, 0, 0);
        EXPECT_EQ(out.pixel(x, y), expected) << k.what << " " << x << "," << y;
      }
    // The resolution is held twice, in the picture and in the model's own fields, and a crop must
    // leave both right.
    EXPECT_EQ(captfiles::dpiFromDpm(out.dotsPerMeterX()), 150) << k.what;
    EXPECT_EQ(captfiles::dpiFromDpm(out.dotsPerMeterY()), 300) << k.what;
    EXPECT_EQ(QSize(m.ImgC_DpiH(), m.ImgC_DpiV()), QSize(150, 300)) << k.what;
    EXPECT_TRUE(m.DrapSauverImg()) << k.what;
    // QImage copies share their pixels until one is written, so a crop that wrote without
    // detaching would alter the caller's picture too.
    EXPECT_EQ(source, marked(w, h, 150, 300)) << "the source is not changed";
  }
}

// Changes to the pixels set the mark by themselves. Steps of a coefficient do not: the caller
// follows them with markChangedIfHeld, which leaves an empty model clean.
TEST(PictureModel, TheUnsavedMarkAfterEachAct) {
  const struct {
    const char *what;
    bool held;
    std::function<void(Picture &)> act;
    bool marked; // from clean
  } cases[] = {
      {"flip", true, [](Picture &m) { m.flip(true); }, true},
      {"flip of nothing", false, [](Picture &m) { m.flip(false); }, false},
      {"turn", true, [](Picture &m) { m.turn(2); }, true},
      {"crop", true, [](Picture &m) { m.crop(QRect(0, 0, 2, 2)); }, true},
      {"a DPI or size arrow", true, [](Picture &m) { m.markChangedIfHeld(); }, true},
      {"a DPI or size arrow without a picture", false, [](Picture &m) { m.markChangedIfHeld(); }, false},
      {"the DPI step itself", true, [](Picture &m) { m.stepDpi(1); }, false},
      {"the size step itself", true, [](Picture &m) { m.stepSize(-1, true); }, false},
      {"DPI reset", true, [](Picture &m) { m.InitCoeffDpi(); }, false},
      {"size reset", true, [](Picture &m) { m.resetSize(); }, false},
      {"fitting the size", true, [](Picture &m) { m.fitSavedSize(); }, false},
      {"the saved picture", true, [](Picture &m) { (void)m.savedPicture(); }, false},
      {"a new capture", false, [](Picture &m) { m.markChanged(); }, true},
  };
  for (const auto &k : cases) {
    Picture m;
    // Loading a null picture installs a placeholder, which counts as a held picture. It has to be
    // dropped before the model is really empty.
    m.load(k.held ? marked(4, 3) : QImage(), false, 1, QRect());
    if (!k.held)
      m.dropPlaceholder();
    ASSERT_FALSE(m.DrapSauverImg());
    k.act(m);
    EXPECT_EQ(m.DrapSauverImg(), k.marked) << k.what;
    // A load keeps the mark, a save clears it.
    m.load(marked(2, 2), false, 1, QRect());
    EXPECT_EQ(m.DrapSauverImg(), k.marked) << k.what;
    m.markClean();
    EXPECT_FALSE(m.DrapSauverImg()) << k.what;
  }
}

// The one who shows the picture is told of every change of the picture,
// once, with its kind, and only once the change is whole; the coefficients
// and the mark tell nobody.
TEST(PictureModel, EveryChangeOfThePictureIsToldOnceWhenItIsWhole) {
  using Change = Picture::Change;
  const struct {
    const char *what;
    bool held;
    std::function<void(Picture &)> act;
    // The kinds in the order they are told; an empty list means that the listener must not be
    // called.
    QList<Change> told;
  } cases[] = {
      {"a load", false, [](Picture &m) { m.load(marked(3, 2, 150, 150), false, 1, QRect()); }, {Change::NewPicture}},
      {"a capture of the veil",
       false,
       [](Picture &m) { m.load(marked(8, 6), true, 2, QRect(1, 1, 2, 1)); },
       {Change::NewPicture}},
      {"a load of nothing, its placeholder let go",
       false,
       [](Picture &m) {
         // Two changes are told, one when the placeholder comes in and one when it goes, since
         // each replaces what is on show.
         m.load(QImage(), false, 1, QRect());
         m.dropPlaceholder();
       },
       {Change::NewPicture, Change::NewPicture}},
      {"flip", true, [](Picture &m) { m.flip(true); }, {Change::Edited}},
      {"flip of nothing", false, [](Picture &m) { m.flip(false); }, {}},
      {"turn", true, [](Picture &m) { m.turn(1); }, {Change::Edited}},
      {"a turn's end taken", true, [](Picture &m) { m.takeTurn(marked(3, 4, 300, 100)); }, {Change::Edited}},
      {"a stopped turn", true, [](Picture &m) { m.takeTurn(QImage()); }, {}},
      {"crop", true, [](Picture &m) { m.crop(QRect(1, 0, 2, 2)); }, {Change::Edited}},
      {"the coefficients' steps",
       true,
       [](Picture &m) {
         m.stepDpi(1);
         m.stepSize(1, false);
         m.stepSize(-1, true);
       },
       {}},
      {"the resets",
       true,
       [](Picture &m) {
         m.InitCoeffDpi();
         m.resetSize();
       },
       {}},
      {"fitting the size", true, [](Picture &m) { (void)m.fitSavedSize(); }, {}},
      {"the marks",
       true,
       [](Picture &m) {
         m.markChanged();
         m.markChangedIfHeld();
         m.markClean();
       },
       {}},
  };
  for (const auto &k : cases) {
    Picture m;
    m.load(k.held ? marked(4, 3) : QImage(), false, 1, QRect());
    if (!k.held)
      m.dropPlaceholder();
    QList<Change> told;
    // What the listener sees when told.
    QSize size, dpi;
    bool unsaved = false;
    QImage picture;
    // Set only after the preparing load, so that the list holds nothing but what the act itself
    // tells.
    m.setListener([&](Change change) {
      told.append(change);
      size = QSize(m.ImgC_W(), m.ImgC_H());
      dpi = QSize(m.ImgC_DpiH(), m.ImgC_DpiV());
      unsaved = m.DrapSauverImg();
      picture = m.ImgCapt();
    });
    k.act(m);
    EXPECT_EQ(told, k.told) << k.what;
    // The listener's last view must equal the final state. For the veil row it has to see the cut
    // 4 x 2 picture and not the 8 x 6 capture, and for an edit the unsaved mark must already be
    // set when it is called.
    if (!told.isEmpty()) {
      EXPECT_EQ(size, QSize(m.ImgC_W(), m.ImgC_H())) << k.what;
      EXPECT_EQ(size, m.ImgCapt().size()) << k.what;
      EXPECT_EQ(dpi, QSize(m.ImgC_DpiH(), m.ImgC_DpiV())) << k.what;
      EXPECT_EQ(unsaved, m.DrapSauverImg()) << k.what;
      EXPECT_EQ(picture, m.ImgCapt()) << k.what;
    }
  }
}

// For a file the coefficient is the mean of both dpi divided by 70, in whole numbers and at least
// 1, and the base is the dpi divided by it: 300 gives 4 and 75, 1200 gives 17 and 1200 / 17 =
// 70.6, rounded to 71. A capture ignores the picture's dpi: the base is 72, and the coefficient is
// 1 at scale 1 and 2 at scales 1.6 and 3.
TEST(PictureModel, LoadingGivesTheCoefficientsAndTheBaseResolution) {
  const struct {
    const char *what;
    int dpiH, dpiV;
    bool capture;
    double scale;
    int coeffDpi, baseH, baseV, imgDpiH;
  } cases[] = {
      {"72 dpi", 72, 72, false, 1, 1, 72, 72, 72},
      {"300 dpi", 300, 300, false, 1, 4, 75, 75, 300},
      {"150 x 100 dpi", 150, 100, false, 1, 1, 150, 100, 150},
      {"1200 dpi", 1200, 1200, false, 1, 17, 71, 71, 1200},
      {"capture at scale 1", 300, 300, true, 1, 1, 72, 72, 72},
      {"capture at scale 1.6", 72, 72, true, 1.6, 2, 72, 72, 144},
      {"capture at scale 3", 72, 72, true, 3, 2, 72, 72, 144},
  };
  for (const auto &k : cases) {
    Picture m;
    // Set before the load, so that the 1 expected at the end proves that the load resets the size
    // coefficient.
    testsupport::PictureBuilder(m).sizeCoefficient(5);
    // The result is true only when a placeholder had to be made, as for the null picture in the
    // next test.
    EXPECT_FALSE(m.load(marked(8, 6, k.dpiH, k.dpiV), k.capture, k.scale, QRect())) << k.what;
    EXPECT_EQ(m.CoeffDpi(), k.coeffDpi) << k.what;
    EXPECT_EQ(QSize(m.BaseDpiH(), m.BaseDpiV()), QSize(k.baseH, k.baseV)) << k.what;
    EXPECT_EQ(m.ImgC_DpiH(), k.imgDpiH) << k.what;
    // The picture's metadata is rewritten to agree with the fields: a capture arriving at 300 dpi
    // leaves at 72.
    EXPECT_EQ(captfiles::dpiFromDpm(m.ImgCapt().dotsPerMeterX()), k.imgDpiH) << k.what;
    EXPECT_EQ(QSize(m.ImgC_W(), m.ImgC_H()), QSize(8, 6)) << k.what;
    EXPECT_EQ(m.CoeffDim(), 1) << k.what;
  }
}

TEST(PictureModel, ACaptureOfTheVeilIsCutToItAndNothingIsAPlaceholder) {
  const struct {
    const char *what;
    double scale;
    // The veil is in points and is multiplied by the scale before the cut: (1, 1, 2, 1) at scale 2
    // keeps (2, 2, 4, 2). It is then limited to the capture, and one that misses the capture
    // altogether cuts nothing.
    QRect veil;
    QRect kept; // in pixels of the capture
  } cases[] = {
      {"inside at scale 1", 1, QRect(2, 1, 3, 2), QRect(2, 1, 3, 2)},
      {"at scale 2, in points", 2, QRect(1, 1, 2, 1), QRect(2, 2, 4, 2)},
      {"over the edge", 1, QRect(6, 4, 10, 10), QRect(6, 4, 2, 2)},
      {"beyond: no cut", 1, QRect(20, 20, 5, 5), QRect(0, 0, 8, 6)},
  };
  for (const auto &k : cases) {
    const QImage source = marked(8, 6);
    Picture m;
    m.load(source, true, k.scale, k.veil);
    ASSERT_EQ(m.ImgCapt().size(), k.kept.size()) << k.what;
    EXPECT_EQ(QSize(m.ImgC_W(), m.ImgC_H()), k.kept.size()) << k.what;
    // One pixel is enough to place the cut, since every mark in an 8 x 6 picture is different.
    EXPECT_EQ(m.ImgCapt().pixel(0, 0), source.pixel(k.kept.topLeft())) << k.what;
  }
  Picture m;
  EXPECT_TRUE(m.load(QImage(), false, 1, QRect()));
  EXPECT_EQ(QSize(m.ImgC_W(), m.ImgC_H()), QSize(100, 100));
  EXPECT_EQ(m.ImgCapt().pixel(50, 50), qRgb(0, 0, 0));
  m.dropPlaceholder();
  EXPECT_TRUE(m.ImgCapt().isNull());
  EXPECT_EQ(QSize(m.ImgC_W(), m.ImgC_H()), QSize(0, 0));
  EXPECT_EQ(QSize(m.ImgC_DpiH(), m.ImgC_DpiV()), QSize(72, 72));
  EXPECT_EQ(QSize(m.BaseDpiH(), m.BaseDpiV()), QSize(72, 72));
  EXPECT_EQ(m.CoeffDpi(), 1);
  EXPECT_EQ(m.CoeffDim(), 1);
}

// The dpi coefficient stays within 1 to 10. The size coefficient runs from -10 to 10, where a
// negative value divides; 1 and -2 are neighbours, as -1 and 0 would mean nothing.
TEST(PictureModel, CoefficientStepsStayWithinTheirRanges) {
  const struct {
    int dpiFrom, dpiStep, dpiTo;
    double dimFrom;
    int dimStep;
    // Fine steps move by a tenth between 0.1 and 10 and leave a divisor alone. Coarse steps go to
    // the next whole number, so 1.3 becomes 2 upwards and 1 downwards.
    bool fine;
    double dimTo;
  } cases[] = {
      {1, 1, 2, 1, 1, false, 2},   {10, 1, 10, 10, 1, false, 10},  {1, -1, 1, 1, -1, false, -2},
      {2, -1, 1, -2, 1, false, 1}, {5, 0, 5, -10, -1, false, -10}, {5, 0, 5, -3, 1, false, -2},
      {5, 0, 5, 1.3, 1, false, 2}, {5, 0, 5, 1.3, -1, false, 1},   {5, 0, 5, 9.9, 1, true, 10},
      {5, 0, 5, 10, 1, true, 10},  {5, 0, 5, 0.2, -1, true, 0.1},  {5, 0, 5, 0.1, -1, true, 0.1},
      {5, 0, 5, -2, 1, true, -2},
  };
  for (const auto &k : cases) {
    Picture m = holding(marked(4, 4));
    testsupport::PictureBuilder(m).dpiCoefficient(k.dpiFrom);
    testsupport::PictureBuilder(m).sizeCoefficient(k.dimFrom);
    m.stepDpi(k.dpiStep);
    m.stepSize(k.dimStep, k.fine);
    EXPECT_EQ(m.CoeffDpi(), k.dpiTo) << k.dpiFrom << " " << k.dpiStep;
    EXPECT_DOUBLE_EQ(m.CoeffDim(), k.dimTo) << k.dimFrom << " " << k.dimStep << " fine " << k.fine;
  }
}

TEST(PictureModel, TheSavedPictureHasTheSavedSizeAndResolution) {
  const struct {
    int w, h, coeffDpi;
    double coeffDim;
    // A positive coefficient multiplies the sides and a negative one divides them, with rounding:
    // 1 / 2 gives 1 but 1 / 3 gives 0, hence the empty 0 x 0 picture.
    QSize saved;
    // Whether fitSavedSize had to reduce the coefficient. 4000 * 9.9 = 39600 is too wide and so is
    // 4000 * 9, so it falls to 8 and 32000.
    bool lowered;
    bool built = true; // the saved picture built and read (a few megapixels at most)
  } cases[] = {
      {800, 600, 1, 1, QSize(800, 600), false},
      {800, 600, 2, 2, QSize(1600, 1200), false},
      {800, 600, 1, -4, QSize(200, 150), false},
      {3, 3, 1, -3, QSize(1, 1), false},
      {1, 1, 1, -3, QSize(0, 0), false},
      {4000, 30, 1, 8, QSize(32000, 240), false},
      {4000, 30, 1, 10, QSize(32000, 240), true},
      {4000, 30, 1, 9.9, QSize(32000, 240), true},
      // A source side beyond the limit: the smallest divisor that fits.
      {40000, 1, 1, 1, QSize(20000, 1), true},
      // Both sides fit but not the area: the area alone lowers the
      // coefficient, to the largest whole one whose area fits (x2 for any
      // pixel limit from 128 to 256 megapixels).
      {6000, 5500, 1, 2, QSize(12000, 11000), false, false},
      {6000, 5500, 1, 3, QSize(12000, 11000), true, false},
  };
  for (const auto &k : cases) {
    QImage source;
    if (k.built) {
      source = marked(k.w, k.h);
    } else { // one bit a pixel: 4 MB for 33 megapixels
      source = QImage(k.w, k.h, QImage::Format_Mono);
      source.fill(1);
    }
    Picture m = holding(source);
    testsupport::PictureBuilder(m).dpiCoefficient(k.coeffDpi);
    testsupport::PictureBuilder(m).sizeCoefficient(k.coeffDim);
    // Must come before savedSize, which works from the coefficient that this call may have
    // lowered.
    EXPECT_EQ(m.fitSavedSize(), k.lowered) << k.w << " x" << k.coeffDim;
    EXPECT_EQ(m.savedSize(), k.saved) << k.w << " x" << k.coeffDim;
    // At 12000 x 11000 the picture would take over 500 MB at 32 bits a pixel, so only its size is
    // checked.
    if (!k.built)
      continue;
    const QImage out = m.savedPicture();
    EXPECT_EQ(out.size(), k.saved) << k.w << " x" << k.coeffDim;
    if (!out.isNull()) {
      EXPECT_EQ(captfiles::dpiFromDpm(out.dotsPerMeterX()), 72 * k.coeffDpi);
    }
  }
}

} // namespace
