#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace Fncts {

// The extensions of the picture files the program opens, each with its
// point, lower case: the "Pictures" file type's (the open dialogs' filter
// and the editor's drops), the gallery list's add rule's and its drops'.
// Those of ".pct;.pict;.jpg;.jpeg;.tif;.tiff;.gif;.bmp;.png;.webp" that a
// picture reader of this machine reads, in that order: a kind no reader
// opens is never offered. Asked of Qt's readers once. Any thread.
const QStringList &PictureExtensions();

// The program's picture extensions, in their order, whose format is among
// `readable` (the format names Qt's readers give, lower case: "jpeg",
// "tif"...).
QStringList PictureExtensionsReadBy(const QList<QByteArray> &readable);

} // namespace Fncts
