// The gallery generator's run record, read from the user's cache folder:
// the first byte picks the kind of entry the record's name holds
// (qvfuzz::writeScratchEntry: mostly a plain file, else a link to one, or a
// pipe, a folder, a device, a socket...), the rest is the record. Anything
// but a plain file, or a link to one, gives an empty record at once (a
// reader that waited on it would end the run by its time-out). Checked on
// every input: what was read is what the input holds, by a reading of its
// own here (every well-formed line is an entry, with its fields, and there
// are no more entries than lines of eleven fields); what was read, saved
// and read again is the same record (the same lines, in any order, and the
// same entry for every key); and every saved line has the writer's form:
// eleven fields, a key of 20 bytes and two SHA-256 in hexadecimal, numbers
// in between.
#include "FuzzSupport.h"

#include "gallery/generator/RunCache.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

QByteArray bytesOf(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

QList<QByteArray> sortedLines(const QByteArray &saved) {
  QList<QByteArray> lines = saved.split('\n');
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  std::sort(lines.begin(), lines.end());
  return lines;
}

bool sameEntry(const gen::CachedPicture &a, const gen::CachedPicture &b) {
  return a.source == b.source && a.pictPage == b.pictPage && a.thumbPage == b.thumbPage && a.pictSize == b.pictSize &&
         a.thumbSize == b.thumbSize && a.pictHash == b.pictHash && a.thumbHash == b.thumbHash;
}

QByteArray line(const QByteArray &key, const QList<qint64> &numbers, const QByteArray &pictHash,
                const QByteArray &thumbHash) {
  QByteArray out = key.toHex();
  for (int i = 0; i < 6; ++i)
    out += '\t' + QByteArray::number(numbers[i]);
  out += '\t' + QByteArray::number(numbers[6]) + '\t' + pictHash.toHex() + '\t' + QByteArray::number(numbers[7]) +
         '\t' + thumbHash.toHex();
  return out + '\n';
}

// The record as the input holds it, read without the reader: the entries
// of the well-formed lines (the writer's form, numbers that fit their
// fields, a CR before the line's end allowed), the last line of a key
// winning. A line of eleven fields that is not well formed may still be
// taken by a reader more lenient than this one (a reader skips what it
// cannot read in a hexadecimal field): when one names a key after its last
// well-formed line, that key's fields are not sure. `lines` counts the keys
// of every line of eleven fields, the most a reader may find.
struct Expected {
  gen::CachedPicture entry;
  bool sure = true;
};
struct InputRecord {
  QHash<QByteArray, Expected> entries;
  qsizetype lines = 0;
};

InputRecord readInput(const QByteArray &input) {
  // The key, six sizes, then the picture's bytes and hash, the thumbnail's.
  static const QRegularExpression wellFormed(
      QStringLiteral("^(%1{40})((?:\\t%2{1,9}){6})\\t(%2{1,18})\\t(%1{64})\\t(%2{1,18})\\t(%1{64})\\r?$")
          .arg(QStringLiteral("[0-9a-fA-F]"), QStringLiteral("-?[0-9]")));
  InputRecord out;
  QSet<QByteArray> named;
  for (const QByteArray &l : input.split('\n')) {
    const QList<QByteArray> fields = l.split('\t');
    if (fields.size() != 11)
      continue;
    named.insert(QByteArray::fromHex(fields[0]));
    const QRegularExpressionMatch m = wellFormed.match(QString::fromLatin1(l));
    if (!m.hasMatch()) {
      const auto it = out.entries.find(QByteArray::fromHex(fields[0]));
      if (it != out.entries.end())
        it->sure = false;
      continue;
    }
    const QStringList sizes = m.captured(2).split(u'\t', Qt::SkipEmptyParts);
    auto size = [&](int i) { return QSize(sizes[i].toInt(), sizes[i + 1].toInt()); };
    Expected e;
    e.entry.source = size(0);
    e.entry.pictPage = size(2);
    e.entry.thumbPage = size(4);
    e.entry.pictSize = m.captured(3).toLongLong();
    e.entry.pictHash = QByteArray::fromHex(m.captured(4).toLatin1());
    e.entry.thumbSize = m.captured(5).toLongLong();
    e.entry.thumbHash = QByteArray::fromHex(m.captured(6).toLatin1());
    out.entries.insert(QByteArray::fromHex(m.captured(1).toLatin1()), e);
  }
  out.lines = named.size();
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0)
    return 0;
  const qvfuzz::ScratchEntry entry =
      qvfuzz::writeScratchEntry(QStringLiteral("record.txt"), qvfuzz::bytes(data + 1, size - 1), data[0]);
  gen::RunCache first;
  first.put(QByteArray(20, 'k'), gen::CachedPicture{}); // a load starts afresh
  first.load(entry.path);
  if (!entry.readable()) {
    QV_FUZZ_CHECK(first.size() == 0);
    return 0;
  }
  const InputRecord input = readInput(qvfuzz::bytes(data + 1, size - 1));
  QV_FUZZ_CHECK(first.size() >= input.entries.size() && first.size() <= input.lines);
  for (auto it = input.entries.cbegin(); it != input.entries.cend(); ++it) {
    const gen::CachedPicture *read = first.find(it.key());
    QV_FUZZ_CHECK_SAID(read, QString::fromLatin1(it.key().toHex()));
    QV_FUZZ_CHECK_SAID(!it->sure || sameEntry(*read, it->entry), QString::fromLatin1(it.key().toHex()));
  }

  const QString saved = qvfuzz::scratchFolder() + QStringLiteral("/saved.txt");
  const QString again = qvfuzz::scratchFolder() + QStringLiteral("/again.txt");
  QV_FUZZ_CHECK(first.save(saved));
  const QByteArray savedBytes = bytesOf(saved);
  static const QRegularExpression form(
      QStringLiteral("^[0-9a-f]{40}(\\t-?[0-9]+){7}\\t[0-9a-f]{64}\\t-?[0-9]+\\t[0-9a-f]{64}$"));
  const QList<QByteArray> lines = sortedLines(savedBytes);
  QV_FUZZ_CHECK(lines.size() == first.size());
  for (const QByteArray &l : lines)
    QV_FUZZ_CHECK_SAID(form.match(QString::fromLatin1(l)).hasMatch(), QString::fromLatin1(l));

  gen::RunCache second;
  second.load(saved);
  QV_FUZZ_CHECK(second.size() == first.size());
  for (const QByteArray &l : lines) {
    const QByteArray key = QByteArray::fromHex(l.left(40));
    const gen::CachedPicture *a = first.find(key), *b = second.find(key);
    QV_FUZZ_CHECK_SAID(a && b && sameEntry(*a, *b), QString::fromLatin1(l));
  }
  QV_FUZZ_CHECK(second.save(again));
  QV_FUZZ_CHECK_SAID(sortedLines(bytesOf(again)) == lines, QString::fromLatin1(savedBytes));
  return 0;
}

