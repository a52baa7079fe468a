#pragma once

#include "FileKinds.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// What the gallery's list makes of each kind of entry named "x.png"
// (namedKinds), whichever way it comes in: a row named after the file it
// holds, or a refusal named with its reason; the locate question only
// about a path where nothing is.
namespace testsupport {

struct KindOutcome {
  NamedKind kind;
  const char *row;     // the row's name, none when refused
  const char *refusal; // the refused-names entry, none when taken
  bool asked;          // the locate question, for a list that names it
};

inline constexpr KindOutcome kNamedOutcomes[] = {
    {NamedKind::Pipe, nullptr, "x.png (pas un fichier ordinaire)", false},
    {NamedKind::LinkToPipe, nullptr, "x.png (lien vers un fichier non ordinaire)", false},
    {NamedKind::LinkToDevice, nullptr, "x.png (lien vers un fichier non ordinaire)", false},
    {NamedKind::Socket, nullptr, "x.png (pas un fichier ordinaire)", false},
    {NamedKind::Folder, nullptr, "x.png (dossier)", false},
    {NamedKind::DanglingLink, nullptr, "x.png", true},
    {NamedKind::Picture, "x", nullptr, false},
    {NamedKind::LinkToPicture, "cible", nullptr, false},
};

// A small PNG picture's bytes.
inline QByteArray smallPng() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImage picture(4, 3, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  picture.save(&buffer, "PNG");
  return bytes;
}

} // namespace testsupport
