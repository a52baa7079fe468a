#pragma once

#include <QStringList>

namespace Fncts {

// The extensions of the picture files the program opens, each with its
// point, lower case: the "Pictures" file type's, the gallery list's add
// rule's and its drops'.
const QStringList &PictureExtensions();

} // namespace Fncts
