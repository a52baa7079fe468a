// File and path functions, the path text, the preferences folder.
#include "BuildSettings.h"
#include "util/plain/FnctsPlain.h"
#include "util/plain/FnctsTesting.h"

#include "platform/Os.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Fncts {
namespace {

const QChar kSep = QLatin1Char('\\');

// One mutex guards both the delete hook and the write hook. It is not recursive and the hooks run
// while it is held, so a hook must not delete through these functions or set a hook itself, or it
// would wait on its own lock.
std::mutex &refusalMutex() {
  static std::mutex m;
  return m;
}
std::function<bool(const QString &)> &refusalHook() {
  static std::function<bool(const QString &)> fn;
  return fn;
}

bool refusedByTest(const QString &path) {
  std::lock_guard lock(refusalMutex());
  return refusalHook() && refusalHook()(path);
}

std::function<bool(const QString &)> &writeRefusalHook() {
  static std::function<bool(const QString &)> fn;
  return fn;
}

// ---- Volumes -------------------------------------------------------------
// The shape of the file system is the real one the program runs on, so the
// volume rules follow the build's own system, not a pretended one.

bool isVolumeRoot(const QString &absPath) {
#if defined(Q_OS_WIN)
  return QDir(absPath).isRoot();
#elif defined(Q_OS_MACOS)
  if (absPath == QLatin1String("/"))
    return true;
  const QFileInfo fi(absPath);
  // A mounted volume is a direct entry of /Volumes. Links there are left out because the startup
  // volume appears as one, and it is already known as "/".
  return fi.absolutePath() == QLatin1String("/Volumes") && !fi.isSymLink();
#else
  return absPath == QLatin1String("/");
#endif
}

// The one volume-naming function of the path-text writer and reader.
QString volumeName(const QString &rootPath) {
#if defined(Q_OS_WIN)
  QString name = rootPath;
  // "C:/" becomes "C:", so the name can be followed by the separator of the path text.
  while (name.endsWith(QLatin1Char('/')))
    name.chop(1);
  return name; // "C:"
#elif defined(Q_OS_MACOS)
  if (rootPath == QLatin1String("/")) {
    const QString label = QStorageInfo::root().displayName();
    return label.isEmpty() ? QStringLiteral("/") : label;
  }
  return QFileInfo(rootPath).fileName();
#else
  Q_UNUSED(rootPath);
  return QStringLiteral("/");
#endif
}

// The volumes, in index order.
QStringList volumeRoots() {
#if defined(Q_OS_WIN)
  QStringList roots;
  for (const QFileInfo &d : QDir::drives())
    roots << d.absoluteFilePath();
  return roots;
#elif defined(Q_OS_MACOS)
  // The startup volume takes index 0, ahead of the entries of /Volumes sorted by name.
  // GetFitemAbsPath searches in this order, so the order decides between volumes of the same name.
  QStringList roots{QStringLiteral("/")};
  const auto entries = QDir(QStringLiteral("/Volumes")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo &e : entries)
    if (!e.isSymLink())
      roots << e.absoluteFilePath();
  return roots;
#else
  return {QStringLiteral("/")};
#endif
}

bool sameVolumeName(const QString &a, const QString &b) {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
  return a.compare(b, Qt::CaseInsensitive) == 0;
#else
  return a == b;
#endif
}

QString itemName(const QString &absPath) {
  // fileName() is empty for a root such as "/", so a root needs its volume name instead.
  return isVolumeRoot(absPath) ? volumeName(absPath) : QFileInfo(absPath).fileName();
}

QString joinPath(const QString &folder, const QString &name) {
  // A root already ends with a slash: "/" and "home" give "/home", not "//home".
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Whether something (a link included, even a broken one) is at the path.
bool presentNoFollow(const QString &path) {
  const QFileInfo fi(path);
  // exists() follows a link and is false for a broken one, hence the separate link test.
  return fi.isSymLink() || fi.exists();
}

// The child of a folder by name. The program assumes a file system that
// ignores letter case: when the exact name is absent, an entry that differs
// only in case stands for it.
QString childByName(const QString &folder, const QString &name) {
  // The exact spelling wins, so on a file system that tells case apart "Notes" and "notes" stay
  // two items. When nothing matches, the exact path is returned too: callers must test for
  // presence themselves, and can use the result for an item still to be made.
  const QString exact = joinPath(folder, name);
  if (presentNoFollow(exact))
    return exact;
  const QStringList entries =
      QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString &e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0)
      return joinPath(folder, e);
  return exact;
}

// The target of an alias, followed through further aliases; empty when it
// cannot be read.
QString aliasTarget(const QString &path) {
  QString cur = path;
  // Forty steps bound the walk, so links that point at each other end with an empty result instead
  // of running forever.
  for (int i = 0; i < 40; ++i) {
    const QFileInfo fi(cur);
    if (!fi.isSymLink() && !fi.isJunction())
      return cur;
    const QString next = fi.isJunction() ? fi.junctionTarget() : fi.symLinkTarget();
    if (next.isEmpty())
      return QString();
    cur = QFileInfo(next).absoluteFilePath();
  }
  return QString(); // a loop of links
}

bool deleteEntry(const QString &path, bool isFolder) {
  if (refusedByTest(path))
    return false;
  if (isFolder)
    return QDir().rmdir(path);
  if (QFile::remove(path))
    return true;
  // A link to a folder on Windows (junction, folder symlink) goes as a folder.
  const QFileInfo fi(path);
  return (fi.isSymLink() || fi.isJunction()) && QDir().rmdir(path);
}

struct RemoveFailure {};

// Deletes depth first and returns true when something is left or a step failed, false when all is
// gone. In a folder the files go first, then the subfolders by recursion, then the folder itself,
// since rmdir takes an empty folder only. With honourStop, a failure raises ArretUrg, and the
// calls still to come see it and return at once. Without it, a failure ends the work on its own
// folder, while the caller goes on with the sibling folders.
bool removeTree(const QString &path, bool honourStop) {
  if (honourStop && ArretUrg)
    return true;
  bool remains = false;
  try {
    const QFileInfo fi(path);
    // A link to a folder is handled as a file, here and in the listing below, so the link is
    // removed and the contents of the folder it leads to are not touched.
    const bool folder = fi.isDir() && !IsAlias_f(path);
    QStringList folders, files;
    if (folder) {
      // Hidden and system entries must be listed: one left behind would make the rmdir of this
      // folder fail.
      const auto entries = QDir(path).entryInfoList(
          QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsLast);
      for (const QFileInfo &e : entries) {
        if (e.isDir() && !IsAlias_f(e.absoluteFilePath()))
          folders << e.absoluteFilePath();
        else
          files << e.absoluteFilePath();
      }
    } else if (!presentNoFollow(path)) {
      throw RemoveFailure{}; // nothing there to delete
    }
    for (const QString &f : files) {
      if (!deleteEntry(f, false))
        throw RemoveFailure{};
      // A deletion can be reported as done while the entry is still there, so its presence is
      // checked again.
      if (presentNoFollow(f))
        remains = true;
    }
    for (const QString &d : folders)
      if (removeTree(d, honourStop))
        remains = true;
    if (!deleteEntry(path, folder))
      throw RemoveFailure{};
    if (presentNoFollow(path))
      remains = true;
  } catch (...) {
    if (honourStop)
      ArretUrg = true;
    return true;
  }
  return remains;
}

// Copies a folder tree (used when an older preferences folder cannot be
// renamed across devices). Links are copied as links.
bool copyTree(const QString &from, const QString &to) {
  if (!QDir().mkpath(to))
    return false;
  // In the lines below the copy stands before "&& ok", so it runs even after an earlier failure:
  // one bad entry makes the result false but does not stop the rest.
  bool ok = true;
  const auto entries =
      QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo &e : entries) {
    const QString dest = joinPath(to, e.fileName());
    // The link test comes before isDir(), which follows links and would have the whole target
    // folder copied.
    if (e.isSymLink())
      ok = QFile::link(e.symLinkTarget(), dest) && ok;
    else if (e.isDir())
      ok = copyTree(e.absoluteFilePath(), dest) && ok;
    else
      ok = QFile::copy(e.absoluteFilePath(), dest) && ok;
  }
  return ok;
}

} // namespace

