#include "util/plain/AtomicWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace Fncts {

namespace {

// Gives the reason and the system's error number of a failed write.
struct Failure {
  QString *error;
  int *systemError;
  bool operator()(const QString &why, int sys) const {
    if (error)
      *error = why;
    if (systemError)
      *systemError = sys;
    return false;
  }
};

std::filesystem::path fsPath(const QString &path) {
#ifdef Q_OS_WIN
  return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// A link at the path is replaced, never written through: the new file is
// written beside the link, then renamed over the link itself (a rename
// replaces the entry it names and does not follow it), so the file the link
// pointed to, wherever it lies, keeps its bytes.
bool replaceLink(const QFileInfo &link, const QByteArray &bytes, const Failure &fail) {
  const QDir folder(link.absolutePath());
  // A new file of a name of its own, made with the permissions a new file
  // gets (a temporary file's would be the owner's alone).
  QFile file;
  int sys = 0;
  for (int attempt = 0; attempt < 100 && !file.isOpen(); ++attempt) {
    file.setFileName(folder.filePath(link.fileName() + QLatin1Char('.') +
                                     QString::number(QRandomGenerator::global()->generate(), 36)));
    errno = 0;
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) // fails on a name already there
      break;
    sys = errno;
  }
  if (!file.isOpen())
    return fail(file.errorString(), sys);
  auto drop = [&](const QString &why, int error) {
    file.close();
    file.remove();
    return fail(why, error);
  };
  errno = 0;
  if (file.write(bytes) != bytes.size() || !file.flush())
    return drop(file.errorString(), errno);
  if (file.size() != bytes.size())
    return drop(QStringLiteral("the data could not be written whole"), errno);
  file.close();
  std::error_code ec;
  std::filesystem::rename(fsPath(file.fileName()), fsPath(link.absoluteFilePath()), ec);
  if (ec)
    return drop(QString::fromLocal8Bit(ec.message().c_str()), ec.value());
  return true;
}

} // namespace

bool WriteFileAtomic(const QString &path, const QByteArray &bytes, QString *error, int *systemError) {
  // The system's error number is taken right after the call that failed,
  // before anything else can change it.
  const Failure fail{error, systemError};
  const QFileInfo target(path);
  if (target.isDir())
    return fail(QStringLiteral("the target is a folder"), 0);
  if (target.isSymLink())
    return replaceLink(target, bytes, fail);

  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly))
    return fail(file.errorString(), errno);
  errno = 0;
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    const int sys = errno;
    const QString why = file.errorString();
    file.cancelWriting();
    return fail(why, sys);
  }
  // A short write (a disk filling up) is not always reported as an error:
  // check that everything reached the temporary file before replacing.
  if (file.size() != bytes.size()) {
    const int sys = errno;
    file.cancelWriting();
    return fail(QStringLiteral("the data could not be written whole"), sys);
  }
  errno = 0;
  if (!file.commit()) {
    const int sys = errno;
    return fail(file.errorString(), sys);
  }
  return true;
}

} // namespace Fncts
