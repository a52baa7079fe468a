// The editor's file code without its window: the picture limits and the
// reading within them.
#include "capture/plain/CaptFiles.h"
#include "capture/plain/StoredResolution.h"
#include "util/plain/PictureLimits.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FileKinds.h"
#include "PictureFixtures.h"
#include <utility>

namespace {

TEST(CaptFiles, PictureLimitsFromMemory) {
  EXPECT_EQ(Fncts::PictureByteLimitFor(qint64(1) << 30), qint64(512) << 20) << "at least 512 MB";
  EXPECT_EQ(Fncts::PictureByteLimitFor(qint64(16) << 30), qint64(4) << 30);
  EXPECT_GE(Fncts::PictureByteLimit(), qint64(100) * 1000 * 1000 * 4) << "a 100-megapixel photo fits here";
  EXPECT_EQ(captfiles::capCoeffDimByArea(3, 100, 100, 1000000), 3);
  EXPECT_EQ(captfiles::capCoeffDimByArea(10, 1000, 1000, 4000000), 2);
  EXPECT_EQ(captfiles::capCoeffDimByArea(2, 5000, 5000, 1000000), 1) << "never below x1";
  EXPECT_EQ(captfiles::capCoeffDimByArea(-3, 5000, 5000, 1000000), -3) << "divisors shrink";
  const std::pair<int, int> dpi[] = {{0, 72}, {2835, 72}, {11811, 300}, {2000000, 32767}, {-5, 72}};
  for (const auto &[dpm, expected] : dpi)
    EXPECT_EQ(captfiles::dpiFromDpm(dpm), expected) << dpm;
}

// The save dialog's name in each kind: the chosen kind's extension is the
// file itself; another offered kind's is replaced; anything else gets the
// extension added. Never two picture extensions made by the editor.
TEST(CaptFiles, TheSaveDialogsNameTakesTheChosenKindsExtensionOnce) {
  const struct {
    const char *row, *chosen, *target;
    bool confirmed;
  } cases[] = {
      {"Jpeg", "/d/photo.png", "/d/photo.jpg", false},
      {"Jpeg", "/d/photo.PNG", "/d/photo.jpg", false},
      {"Jpeg", "/d/photo.bmp", "/d/photo.jpg", false},
      {"Jpeg", "/d/photo.jpeg", "/d/photo.jpg", false},
      {"Jpeg", "/d/photo.JPEG", "/d/photo.jpg", false},
      {"Jpeg", "/d/photo.jpg", "/d/photo.jpg", true},
      {"Jpeg", "/d/photo.JPG", "/d/photo.JPG", true},
      {"Jpeg", "/d/photo", "/d/photo.jpg", false},
      {"Jpeg", "/d/a.b", "/d/a.b.jpg", false},
      {"Jpeg", "/d/photo.png.jpg", "/d/photo.png.jpg", true},
      {"Jpeg", "/d/photo.jpg.png", "/d/photo.jpg", false},
      {"Jpeg", "/d/photo.gif", "/d/photo.gif.jpg", false},
      {"Jpeg", "/d/.png", "/d/.png.jpg", false},
      {"Jpeg", "/d/x.png/photo", "/d/x.png/photo.jpg", false},
      {"Png", "/d/photo.jpg", "/d/photo.png", false},
      {"Png", "/d/photo.Jpeg", "/d/photo.png", false},
      {"Png", "/d/photo.png.jpg", "/d/photo.png", false},
      {"Png", "/d/photo.bmp", "/d/photo.png", false},
      {"Png", "/d/photo.png", "/d/photo.png", true},
      {"Png", "/d/photo.Png", "/d/photo.Png", true},
      {"Png", "/d/a.b", "/d/a.b.png", false},
      {"Bmp", "/d/photo.png", "/d/photo.bmp", false},
      {"Bmp", "/d/photo.jpg", "/d/photo.bmp", false},
      {"Bmp", "/d/photo.BMP", "/d/photo.BMP", true},
      {"Bmp", "/d/photo", "/d/photo.bmp", false},
      {"Another row", "/d/photo.jpg", "/d/photo.png", false},
  };
  for (const auto &k : cases) {
    const captfiles::SaveChoice got =
        captfiles::dialogSaveTarget(QString::fromUtf8(k.chosen), captfiles::formatForRow(QString::fromUtf8(k.row)));
    EXPECT_EQ(got.path, QString::fromUtf8(k.target)) << k.row << ", " << k.chosen;
    EXPECT_EQ(got.confirmed, k.confirmed) << k.row << ", " << k.chosen;
  }
}

TEST(CaptFiles, APictureBeyondQtsDefaultLimitOpensAndOneBeyondOursIsRefused) {
  QTemporaryDir dir;
  // 9000 x 8000 x 4 bytes = 288 MB, more than Qt's default 256 MB.
  QImage big(9000, 8000, QImage::Format_RGB32);
  ASSERT_FALSE(big.isNull());
  big.fill(Qt::black);
  const QString file = dir.filePath("big.png");
  ASSERT_TRUE(big.save(file, "PNG", 0));
  big = QImage();
  captfiles::Opened o = captfiles::openPicture(file, qint64(1) << 30);
  EXPECT_EQ(o.error, captfiles::Opened::Error::None);
  EXPECT_EQ(o.picture.size(), QSize(9000, 8000));
  o = captfiles::openPicture(file, qint64(100) << 20);
  EXPECT_EQ(o.error, captfiles::Opened::Error::TooLarge);
  EXPECT_TRUE(o.picture.isNull());
}

// The limit counts the bytes of what the file decodes to: a PNG of 16 bits a
// channel takes 8 bytes a pixel, and one byte short of them refuses it.
TEST(CaptFiles, TheByteLimitCountsWhatThePictureDecodesTo) {
  QTemporaryDir dir;
  for (const testsupport::DecodedPng &c : testsupport::kDecodedPngs) {
    QImage picture(40, 30, c.format);
    picture.fill(Qt::darkCyan);
    const QString file = dir.filePath(c.name);
    ASSERT_TRUE(picture.save(file, "PNG"));
    captfiles::Opened o = captfiles::openPicture(file, c.decodedBytes);
    EXPECT_EQ(o.error, captfiles::Opened::Error::None) << c.name;
    EXPECT_LE(o.picture.sizeInBytes(), c.decodedBytes) << c.name;
    o = captfiles::openPicture(file, c.decodedBytes - 1);
    EXPECT_EQ(o.error, captfiles::Opened::Error::TooLarge) << c.name;
    EXPECT_TRUE(o.picture.isNull()) << c.name;
  }
}

// A GIF is made at its logical screen: a small file whose screen is far
// larger than its one frame is refused past the limit, not decoded.
TEST(CaptFiles, AGifIsWeighedAtItsLogicalScreen) {
  QTemporaryDir dir;
  const QString file = dir.filePath("wide.gif");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testsupport::wideScreenGif());
  }
  const qint64 decoded = qint64(3000) * 2000 * 4;
  captfiles::Opened o = captfiles::openPicture(file, decoded - 1);
  EXPECT_EQ(o.error, captfiles::Opened::Error::TooLarge);
  EXPECT_TRUE(o.picture.isNull());
  o = captfiles::openPicture(file, decoded);
  EXPECT_EQ(o.error, captfiles::Opened::Error::None);
  EXPECT_EQ(o.picture.size(), QSize(3000, 2000));
}

