#include "gallery/models/TextFile.h"

#include "util/AtomicWrite.h"
#include "util/Fncts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace GalrModels {

QByteArray TextFileBytes(const QString &text) {
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  if (!t.endsWith(u'\n'))
    t.append(u'\n');
  return t.toUtf8();
}

WriteOutcome WriteTextFile(const QString &text, const QString &path) {
  const QByteArray bytes = TextFileBytes(text);
  const QFileInfo info(path);
  if (!info.absoluteDir().exists())
    return WriteOutcome::Failed;
  if (info.isFile() && !info.isSymLink() && info.size() == bytes.size()) {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly) && f.readAll() == bytes)
      return WriteOutcome::Kept;
  }
  // A link to a file is replaced by the writer itself; a link to a folder,
  // which it refuses, goes first.
  if (info.isSymLink() && info.isDir() && Fncts::RemoveFileOrFolder(path, false))
    return WriteOutcome::Failed;
  return Fncts::WriteFileAtomic(path, bytes) ? WriteOutcome::Written : WriteOutcome::Failed;
}

} // namespace GalrModels