namespace testing {
void SetDeleteRefusal(std::function<bool(const QString &)> refuse) {
  std::lock_guard lock(refusalMutex());
  refusalHook() = std::move(refuse);
}

void SetWriteRefusal(std::function<bool(const QString &)> refuse) {
  std::lock_guard lock(refusalMutex());
  writeRefusalHook() = std::move(refuse);
}
} // namespace testing

// Builds the path text from the item up to its volume, putting each parent's name in front. On
// Linux "/home/x" gives "/", "home" and "x" joined by backslashes, with Naff applied to the
// parents' names. A folder gets a closing backslash when folderMark is set. The result is empty
// for an empty item, or when a name holds a backslash, which the reader would take for a
// separator.
QString AbsPath_f(const QString &item, bool folderMark) {
  if (item.isEmpty())
    return QString();
  QString cur = QFileInfo(item).absoluteFilePath();
  QString piece = itemName(cur);
  if (piece.contains(kSep))
    return QString();
  if (folderMark && QFileInfo(cur).isDir())
    piece += kSep;
  QString path;
  for (;;) {
    path.prepend(piece);
    if (isVolumeRoot(cur))
      break;
    cur = QFileInfo(cur).absolutePath();
    const QString name = itemName(cur);
    if (name.isEmpty())
      break;
    if (name.contains(kSep))
      return QString();
    piece = Naff(name, true, true) + kSep;
  }
  return path;
}

