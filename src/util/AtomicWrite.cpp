#include "util/AtomicWrite.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace Fncts {

bool WriteFileAtomic(const QString &path, const QByteArray &bytes, QString *error, int *systemError) {
  // The system's error number is taken right after the call that failed,
  // before anything else can change it.
  int sys = 0;
  auto fail = [&](const QString &why) {
    if (error)
      *error = why;
    if (systemError)
      *systemError = sys;
    return false;
  };
  const QFileInfo target(path);
  if (target.isDir())
    return fail(QStringLiteral("the target is a folder"));

  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) {
    sys = errno;
    return fail(file.errorString());
  }
  errno = 0;
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    sys = errno;
    const QString why = file.errorString();
    file.cancelWriting();
    return fail(why);
  }
  // A short write (a disk filling up) is not always reported as an error:
  // check that everything reached the temporary file before replacing.
  if (file.size() != bytes.size()) {
    sys = errno;
    file.cancelWriting();
    return fail(QStringLiteral("the data could not be written whole"));
  }
  errno = 0;
  if (!file.commit()) {
    sys = errno;
    return fail(file.errorString());
  }
  return true;
}

} // namespace Fncts
