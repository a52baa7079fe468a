#include "FuzzSupport.h"

#include "util/plain/FnctsPlain.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace qvfuzz {
namespace {

std::string &scratchPath() {
  static std::string path;
  return path;
}

void removeScratch() {
  if (scratchPath().empty())
    return;
  std::error_code ignored;
  std::filesystem::remove_all(scratchPath(), ignored);
}

// Qt's warnings about broken inputs would bury libFuzzer's own lines; a
// fatal message still ends the run.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "Qt fatal: %s\n", qPrintable(message));
    std::abort();
  }
  if (std::getenv("QV_FUZZ_VERBOSE"))
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

int writeSeedsTo(const QString &folder) {
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "cannot make the seed folder %s\n", qPrintable(folder));
    return 1;
  }
  int failures = 0;
  writeSeeds([&](const QString &name, const QByteArray &bytes) {
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
      std::fprintf(stderr, "cannot write the seed %s\n", qPrintable(file.fileName()));
      ++failures;
    }
  });
  return failures == 0 ? 0 : 1;
}

} // namespace

QString text(const uint8_t *data, size_t size) {
  if (size == 0)
    return QString();
  if ((data[0] & 1) == 0)
    return QString::fromUtf8(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
  QString units;
  for (size_t i = 1; i + 1 < size; i += 2)
    units += QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  return units;
}

QByteArray utf8Input(const QByteArray &utf8) {
  return QByteArray(1, '\0') + utf8;
}

QByteArray utf16Input(std::u16string_view units) {
  QByteArray input(1, '\1');
  for (const char16_t u : units)
    input.append(static_cast<char>(u & 0xFF)).append(static_cast<char>(u >> 8));
  return input;
}

const QString &scratchFolder() {
  static const QString folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    scratchPath() = pattern;
    std::atexit(removeScratch);
    return QString::fromStdString(pattern);
  }();
  return folder;
}

namespace {

// Removes the entry at the path, of any kind (a folder with what it holds,
// a link as a link), so that a write never opens a pipe an earlier input
// left there.
void removeEntry(const QString &path) {
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(path).toStdString()), ignored);
}

constexpr uint8_t kPlainSelectors = 9;

} // namespace

uint8_t selectorOf(EntryKind kind) {
  return kind == EntryKind::Plain ? 0 : uint8_t(kPlainSelectors + int(kind) - 1);
}

ScratchEntry writeScratchEntry(const QString &name, const QByteArray &bytes, uint8_t selector) {
  const int chosen = selector % 16;
  const EntryKind kind = chosen < kPlainSelectors ? EntryKind::Plain : EntryKind(chosen - kPlainSelectors + 1);
  ScratchEntry entry{QDir(scratchFolder()).filePath(name), kind};
  removeEntry(entry.path);
  const QByteArray native = QFile::encodeName(entry.path);
  auto linkTo = [&](const QString &target) {
    if (!QFile::link(target, entry.path))
      fail(__FILE__, __LINE__, "the scratch link could not be made", entry.path);
  };
  auto pipeAt = [&](const QString &path) {
    removeEntry(path);
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
      fail(__FILE__, __LINE__, "the scratch pipe could not be made", path);
  };
  switch (kind) {
  case EntryKind::Plain:
    writeScratchFile(name, bytes);
    break;
  case EntryKind::Link:
    linkTo(writeScratchFile(name + QStringLiteral(".target"), bytes));
    break;
  case EntryKind::Pipe:
    pipeAt(entry.path);
    break;
  case EntryKind::LinkToPipe:
    pipeAt(entry.path + QStringLiteral(".pipe"));
    linkTo(entry.path + QStringLiteral(".pipe"));
    break;
  case EntryKind::Folder:
    if (!QDir().mkdir(entry.path))
      fail(__FILE__, __LINE__, "the scratch folder could not be made", entry.path);
    break;
  case EntryKind::LinkToDevice:
    linkTo(QStringLiteral("/dev/zero"));
    break;
  case EntryKind::LinkToMemory:
    linkTo(QStringLiteral("/proc/self/mem"));
    break;
  case EntryKind::Socket: {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(native.size()) >= sizeof address.sun_path)
      fail(__FILE__, __LINE__, "the scratch socket's path is too long", entry.path);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = s >= 0 && ::bind(s, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (s >= 0)
      ::close(s); // the entry stays; no one answers at it
    if (!bound)
      fail(__FILE__, __LINE__, "the scratch socket could not be made", entry.path);
    break;
  }
  }
  return entry;
}

QString writeScratchFile(const QString &name, const QByteArray &bytes) {
  const QString path = QDir(scratchFolder()).filePath(name);
  removeEntry(path);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    fail(__FILE__, __LINE__, "the scratch file could not be written", path);
  return path;
}

void fail(const char *file, int line, const char *what, const QString &detail) {
  std::fprintf(stderr, "\n==== Fuzz check failed at %s:%d: %s\n", file, line, what);
  if (!detail.isEmpty())
    std::fprintf(stderr, "     %s\n", qPrintable(detail));
  std::fflush(stderr);
  std::abort();
}

} // namespace qvfuzz

// Before the first input: Qt's warnings hushed (the targets link no window,
// so the program's internal errors are log lines too: an internal error on
// a strange input is the program's answer, not a finding; QV_FUZZ_VERBOSE
// shows them), local time made UTC (the same reading on every machine, and
// no look at the zone file at every date), and the seeds written when asked
// for.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  setenv("TZ", "UTC", 1);
  qInstallMessageHandler(qvfuzz::quietMessages);
  if (const char *folder = std::getenv("QV_FUZZ_WRITE_SEEDS"))
    std::exit(qvfuzz::writeSeedsTo(QString::fromLocal8Bit(folder)));
  return 0;
}
