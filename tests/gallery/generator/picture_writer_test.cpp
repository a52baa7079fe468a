#include "GenFixtures.h"
#include "gallery/generator/FolderNames.h"
#include "gallery/generator/PicturePrep.h"
#include "gallery/generator/PictureWriter.h"
#include "gallery/generator/RunCache.h"
#include "gallery/models/ThemeLoad.h"
#include "platform/fakes/FakePlatform.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FileKinds.h"
#include "PictureFixtures.h"

using gen::WriteOutcome;

namespace {

struct FitCase {
  int factor, boxW, boxH, w, h;
  int W, H, dpi, pageW, pageH;
};

TEST(GenPictureWriter, FitsIntoTheBoxAtTheDensity) {
  const FitCase rows[] = {
      {2, 800, 600, 4000, 3000, 1600, 1200, 144, 800, 600},
      {1, 800, 600, 500, 300, 500, 300, 72, 500, 300}, // smaller than the box: not enlarged
      {3, 100, 100, 1001, 333, 300, 100, 216, 100, 33},
      {2, 150, 150, 1920, 1080, 300, 169, 144, 150, 84},
      {1, 200, 150, 1, 5000, 1, 150, 72, 1, 150}, // a strip keeps at least one pixel
      {1, 200, 150, 5000, 1, 200, 1, 72, 200, 1},
      {0, 0, 0, 37, 21, 37, 21, 84, 37, 21}, // own size; factor 0 never divides
  };
  for (const FitCase &c : rows) {
    const gen::Fit f = gen::FitBox(c.w, c.h, c.boxW, c.boxH, c.factor, 84);
    const QSize page = gen::PageSize(f, c.factor);
    EXPECT_EQ(f.width, c.W) << c.w << "x" << c.h << " f" << c.factor;
    EXPECT_EQ(f.height, c.H) << c.w << "x" << c.h << " f" << c.factor;
    EXPECT_EQ(f.dpi, c.dpi);
    EXPECT_EQ(page, QSize(c.pageW, c.pageH));
  }
  EXPECT_EQ(gen::AttrText({150, 84}), QStringLiteral(" width=\"150\" height=\"84"));
}

TEST(GenPictureWriter, WritesTheFileAtItsSizeAndResolution) {
  QTemporaryDir dir;
  QImage src(1920, 1080, QImage::Format_RGB32);
  src.fill(Qt::blue);
  const gen::PictureResult r = gen::SauvImg(src, 150, 150, 2, dir.path(), QStringLiteral("a.JPG"), false);
  ASSERT_EQ(r.outcome, WriteOutcome::Written);
  EXPECT_EQ(r.attr, QStringLiteral(" width=\"150\" height=\"84"));
  QImageReader reader(dir.filePath(QStringLiteral("a.JPG")));
  EXPECT_EQ(reader.format(), QByteArray("jpeg"));
  const QImage back = reader.read();
  EXPECT_EQ(back.size(), QSize(300, 169));
  EXPECT_EQ(gen::OwnDpi(back), 144);

  // Unknown extensions and GIF (Qt writes none) fail and write nothing.
  for (const char *name : {"b.jpeg", "b.tif", "b", "b.gif"}) {
    const gen::PictureResult bad = gen::SauvImg(src, 150, 150, 1, dir.path(), QString::fromLatin1(name), false);
    EXPECT_FALSE(bad.ok()) << name;
    EXPECT_EQ(bad.pageSize, QSize()) << name;
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QString::fromLatin1(name)))) << name;
  }
  // An existing file without update: untouched, failure.
  const QByteArray before = genfix::readFile(dir.filePath(QStringLiteral("a.JPG")));
  EXPECT_FALSE(
      gen::SauvImg(QImage(20, 20, QImage::Format_RGB32), 10, 10, 1, dir.path(), QStringLiteral("a.JPG"), false).ok());
  EXPECT_EQ(genfix::readFile(dir.filePath(QStringLiteral("a.JPG"))), before);
}

