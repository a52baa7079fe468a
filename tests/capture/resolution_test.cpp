// The resolution a picture file records, read from its header, and the
// editor opening and saving pictures at it.
#include "app/App.h"
#include "capture/StoredResolution.h"
#include "capture/WinCapt.h"
#include "prefs/WinPref.h"

#include "ShellWindowFixture.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImageWriter>
#include <QLineEdit>
#include <cmath>
#include <optional>

namespace {

// ------------------------------------------------------------- fixtures --
// Picture files made here: Qt's encoders, then their headers changed the
// way cameras and other programs write them.

QByteArray encoded(const char *format, int dpi, int w = 8, int h = 6) {
  QImage p(w, h, QImage::Format_RGB32);
  p.fill(Qt::darkCyan);
  p.setDotsPerMeterX(qRound(dpi / 0.0254));
  p.setDotsPerMeterY(qRound(dpi / 0.0254));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, format).write(p);
  return bytes;
}

// Qt's JPEG starts with its JFIF segment: FF D8, FF E0, length, "JFIF\0",
// version, unit, horizontal and vertical density.
QByteArray withJfif(QByteArray jpeg, int unit, int x, int y) {
  EXPECT_EQ(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));
  jpeg[13] = char(unit);
  jpeg[14] = char(x >> 8), jpeg[15] = char(x & 0xFF);
  jpeg[16] = char(y >> 8), jpeg[17] = char(y & 0xFF);
  return jpeg;
}

QByteArray withoutJfif(const QByteArray &jpeg) {
  return jpeg.left(2) + jpeg.mid(4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5])));
}

// A TIFF structure holding one directory with the tags given (tag, type,
// value or the value's bytes), in either byte order.
struct Tag {
  int tag;
  int type; // 3 SHORT, 5 RATIONAL
  quint32 a = 0, b = 1;
};
QByteArray tiff(bool bigEndian, const std::vector<Tag> &tags) {
  QByteArray out;
  auto u16 = [&](QByteArray &to, quint32 v) {
    if (bigEndian)
      to.append(char(v >> 8)).append(char(v & 0xFF));
    else
      to.append(char(v & 0xFF)).append(char(v >> 8));
  };
  auto u32 = [&](QByteArray &to, quint32 v) {
    if (bigEndian)
      u16(to, v >> 16), u16(to, v & 0xFFFF);
    else
      u16(to, v & 0xFFFF), u16(to, v >> 16);
  };
  out.append(bigEndian ? "MM" : "II");
  u16(out, 42);
  u32(out, 8);
  u16(out, quint32(tags.size()));
  const quint32 valuesAt = 8 + 2 + 12 * quint32(tags.size()) + 4;
  QByteArray values;
  for (const Tag &t : tags) {
    u16(out, t.tag);
    u16(out, t.type);
    u32(out, 1);
    if (t.type == 5) {
      u32(out, valuesAt + quint32(values.size()));
      u32(values, t.a);
      u32(values, t.b);
    } else {
      u16(out, t.a);
      u16(out, 0);
    }
  }
  u32(out, 0); // no next directory
  return out + values;
}

// A camera's EXIF segment, put right after the JFIF segment (or first).
QByteArray withExif(const QByteArray &jpeg, const QByteArray &tiffBlock) {
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiffBlock;
  const int length = int(payload.size()) + 2;
  QByteArray segment;
  segment.append(char(0xFF)).append(char(0xE1)).append(char(length >> 8)).append(char(length & 0xFF));
  int at = 2;
  if (uchar(jpeg[2]) == 0xFF && uchar(jpeg[3]) == 0xE0)
    at = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
  return jpeg.left(at) + segment + payload + jpeg.mid(at);
}

QByteArray exifResolution(bool bigEndian, quint32 xn, quint32 xd, quint32 yn, quint32 yd, int unit,
                          int orientation = 0) {
  std::vector<Tag> tags;
  if (orientation)
    tags.push_back({0x0112, 3, quint32(orientation)});
  tags.push_back({0x011A, 5, xn, xd});
  tags.push_back({0x011B, 5, yn, yd});
  if (unit)
    tags.push_back({0x0128, 3, quint32(unit)});
  return tiff(bigEndian, tags);
}

