#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Entries that are not plain files, named like the files a reader expects,
// and a bounded run of a read that could wait on one for ever.
namespace testsupport {

struct OddEntry {
  const char *what;
  QString path;
  bool plain = false; // a plain file by its kind, of which no read succeeds
};

// In `folder`, each in a sub-folder of its own and named `name`: a pipe no
// one writes to, a link to such a pipe, a link to an endless device, a link
// to the reading process's own memory (a "plain" file that cannot be read),
// a socket and a folder. Empty when one could not be made.
inline std::vector<OddEntry> oddEntries(const QString &folder, const QString &name) {
  std::vector<OddEntry> out;
  int n = 0;
  auto place = [&]() {
    const QString sub = QDir(folder).filePath(QStringLiteral("kind%1").arg(++n));
    QDir().mkpath(sub);
    return QDir(sub).filePath(name);
  };
  const QString fifo = place();
  if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0)
    return {};
  out.push_back({"a pipe no one writes to", fifo});
  const QString toFifo = place(), toZero = place(), toMem = place();
  if (!QFile::link(fifo, toFifo) || !QFile::link(QStringLiteral("/dev/zero"), toZero) ||
      !QFile::link(QStringLiteral("/proc/self/mem"), toMem))
    return {};
  out.push_back({"a link to a pipe", toFifo});
  out.push_back({"a link to an endless device", toZero});
  out.push_back({"a link to the process's memory", toMem, true});
  const QString socketPath = place();
  const QByteArray native = QFile::encodeName(socketPath);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (size_t(native.size()) >= sizeof address.sun_path)
    return {};
  std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const bool bound = s >= 0 && ::bind(s, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
  if (s >= 0)
    ::close(s); // the entry stays; no one answers at it
  if (!bound)
    return {};
  out.push_back({"a socket", socketPath});
  const QString dir = place();
  if (!QDir().mkdir(dir))
    return {};
  out.push_back({"a folder", dir});
  return out;
}

// The kinds of entry a picture's name can stand for, as the gallery's list
// is offered them.
enum class NamedKind { Pipe, LinkToPipe, LinkToDevice, Socket, Folder, DanglingLink, Picture, LinkToPicture };

struct KindEntry {
  NamedKind kind;
  const char *what;
  QString path;
};

// In `folder`, each in a sub-folder of its own ("kind1"...) and named
// `name`: a pipe, a link to a pipe, a link to an endless device, a socket, a
// folder, a link to nothing, a picture file holding `picture`, and a link
// to such a file. What the links lead to lies in "targets" beside the
// sub-folders ("cible" and `name`'s extension for the picture), so that a
// walk of one sub-folder meets one entry only. Empty when one could not be
// made.
inline std::vector<KindEntry> namedKinds(const QString &folder, const QString &name, const QByteArray &picture) {
  const QDir top(folder);
  const QString targets = top.filePath(QStringLiteral("targets"));
  if (!QDir().mkpath(targets))
    return {};
  const QString extension = name.mid(name.lastIndexOf(QLatin1Char('.')));
  auto write = [&picture](const QString &path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(picture) == picture.size();
  };
  const QString pipe = QDir(targets).filePath(QStringLiteral("pipe"));
  const QString target = QDir(targets).filePath(QStringLiteral("cible") + extension);
  if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0 || !write(target))
    return {};
  const struct {
    NamedKind kind;
    const char *what;
    std::function<bool(const QString &)> make;
  } kinds[] = {
      {NamedKind::Pipe, "a pipe",
       [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
      {NamedKind::LinkToPipe, "a link to a pipe", [&](const QString &p) { return QFile::link(pipe, p); }},
      {NamedKind::LinkToDevice, "a link to an endless device",
       [](const QString &p) { return QFile::link(QStringLiteral("/dev/zero"), p); }},
      {NamedKind::Socket, "a socket",
       [](const QString &p) {
         const QByteArray native = QFile::encodeName(p);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         if (size_t(native.size()) >= sizeof address.sun_path)
           return false;
         std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
         const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
         const bool bound = s >= 0 && ::bind(s, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
         if (s >= 0)
           ::close(s);
         return bound;
       }},
      {NamedKind::Folder, "a folder", [](const QString &p) { return QDir().mkdir(p); }},
      {NamedKind::DanglingLink, "a link to nothing",
       [&](const QString &p) { return QFile::link(QDir(targets).filePath(QStringLiteral("gone")), p); }},
      {NamedKind::Picture, "a picture", write},
      {NamedKind::LinkToPicture, "a link to a picture", [&](const QString &p) { return QFile::link(target, p); }},
  };
  std::vector<KindEntry> out;
  int n = 0;
  for (const auto &k : kinds) {
    const QString sub = top.filePath(QStringLiteral("kind%1").arg(++n));
    const QString path = QDir(sub).filePath(name);
    if (!QDir().mkpath(sub) || !k.make(path))
      return {};
    out.push_back({k.kind, k.what, path});
  }
  return out;
}

// The pipes to free for a reader that waits on one of `entries`.
inline std::vector<OddEntry> pipesOf(const std::vector<KindEntry> &entries) {
  std::vector<OddEntry> out;
  for (const KindEntry &e : entries)
    if (e.kind == NamedKind::Pipe || e.kind == NamedKind::LinkToPipe)
      out.push_back({e.what, e.path});
  return out;
}

// Frees the pipes among `entries` for a reader waiting on one: a writer
// opens and closes each, and the reader then reads an empty file.
inline void freePipes(const std::vector<OddEntry> &entries) {
  for (const OddEntry &e : entries) {
    const int fd = ::open(QFile::encodeName(e.path).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
      ::close(fd);
  }
}

// For a read that must stay on the calling thread (a window's): while it
// lives, a reader still waiting on one of the pipes after `ms` is freed,
// and fired() tells that it had to be.
class PipeWatchdog {
public:
  explicit PipeWatchdog(std::vector<OddEntry> entries, int ms = 10000)
      : entries_(std::move(entries)), thread_([this, ms] {
          std::unique_lock lock(m_);
          if (cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_; }))
            return;
          fired_ = true;
          lock.unlock();
          freePipes(entries_);
        }) {}
  ~PipeWatchdog() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  PipeWatchdog(const PipeWatchdog &) = delete;
  PipeWatchdog &operator=(const PipeWatchdog &) = delete;
  bool fired() {
    std::lock_guard lock(m_);
    return fired_;
  }

private:
  std::vector<OddEntry> entries_;
  std::mutex m_;
  std::condition_variable cv_;
  bool stop_ = false, fired_ = false;
  std::thread thread_;
};

// Runs `read` on a thread of its own: true when it returned within `ms`.
// One that did not is freed, when it waits on one of `pipes`, by a writer
// opening and closing them (it then reads an empty file), and is waited
// for a while more; a thread stuck elsewhere is left behind, its state
// kept alive, and the test fails.
inline bool returnsWithin(std::function<void()> read, const std::vector<OddEntry> &pipes, int ms = 10000) {
  struct State {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::function<void()> read;
  };
  auto state = std::make_shared<State>();
  state->read = std::move(read);
  std::thread worker([state] {
    state->read();
    std::lock_guard lock(state->m);
    state->done = true;
    state->cv.notify_all();
  });
  std::unique_lock lock(state->m);
  if (state->cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return state->done; })) {
    lock.unlock();
    worker.join();
    return true;
  }
  lock.unlock();
  freePipes(pipes);
  lock.lock();
  const bool freed = state->cv.wait_for(lock, std::chrono::seconds(10), [&] { return state->done; });
  lock.unlock();
  if (freed)
    worker.join();
  else
    worker.detach();
  return false;
}

} // namespace testsupport