TEST(GenPictureWriter, PngUsesDefaultCompressionAndJpegLaysTransparencyOnWhite) {
  QImage clear(64, 64, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  const QByteArray png = gen::EncodePicture(clear, gen::PicFormat::Png);
  EXPECT_LT(png.size(), 1000); // Qt's quality 100 would store it uncompressed
  const QImage jpg = QImage::fromData(gen::EncodePicture(clear, gen::PicFormat::Jpeg));
  ASSERT_FALSE(jpg.isNull());
  EXPECT_GT(qGray(jpg.pixel(32, 32)), 245);
}

TEST(GenPictureWriter, UpdateKeepsTheSameBytesAndFixesTheLetterCase) {
  QTemporaryDir dir;
  QDir(dir.path()).mkdir(QStringLiteral("thumbs"));
  const QString thumbs = dir.filePath(QStringLiteral("thumbs"));
  const QByteArray bytes = genfix::jpeg(40, 30);
  ASSERT_TRUE(genfix::writeFile(thumbs + QStringLiteral("/Photo.jpg"), bytes));
  gen::FolderNames names;
  names.reset(thumbs);
  EXPECT_EQ(gen::WriteOrKeep(bytes, thumbs, QStringLiteral("photo.jpg"), false, &names), WriteOutcome::Failed);
  EXPECT_EQ(gen::WriteOrKeep(bytes, thumbs, QStringLiteral("photo.jpg"), true, &names), WriteOutcome::Kept);
  EXPECT_EQ(QDir(thumbs).entryList(QDir::Files), QStringList{QStringLiteral("photo.jpg")});
  EXPECT_EQ(gen::WriteOrKeep(bytes + "x", thumbs, QStringLiteral("photo.jpg"), true, &names), WriteOutcome::Written);
  EXPECT_EQ(genfix::readFile(thumbs + QStringLiteral("/photo.jpg")), bytes + "x");
}

TEST(GenPictureWriter, ReadsSourcesWithTheirExifOrientation) {
  QTemporaryDir dir;
  const QByteArray plain = genfix::jpeg(400, 200);
  for (int o = 1; o <= 8; ++o) {
    const QString path = dir.filePath(QStringLiteral("o%1.jpg").arg(o));
    ASSERT_TRUE(genfix::writeFile(path, genfix::withOrientation(plain, o)));
    const bool quarter = o >= 5;
    const QSize shown = quarter ? QSize(200, 400) : QSize(400, 200);
    EXPECT_EQ(gen::SourceSize(path), shown) << "orientation " << o;
    const gen::SourcePicture s = gen::ReadSource(path, 100, 100);
    EXPECT_EQ(s.size, shown) << "orientation " << o;
    ASSERT_FALSE(s.image.isNull());
    EXPECT_EQ(s.image.width() > s.image.height(), !quarter) << "orientation " << o;
    const gen::Fit f = gen::FitBox(s.size.width(), s.size.height(), 100, 100, 1);
    EXPECT_EQ(QSize(f.width, f.height), quarter ? QSize(50, 100) : QSize(100, 50)) << "orientation " << o;
  }
  // Where the stored top-left corner ends up: 3 bottom right, 6 top right, 8 bottom left.
  auto red = [](const QImage &i, int x, int y) { return qRed(i.pixel(x, y)) > 200 && qGreen(i.pixel(x, y)) < 80; };
  const QImage i3 = gen::ReadSource(dir.filePath(QStringLiteral("o3.jpg")), 400, 400).image;
  EXPECT_TRUE(red(i3, i3.width() - 5, i3.height() - 5));
  const QImage i6 = gen::ReadSource(dir.filePath(QStringLiteral("o6.jpg")), 400, 400).image;
  EXPECT_TRUE(red(i6, i6.width() - 5, 5));
  const QImage i8 = gen::ReadSource(dir.filePath(QStringLiteral("o8.jpg")), 400, 400).image;
  EXPECT_TRUE(red(i8, 5, i8.height() - 5));
}

TEST(GenPictureWriter, DecodesAJpegAtTheSmallestDctScaleThatStillGivesTheNeededSize) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.jpg"));
  ASSERT_TRUE(genfix::writeFile(path, genfix::withOrientation(genfix::jpeg(2400, 1600), 6)));
  // Shown 1600 x 2400; a need of 400 x 600 is met by a quarter scale.
  const gen::SourcePicture s = gen::ReadSource(path, 400, 600);
  EXPECT_EQ(s.size, QSize(1600, 2400));
  EXPECT_EQ(s.image.size(), QSize(400, 600));
  // Needing more than a quarter gives a half.
  EXPECT_EQ(gen::ReadSource(path, 500, 700).image.size(), QSize(800, 1200));
  // A file that is no picture, a missing one and a link give nothing.
  ASSERT_TRUE(genfix::writeFile(dir.filePath(QStringLiteral("bad.jpg")), "not a picture"));
  EXPECT_TRUE(gen::ReadSource(dir.filePath(QStringLiteral("bad.jpg")), 10, 10).image.isNull());
  EXPECT_TRUE(gen::ReadSource(dir.filePath(QStringLiteral("none.jpg")), 10, 10).image.isNull());
  ASSERT_TRUE(QFile::link(path, dir.filePath(QStringLiteral("link.jpg"))));
  EXPECT_TRUE(gen::ReadSource(dir.filePath(QStringLiteral("link.jpg")), 10, 10).image.isNull());
  EXPECT_TRUE(GalrModels::LireImg(dir.filePath(QStringLiteral("link.jpg"))).isNull());
}

} // namespace

