#pragma once

#include <QSizeF>
#include <QString>
#include <optional>

class QIODevice;

namespace captfiles {

// The resolution a picture file records, in dots per inch (horizontal,
// vertical), read from the file's own header:
// - JPEG: the JFIF density when it has a unit (inch or centimetre), else
//   EXIF's XResolution and YResolution with their ResolutionUnit;
// - PNG: the pHYs chunk in dots per metre;
// - BMP: the header's pixels per metre;
// - TIFF: the resolution tags with their unit.
// None when the file records no resolution with a unit (a JFIF density of
// unit 0 is only an aspect ratio), when the format carries none, or when the
// header is damaged. Reads only the header's small fields, each read
// bounded by the file's size, so any file can be given.
std::optional<QSizeF> storedDpi(QIODevice &device);
std::optional<QSizeF> storedDpi(const QString &file);

} // namespace captfiles
