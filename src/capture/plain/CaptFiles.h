#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <algorithm>

#include "util/plain/PictureLimits.h"

// The capture editor's file code without a window: reading a picture within
// the memory the machine has, its resolution, the save-name rules, the save
// formats and the encoded bytes of a saved picture.
namespace captfiles {

// The most pixels of one picture (4 bytes each) within Fncts::PictureByteLimit.
inline qint64 pixelLimit() {
  return Fncts::PictureByteLimit() / 4;
}

struct Opened {
  enum class Error { None, Missing, Unreadable, TooLarge };
  QImage picture;
  Error error = Error::Missing;
};
// Reads a picture file with its orientation applied and the resolution the
// file records (storedDpi; 72 dpi when it records none); a picture that
// would take more than `byteLimit` bytes is refused (Fncts::ReadPictureWithin:
// before decoding when its header gives its size).
Opened openPicture(const QString &file, qint64 byteLimit);

// Dots per metre -> whole dots per inch within 1..32767 (72 when unset).
qint16 dpiFromDpm(int dotsPerMetre);
// Dots per inch -> whole dots per metre, rounded half up, at least 1.
int dpmFromDpi(double dotsPerInch);

// A save name the editor refuses: "." or "..", or a name holding ":", "\",
// "/", a control character, or on Windows a character its file systems
// refuse.
bool nameRefused(const QString &name);

// The name as a save name: each refused character becomes "_"; a name that
// would still be refused ("." or "..") becomes empty.
QString acceptedName(const QString &name);

struct Format {
  QString row;       // the pop-up's row text
  QString extension; // ".png", ".jpg", ".bmp"
  const char *qtFormat = "PNG";
  bool known = true; // false: an unknown row, saved as PNG
};
Format formatForRow(const QString &rowText);

// Where a save through the dialog goes in `format`, and whether the dialog
// has already asked about that file (then no replace question follows). A
// chosen name ending in the format's extension (in any case) is the file
// itself, asked about. A name ending in the extension of a kind the type
// menu offers (".png", ".jpg" or ".jpeg", ".bmp", in any case) has that
// extension replaced by the format's, as many as it ends with, never
// leaving the name empty; any other name gets the format's extension added.
// Either way a file the dialog did not ask about.
struct SaveChoice {
  QString path;
  bool confirmed = false;
};
SaveChoice dialogSaveTarget(const QString &chosen, const Format &format);

// The picture encoded in the format: JPEG at quality 100, PNG at Qt's
// default compression; transparent pixels laid on white for JPEG and BMP.
// Empty on failure.
QByteArray encode(const QImage &picture, const Format &format);

// A folder, or a link to one, stands at the path.
bool isFolderOrLinkToFolder(const QString &path);

// The most pixels a size step may ask for: the picture limit, and never
// more than 256 megapixels (1 GB).
inline qint64 sizePixelLimit() {
  return std::min<qint64>(pixelLimit(), qint64(1) << 28);
}

// The largest whole size multiplier (at least 1) at which a w x h source
// keeps at most maxPixels pixels; coeffDim when it already fits.
double capCoeffDimByArea(double coeffDim, int w, int h, qint64 maxPixels);

} // namespace captfiles