TEST(GenPictureWriter, ReadsAPictureLargerThanQtsDefaultDecodingLimit) {
  // A 16-bit PNG of 4200 x 4200 decodes to 141 MB, beyond the 128 MB Qt
  // refuses by default: such a source is a picture, not an unreadable file.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("deep.png"));
  {
    QImage deep(4200, 4200, QImage::Format_RGBX64);
    deep.fill(QColor(30, 120, 200));
    ASSERT_TRUE(deep.save(path, "PNG"));
  }
  const gen::SourcePicture s = gen::ReadSource(path, 400, 400);
  ASSERT_FALSE(s.image.isNull());
  EXPECT_EQ(s.size, QSize(4200, 4200));
  EXPECT_FALSE(GalrModels::LireImg(path).isNull());
}

// A source's limit and the memory its preparation is planned with count the
// bytes of what it decodes to: 8 a pixel for a PNG of 16 bits a channel.
TEST(GenPictureWriter, TheLimitAndThePlanCountWhatTheSourceDecodesTo) {
  QTemporaryDir dir;
  for (const testsupport::DecodedPng &c : testsupport::kDecodedPngs) {
    const QString path = dir.filePath(QLatin1String(c.name));
    QImage picture(40, 30, c.format);
    picture.fill(QColor(30, 120, 200));
    ASSERT_TRUE(picture.save(path, "PNG"));
    EXPECT_EQ(gen::ReadHeader(path, c.decodedBytes).shown, QSize(40, 30)) << c.name;
    EXPECT_FALSE(gen::ReadHeader(path, c.decodedBytes - 1).shown.isValid()) << c.name;
    EXPECT_TRUE(gen::ReadSource(path, 40, 30, c.decodedBytes - 1).image.isNull()) << c.name;
    const gen::SourcePicture s = gen::ReadSource(path, 40, 30, c.decodedBytes);
    ASSERT_FALSE(s.image.isNull()) << c.name;
    EXPECT_LE(s.image.sizeInBytes(), c.decodedBytes) << c.name;

    gen::RunSnapshot snap;
    snap.params.pctW = snap.params.pctH = 1000;
    gen::RunPicture row;
    row.path = path;
    snap.pictures << row;
    const gen::Plan plan = gen::PlanPicture(snap, 0, nullptr);
    ASSERT_EQ(plan.need, QSize(40, 30)) << c.name;
    EXPECT_GE(plan.early, s.image.sizeInBytes()) << c.name;
  }
}

