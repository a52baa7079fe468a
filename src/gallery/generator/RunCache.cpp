/*
 * Remembers, in one text file per gallery, the sizes and hashes each source picture gave, indexed
 * by a SHA-1 of what decides the output. A changed source or parameter yields another key, so an
 * outdated line is just not found; no code here compares dates. load() and save() share one layout
 * of eleven tab-separated fields, and a change to one must be matched in the other.
 */
#include "gallery/generator/RunCache.h"

#include "util/plain/AtomicWrite.h"
#include "util/plain/FnctsPlain.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace gen {

QByteArray Sha256(const QByteArray &bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QByteArray RunCache::KeyOf(const QString &path, const RunParams &q) {
  const QFileInfo f(path);
  // isFile() follows links, hence the separate link test. The empty key returned here can never
  // match a loaded line, since load() takes only 20-byte keys.
  if (!f.isFile() || f.isSymLink())
    return {};
  // With the default parameters the text holds "1000x1000@1|200x150@1|jpeg100|" before the Qt
  // version. Altering this layout makes every earlier line miss, so the pictures are made again.
  const QString text = QStringLiteral("2|%1|%2|%3|%4|%5x%6@%7|%8x%9@%10|jpeg100|")
                           .arg(f.canonicalFilePath())
                           .arg(f.size())
                           .arg(f.lastModified().toMSecsSinceEpoch())
                           .arg(f.metadataChangeTime().toMSecsSinceEpoch())
                           .arg(q.pctW)
                           .arg(q.pctH)
                           .arg(q.pctFactor)
                           .arg(q.thbW)
                           .arg(q.thbH)
                           .arg(q.thbFactor) +
                       QString::fromLatin1(qVersion());
  return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
}

QString RunCache::DefaultFile(const QString &gallery) {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  if (base.isEmpty())
    return {};
  const QString canonical = QFileInfo(gallery).canonicalFilePath();
  // The canonical path gives one record to a folder reached by several routes. It is empty when
  // the folder does not exist, and then the path is hashed as given.
  const QByteArray id =
      QCryptographicHash::hash((canonical.isEmpty() ? gallery : canonical).toUtf8(), QCryptographicHash::Sha1).toHex();
  return base + QStringLiteral("/galleries/") + QString::fromLatin1(id) + QStringLiteral(".txt");
}

void RunCache::load(const QString &file) {
  map_.clear();
  if (file.isEmpty())
    return;
  // A record holds a line of about two hundred bytes a picture; one far
  // larger is not ours, and a run without a record only writes its files
  // again.
  constexpr qint64 kMaxRecordBytes = qint64(16) << 20;
  const std::optional<QByteArray> content = Fncts::ReadAtMost(file, kMaxRecordBytes);
  if (!content)
    return;
  const QList<QByteArray> lines = content->split('\n');
  for (const QByteArray &line : lines) {
    const QList<QByteArray> p = line.split('\t');
    // save() ends each line with a newline, so the last piece of the split is empty and is dropped
    // here, like a line cut short.
    if (p.size() != 11)
      continue;
    bool ok = true;
    auto num = [&](int i) {
      bool good = false;
      const qint64 v = p[i].toLongLong(&good);
      ok = ok && good;
      return v;
    };
    CachedPicture c;
    c.source = QSize(int(num(1)), int(num(2)));
    c.pictPage = QSize(int(num(3)), int(num(4)));
    c.thumbPage = QSize(int(num(5)), int(num(6)));
    c.pictSize = num(7);
    c.pictHash = QByteArray::fromHex(p[8]);
    c.thumbSize = num(9);
    c.thumbHash = QByteArray::fromHex(p[10]);
    const QByteArray key = QByteArray::fromHex(p[0]);
    // fromHex() skips invalid characters instead of failing, so damaged hex shows up as a wrong
    // length: SHA-1 has 20 bytes, SHA-256 has 32.
    if (ok && key.size() == 20 && c.pictHash.size() == 32 && c.thumbHash.size() == 32)
      map_.insert(key, c);
  }
}

bool RunCache::save(const QString &file) const {
  if (file.isEmpty())
    return false;
  QByteArray out;
  for (auto it = map_.begin(); it != map_.end(); ++it) {
    const CachedPicture &c = it.value();
    out += it.key().toHex() + '\t' + QByteArray::number(c.source.width()) + '\t' +
           QByteArray::number(c.source.height()) + '\t' + QByteArray::number(c.pictPage.width()) + '\t' +
           QByteArray::number(c.pictPage.height()) + '\t' + QByteArray::number(c.thumbPage.width()) + '\t' +
           QByteArray::number(c.thumbPage.height()) + '\t' + QByteArray::number(c.pictSize) + '\t' +
           c.pictHash.toHex() + '\t' + QByteArray::number(c.thumbSize) + '\t' + c.thumbHash.toHex() + '\n';
  }
  QDir().mkpath(QFileInfo(file).absolutePath());
  return Fncts::WriteFileAtomic(file, out);
}

// The pointer leads into the map: use it before the next put() or load(), which may move or drop
// the entry.
const CachedPicture *RunCache::find(const QByteArray &key) const {
  const auto it = map_.constFind(key);
  return it == map_.constEnd() ? nullptr : &it.value();
}

} // namespace gen