// Reads a path text back in two steps: it chooses a volume whose name matches the first piece,
// then walks the pieces down from it with childByName, so letter case may differ. The last piece
// need not exist; the folders before it must. With resolve, a link at the end is replaced by its
// final target, and the result is empty if that cannot be found.
QString GetFitemAbsPath(const QString &pathText, bool resolve) {
  QString text = pathText;
  // One closing backslash is the folder mark and is dropped. A second one leaves an empty last
  // piece, which is refused below.
  if (text.endsWith(kSep))
    text.chop(1);
  const QStringList pieces = text.split(kSep);
  if (pieces.isEmpty() || pieces.first().isEmpty())
    return QString();
  if (pieces.size() > 1 && pieces.last().isEmpty())
    return QString(); // a doubled "\" at the end names nothing
  const QString &volume = pieces.first();

  // Walks the middle pieces from a volume; the folder reached, or empty.
  auto walk = [&](const QString &root) -> QString {
    QString cur = root;
    // The first piece is the volume and the last is the item itself, so for four pieces the walk
    // covers indexes 1 and 2.
    for (qsizetype i = 1; i + 1 < pieces.size(); ++i) {
      if (pieces[i].isEmpty())
        return QString();
      cur = childByName(cur, pieces[i]);
      if (!QFileInfo::exists(cur))
        return QString();
    }
    return cur;
  };

  const QStringList roots = volumeRoots();
  QString chosen, fallback;
  for (qsizetype i = 0; i < roots.size(); ++i) {
    const QString name = volumeName(roots[i]);
    if (i == 1 && name == QLatin1String("vm"))
      continue;
    const QFileInfo rootInfo(roots[i]);
    if (!rootInfo.exists() || !rootInfo.isReadable() || !sameVolumeName(name, volume))
      continue;
    const QString folder = walk(roots[i]);
    if (folder.isEmpty())
      continue;
    if (pieces.size() == 1) {
      chosen = roots[i];
      break;
    }
    // Several volumes can share a name. The first one that holds the whole path wins over an
    // earlier one that holds just the parent folder.
    if (presentNoFollow(childByName(folder, pieces.last()))) {
      chosen = roots[i];
      break;
    }
    // The first volume where the parent folder exists is remembered, so the path of an item not
    // yet made still resolves when no volume holds it.
    if (fallback.isEmpty() && QFileInfo(folder).isDir())
      fallback = roots[i];
  }
  if (chosen.isEmpty())
    chosen = fallback;
  if (chosen.isEmpty())
    return QString();
  if (pieces.size() == 1)
    return QFileInfo(chosen).absoluteFilePath();
  const QString folder = walk(chosen);
  if (folder.isEmpty())
    return QString();
  const QString child = childByName(folder, pieces.last());
  if (resolve && IsAlias_f(child)) {
    const QString target = aliasTarget(child);
    return target.isEmpty() ? QString() : target;
  }
  return child;
}