// A progressive JPEG holds the coefficients of its whole stored picture
// while it decodes, whatever the scale it decodes at: 64 of 2 bytes a block
// of 8 x 8 of each component at its sampling, in whole groups of the
// component's factors, its orientation aside. Its plan charges them beside
// the decoded picture, and gives them back with it; a baseline JPEG of the
// same picture holds none. Each file is small, its header claiming the
// photo's size and sampling.
TEST(GenPictureWriter, ThePlanChargesWhatTheDecoderOfEachKindOfJpegHolds) {
  struct Kind {
    const char *name;
    int width, height, orientation;
    QImage::Format form;
    QByteArray sampling; // of each component, as the frame header gives it
    qint64 coefficients; // when progressive
  };
  const Kind kinds[] = {
      // Colour at half across and down: 684 x 456 blocks of brightness,
      // twice 342 x 228 of colour.
      {"photo420", 5472, 3648, 1, QImage::Format_RGB32, "\x22\x11\x11", (684 * 456 + 2 * 342 * 228) * 128},
      {"turned420", 5472, 3648, 6, QImage::Format_RGB32, "\x22\x11\x11", (684 * 456 + 2 * 342 * 228) * 128},
      // Colour in full: three times 684 x 456.
      {"photo444", 5472, 3648, 1, QImage::Format_RGB32, "\x11\x11\x11", 3 * 684 * 456 * 128},
      // 501 x 375 blocks of brightness, rounded up to 502 x 376 at half
      // both ways, to 502 x 375 at half across; the colour 251 x 188 and
      // 251 x 375.
      {"odd420", 4001, 2999, 1, QImage::Format_RGB32, "\x22\x11\x11", (502 * 376 + 2 * 251 * 188) * 128},
      {"odd422", 4001, 2999, 1, QImage::Format_RGB32, "\x21\x11\x11", (502 * 375 + 2 * 251 * 375) * 128},
      {"grey", 4001, 2999, 1, QImage::Format_Grayscale8, "\x11", 501 * 375 * 128},
  };
  QTemporaryDir dir;
  gen::RunSnapshot snap; // the window's defaults: 1200 x 900 and 200 x 200 at @2x
  snap.params.pctW = 1200, snap.params.pctH = 900, snap.params.pctFactor = 2;
  snap.params.thbW = snap.params.thbH = 200, snap.params.thbFactor = 2;
  for (const Kind &k : kinds) {
    gen::Plan plans[2];
    for (const bool progressive : {false, true}) {
      const QString path = dir.filePath(QString::fromLatin1(k.name) + QLatin1String(progressive ? "_p.jpg" : "_b.jpg"));
      const QByteArray small = genfix::jpeg(64, 48, 90, progressive, k.form);
      ASSERT_TRUE(genfix::writeFile(
          path,
          genfix::withOrientation(genfix::withSampling(genfix::withClaimedSize(small, k.width, k.height), k.sampling),
                                  k.orientation)));
      gen::RunPicture row;
      row.path = path;
      snap.pictures = {row};
      const gen::Plan plan = gen::PlanPicture(snap, 0, nullptr);
      ASSERT_EQ(plan.header.raw, QSize(k.width, k.height)) << qPrintable(path);
      EXPECT_EQ(plan.header.decoderBytes, progressive ? k.coefficients : 0) << qPrintable(path);
      const QSize d = gen::DecodeSize(plan.header, plan.need.width(), plan.need.height());
      EXPECT_GE(plan.bytes, qint64(d.width()) * d.height() * 4 + plan.header.decoderBytes) << qPrintable(path);
      plans[progressive] = plan;
    }
    // What stays once the picture is decoded is the same for both.
    EXPECT_EQ(plans[1].bytes - plans[1].early, plans[0].bytes - plans[0].early) << k.name;
  }
  // A real progressive file decodes at the DCT scale all the same.
  const QString real = dir.filePath(QStringLiteral("real.jpg"));
  ASSERT_TRUE(genfix::writeFile(real, genfix::jpeg(2400, 1600, 90, true)));
  EXPECT_EQ(gen::ReadSource(real, 600, 400).image.size(), QSize(600, 400));
}

// The workers are given what remains of the ceiling once the process's
// resident set is counted, never less than what the run's first picture
// needs, so that a process already at the ceiling still makes its gallery a
// picture at a time; a budget the snapshot sets holds as it is.
TEST(GenPictureWriter, TheBudgetLeavesWhatTheProcessHoldsAndKeepsOnePicture) {
  platform::fakes::FakePlatform fake;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("photo.jpg"));
  // A small file claiming a progressive 20-megapixel photo.
  ASSERT_TRUE(genfix::writeFile(path, genfix::withClaimedSize(genfix::jpeg(64, 48, 90, true), 5472, 3648)));
  gen::RunSnapshot snap; // the window's defaults
  snap.params.pctW = 1200, snap.params.pctH = 900, snap.params.pctFactor = 2;
  snap.params.thbW = snap.params.thbH = 200, snap.params.thbFactor = 2;
  gen::RunPicture row;
  row.path = path;
  snap.pictures = {row, row};
  const qint64 one = gen::PlanPicture(snap, 0, nullptr).bytes;
  constexpr qint64 kMiB = qint64(1) << 20, kCeiling = gen::kMemoryCeiling;
  ASSERT_GT(one, 64 * kMiB);
  ASSERT_LT(one, kCeiling - 64 * kMiB);
  struct Case {
    qint64 resident, budget;
  };
  const Case rows[] = {
      {0, kCeiling}, // not known: the whole ceiling
      {20 * kMiB, kCeiling - 20 * kMiB},
      {50 * kMiB, kCeiling - 50 * kMiB},
      {kCeiling - one - kMiB, one + kMiB},
      {kCeiling - one + kMiB, one}, // less than a picture left
      {kCeiling, one},
      {kCeiling + 500 * kMiB, one}, // already past the ceiling
  };
  for (const Case &c : rows) {
    fake.residentMemory.value = c.resident;
    EXPECT_EQ(gen::PreparingBudget(snap, nullptr), c.budget) << "resident " << c.resident;
  }
  snap.memoryBudget = 7 * kMiB;
  EXPECT_EQ(gen::PreparingBudget(snap, nullptr), 7 * kMiB);
}