void qvfuzz::writeSeeds(const SeedSink &put) {
  const QByteArray key = QCryptographicHash::hash("/home/me/a.jpg", QCryptographicHash::Sha1);
  const QByteArray other = QCryptographicHash::hash("/home/me/b.png", QCryptographicHash::Sha1);
  const QByteArray pict = QCryptographicHash::hash("pict", QCryptographicHash::Sha256);
  const QByteArray thumb = QCryptographicHash::hash("thumb", QCryptographicHash::Sha256);
  const QByteArray record = line(key, {4000, 3000, 800, 600, 150, 113, 81234, 5120}, pict, thumb) +
                            line(other, {30, 20, 30, 20, 30, 20, 912, 912}, thumb, pict);
  auto seed = [&](const char *name, qvfuzz::EntryKind kind, const QByteArray &bytes) {
    put(QString::fromLatin1(name), char(qvfuzz::selectorOf(kind)) + bytes);
  };
  using Kind = qvfuzz::EntryKind;
  seed("record", Kind::Plain, record);
  seed("record-twice", Kind::Plain, record + record);
  QByteArray many;
  for (int i = 0; i < 40; ++i)
    many += line(QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Sha1),
                 {100 + i, 80, 50, 40, 20, 16, 900 + i, 300 + i}, pict, thumb);
  seed("record-many", Kind::Plain, many);
  seed("record-crlf", Kind::Plain, QByteArray(record).replace("\n", "\r\n"));
  seed("short-line", Kind::Plain, record.left(record.size() / 2) + "\n" + record);
  seed("odd-numbers", Kind::Plain, line(key, {-1, 99999999999, 0, 0, 1, 1, -5, 0}, pict, thumb));
  seed("empty", Kind::Plain, QByteArray());
  seed("link", Kind::Link, record);
  seed("pipe", Kind::Pipe, record);
  seed("link-to-pipe", Kind::LinkToPipe, record);
  seed("folder", Kind::Folder, record);
  seed("link-to-device", Kind::LinkToDevice, QByteArray());
  seed("link-to-memory", Kind::LinkToMemory, QByteArray());
  seed("socket", Kind::Socket, QByteArray());
}