// The path text has no form for a name with a backslash in it, so such an item is given as its
// native path. ItemOfPathTextOrNative reads both forms.
QString PathTextOrNative(const QString &item, bool folderMark) {
  if (item.isEmpty())
    return QString();
  const QString text = AbsPath_f(item, folderMark);
  if (!text.isEmpty())
    return text;
  return QDir::toNativeSeparators(QFileInfo(item).absoluteFilePath());
}

QString ItemOfPathTextOrNative(const QString &text, bool resolve) {
  if (text.isEmpty())
    return QString();
  const QString fromPathText = GetFitemAbsPath(text, resolve);
#if !defined(Q_OS_WIN)
  // A path text of the volume "/" and a native path both begin with a slash. The path text reading
  // is tried first and kept if it names something present; "/tmp/a" has no backslash, is a single
  // piece that matches no volume called "/", and so falls to the native reading.
  if (text.startsWith(QLatin1Char('/'))) {
    if (!fromPathText.isEmpty() && presentNoFollow(fromPathText))
      return fromPathText;
    QString native = QDir::cleanPath(text);
    if (resolve && presentNoFollow(native) && IsAlias_f(native))
      native = aliasTarget(native);
    if (!native.isEmpty() && presentNoFollow(native))
      return native;
    // Neither names anything now: the form the text was written in.
    return text.startsWith(QLatin1String("/\\")) ? fromPathText : native;
  }
#endif
  return fromPathText;
}

// Gives the item's path with its name spelled as on the disk. Without resolve, an absent item
// still gets a path, except a volume root, which must exist. With resolve, a link gives its final
// target, or nothing when that target is missing.
QString GetItemMoT_f(const QString &item, bool resolve) {
  if (item.isEmpty())
    return QString();
  const QString abs = QFileInfo(item).absoluteFilePath();
  if (isVolumeRoot(abs))
    return QFileInfo::exists(abs) ? abs : QString();
  const QString child = childByName(QFileInfo(abs).absolutePath(), QFileInfo(abs).fileName());
  if (resolve && IsAlias_f(abs)) {
    const QString target = aliasTarget(child);
    if (target.isEmpty() || !QFileInfo::exists(target))
      return QString();
    if (target == child)
      return QString();
    return target;
  }
  return child;
}

QString Extension_f(const QString &item, bool skipFolders) {
  if (skipFolders && IsDoss_f(item))
    return QString();
  const QFileInfo fi(item);
  const QString ext = fi.suffix();
  if (ext.isEmpty())
    return QString();
  const QString dotted = QLatin1Char('.') + ext;
  // A name that is all extension has none: ".profile" gives an empty text, while "a.tar.gz" gives
  // ".gz".
  return dotted == fi.fileName() ? QString() : dotted;
}