// A GIF is made at its logical screen: the header gives that size, and a
// small file whose screen is far larger than its one frame is refused past
// the limit, not decoded.
TEST(GenPictureWriter, AGifSourceIsWeighedAtItsLogicalScreen) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("wide.gif"));
  ASSERT_TRUE(genfix::writeFile(path, testsupport::wideScreenGif()));
  const qint64 decoded = qint64(3000) * 2000 * 4;
  EXPECT_FALSE(gen::ReadHeader(path, decoded - 1).shown.isValid());
  EXPECT_TRUE(gen::ReadSource(path, 200, 150, decoded - 1).image.isNull());
  EXPECT_EQ(gen::ReadHeader(path, decoded).shown, QSize(3000, 2000));
  const gen::SourcePicture s = gen::ReadSource(path, 200, 150, decoded);
  EXPECT_EQ(s.size, QSize(3000, 2000));
  EXPECT_EQ(s.image.size(), QSize(3000, 2000));
}

// A source is read as what it holds, whatever its name says: a PNG named
// .gif is a picture, and a broken PNG whose bytes would also make a GIF of
// 2586 x 10 is not decoded as one.
TEST(GenPictureWriter, ASourceIsReadAsWhatItHoldsWhateverItsName) {
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("picture.gif")), odd = dir.filePath(QStringLiteral("signature.gif"));
  {
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(QColor(30, 120, 200));
    ASSERT_TRUE(picture.save(png, "PNG"));
  }
  ASSERT_TRUE(genfix::writeFile(odd, testsupport::pngSignatureThenGif()));
  EXPECT_EQ(gen::SourceSize(png), QSize(30, 20));
  EXPECT_EQ(gen::ReadSource(png, 200, 150).image.size(), QSize(30, 20));
  EXPECT_FALSE(gen::SourceSize(odd).isValid());
  EXPECT_TRUE(gen::ReadSource(odd, 200, 150).image.isNull());
}

// A BMP stored top down (its header's height negative) has a size before
// decoding like any other, and is weighed at it.
TEST(GenPictureWriter, ABmpSourceStoredTopDownIsWeighedLikeAnyOther) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("topdown.bmp"));
  ASSERT_TRUE(genfix::writeFile(path, testsupport::topDownBmp(40, 300)));
  const qint64 decoded = qint64(40) * 300 * 4;
  EXPECT_FALSE(gen::ReadHeader(path, decoded - 1).shown.isValid());
  EXPECT_TRUE(gen::ReadSource(path, 200, 150, decoded - 1).image.isNull());
  EXPECT_EQ(gen::ReadHeader(path, decoded).shown, QSize(40, 300));
  const gen::SourcePicture s = gen::ReadSource(path, 200, 150, decoded);
  EXPECT_EQ(s.size, QSize(40, 300));
  EXPECT_EQ(s.image.size(), QSize(40, 300));
}

// A source, or the run's record, that is a pipe, a device, a socket or a
// folder named like one is no picture and no record, told at once.
TEST(GenFileKinds, WhatIsNotAPlainFileIsNoSourceAndNoRecordWithoutWaiting) {
  QTemporaryDir dir;
  for (const char *name : {"photo.jpg", "record.txt"}) {
    const std::vector<testsupport::OddEntry> odd = testsupport::oddEntries(dir.filePath(name), name);
    ASSERT_FALSE(odd.empty()) << name;
    for (const testsupport::OddEntry &e : odd) {
      gen::SourceHeader header;
      gen::SourcePicture source;
      gen::RunCache record;
      record.put("key", gen::CachedPicture{});
      EXPECT_TRUE(testsupport::returnsWithin(
          [&] {
            header = gen::ReadHeader(e.path);
            source = gen::ReadSource(e.path, 100, 100);
            record.load(e.path);
          },
          odd))
          << name << ", " << e.what;
      EXPECT_FALSE(header.shown.isValid()) << name << ", " << e.what;
      EXPECT_TRUE(source.image.isNull()) << name << ", " << e.what;
      EXPECT_EQ(record.size(), 0) << name << ", " << e.what;
    }
  }
}
