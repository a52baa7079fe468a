#include "FileKinds.h"
#include "PictureFixtures.h"
#include "QtPrint.h"
#include "util/plain/PictureExtensions.h"
#include "util/plain/PictureLimits.h"
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The readers that need the picture alone (the veil's backdrop, a model's
// pictures, the gallery's) read it as what it holds and within their limit,
// weighed as the editor weighs it.
TEST(PictureLimits, AWholePictureIsReadAsWhatItHoldsWithinItsLimit) {
  QTemporaryDir dir;
  auto write = [&](const QString &name, const QByteArray &bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  };
  auto saved = [&](const QString &name, const QImage &picture, const char *format) {
    EXPECT_TRUE(picture.save(dir.filePath(name), format));
    return dir.filePath(name);
  };
  QImage plain(16, 12, QImage::Format_RGB32);
  plain.fill(Qt::darkCyan);
  QImage deep(40, 30, QImage::Format_RGBA64);
  deep.fill(Qt::darkCyan);
  const QString pngNamedGif = saved("png.png", plain, "PNG");
  ASSERT_TRUE(QFile::rename(pngNamedGif, dir.filePath("png.gif")));
  const QString wideGif = write("wide.gif", testsupport::wideScreenGif());
  const QString deepPng = saved("deep.png", deep, "PNG");
  const QString garbage = write("garbage.jpg", QByteArray("not a picture at all"));
  const struct {
    QString file;
    qint64 limit;
    QSize size; // invalid: no picture
  } cases[] = {
      {dir.filePath("png.gif"), 1 << 20, QSize(16, 12)},
      {wideGif, qint64(3000) * 2000 * 4 - 1, QSize()},
      {wideGif, qint64(3000) * 2000 * 4, QSize(3000, 2000)},
      {deepPng, 40 * 30 * 8 - 1, QSize()},
      {deepPng, 40 * 30 * 8, QSize(40, 30)},
      {garbage, 1 << 20, QSize()},
      {dir.filePath("missing.png"), 1 << 20, QSize()},
  };
  for (const auto &c : cases) {
    const QImage picture = Fncts::ReadPictureWithin(c.file, c.limit);
    EXPECT_EQ(picture.isNull() ? QSize() : picture.size(), c.size) << qPrintable(c.file) << " within " << c.limit;
  }
}

// A pipe, a device, a socket or a folder named like a picture is no
// picture: refused at once, never waited on.
TEST(PlainFiles, APictureThatIsNotAPlainFileIsRefusedWithoutWaiting) {
  QTemporaryDir dir;
  const std::vector<testsupport::OddEntry> odd = testsupport::oddEntries(dir.path(), "photo.jpg");
  ASSERT_FALSE(odd.empty());
  for (const testsupport::OddEntry &e : odd) {
    QImage picture(1, 1, QImage::Format_RGB32);
    EXPECT_TRUE(testsupport::returnsWithin([&] { picture = Fncts::ReadPictureWithin(e.path, qint64(1) << 30); }, odd))
        << e.what;
    EXPECT_TRUE(picture.isNull()) << e.what;
  }
}

// Only the kinds a reader opens are offered: a format no reader of the
// machine reads (the program's PICT, TIFF without its plugin) is not in the
// list, and nothing the readers read is left out.
TEST(PictureExtensions, OnlyTheKindsAReaderOpensAreOffered) {
  const struct {
    const char *what;
    QList<QByteArray> readable;
    QStringList offered;
  } cases[] = {
      {"Qt's own readers and its extra plugins",
       {"bmp", "gif", "icns", "ico", "jpeg", "jpg", "png", "tga", "tif", "tiff", "webp", "xpm"},
       {".jpg", ".jpeg", ".tif", ".tiff", ".gif", ".bmp", ".png", ".webp"}},
      {"without the extra plugins",
       {"bmp", "gif", "ico", "jpeg", "jpg", "png"},
       {".jpg", ".jpeg", ".gif", ".bmp", ".png"}},
      {"a reader of one spelling alone", {"jpeg", "tif"}, {".jpeg", ".tif"}},
      {"a reader of PICT", {"pct", "pict", "png"}, {".pct", ".pict", ".png"}},
      {"no reader", {}, {}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Fncts::PictureExtensionsReadBy(c.readable), c.offered) << c.what;
  // This machine's list: what its readers read, TIFF and WebP among them
  // (the set-up installs their plugins).
  for (const QString &e : Fncts::PictureExtensions())
    EXPECT_TRUE(QImageReader::supportedImageFormats().contains(e.mid(1).toLatin1())) << qPrintable(e);
  for (const char *e : {".tif", ".tiff", ".webp"})
    EXPECT_TRUE(Fncts::PictureExtensions().contains(e)) << e;
}

} // namespace