// A broken link counts as present, unless checkAlias is set: then the link must lead to something
// that exists.
bool PasNil_Existe_Alias(const QString &item, bool checkAlias) {
  if (item.isEmpty())
    return false;
  if (!presentNoFollow(item))
    return false;
  if (checkAlias && IsAlias_f(item))
    return !GetItemMoT_f(item, true).isEmpty();
  return true;
}

bool IsBundle_f(const QString &item) {
  return platform::isMac() && QFileInfo(item).isBundle();
}

bool IsDoss_f(const QString &item) {
  if (item.isEmpty())
    return false;
  // isDir() follows links, so a link to a folder is a folder here. Code that must not enter links
  // has to ask IsAlias_f as well. A macOS bundle is a folder on disk but is treated as a single
  // item.
  return QFileInfo(item).isDir() && !IsBundle_f(item);
}

bool IsWritableFolder(const QString &folder) {
  if (!IsDoss_f(folder))
    return false;
  {
    // The inner block releases the lock before the system is asked, so a slow volume does not hold
    // up other threads at the hooks.
    std::lock_guard lock(refusalMutex());
    if (writeRefusalHook() && writeRefusalHook()(folder))
      return false;
  }
  // The system's own access check: the permissions, and a volume mounted
  // read-only.
  return QFileInfo(folder).isWritable();
}

bool IsAlias_f(const QString &item) {
  if (item.isEmpty())
    return false;
  const QFileInfo fi(item);
  return fi.isSymLink() || fi.isJunction();
}

// Returns the whole content or nothing, never a part cut at the bound. It asks for up to one byte
// more than maxBytes: with a bound of 10, an eleventh byte proves the content too long. maxBytes
// must not be negative, which clamp does not allow, and must leave room for that one byte.
std::optional<QByteArray> ReadAtMost(QIODevice &device, qint64 maxBytes) {
  constexpr qint64 kPiece = 64 * 1024;
  QByteArray bytes;
  // The size is just a hint for the reservation, held within the bound, so a huge reported size
  // does not reserve huge memory. The loop does not rely on it.
  if (!device.isSequential())
    bytes.reserve(std::clamp<qint64>(device.size() - device.pos(), 0, maxBytes) + 1);
  std::vector<char> piece(kPiece);
  for (;;) {
    const qint64 got = device.read(piece.data(), std::min(kPiece, maxBytes + 1 - bytes.size()));
    if (got < 0)
      return std::nullopt;
    if (got == 0)
      return bytes;
    bytes.append(piece.data(), got);
    if (bytes.size() > maxBytes)
      return std::nullopt;
  }
}

// Opens the file named in `file` for reading, and refuses folders, pipes, devices and sockets with
// a reason in `why`, which may be null. Any earlier opening is closed first. On failure the file
// is left closed.
bool OpenPlainFile(QFile &file, QString *why) {
  auto refuse = [why](const QString &reason) {
    if (why)
      *why = reason;
    return false;
  };
  file.close();
  const QString name = file.fileName();
  if (name.isEmpty())
    return refuse(QStringLiteral("no file is named"));
#if defined(Q_OS_UNIX)
  const QByteArray native = QFile::encodeName(name);
  // Without blocking: opening a pipe no one writes to would otherwise wait
  // for a writer, and a device's open may wait too.
  const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0) {
    // Kept before stat(), which may overwrite errno.
    const int error = errno;
    if (::stat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode)) // a socket cannot be opened at all
      return refuse(S_ISDIR(st.st_mode) ? QStringLiteral("is a folder") : QStringLiteral("is not a plain file"));
    return refuse(QString::fromLocal8Bit(std::strerror(error)));
  }
  // What was opened is judged, not what the name showed a moment before.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool folder = S_ISDIR(st.st_mode);
    ::close(fd);
    return refuse(folder ? QStringLiteral("is a folder") : QStringLiteral("is not a plain file"));
  }
  // A plain file's reads never wait: the flag goes, so they behave as usual.
  if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  // On success the file owns the descriptor and closes it; on failure it is still ours and must be
  // closed here.
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return refuse(file.errorString());
  }
  return true;
