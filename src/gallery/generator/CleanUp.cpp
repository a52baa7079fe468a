/*
 * Removes from a gallery, or a folder directly inside it, the visible entries that the keep list
 * does not name, counting the removals and recording each failure.
 */
#include "gallery/generator/CleanUp.h"

#include "util/plain/FnctsPlain.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace gen {

int EffEltsGalUpdt(const QString &gallery, const QString &folder, const QStringList &keep, const QString &ext,
                   QStringList &failures) {
  const QFileInfo f(folder);
  if (!f.isDir() || f.isSymLink())
    return 0;
  const QString canonicalGallery = QFileInfo(gallery).canonicalFilePath();
  const QString canonical = f.canonicalFilePath();
  // Canonical paths resolve links and "..", so a folder elsewhere cannot pass as a child. A
  // gallery that does not exist gives an empty path.
  if (canonicalGallery.isEmpty() ||
      (canonical != canonicalGallery && QFileInfo(canonical).absolutePath() != canonicalGallery))
    return 0;
  QSet<QString> kept;
  kept.reserve(keep.size());
  // Case is ignored: "Photo1" with ".jpg" spares "photo1.JPG". An empty list spares no visible
  // entry.
  for (const QString &k : keep)
    kept.insert((k + ext).toLower());
  QStringList doomed;
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo &e : entries)
    if (!e.isHidden() && !e.fileName().startsWith(u'.') && !kept.contains(e.fileName().toLower()))
      doomed << e.fileName();
  int removed = 0;
  for (const QString &name : doomed) {
    if (Fncts::RemoveFileOrFolder(QDir(folder).filePath(name), false))
      failures << f.fileName() + u'/' + name;
    else
      ++removed;
  }
  return removed;
}

} // namespace gen
