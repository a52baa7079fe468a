/*
 * Classifies a path by what stands at its end and whether a link leads there, then turns the kinds
 * that cannot be pictures into report words.
 */
#include "gallery/list/EntryKind.h"

#include "text/Localisation.h"

#include <QFileInfo>

namespace GalrList {

EntryKind KindOfEntry(const QString &path) {
  if (path.isEmpty())
    return EntryKind::Missing;
  // The link itself, then its end: both are the system's descriptions of
  // the entries (lstat, stat), which never open them.
  const QFileInfo info(path);
  // A Windows junction is not a symbolic link for Qt, so it needs its own test.
  const bool link = info.isSymLink() || info.isJunction();
  // exists() looks at the link's end, so a dangling link stops here and the tests below always
  // describe a real target.
  if (!info.exists())
    return EntryKind::Missing;
  if (info.isFile())
    return link ? EntryKind::LinkToFile : EntryKind::File;
  if (info.isDir())
    return link ? EntryKind::LinkToFolder : EntryKind::Folder;
  return link ? EntryKind::LinkToSpecial : EntryKind::Special;
}

QString KindRefusalReason(EntryKind kind) {
  switch (kind) {
  case EntryKind::Folder:
    return Localisation::Txt_RaisonDossier();
  case EntryKind::Special:
    return Localisation::Txt_RaisonPasFichOrdin();
  case EntryKind::LinkToFolder:
    return Localisation::Txt_RaisonLienDossier();
  case EntryKind::LinkToSpecial:
    return Localisation::Txt_RaisonLienPasFichOrdin();
  // Listed without a default, so that a compiler can warn when a new kind is not handled.
  case EntryKind::Missing:
  case EntryKind::File:
  case EntryKind::LinkToFile:
    break;
  }
  return QString();
}

QString NameWithReason(const QString &name, const QString &reason) {
  return reason.isEmpty() ? name : name + QStringLiteral(" (") + reason + u')';
}

} // namespace GalrList
