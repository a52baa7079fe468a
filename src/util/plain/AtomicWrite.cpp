#include "util/plain/AtomicWrite.h"
#include "util/plain/FnctsTesting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>

namespace Fncts {

namespace {

constexpr int kTemporaryTagLength = 6;
const char kTagCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::mutex &hookMutex() {
  static std::mutex m;
  return m;
}
std::function<void(const QString &)> &beforeRenameHook() {
  static std::function<void(const QString &)> fn;
  return fn;
}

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

void beforeRename(const QString &target) {
  std::lock_guard lock(hookMutex());
  if (beforeRenameHook())
    beforeRenameHook()(target);
}

// Writes the bytes to a temporary file in `folder`, named after `name` by
// the one rule, then renames it over `target` (a rename replaces the entry
// it names and does not follow it). The new file gets `permissions` when
// given, else those a new file gets (a temporary file's would be the
// owner's alone).
bool replaceBy(const QString &folderPath, const QString &name, const QString &target, const QByteArray &bytes,
               std::optional<QFileDevice::Permissions> permissions, const Failure &fail) {
  const QDir folder(folderPath);
  QFile file;
  int sys = 0;
  for (int attempt = 0; attempt < 100 && !file.isOpen(); ++attempt) {
    file.setFileName(folder.filePath(AtomicWriteTemporaryName(name)));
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
  // A short write (a disk filling up) is not always reported as an error:
  // check that everything reached the temporary file before replacing.
  if (file.size() != bytes.size())
    return drop(QStringLiteral("the data could not be written whole"), errno);
  errno = 0;
  if (permissions && !file.setPermissions(*permissions))
    return drop(file.errorString(), errno);
  file.close();
  beforeRename(target);
  std::error_code ec;
  std::filesystem::rename(fsPath(file.fileName()), fsPath(target), ec);
  if (ec)
    return drop(QString::fromLocal8Bit(ec.message().c_str()), ec.value());
  return true;
}

// A link at the path is replaced, never written through: the new file is
// written beside the link, then renamed over the link itself, so the file
// the link pointed to, wherever it lies, keeps its bytes.
bool replaceLink(const QFileInfo &target, const QByteArray &bytes, const Failure &fail) {
  return replaceBy(target.absolutePath(), target.fileName(), target.absoluteFilePath(), bytes, std::nullopt, fail);
}

} // namespace

QString AtomicWriteTemporaryName(const QString &fileName) {
  QString tag(kTemporaryTagLength, Qt::Uninitialized);
  for (QChar &c : tag)
    c = QLatin1Char(kTagCharacters[QRandomGenerator::global()->bounded(int(sizeof kTagCharacters - 1))]);
  return fileName + QLatin1Char('.') + tag;
}

bool IsAtomicWriteLeftover(const QString &fileName, const QString &entryName) {
  if (entryName.size() != fileName.size() + 1 + kTemporaryTagLength || !entryName.startsWith(fileName) ||
      entryName[fileName.size()] != QLatin1Char('.'))
    return false;
  for (qsizetype i = fileName.size() + 1; i < entryName.size(); ++i) {
    const char16_t c = entryName[i].unicode();
    if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
      return false;
  }
  return true;
}

bool WriteFileAtomic(const QString &path, const QByteArray &bytes, QString *error, int *systemError) {
  // The system's error number is taken right after the call that failed,
  // before anything else can change it.
  const Failure fail{error, systemError};
  const QFileInfo target(path);
  if (target.isDir())
    return fail(QStringLiteral("the target is a folder"), 0);
  if (target.isSymLink())
    return replaceLink(target, bytes, fail);

  // Qt names its temporary file by the same rule (where the system cannot
  // make it without a name).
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
  beforeRename(path);
  errno = 0;
  if (!file.commit()) {
    const int sys = errno;
    return fail(file.errorString(), sys);
  }
  return true;
}

std::optional<QString> LinkChainEnd(const QString &path) {
  const QFileInfo info(path);
  if (!info.isSymLink())
    return info.absoluteFilePath();
  // Every link of the chain followed, relative ones from their own folder;
  // empty for a broken link or a loop.
  const QString end = info.canonicalFilePath();
  if (end.isEmpty())
    return std::nullopt;
  return end;
}

bool WriteFileAtomicThroughLinks(const QString &path, const QByteArray &bytes, QString *error, int *systemError) {
  const Failure fail{error, systemError};
  const QFileInfo info(path);
  if (!info.isSymLink())
    return WriteFileAtomic(path, bytes, error, systemError);
  const std::optional<QString> end = LinkChainEnd(path);
  if (!end)
    return fail(QStringLiteral("the link leads to nothing (broken, or a loop)"), ENOENT);
  const QFileInfo target(*end);
  // Only a plain file is replaced: never a folder, a device or a pipe.
  if (!target.isFile())
    return fail(QStringLiteral("the link leads to something that is not a plain file"), 0);
  return replaceBy(target.absolutePath(), info.fileName(), target.absoluteFilePath(), bytes, target.permissions(),
                   fail);
}

namespace testing {

void SetBeforeAtomicRename(std::function<void(const QString &target)> hook) {
  std::lock_guard lock(hookMutex());
  beforeRenameHook() = std::move(hook);
}

} // namespace testing

} // namespace Fncts
