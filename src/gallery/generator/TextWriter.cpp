#include "gallery/generator/TextWriter.h"

#include "gallery/generator/FolderNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace gen {

namespace {

// A folder named "pages" or "anx" is a gallery's sub-folder unless it holds
// an entry of its own name (then it is a gallery folder that bears that name).
bool isPagesOrAnxSubFolder(const QString &folder) {
  const QString n = QFileInfo(folder).fileName().toLower();
  if (n != u"pages" && n != u"anx")
    return false;
  const QDir dir(folder);
  const QStringList inside = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString &e : inside)
    if (e.compare(n, Qt::CaseInsensitive) == 0)
      return false;
  return true;
}

} // namespace

bool RenameCaseOnly(const QString &folder, const QString &from, const QString &to) {
  const QDir dir(folder);
  const QString target = dir.filePath(to);
  if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
    return false;
  return QFile::rename(dir.filePath(from), target);
}

WriteOutcome SauvTxt(const QString &text, const QString &folder, const QString &name, const FolderNames *names,
                     int *systemError) {
  if (systemError)
    *systemError = 0;
  const QString target = QDir(folder).filePath(name);
  if (names && !QFileInfo::exists(target) && isPagesOrAnxSubFolder(folder)) {
    const QString listed = names->caseVariant(folder, name);
    if (!listed.isEmpty() && QFileInfo::exists(QDir(folder).filePath(listed)) && !RenameCaseOnly(folder, listed, name))
      return WriteOutcome::Failed;
  }
  return GalrModels::WriteTextFile(text, target, systemError);
}

} // namespace gen
