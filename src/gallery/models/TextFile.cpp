#include "gallery/models/TextFile.h"

#include "gallery/list/ListFiles.h"
#include "util/plain/AtomicWrite.h"
#include "util/plain/FnctsPlain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace GalrModels {

QByteArray TextFileBytes(const QString &text) {
  QString t = Fncts::WithLf(text);
  if (!t.endsWith(u'\n'))
    t.append(u'\n');
  return t.toUtf8();
}

WriteOutcome WriteTextFile(const QString &text, const QString &path, int *systemError) {
  const QByteArray bytes = TextFileBytes(text);
  const QFileInfo info(path);
  if (!info.absoluteDir().exists())
    return WriteOutcome::Failed;
  // The file is compared as text, read the way the gallery reads its text
  // files (bytes that are not UTF-8 dropped, every line end a LF): a file
  // that reads back as the new text is kept whatever its line ends. Reading
  // can only shorten, so a smaller file cannot hold it.
  if (info.isFile() && !info.isSymLink() && info.size() >= bytes.size() &&
      GalrList::LireTxt(path) == QString::fromUtf8(bytes))
    return WriteOutcome::Kept;
  // A link to a file is replaced by the writer itself; a link to a folder,
  // which it refuses, goes first.
  if (info.isSymLink() && info.isDir() && Fncts::RemoveFileOrFolder(path, false))
    return WriteOutcome::Failed;
  return Fncts::WriteFileAtomic(path, bytes, nullptr, systemError) ? WriteOutcome::Written : WriteOutcome::Failed;
}

} // namespace GalrModels
