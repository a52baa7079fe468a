#include "util/plain/AtomicWrite.h"

#include "QtPrint.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray bytesOf(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void writePlain(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

} // namespace

// What stands at the path, and what the writer leaves there and elsewhere.
TEST(AtomicWrite, ALinkIsReplacedNeverWrittenThrough) {
  QTemporaryDir dir, outside;
  const QString victim = outside.filePath("victim.png");
  writePlain(victim, "keep");
  QDir().mkdir(outside.filePath("folder"));
  ASSERT_TRUE(QFile::link(victim, dir.filePath("to-file.png")));
  ASSERT_TRUE(QFile::link(outside.filePath("gone.png"), dir.filePath("broken.png")));
  ASSERT_TRUE(QFile::link("victim.png", outside.filePath("relative.png")));
  writePlain(dir.filePath("plain.png"), "old");
  const QString paths[] = {dir.filePath("to-file.png"), dir.filePath("broken.png"), outside.filePath("relative.png"),
                           dir.filePath("plain.png"), dir.filePath("new.png")};
  for (const QString &path : paths) {
    QString why;
    EXPECT_TRUE(Fncts::WriteFileAtomic(path, "new bytes", &why)) << path.toStdString() << ": " << why.toStdString();
    const QFileInfo info(path);
    EXPECT_FALSE(info.isSymLink()) << path.toStdString();
    EXPECT_TRUE(info.isFile()) << path.toStdString();
    EXPECT_EQ(bytesOf(path), "new bytes") << path.toStdString();
    EXPECT_EQ(bytesOf(victim), "keep") << "through " << path.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(outside.filePath("gone.png"))) << "a broken link's target is not made";
  // Nothing is left beside the replaced links.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 4)
      << QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(", ").toStdString();
  // The new file has the permissions any new file gets, not a temporary
  // file's owner-only ones.
  EXPECT_EQ(QFileInfo(dir.filePath("to-file.png")).permissions(), QFileInfo(dir.filePath("new.png")).permissions());
}

// Written through its links, a file kept as a link (a dotfile manager's)
// stays one: the file at the chain's end gets the new bytes, in its own
// folder, with its permissions; a link that leads nowhere, to what is no
// plain file or into a folder that cannot be written changes nothing.
TEST(AtomicWrite, ThroughLinksTheFileAtTheEndIsReplacedAndTheLinksKept) {
  QTemporaryDir dir, store;
  const QString kept = store.filePath("kept.txt");
  writePlain(kept, "old");
  ASSERT_TRUE(QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner));
  const QFile::Permissions permissions = QFileInfo(kept).permissions();
  QDir().mkdir(dir.filePath("sub"));
  QDir().mkdir(store.filePath("folder"));
  // A folder that cannot be written, holding the file a link leads to.
  const QString roFolder = store.filePath("ro");
  const testsupport::ScopedTmpfs disk(roFolder, QStringLiteral("size=64k"));
  const QString roFile = QDir(roFolder).filePath("kept.txt");
  if (disk.mounted()) {
    writePlain(roFile, "old");
    ASSERT_EQ(
        testsupport::runHelper(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), roFolder}),
        0);
  }
  const struct {
    const char *what;
    QStringList links; // the first at the path, each pointing to the next
    QString end;       // where the last one points
    bool written;
  } cases[] = {
      {"a link", {"a.txt"}, kept, true},
      {"a chain of links", {"b.txt", "sub/b2.txt", "sub/b3.txt"}, kept, true},
      {"a relative link", {"c.txt"}, QDir(dir.path()).relativeFilePath(kept), true},
      {"a broken link", {"d.txt"}, store.filePath("gone.txt"), false},
      {"a link to a folder", {"e.txt"}, store.filePath("folder"), false},
      {"a loop", {"f.txt", "sub/f2.txt"}, dir.filePath("f.txt"), false},
      {"a link into a read-only folder", {"g.txt"}, roFile, false},
  };
  QStringList linksHere;
  for (const auto &k : cases) {
    if (QString(k.what).contains("read-only") && !disk.mounted())
      continue; // no tmpfs here (not root)
    linksHere << k.links[0];
    for (qsizetype i = 0; i < k.links.size(); ++i)
      ASSERT_TRUE(QFile::link(i + 1 < k.links.size() ? dir.filePath(k.links[i + 1]) : k.end, dir.filePath(k.links[i])))
          << k.what;
    const QString path = dir.filePath(k.links[0]);
    const QString endFile = QDir(dir.path()).absoluteFilePath(k.end);
    const QStringList storeBefore = QDir(store.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    QString why;
    EXPECT_EQ(Fncts::WriteFileAtomicThroughLinks(path, "new", &why), k.written) << k.what << ": " << why.toStdString();
    if (!k.written) {
      EXPECT_FALSE(why.isEmpty()) << k.what;
    }
    for (qsizetype i = 0; i < k.links.size(); ++i)
      EXPECT_EQ(QDir::cleanPath(QFileInfo(dir.filePath(k.links[i])).symLinkTarget()),
                QDir::cleanPath(i + 1 < k.links.size() ? dir.filePath(k.links[i + 1]) : endFile))
          << k.what << ": the link " << k.links[i].toStdString() << " is kept as it was";
    if (k.written) {
      EXPECT_EQ(bytesOf(kept), "new") << k.what;
      EXPECT_EQ(bytesOf(path), "new") << k.what;
      EXPECT_EQ(QFileInfo(kept).permissions(), permissions) << k.what << ": its permissions kept";
      writePlain(kept, "old");
    } else if (QFileInfo(endFile).isFile()) {
      EXPECT_EQ(bytesOf(endFile), "old") << k.what;
    }
    EXPECT_FALSE(QFileInfo::exists(store.filePath("gone.txt"))) << k.what << ": nothing made";
    EXPECT_EQ(QDir(store.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), storeBefore)
        << k.what << ": nothing left beside the file";
    if (disk.mounted()) {
      EXPECT_EQ(QDir(roFolder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"kept.txt"});
    }
  }
  // Nothing was written beside the links either.
  linksHere << "sub";
  linksHere.sort();
  EXPECT_EQ(
      QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name),
      linksHere);
  // A path that is no link is replaced as WriteFileAtomic replaces it.
  const QString plain = dir.filePath("plain.txt");
  EXPECT_TRUE(Fncts::WriteFileAtomicThroughLinks(plain, "first"));
  EXPECT_TRUE(Fncts::WriteFileAtomicThroughLinks(plain, "second"));
  EXPECT_EQ(bytesOf(plain), "second");
  EXPECT_FALSE(QFileInfo(plain).isSymLink());
}

TEST(AtomicWrite, AFolderOrALinkToOneIsRefused) {
  QTemporaryDir dir;
  QDir().mkdir(dir.filePath("folder"));
  ASSERT_TRUE(QFile::link(dir.filePath("folder"), dir.filePath("to-folder")));
  for (const char *name : {"folder", "to-folder"}) {
    QString why;
    EXPECT_FALSE(Fncts::WriteFileAtomic(dir.filePath(name), "x", &why)) << name;
    EXPECT_FALSE(why.isEmpty()) << name;
  }
  EXPECT_TRUE(QFileInfo(dir.filePath("to-folder")).isSymLink());
  EXPECT_TRUE(QDir(dir.filePath("folder")).isEmpty());
}