// A file is read as what it holds, whatever its name says: a PNG named
// .gif opens, and a broken PNG whose bytes would also make a GIF of
// 2586 x 10 is not decoded as one.
TEST(CaptFiles, AFileIsReadAsWhatItHoldsWhateverItsName) {
  QTemporaryDir dir;
  QImage png(16, 12, QImage::Format_RGB32);
  png.fill(Qt::darkCyan);
  ASSERT_TRUE(png.save(dir.filePath("picture.png"), "PNG"));
  ASSERT_TRUE(QFile::rename(dir.filePath("picture.png"), dir.filePath("picture.gif")));
  {
    QFile f(dir.filePath("signature.gif"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testsupport::pngSignatureThenGif());
  }
  const struct {
    const char *name;
    captfiles::Opened::Error error;
    QSize size; // 0 x 0: no picture
  } cases[] = {{"picture.gif", captfiles::Opened::Error::None, QSize(16, 12)},
               {"signature.gif", captfiles::Opened::Error::Unreadable, QSize(0, 0)}};
  for (const auto &c : cases) {
    const captfiles::Opened o = captfiles::openPicture(dir.filePath(c.name), qint64(1) << 20);
    EXPECT_EQ(o.error, c.error) << c.name;
    EXPECT_EQ(o.picture.size(), c.size) << c.name;
  }
}

// A BMP stored top down (its header's height negative) is weighed at its
// height like any other: one byte short of what it decodes to refuses it.
TEST(CaptFiles, ABmpStoredTopDownIsWeighedLikeAnyOther) {
  QTemporaryDir dir;
  const QString file = dir.filePath("topdown.bmp");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testsupport::topDownBmp(40, 300));
  }
  const qint64 decoded = qint64(40) * 300 * 4;
  captfiles::Opened o = captfiles::openPicture(file, decoded - 1);
  EXPECT_EQ(o.error, captfiles::Opened::Error::TooLarge);
  EXPECT_TRUE(o.picture.isNull());
  o = captfiles::openPicture(file, decoded);
  EXPECT_EQ(o.error, captfiles::Opened::Error::None);
  EXPECT_EQ(o.picture.size(), QSize(40, 300));
}

} // namespace

// A pipe, a device, a socket or a folder named like a picture is refused at
// once, its resolution never looked for.
TEST(CaptFileKinds, WhatIsNotAPlainFileIsRefusedWithoutWaiting) {
  QTemporaryDir dir;
  const std::vector<testsupport::OddEntry> odd = testsupport::oddEntries(dir.path(), "fifo.jpg");
  ASSERT_FALSE(odd.empty());
  for (const testsupport::OddEntry &e : odd) {
    captfiles::Opened o;
    std::optional<QSizeF> dpi = QSizeF(1, 1);
    EXPECT_TRUE(testsupport::returnsWithin(
        [&] {
          o = captfiles::openPicture(e.path, qint64(1) << 30);
          dpi = captfiles::storedDpi(e.path);
        },
        odd))
        << e.what;
    EXPECT_NE(o.error, captfiles::Opened::Error::None) << e.what;
    EXPECT_TRUE(o.picture.isNull()) << e.what;
    EXPECT_FALSE(dpi) << e.what;
  }
}
