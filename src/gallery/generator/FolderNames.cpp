/*
 * Records, for each known sub-folder, the names it held before the run writes there, under
 * lower-cased keys so that a lookup finds the spelling on disk.
 */
#include "gallery/generator/FolderNames.h"

#include <QDir>
#include <QFileInfo>

namespace gen {

bool FolderNames::isSubFolderName(const QString &name) {
  const QString n = name.toLower();
  return n == u"anx" || n == u"pages" || n == u"thumbs" || n == u"picts" || n == u"orgs";
}

void FolderNames::reset(const QString &folder) {
  const QString key = QFileInfo(folder).fileName().toLower();
  if (!isSubFolderName(key))
    return;
  auto &list = lists_[key];
  // Emptied before the folder is checked, so a missing folder leaves an empty record, not an old
  // one.
  list.clear();
  const QDir dir(folder);
  if (!QFileInfo(folder).isDir())
    return;
  const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString &n : names)
    list[n.toLower()].append(n);
}

QString FolderNames::caseVariant(const QString &folder, const QString &name) const {
  const auto it = lists_.constFind(QFileInfo(folder).fileName().toLower());
  if (it == lists_.constEnd())
    return {};
  const auto entry = it->constFind(name.toLower());
  // Where names differing only in case stand side by side, an exact match wins.
  if (entry == it->constEnd() || entry->contains(name))
    return {};
  return entry->first();
}

} // namespace gen
