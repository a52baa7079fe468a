#include "util/AtomicWrite.h"

#include <QFileInfo>
#include <QSaveFile>

namespace Fncts {

bool WriteFileAtomic(const QString &path, const QByteArray &bytes, QString *error) {
  auto fail = [&](const QString &why) {
    if (error)
      *error = why;
    return false;
  };
  const QFileInfo target(path);
  if (target.isDir())
    return fail(QStringLiteral("the target is a folder"));

  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly))
    return fail(file.errorString());
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    const QString why = file.errorString();
    file.cancelWriting();
    return fail(why);
  }
  // A short write (a disk filling up) is not always reported as an error:
  // check that everything reached the temporary file before replacing.
  if (file.size() != bytes.size()) {
    file.cancelWriting();
    return fail(QStringLiteral("the data could not be written whole"));
  }
  if (!file.commit())
    return fail(file.errorString());
  return true;
}

} // namespace Fncts
