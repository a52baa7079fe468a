#include "util/plain/AtomicWrite.h"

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
