#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QtGlobal>

class QFile;
class QImageReader;

namespace Fncts {

// The most bytes one decoded picture may take: a quarter of the machine's
// memory, at least 512 MB. Any thread.
qint64 PictureByteLimit();
qint64 PictureByteLimitFor(qint64 physicalMemoryBytes);

// Whether a picture of this size, as its file's header gives it, may be
// decoded: its full-size decoded bytes (4 a pixel) within PictureByteLimit.
// Readers that decode at a reduced scale test the full size all the same,
// so a small file claiming a huge picture is refused before any decoding.
// The second form takes the limit from its caller (a reader given one) and
// the bytes a pixel of what the reader decodes (PicturePixelBytes).
bool PictureSizeAllowed(const QSize &size);
bool PictureSizeAllowed(const QSize &size, qint64 byteLimit, int pixelBytes = 4);

// The size the picture `reader` is about to decode is made at, from its
// header: QImageReader::size(), except where Qt's reader says less than its
// decoder then makes. A GIF is made at its logical screen, which Qt's size
// disbelieves when it is much larger than the first frame: its sides are
// read from the file's own header. A BMP stored top down, whose height Qt
// gives negative, is made at that height. Invalid when the header tells
// nothing.
QSize PictureHeaderSize(QImageReader &reader);

// The bytes a pixel of the picture `reader` is about to decode takes, as
// its header tells: 4, the 32-bit forms every picture of ours is held in,
// or more for the deeper forms Qt gives some files in (8 for a PNG of 16
// bits a channel). 4 when the header does not tell.
int PicturePixelBytes(const QImageReader &reader);

// The bytes the decoder of the picture `reader` is about to decode holds
// beside the picture, as the file's header tells. A progressive JPEG (as web
// exports write them) keeps the coefficients of the whole stored picture
// until its last scan, whatever the scale it decodes at: 64 of 2 bytes a
// block of 8 x 8 of each component at its own sampling (a 20-megapixel
// photo holds 60 MB of them with its colour sampled at half, 120 MB at
// full). Any other file, and a header that does not tell, gives 0.
qint64 PictureDecoderBytes(QImageReader &reader);

// Sets `reader` up to read its file as what it holds, whatever its name
// says (Qt otherwise picks its reader by the name, and some, GIF's, decode
// the whole file to answer size(), before any limit of ours), turned as its
// header asks. Every reader of pictures is set up so.
void ReadByContent(QImageReader &reader);

// Sets `reader` up, as ReadByContent does, on `file` (its name set) opened
// by OpenPlainFile: only a plain file or a link to one is read, and nothing
// else named like a picture (a pipe, a device, a folder) makes a reader
// wait. False, the reader given no file, when the file is refused; `file`
// must outlive the reader's use of it. Every reader of a picture file opens
// it so. Any thread.
bool OpenPictureFile(QImageReader &reader, QFile &file);

// The picture a reader set up by ReadByContent holds, read within
// byteLimit into `picture`: refused before any decoding when its header
// size, in the bytes a pixel it decodes to, is past the limit, and dropped
// when what it decoded to is (a header that told no size). The reader
// still answers for its file afterwards (transformation()). Any thread.
enum class PictureRead { Read, TooLarge, Unreadable };
PictureRead ReadPictureWithin(QImageReader &reader, qint64 byteLimit, QImage &picture);

// A whole picture file opened by OpenPictureFile and read so: null when
// refused or unreadable. For the readers that need nothing but the picture.
QImage ReadPictureWithin(const QString &file, qint64 byteLimit);

// Qt refuses to decode past its own limit (a few hundred MB), which turns an
// ordinary large photograph or a 16-bit picture into an unreadable file.
// That limit is one value for the whole process: this raises it once to
// PictureByteLimit (never lowers it). Every reader of pictures calls it
// before reading; safe from any thread.
void RaisePictureReadLimit();

} // namespace Fncts