QByteArray withoutPhys(const QByteArray &png) {
  QByteArray out = png.left(8);
  for (qsizetype at = 8; at + 12 <= png.size();) {
    const qsizetype length =
        qsizetype(uchar(png[at])) << 24 | uchar(png[at + 1]) << 16 | uchar(png[at + 2]) << 8 | uchar(png[at + 3]);
    if (png.mid(at + 4, 4) != "pHYs")
      out += png.mid(at, 12 + length);
    at += 12 + length;
  }
  return out;
}

// The BMP header's pixels per metre, at bytes 38 and 42.
QByteArray withBmpDensity(QByteArray bmp, qint32 x, qint32 y) {
  for (int i = 0; i < 4; ++i) {
    bmp[38 + i] = char((x >> (8 * i)) & 0xFF);
    bmp[42 + i] = char((y >> (8 * i)) & 0xFF);
  }
  return bmp;
}

std::optional<QSize> roundedDpi(const QByteArray &bytes) {
  QByteArray copy = bytes;
  QBuffer b(&copy);
  b.open(QIODevice::ReadOnly);
  const std::optional<QSizeF> dpi = captfiles::storedDpi(b);
  if (!dpi)
    return std::nullopt;
  return QSize(int(std::lround(dpi->width())), int(std::lround(dpi->height())));
}

struct Case {
  const char *name; // its extension is the format
  QByteArray bytes;
  std::optional<QSize> dpi; // none: the file records no resolution
  bool turned = false;      // its EXIF orientation turns it a quarter
};

std::vector<Case> cases() {
  const QByteArray jpeg = encoded("JPEG", 300);
  const QByteArray noUnit = withJfif(jpeg, 0, 1, 1);
  return {
      {"jfif-inch.jpg", jpeg, QSize(300, 300)},
      {"jfif-cm.jpg", withJfif(jpeg, 2, 118, 59), QSize(300, 150)},
      {"jfif-no-unit.jpg", noUnit, std::nullopt},
      {"camera.jpg", withExif(noUnit, exifResolution(false, 300, 1, 300, 1, 2)), QSize(300, 300)},
      {"exif-only.jpg", withExif(withoutJfif(jpeg), exifResolution(true, 480, 2, 180, 1, 0)), QSize(240, 180)},
      {"exif-cm.jpg", withExif(noUnit, exifResolution(false, 11811, 100, 11811, 100, 3)), QSize(300, 300)},
      {"exif-no-unit.jpg", withExif(noUnit, exifResolution(true, 300, 1, 300, 1, 1)), std::nullopt},
      {"jfif-first.jpg", withExif(withJfif(jpeg, 1, 150, 150), exifResolution(false, 300, 1, 300, 1, 2)),
       QSize(150, 150)},
      {"turned.jpg", withExif(noUnit, exifResolution(false, 300, 1, 150, 1, 2, 6)), QSize(300, 150), true},
      {"phys.png", encoded("PNG", 200), QSize(200, 200)},
      {"no-phys.png", withoutPhys(encoded("PNG", 200)), std::nullopt},
      {"density.bmp", encoded("BMP", 150), QSize(150, 150)},
      {"no-density.bmp", withBmpDensity(encoded("BMP", 150), 0, 0), std::nullopt},
      {"tags.tif", exifResolution(true, 600, 1, 300, 1, 2), QSize(600, 300)},
  };
}

} // namespace

TEST(StoredResolution, ReadFromTheFilesOwnHeader) {
  for (const Case &k : cases())
    EXPECT_EQ(roundedDpi(k.bytes), k.dpi) << k.name;
}

