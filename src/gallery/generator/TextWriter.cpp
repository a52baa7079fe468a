#include "gallery/generator/TextWriter.h"

#include "gallery/generator/FolderNames.h"
#include "util/AtomicWrite.h"
#include "util/Fncts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace gen {

namespace {

QString lineFeeds(QString t) {
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  return t;
}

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

QByteArray TextFileBytes(const QString &text) {
  QString t = lineFeeds(text);
  if (!t.endsWith(u'\n'))
    t.append(u'\n');
  return t.toUtf8();
}

bool RenameCaseOnly(const QString &folder, const QString &from, const QString &to) {
  const QDir dir(folder);
  const QString target = dir.filePath(to);
  if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
    return false;
  return QFile::rename(dir.filePath(from), target);
}

WriteOutcome SauvTxt(const QString &text, const QString &folder, const QString &name, const FolderNames *names) {
  const QByteArray bytes = TextFileBytes(text);
  const QString target = QDir(folder).filePath(name);
  if (names && !QFileInfo(target).exists() && isPagesOrAnxSubFolder(folder)) {
    const QString listed = names->caseVariant(folder, name);
    if (!listed.isEmpty() && QFileInfo(QDir(folder).filePath(listed)).exists() &&
        !RenameCaseOnly(folder, listed, name))
      return WriteOutcome::Failed;
  }
  const QFileInfo info(target);
  if (info.isFile() && !info.isSymLink() && info.size() == bytes.size()) {
    QFile f(target);
    if (f.open(QIODevice::ReadOnly) && f.readAll() == bytes)
      return WriteOutcome::Kept;
  }
  // A link standing under the name is replaced, never written through.
  if (info.isSymLink() && Fncts::RemoveFileOrFolder(target, false))
    return WriteOutcome::Failed;
  return Fncts::WriteFileAtomic(target, bytes) ? WriteOutcome::Written : WriteOutcome::Failed;
}

QString LireTxt(const QString &path) {
  const QFileInfo info(path);
  if (!info.exists() || info.isSymLink())
    return {};
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError)
    return {};
  return lineFeeds(Fncts::NettoiBadEncod(bytes, QStringConverter::Utf8));
}

} // namespace gen
