// The resolution a picture file records, read from its header.
#include "capture/plain/StoredResolution.h"

#include "ResolutionCases.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

using namespace resolutioncases;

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