TEST(StoredResolution, DamagedHeadersGiveNothingAndReadNothingBeyondTheFile) {
  const QByteArray jpeg = withJfif(encoded("JPEG", 300), 0, 1, 1);
  const QByteArray camera = withExif(jpeg, exifResolution(false, 300, 1, 300, 1, 2));
  QByteArray hugeCount = exifResolution(false, 300, 1, 300, 1, 2);
  hugeCount[8] = char(0xFF), hugeCount[9] = char(0xFF); // 65535 entries in a block of a few
  QByteArray farValue = exifResolution(false, 300, 1, 300, 1, 2);
  farValue[8 + 2 + 8] = char(0xF0); // the first value's offset far beyond the block
  QByteArray badLength = jpeg;
  badLength[4] = 0, badLength[5] = 1; // a segment length below its own two bytes
  QByteArray png = encoded("PNG", 200);
  png[8] = char(0x7F); // the first chunk's length near 2 GB
  const struct {
    const char *what;
    QByteArray bytes;
  } damaged[] = {
      {"empty", QByteArray()},
      {"three bytes", QByteArray("\xFF\xD8\xFF", 3)},
      {"cut in the EXIF segment", camera.left(40)},
      {"directory larger than its block", withExif(jpeg, hugeCount)},
      {"value beyond the block", withExif(jpeg, farValue)},
      {"zero denominator", withExif(jpeg, exifResolution(false, 300, 0, 300, 0, 2))},
      {"segment length 1", badLength},
      {"chunk length beyond the file", png},
      {"BMP cut in its header", encoded("BMP", 150).left(30)},
      {"TIFF directory beyond the file", exifResolution(true, 300, 1, 300, 1, 2).left(12)},
  };
  for (const auto &d : damaged)
    EXPECT_EQ(roundedDpi(d.bytes), std::nullopt) << d.what;
}

namespace {

class EditorResolution : public ShellWindowFixture {
protected:
  WinCapt *c = nullptr;
  void SetUp() override {
    ShellWindowFixture::SetUp();
    c = &WinCapt::get();
    c->DrapSauverImg = false;
    WinPref::get().CheckBoxAffApEnreg->setChecked(false);
    App::get().DossImg = dir.path();
  }
  void TearDown() override {
    c->DrapSauverImg = false;
    c->PopMenuTypImg->setCurrentIndex(0);
    c->DebutCapt(QString(), false, false);
    ShellWindowFixture::TearDown();
  }
};

} // namespace

// Opened at the resolution the file records (72 dpi when it records none),
// and saved in its own format at that resolution again.
TEST_F(EditorResolution, OpensAndSavesEachFormatAtTheResolutionTheFileRecords) {
  const struct {
    const char *ext;
    int row;
  } formats[] = {{".jpg", 1}, {".png", 0}, {".bmp", 2}};
  for (const Case &k : cases()) {
    const QString name = QString::fromLatin1(k.name);
    const auto format = std::find_if(std::begin(formats), std::end(formats),
                                     [&](const auto &f) { return name.endsWith(QLatin1String(f.ext)); });
    if (format == std::end(formats))
      continue; // not a format the editor writes
    const QString file = dir.filePath(name);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(k.bytes);
    out.close();
    c->ActOuvrF(file);
    ASSERT_GT(c->ImgC_W, 0) << k.name;
    // Turned upright, the sides exchange their resolutions.
    const QSize expected = k.turned ? k.dpi->transposed() : k.dpi.value_or(QSize(72, 72));
    EXPECT_EQ(QSize(c->ImgC_W, c->ImgC_H), k.turned ? QSize(6, 8) : QSize(8, 6)) << k.name;
    EXPECT_EQ(QSize(c->ImgC_DpiH, c->ImgC_DpiV), expected) << k.name;
    const int coeff = std::max(1, (expected.width() / 70 + expected.height() / 70) / 2);
    EXPECT_EQ(c->TxtFieldDpi->text(),
              QStringLiteral("@%1x - %2 x %3").arg(coeff).arg(expected.width()).arg(expected.height()))
        << k.name;
    c->PopMenuTypImg->setCurrentIndex(format->row);
    c->TxtFieldNomSauv->setText(QStringLiteral("saved"));
    const QString saved = dir.filePath(QStringLiteral("saved") + QLatin1String(format->ext));
    QFile::remove(saved);
    c->ActSauvF(false);
    const std::optional<QSizeF> back = captfiles::storedDpi(saved);
    ASSERT_TRUE(back.has_value()) << k.name;
    EXPECT_EQ(QSize(int(std::lround(back->width())), int(std::lround(back->height()))), expected) << k.name;
  }
}