#else
  const QFileInfo info(name);
  if (info.isDir())
    return refuse(QStringLiteral("is a folder"));
  if (info.exists() && !info.isFile())
    return refuse(QStringLiteral("is not a plain file"));
  if (!file.open(QIODevice::ReadOnly))
    return refuse(file.errorString());
  if (file.isSequential()) {
    file.close();
    return refuse(QStringLiteral("is not a plain file"));
  }
  return true;
#endif
}

std::optional<QByteArray> ReadAtMost(const QString &file, qint64 maxBytes, QString *why) {
  QFile f(file);
  if (!OpenPlainFile(f, why))
    return std::nullopt;
  if (f.size() > maxBytes) { // a first answer; a file still growing is stopped by the bound
    if (why)
      *why = QStringLiteral("is too large");
    return std::nullopt;
  }
  // An empty result can mean a failed read or a file that grew past the bound after the size
  // check. The file's error state tells which.
  std::optional<QByteArray> bytes = ReadAtMost(f, maxBytes);
  if (!bytes && why)
    *why = f.error() != QFileDevice::NoError ? f.errorString() : QStringLiteral("is too large");
  return bytes;
}

// Returns true when something could not be removed, like removeTree; an empty item counts as a
// failure. absoluteFilePath() does not follow links, so a link given here is itself removed and
// its target stays.
bool RemoveFileOrFolder(const QString &item, bool honourStop) {
  if (item.isEmpty()) {
    if (honourStop)
      ArretUrg = true;
    return true;
  }
  return removeTree(QFileInfo(item).absoluteFilePath(), honourStop);
}

void RevealEltFinder(const QString &item) {
  if (item.isEmpty())
    return;
  const QString abs = QFileInfo(item).absoluteFilePath();
  // IsDoss_f is false for a bundle, so a bundle is shown in its folder rather than opened.
  if (IsDoss_f(abs))
    platform::opener().openPath(abs);
  else
    platform::opener().reveal(abs);
}

QString PrefFolderName() {
  QString prefix = QStringLiteral(QV_MAKER_PREFIX);
  // The point is added only where it is missing, so the prefixes "abc" and "abc." give the same
  // name.
  if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('.')))
    prefix += QLatin1Char('.');
  return prefix + QStringLiteral("Quorvane Datas");
}

// Finds or makes the preferences folder and puts its absolute path in DossierPref. That is emptied
// first, so after a false return it holds no path from an earlier call.
bool DefDossAppDataPref() {
  DossierPref.clear();
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty() || !QDir().mkpath(base))
    return false;
  const QString target = childByName(base, PrefFolderName());
  const QFileInfo targetInfo(target);
  // An older folder is taken over only when nothing stands at the target. A link there, even a
  // broken one, is left as it is; a broken one then fails the isDir() test at the end.
  if (!targetInfo.exists() && !targetInfo.isSymLink()) {
    const QString prefs = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString older = prefs.isEmpty() ? QString() : childByName(prefs, QStringLiteral("Quorvane"));
    bool moved = false;
    if (!older.isEmpty() && QFileInfo(older).isDir() && !IsAlias_f(older)) {
      moved = QDir().rename(older, target);
      // Across devices a rename fails: copy instead, and keep the older
      // folder so nothing is lost if the copy is incomplete.
      if (!moved)
        moved = copyTree(older, target);
    }
    if (!moved && !QDir().mkpath(target))
      return false;
  }
  const QFileInfo made(target);
  if (!made.isDir())
    return false;
  DossierPref = made.absoluteFilePath();
  return true;
}

QString RetDossCetApp() {
  // The parent of the folder that holds the program: "/opt/app/bin" gives "/opt/app".
  return QFileInfo(QCoreApplication::applicationDirPath()).absolutePath();
}

} // namespace Fncts
