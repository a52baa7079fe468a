#pragma once

#include "gallery/generator/RunSnapshot.h"

#include <QByteArray>
#include <QHash>
#include <QSize>
#include <QString>

// What an earlier run made of each source picture, so that an update of an
// unchanged gallery need not decode and encode the pictures again to find
// that their files would not change. A file is kept through the record only
// when it still holds exactly the recorded bytes (size and SHA-256); any
// doubt sends the picture through the whole writer. The record lives in the
// user's cache folder, outside the gallery. Any thread.
namespace gen {

struct CachedPicture {
  QSize source, pictPage, thumbPage;
  qint64 pictSize = 0, thumbSize = 0;
  QByteArray pictHash, thumbHash; // SHA-256 of the written files
};

class RunCache {
public:
  // The key of a source for a run's parameters: its path, size, change and
  // modification times, the sizes and densities asked, the encoder's
  // version. Empty when the file cannot be looked at.
  static QByteArray KeyOf(const QString &path, const RunParams &params);
  // The record of a gallery folder in the user's cache folder.
  static QString DefaultFile(const QString &gallery);

  void load(const QString &file); // a missing or damaged record gives an empty one
  bool save(const QString &file) const;
  const CachedPicture *find(const QByteArray &key) const;
  void put(const QByteArray &key, const CachedPicture &picture) { map_.insert(key, picture); }
  int size() const { return int(map_.size()); }

private:
  QHash<QByteArray, CachedPicture> map_;
};

QByteArray Sha256(const QByteArray &bytes);

} // namespace gen
