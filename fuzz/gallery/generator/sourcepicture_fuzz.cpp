// The gallery generator's reading of one source picture on any file: the
// first byte picks the kind of entry the name holds
// (qvfuzz::writeScratchEntry: mostly a plain file, else a link to one, or a
// pipe, a folder, a device, a socket...), the second the name's extension
// (a picture extension of the list) and the size the run needs, the rest is
// the file. Anything but a plain file (a link among them: the generator
// reads no source through a link) gives no header and no picture, at once:
// a reader that waited on it would end the run by its time-out. Read with a 256 MB
// limit, checks that the header reader gives a shown size only for a
// picture within the limit (the stored size, or it turned a quarter), and
// that a decoded picture is within the limit, has the size the header
// promised (the decoding size for the need, as the run plans its memory
// with), at most the bytes a pixel the header said, and is reported at its
// full shown size; and that the bytes the header reader says the decoder
// holds beside the picture are none but a JPEG's coefficients.
#include "FuzzSupport.h"
#include "PictureSeeds.h"

#include "gallery/generator/PictureWriter.h"
#include "util/plain/PictureLimits.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QSize>

#include <iterator>

namespace {

constexpr qint64 kByteLimit = qint64(256) << 20;

const char *const kExtensions[] = {".jpg", ".png", ".bmp", ".gif", ".tiff", ".jpeg", ".tif", ".pct"};
// The sizes a run asks for: the thumbnail box, the picture box at each
// density, and one larger than any picture here.
const QSize kNeeds[] = {{200, 150}, {1000, 1000}, {2000, 2000}, {3000, 3000}, {20, 20}, {100000, 100000}};

QString sizeText(const QSize &s) {
  return QStringLiteral("%1 x %2").arg(s.width()).arg(s.height());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2)
    return 0;
  const QString name = QStringLiteral("source") + QLatin1String(kExtensions[(data[1] & 7) % std::size(kExtensions)]);
  const QSize need = kNeeds[(data[1] >> 3) % std::size(kNeeds)];
  const qvfuzz::ScratchEntry entry = qvfuzz::writeScratchEntry(name, qvfuzz::bytes(data + 2, size - 2), data[0]);
  const QString &file = entry.path;
  if (entry.kind != qvfuzz::EntryKind::Plain) {
    QV_FUZZ_CHECK(!gen::ReadHeader(file, kByteLimit).raw.isValid());
    QV_FUZZ_CHECK(gen::ReadSource(file, need.width(), need.height(), kByteLimit).image.isNull());
    return 0;
  }

  const gen::SourceHeader h = gen::ReadHeader(file, kByteLimit);
  if (h.shown.isValid()) {
    QV_FUZZ_CHECK_SAID(Fncts::PictureSizeAllowed(h.raw, kByteLimit), sizeText(h.raw));
    QV_FUZZ_CHECK(h.shown == h.raw || h.shown == h.raw.transposed());
    // Coefficients, when the decoder holds them, cover the stored picture
    // at least once: 2 bytes a pixel of its most finely sampled component.
    QV_FUZZ_CHECK_SAID(h.decoderBytes == 0 || (h.jpeg && h.decoderBytes >= qint64(h.raw.width()) * h.raw.height() * 2),
                       sizeText(h.raw) + QStringLiteral(", decoder %1 bytes").arg(h.decoderBytes));
  }
  const gen::SourcePicture s = gen::ReadSource(file, need.width(), need.height(), kByteLimit);
  if (s.image.isNull())
    return 0;
  const QString said =
      sizeText(s.image.size()) +
      QStringLiteral(", format %1, %2 bytes; header ").arg(int(s.image.format())).arg(s.image.sizeInBytes()) +
      sizeText(h.raw);
  QV_FUZZ_CHECK_SAID(s.image.sizeInBytes() <= kByteLimit, said);
  if (!h.shown.isValid())
    return 0;
  QV_FUZZ_CHECK_SAID(s.size == h.shown, said);
  const QSize decode = gen::DecodeSize(h, need.width(), need.height());
  const QSize shownDecode = h.shown == h.raw ? decode : decode.transposed();
  QV_FUZZ_CHECK_SAID(s.image.size() == shownDecode, said + QStringLiteral("; decoding at ") + sizeText(decode));
  QV_FUZZ_CHECK_SAID(s.image.sizeInBytes() <= qint64(decode.width()) * decode.height() * h.pixelBytes, said);
  return 0;
}

void qvfuzz::writeSeeds(const SeedSink &put) {
  // The first byte: the kind of entry; the second: the extension's index in
  // its low three bits, the need's above.
  auto seedOf = [&](const char *name, qvfuzz::EntryKind kind, int extension, int need, const QByteArray &bytes) {
    put(QString::fromLatin1(name), char(qvfuzz::selectorOf(kind)) + (char(extension | need << 3) + bytes));
  };
  auto seed = [&](const char *name, int extension, int need, const QByteArray &bytes) {
    seedOf(name, qvfuzz::EntryKind::Plain, extension, need, bytes);
  };
  const QByteArray jpeg = encoded(field(320, 240), "JPEG");
  const QByteArray png = encoded(field(30, 20, QImage::Format_ARGB32), "PNG");
  seed("jpeg-scaled", 0, 4, jpeg);
  seed("jpeg-whole", 5, 3, jpeg);
  seed("jpeg-turned", 0, 4, withExif(jpeg, 6));
  seed("jpeg-flipped", 0, 1, withExif(encoded(field(40, 30), "JPEG"), 2));
  seed("jpeg-huge-header", 0, 0, withClaimedSize(jpeg, 65500, 65500));
  {
    // A progressive JPEG, whose header the plan weighs its coefficients by.
    QByteArray progressive;
    QBuffer buffer(&progressive);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(field(48, 32));
    seed("jpeg-progressive", 0, 0, progressive);
    seed("jpeg-progressive-huge-header", 0, 4, withClaimedSize(progressive, 16000, 12000));
  }
  seed("jpeg-broken", 0, 0, jpeg.left(jpeg.size() / 3));
  seed("png", 1, 0, png);
  seed("png-16bit", 1, 0, encoded(field(4, 3, QImage::Format_RGBA64), "PNG"));
  seed("png-huge-header", 1, 0, withPngSize(png, 9000, 8000));
  seed("bmp", 2, 4, encoded(field(12, 10), "BMP"));
  seed("bmp-top-down", 2, 4, topDown(encoded(field(12, 10), "BMP")));
  seed("gif", 3, 0, gif(1, 1, 1, 1));
  seed("gif-wide-screen", 3, 0, gif(3000, 2000, 1, 1));
  seed("gif-frame-only", 3, 1, gif(0, 0, 40, 30));
  seed("ppm-as-tiff", 4, 0, QByteArray("P6\n2 2\n255\n") + QByteArray(12, '\x40'));
  seed("empty", 0, 0, QByteArray());
  using Kind = qvfuzz::EntryKind;
  seedOf("link-to-jpeg", Kind::Link, 0, 4, jpeg);
  seedOf("pipe-named-jpeg", Kind::Pipe, 0, 0, jpeg);
  seedOf("link-to-pipe", Kind::LinkToPipe, 1, 0, png);
  seedOf("folder-named-png", Kind::Folder, 1, 0, png);
  seedOf("link-to-device", Kind::LinkToDevice, 4, 0, QByteArray());
  seedOf("link-to-memory", Kind::LinkToMemory, 2, 0, QByteArray());
  seedOf("socket-named-gif", Kind::Socket, 3, 0, QByteArray());
}
