#include "util/AtomicWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

namespace Fncts {

namespace {

bool fail(QString *error, const QString &why) {
  if (error)
    *error = why;
  return false;
}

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
bool replaceLink(const QFileInfo &link, const QByteArray &bytes, QString *error) {
  const QDir folder(link.absolutePath());
  // A new file of a name of its own, made with the permissions a new file
  // gets (a temporary file's would be the owner's alone).
  QFile file;
  for (int attempt = 0; attempt < 100 && !file.isOpen(); ++attempt) {
    file.setFileName(folder.filePath(link.fileName() + QLatin1Char('.') +
                                     QString::number(QRandomGenerator::global()->generate(), 36)));
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) // fails on a name already there
      break;
  }
  if (!file.isOpen())
    return fail(error, file.errorString());
  auto drop = [&](const QString &why) {
    file.close();
    file.remove();
    return fail(error, why);
  };
  if (file.write(bytes) != bytes.size() || !file.flush())
    return drop(file.errorString());
  if (file.size() != bytes.size())
    return drop(QStringLiteral("the data could not be written whole"));
  file.close();
  std::error_code ec;
  std::filesystem::rename(fsPath(file.fileName()), fsPath(link.absoluteFilePath()), ec);
  if (ec)
    return drop(QString::fromLocal8Bit(ec.message().c_str()));
  return true;
}

} // namespace

bool WriteFileAtomic(const QString &path, const QByteArray &bytes, QString *error) {
  const QFileInfo target(path);
  if (target.isDir())
    return fail(error, QStringLiteral("the target is a folder"));
  if (target.isSymLink())
    return replaceLink(target, bytes, error);

  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly))
    return fail(error, file.errorString());
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    const QString why = file.errorString();
    file.cancelWriting();
    return fail(error, why);
  }
  // A short write (a disk filling up) is not always reported as an error:
  // check that everything reached the temporary file before replacing.
  if (file.size() != bytes.size()) {
    file.cancelWriting();
    return fail(error, QStringLiteral("the data could not be written whole"));
  }
  if (!file.commit())
    return fail(error, file.errorString());
  return true;
}

} // namespace Fncts
