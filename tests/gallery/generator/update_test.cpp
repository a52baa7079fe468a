#include "GenFixtures.h"
#include "GenTemplates.h"
#include "gallery/generator/CleanUp.h"
#include "gallery/generator/FolderNames.h"
#include "gallery/generator/GalleryRun.h"
#include "gallery/generator/GalleryText.h"
#include "gallery/generator/PictureWriter.h"
#include "platform/fakes/FakePlatform.h"
#include "util/plain/FnctsTesting.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using gen::WriteOutcome;

namespace {

struct Stamp {
  qint64 ino = 0, mtimeNs = 0;
  bool operator==(const Stamp &o) const { return ino == o.ino && mtimeNs == o.mtimeNs; }
};

// Every file of the tree: inode and modification time.
QMap<QString, Stamp> stamps(const QString &root) {
  QMap<QString, Stamp> out;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    struct stat st {};
    if (::stat(QFile::encodeName(p).constData(), &st) == 0)
      out.insert(QDir(root).relativeFilePath(p),
                 {qint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
  }
  return out;
}

QStringList changed(const QMap<QString, Stamp> &a, const QMap<QString, Stamp> &b) {
  QStringList out;
  for (auto it = b.begin(); it != b.end(); ++it)
    if (!a.contains(it.key()) || !(a.value(it.key()) == it.value()))
      out << it.key();
  return out;
}

class GenUpdate : public ::testing::Test {
protected:
  platform::fakes::FakePlatform fake;
  QTemporaryDir tmp;
  gen::RunSnapshot snap;
  QString src, dest;
  void SetUp() override {
    src = tmp.filePath(QStringLiteral("src"));
    dest = tmp.filePath(QStringLiteral("gal"));
    QDir().mkpath(src);
    genfix::makeGalleryFolders(dest);
    snap.dest = dest;
    snap.title = QStringLiteral("T");
    snap.theme = genfix::theme(QStringLiteral("GridG"));
    snap.params.rows = 2, snap.params.cols = 2, snap.params.thbW = 60, snap.params.thbH = 45;
    snap.params.pctW = 200, snap.params.pctH = 200;
    snap.copyOrgs = true;
    snap.workers = 2;
    snap.cacheFile = tmp.filePath(QStringLiteral("cache/record.txt"));
    ASSERT_NO_FATAL_FAILURE(generate(5));
  }
  // The gallery of the pictures p1 to p<count> (made, or updated when it
  // is there), then updates from it.
  void generate(int count) {
    snap.pictures.clear();
    for (int i = 1; i <= count; ++i) {
      const QString file = src + QStringLiteral("/p%1.jpg").arg(i);
      ASSERT_TRUE(genfix::writeFile(file, genfix::jpeg(300 + 10 * i, 200)));
      gen::RunPicture p;
      p.number = i;
      p.path = file;
      p.name = p.purgedName = QStringLiteral("p%1").arg(i);
      p.ext = QStringLiteral(".jpg");
      snap.pictures << p;
    }
    gen::RunProgress progress;
    ASSERT_TRUE(gen::RunGallery(snap, progress).failures.isEmpty());
    snap.update = true;
  }
  gen::RunResult run() {
    gen::RunProgress progress;
    return gen::RunGallery(snap, progress);
  }
};

TEST_F(GenUpdate, AnUnchangedGalleryKeepsEveryFileItsTimeAndInode) {
  const auto before = stamps(dest);
  const gen::RunResult r = run();
  EXPECT_TRUE(r.failures.isEmpty());
  EXPECT_EQ(r.written, 0);
  EXPECT_EQ(r.removed, 0);
  EXPECT_EQ(stamps(dest), before);
}

TEST_F(GenUpdate, TheRecordKeepsOnlyFilesThatStillHoldTheirBytes) {
  ASSERT_TRUE(QFileInfo::exists(snap.cacheFile));
  // A thumbnail altered in place, same size: rewritten with the right bytes.
  const QString thumb = dest + QStringLiteral("/thumbs/p3.jpg");
  QByteArray good = genfix::readFile(thumb);
  QByteArray bad = good;
  bad[bad.size() / 2] = char(bad[bad.size() / 2] ^ 0x55);
  ASSERT_TRUE(genfix::writeFile(thumb, bad));
  gen::RunResult r = run();
  EXPECT_TRUE(r.failures.isEmpty());
  EXPECT_EQ(r.written, 1);
  EXPECT_EQ(genfix::readFile(thumb), good);
  // A damaged record is no record: the pictures go through the writer and are kept by their bytes.
  ASSERT_TRUE(genfix::writeFile(snap.cacheFile, "garbage\tline\n"));
  r = run();
  EXPECT_EQ(r.written, 0);
  EXPECT_GT(r.kept, 10);
}

TEST_F(GenUpdate, OneChangedPictureRewritesOnlyItsFilesAndTheIndexThatShowsIt) {
  const auto before = stamps(dest);
  ASSERT_TRUE(genfix::writeFile(snap.pictures[1].path, genfix::jpeg(400, 200)));
  const gen::RunResult r = run();
  EXPECT_TRUE(r.failures.isEmpty());
  QStringList c = changed(before, stamps(dest));
  c.sort();
  EXPECT_EQ(c, (QStringList{"index.html", "orgs/p2.jpg", "pages/p2.html", "picts/p2.jpg", "thumbs/p2.jpg"}));
}

// A record of many lines is read whole. Every picture and thumbnail of the
// gallery is made to differ from what the writer makes of its source (a
// byte added at its end), and the record's line of each says so: the
// pictures the record gives are kept as they are, and any other would be
// written anew. One source changed: its files alone are rewritten.
TEST_F(GenUpdate, AnUpdateAfterARecordOfManyLinesRewritesOnlyWhatChanged) {
  ASSERT_NO_FATAL_FAILURE(generate(30));
  QHash<QByteArray, QByteArray> marked; // the old size and hash of a file, its new ones, as the record writes them
  auto sizeAndHash = [](const QByteArray &bytes) {
    return QByteArray::number(bytes.size()) + '\t' +
           QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
  };
  for (const char *folder : {"/picts", "/thumbs"})
    for (const QString &name : QDir(dest + QLatin1String(folder)).entryList(QDir::Files)) {
      const QString path = dest + QLatin1String(folder) + u'/' + name;
      const QByteArray bytes = genfix::readFile(path);
      ASSERT_TRUE(genfix::writeFile(path, bytes + '\0'));
      marked.insert(sizeAndHash(bytes), sizeAndHash(bytes + '\0'));
    }
  QList<QByteArray> lines = genfix::readFile(snap.cacheFile).split('\n');
  lines.removeAll(QByteArray());
  ASSERT_EQ(lines.size(), 30);
  QByteArray record;
  for (const QByteArray &line : std::as_const(lines)) {
    QList<QByteArray> fields = line.split('\t');
    ASSERT_EQ(fields.size(), 11) << line.constData();
    for (int at : {7, 9}) { // the picture's, then the thumbnail's
      const QByteArray now = marked.value(fields[at] + '\t' + fields[at + 1]);
      ASSERT_FALSE(now.isEmpty()) << "no file of the gallery holds what the record says: " << line.constData();
      fields[at] = now.split('\t')[0];
      fields[at + 1] = now.split('\t')[1];
    }
    record += fields.join('\t') + '\n';
  }
  ASSERT_TRUE(genfix::writeFile(snap.cacheFile, record));
  ASSERT_TRUE(genfix::writeFile(snap.pictures[1].path, genfix::jpeg(400, 200)));
  const auto before = stamps(dest);

  const gen::RunResult r = run();
  EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join(u',').toStdString();
  QStringList c = changed(before, stamps(dest));
  c.sort();
  EXPECT_EQ(c, (QStringList{"index.html", "orgs/p2.jpg", "pages/p2.html", "picts/p2.jpg", "thumbs/p2.jpg"}));
}

TEST_F(GenUpdate, ASourceChangedUnderTheSameSizeAndTimeIsDecodedAgain) {
  // The picture's bytes change, its size stays and its modification time is
  // put back; the gallery's files are untouched. The record must not keep them.
  const QString source = snap.pictures[1].path;
  QFile f(source);
  const QDateTime modified = QFileInfo(source).lastModified();
  QByteArray bytes = genfix::readFile(source);
  const qsizetype at = bytes.size() * 3 / 5;
  bytes[at] = char(bytes[at] ^ 0x24);
  ASSERT_TRUE(genfix::writeFile(source, bytes));
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
  f.close();
  ASSERT_EQ(QFileInfo(source).size(), bytes.size());
  ASSERT_EQ(QFileInfo(source).lastModified(), modified);
  const QByteArray oldPict = genfix::readFile(dest + QStringLiteral("/picts/p2.jpg"));

  const gen::RunResult r = run();
  EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join(u',').toStdString();
  // What a new gallery makes of the changed source, without any record.
  gen::RunSnapshot fresh = snap;
  fresh.update = false;
  fresh.cacheFile.clear();
  fresh.dest = tmp.filePath(QStringLiteral("fresh"));
  genfix::makeGalleryFolders(fresh.dest);
  gen::RunProgress progress;
  ASSERT_TRUE(gen::RunGallery(fresh, progress).failures.isEmpty());
  for (const char *file : {"/picts/p2.jpg", "/thumbs/p2.jpg", "/orgs/p2.jpg"})
    EXPECT_EQ(genfix::readFile(dest + QLatin1String(file)), genfix::readFile(fresh.dest + QLatin1String(file))) << file;
  EXPECT_NE(genfix::readFile(dest + QStringLiteral("/picts/p2.jpg")), oldPict)
      << "the changed source gave other pixels";
  // The other pictures' files are kept through the record.
  EXPECT_EQ(r.written, 3) << "the picture, the thumbnail and the copy of p2";
}

TEST_F(GenUpdate, OtherOutputSizesMakeEveryPictureAgain) {
  snap.params.thbW = 50;
  const gen::RunResult r = run();
  EXPECT_TRUE(r.failures.isEmpty());
  EXPECT_GE(r.written, 5) << "every thumbnail";
  const QImage thumb(dest + QStringLiteral("/thumbs/p1.jpg"));
  EXPECT_EQ(thumb.width(), 50);
}

TEST_F(GenUpdate, APictureLeavingTheListLosesItsFilesAndOnlyThem) {
  ASSERT_TRUE(genfix::writeFile(dest + QStringLiteral("/.hidden"), "keep"));
  ASSERT_TRUE(QDir(dest).mkdir(QStringLiteral(".cache")));
  snap.pictures.removeLast();
  const gen::RunResult r = run();
  EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join(u',').toStdString();
  for (const char *gone : {"index2.html", "pages/p5.html", "thumbs/p5.jpg", "picts/p5.jpg", "orgs/p5.jpg"})
    EXPECT_FALSE(QFileInfo::exists(dest + u'/' + QLatin1String(gone))) << gone;
  for (const char *kept : {".hidden", ".cache", "index.html", "pages/p4.html", "orgs/p4.jpg", "anx/styl_gal.css"})
    EXPECT_TRUE(QFileInfo::exists(dest + u'/' + QLatin1String(kept))) << kept;
  // Without copies, the "orgs" folder goes as a whole.
  snap.copyOrgs = false;
  EXPECT_TRUE(run().failures.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(dest + QStringLiteral("/orgs")));
}

TEST_F(GenUpdate, AStoppedOrFailedUpdateRemovesNothing) {
  ASSERT_TRUE(genfix::writeFile(dest + QStringLiteral("/mine.txt"), "mine"));
  std::atomic<bool> stop{true};
  gen::RunProgress progress;
  progress.stop = &stop;
  EXPECT_TRUE(gen::RunGallery(snap, progress).stopped);
  EXPECT_TRUE(QFileInfo::exists(dest + QStringLiteral("/mine.txt")));
  // A row refused at the launch is a failure of the run: no clean-up either.
  snap.refused << QStringLiteral("gone.jpg");
  EXPECT_EQ(run().removed, 0);
  EXPECT_TRUE(QFileInfo::exists(dest + QStringLiteral("/mine.txt")));
  snap.refused.clear();
  EXPECT_EQ(run().removed, 1);
  EXPECT_FALSE(QFileInfo::exists(dest + QStringLiteral("/mine.txt")));
}

TEST_F(GenUpdate, AFailedCopyOfTheSourceIsReportedAndThePictureStays) {
  ASSERT_TRUE(QFile::remove(dest + QStringLiteral("/orgs/p2.jpg")));
  ASSERT_TRUE(QDir(dest).mkpath(QStringLiteral("orgs/p2.jpg/inside"))); // a folder where the copy goes
  Fncts::testing::SetDeleteRefusal([](const QString &p) { return p.contains(QStringLiteral("/orgs/p2.jpg")); });
  const gen::RunResult r = run();
  Fncts::testing::SetDeleteRefusal({});
  EXPECT_EQ(r.failures, QStringList{QStringLiteral("p2.jpg")});
  EXPECT_EQ(r.processed, 5);
  EXPECT_TRUE(QFileInfo::exists(dest + QStringLiteral("/pages/p2.html")));
  EXPECT_EQ(r.removed, 0); // a run with a failure is not cleaned up
}

TEST(GenCleanUp, NeverFollowsALinkKeepsHiddenEntriesAndReportsWhatRemains) {
  platform::fakes::FakePlatform fake;
  QTemporaryDir gal, outside;
  ASSERT_TRUE(genfix::writeFile(outside.filePath(QStringLiteral("precious.txt")), "x"));
  QDir g(gal.path());
  g.mkpath(QStringLiteral("pages"));
  g.mkpath(QStringLiteral(".hidden/sub"));
  genfix::writeFile(g.filePath(QStringLiteral("index.html")), "i");
  genfix::writeFile(g.filePath(QStringLiteral("Mine.TXT")), "m");
  genfix::writeFile(g.filePath(QStringLiteral("stuck.txt")), "s");
  ASSERT_TRUE(QFile::link(outside.path(), g.filePath(QStringLiteral("elsewhere"))));
  ASSERT_TRUE(QFile::link(outside.path(), g.filePath(QStringLiteral("linked"))));
  QStringList failures;
  Fncts::testing::SetDeleteRefusal([](const QString &p) { return p.endsWith(QStringLiteral("stuck.txt")); });
  const int removed =
      gen::EffEltsGalUpdt(gal.path(), gal.path(), {"INDEX.html", "pages", "linked"}, QString(), failures);
  Fncts::testing::SetDeleteRefusal({});
  EXPECT_EQ(removed, 2); // Mine.TXT and the link "elsewhere"
  EXPECT_EQ(failures, QStringList{QFileInfo(gal.path()).fileName() + QStringLiteral("/stuck.txt")});
  EXPECT_TRUE(QFileInfo::exists(outside.filePath(QStringLiteral("precious.txt"))));
  EXPECT_FALSE(QFileInfo(g.filePath(QStringLiteral("elsewhere"))).isSymLink());
  EXPECT_TRUE(QFileInfo::exists(g.filePath(QStringLiteral(".hidden/sub"))));
  // A sub-folder that is a link is not cleaned at all.
  failures.clear();
  EXPECT_EQ(gen::EffEltsGalUpdt(gal.path(), g.filePath(QStringLiteral("linked")), {}, QString(), failures), 0);
  EXPECT_TRUE(QFileInfo::exists(outside.filePath(QStringLiteral("precious.txt"))));
}

TEST(GenCompare, EncodingToBytesIsWhatTheWriterSaves) {
  QTemporaryDir dir;
  QImage img(37, 23, QImage::Format_ARGB32);
  img.fill(QColor(10, 200, 30, 128));
  for (const char *name : {"a.png", "a.jpg", "a.bmp"}) {
    const QString n = QString::fromLatin1(name);
    ASSERT_TRUE(gen::SauvImg(img, 0, 0, 0, dir.path(), n, false).ok()) << name;
    EXPECT_EQ(genfix::readFile(dir.filePath(n)), gen::EncodePicture(img, gen::FormatFromName(n))) << name;
    // Writing the same picture again in update mode keeps the file.
    EXPECT_EQ(gen::SauvImg(img, 0, 0, 0, dir.path(), n, true).outcome, WriteOutcome::Kept) << name;
  }
}

TEST(GenCompare, EveryByteCountsAtEveryLength) {
  QTemporaryDir dir;
  const QString name = QStringLiteral("f.bin");
  QList<int> lengths;
  for (int n = 1; n <= 100; ++n)
    lengths << n;
  lengths << 4096 << 65537 << 1000003;
  for (int n : lengths) {
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i)
      bytes[i] = char((i * 131 + 7) & 0xff);
    ASSERT_EQ(gen::WriteOrKeep(bytes, dir.path(), name, true, nullptr), WriteOutcome::Written);
    EXPECT_EQ(gen::WriteOrKeep(bytes, dir.path(), name, true, nullptr), WriteOutcome::Kept) << n;
    for (int at : {0, n / 2, n - 1}) { // the first word, the middle, the tail
      QByteArray other = bytes;
      other[at] = char(other[at] ^ 1);
      EXPECT_EQ(gen::WriteOrKeep(other, dir.path(), name, true, nullptr), WriteOutcome::Written) << n << "@" << at;
      EXPECT_EQ(genfix::readFile(dir.filePath(name)), other);
      ASSERT_EQ(gen::WriteOrKeep(bytes, dir.path(), name, true, nullptr), WriteOutcome::Written);
    }
    QFile::remove(dir.filePath(name));
  }
}

TEST(GenCompare, AnOriginalCopyInAnotherLetterCaseIsKeptAndRenamed) {
  platform::fakes::FakePlatform fake;
  QTemporaryDir dir;
  QDir(dir.path()).mkdir(QStringLiteral("orgs"));
  const QString orgs = dir.filePath(QStringLiteral("orgs"));
  const QByteArray bytes = genfix::jpeg(30, 30);
  genfix::writeFile(orgs + QStringLiteral("/IMG.JPG"), bytes);
  gen::FolderNames names;
  names.reset(orgs);
  EXPECT_EQ(gen::WriteOrKeep(bytes, orgs, QStringLiteral("img.jpg"), true, &names), WriteOutcome::Kept);
  EXPECT_EQ(QDir(orgs).entryList(QDir::Files), QStringList{QStringLiteral("img.jpg")});
  // Other bytes under another letter case: the new copy is written, then the old one goes.
  genfix::writeFile(orgs + QStringLiteral("/B.JPG"), "old");
  names.reset(orgs);
  EXPECT_EQ(gen::WriteOrKeep(bytes, orgs, QStringLiteral("b.jpg"), true, &names), WriteOutcome::Written);
  EXPECT_EQ(QDir(orgs).entryList(QDir::Files, QDir::Name), (QStringList{"b.jpg", "img.jpg"}));
}

} // namespace
