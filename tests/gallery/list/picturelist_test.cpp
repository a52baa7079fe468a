#include "gallery/list/PictureList.h"

#include "gallery/list/WebNames.h"
#include "platform/fakes/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrint.h"

using namespace GalrList;

namespace {

class GalList : public ::testing::Test {
protected:
  platform::fakes::FakePlatform fake;
  QTemporaryDir dir;
  PictureList list;

  QString touch(const QString &rel) {
    const QString path = dir.filePath(rel);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << rel.toStdString();
    f.write("x");
    return path;
  }
  bool add(const QString &path, bool quiet = false) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    return list.AddElt(path, ext, quiet);
  }
  void expectInvariant() {
    QString why;
    EXPECT_TRUE(list.CheckInvariant(&why)) << why.toStdString();
  }
  QList<int> numbers() const {
    QList<int> out;
    for (const Row &r : list.rows())
      out << r.number;
    return out;
  }
};

TEST_F(GalList, AddRuleTable) {
  touch("vacances 1.jpg");
  touch("vacances_1.png");
  touch("DSC_0001.JPG");
  touch("Photo.Png");
  touch("photo.png.txt");
  touch("photo");
  touch(".png");
  QFile::link(dir.filePath("DSC_0001.JPG"), dir.filePath("lien.jpg"));
  const struct {
    const char *file;
    bool quiet;
    bool reported;
    const char *error;
    int count;
  } cases[] = {
      {"vacances 1.jpg", false, false, "", 1},
      {"vacances_1.png", false, true, "vacances_1", 1},    // purges to the same name
      {"VACANCES_1.png", true, true, "VACANCES_1.png", 1}, // missing: reported even when quiet
      {"DSC_0001.JPG", false, false, "", 2},               // upper-case extension accepted
      {"Photo.Png", false, false, "", 3},
      {"photo.png.txt", false, true, "photo.png.txt", 3},
      {"photo.png.txt", true, false, "", 3}, // not a picture, quiet
      {"photo", false, true, "photo", 3},    // no extension
      {"photo", true, false, "", 3},
      {".png", false, true, ".png", 3},         // only an extension
      {"lien.jpg", false, true, "DSC_0001", 3}, // a link stands for its file, held already
      {"lien.jpg", true, true, "DSC_0001", 3},
  };
  for (const auto &c : cases) {
    list.ThTabErr.clear();
    EXPECT_EQ(add(dir.filePath(c.file), c.quiet), c.reported) << c.file;
    EXPECT_EQ(list.ThTabErr.join(","), QString::fromUtf8(c.error)) << c.file;
    EXPECT_EQ(list.NoElt(), c.count) << c.file;
    expectInvariant();
  }
  EXPECT_EQ(list.rows()[1].ext, ".JPG");
  EXPECT_EQ(list.rows()[1].name, "DSC_0001");
  EXPECT_EQ(list.rows()[0].path, PathText(dir.filePath("vacances 1.jpg")));
  EXPECT_EQ(list.TabNomPurg(), QStringList({"vacances_1", "DSC_0001", "Photo"}));
  // A purged duplicate that differs only in case.
  touch("photo.jpg");
  list.ThTabErr.clear();
  EXPECT_TRUE(add(dir.filePath("photo.jpg")));
  EXPECT_EQ(list.ThTabErr, QStringList({"photo"}));
}

// A name the purge empties is no longer taken once under the empty name:
// each gets a name of its own.
TEST_F(GalList, NamesThePurgeEmptiesAreEachTaken) {
  touch("###.png");
  touch("%%%.jpg");
  EXPECT_FALSE(add(dir.filePath("###.png")));
  EXPECT_FALSE(add(dir.filePath("%%%.jpg")));
  EXPECT_TRUE(list.ThTabErr.isEmpty()) << list.ThTabErr.join(",").toStdString();
  EXPECT_EQ(list.TabNomPurg(), QStringList({NameHash("###"), NameHash("%%%")}));
  expectInvariant();
}

// A folder of names in several scripts: every picture is taken under a web
// name of its own, never empty and never hidden; the same name twice is
// still a duplicate.
TEST_F(GalList, NamesInEveryScriptAreEachTaken) {
  const struct {
    const char *file;
    QString web;
  } cases[] = {
      {"日本語.jpg", NameHash("日本語")}, {"中文.jpg", NameHash("中文")}, {"한국어.jpg", NameHash("한국어")},
      {"Русский.jpg", "Russkii"},         {"Ελληνικά.jpg", "Ellinika"},   {"Été à Paris.jpg", "Ete_a_Paris"},
  };
  for (const auto &c : cases)
    touch(QStringLiteral("walk/") + QString::fromUtf8(c.file));
  EXPECT_FALSE(ContentDoss(list, dir.filePath("walk")));
  EXPECT_TRUE(list.ThTabErr.isEmpty()) << list.ThTabErr.join(",").toStdString();
  ASSERT_EQ(list.NoElt(), int(std::size(cases)));
  for (const auto &c : cases) {
    const QString name = QFileInfo(QString::fromUtf8(c.file)).completeBaseName();
    const qsizetype k = list.TabEltImg().indexOf(dir.filePath(QStringLiteral("walk/") + QString::fromUtf8(c.file)));
    ASSERT_GE(k, 0) << c.file;
    EXPECT_EQ(list.TabNomPurg()[k], c.web) << c.file;
    EXPECT_EQ(list.rows()[k].name, name) << c.file << ": the row shows the name as it is";
  }
  expectInvariant();

  const struct {
    const char *file;
    bool reported;
    QString web; // the new web name when added
  } more[] = {
      {"日本語.png", true, ""},         // the same name: a duplicate
      {".hidden.jpg", false, "hidden"}, // from an album: not hidden
      {"hidden.jpg", false, "hidden"},  // the purge's own name: ".hidden" moves to its hashed form
      {"Mañana.jpg", false, "Manana"},
      {"Maňana.jpg", false, "Manana-" + NameHash("Maňana")}, // spelt alike: told apart
      {"Ελληνικά .jpg", false, "Ellinika_"},
  };
  for (const auto &c : more) {
    list.ThTabErr.clear();
    const QString file = touch(QStringLiteral("more/") + QString::fromUtf8(c.file));
    EXPECT_EQ(add(file), c.reported) << c.file;
    if (!c.reported) {
      EXPECT_EQ(list.TabNomPurg().last(), c.web) << c.file;
    }
    expectInvariant();
  }
  for (const QString &web : list.TabNomPurg()) {
    EXPECT_FALSE(web.isEmpty());
    EXPECT_FALSE(web.startsWith(QLatin1Char('.'))) << web.toStdString();
  }
}

TEST_F(GalList, FolderWalkStopsAtTheLimitOf999) {
  for (int i = 1; i <= 998; ++i)
    touch(QString("old/p%1.png").arg(i));
  EXPECT_FALSE(ContentDoss(list, dir.filePath("old")));
  ASSERT_EQ(list.NoElt(), 998);
  for (int i = 1; i <= 5; ++i)
    touch(QString("new/n%1.png").arg(i));
  EXPECT_TRUE(ContentDoss(list, dir.filePath("new")));
  EXPECT_EQ(list.NoElt(), -1);
  EXPECT_EQ(list.ThTabErr, QStringList({"n2"})) << "the walk stops at the first picture that does not fit";
  EXPECT_EQ(list.rows().size(), 999);
  list.RestoreCount();
  EXPECT_EQ(list.NoElt(), 999);
  expectInvariant();
  // A full list still reports a duplicate for that reason and stays 999.
  list.ThTabErr.clear();
  EXPECT_TRUE(add(dir.filePath("new/n1.png")));
  EXPECT_EQ(list.NoElt(), 999);
  EXPECT_TRUE(add(dir.filePath("new/missing.png")));
  EXPECT_EQ(list.NoElt(), 999);
}

TEST_F(GalList, FolderWalkSkipsHiddenEntriesAndFollowsLinksWithoutLooping) {
  touch("top/a.jpg");
  touch("top/.hidden.jpg");
  touch("top/.cache/c.jpg");
  touch("top/notes.txt");
  touch("top/sub/b.png");
  touch("elsewhere/e.png");
  touch("top/sub/deeper/d.gif");
  QFile::link(dir.filePath("top"), dir.filePath("top/sub/back-to-top")); // a link to an ancestor
  QFile::link(dir.filePath("elsewhere"), dir.filePath("top/link1"));     // two links to one folder
  QFile::link(dir.filePath("elsewhere"), dir.filePath("top/sub/link2"));
  QFile::link(dir.filePath("top/a.jpg"), dir.filePath("top/sub/alias-of-a.jpg")); // a link to a listed picture
  QFile::link(dir.filePath("nowhere"), dir.filePath("top/broken.jpg"));
  const bool refused = ContentDoss(list, dir.filePath("top"));
  QStringList names;
  for (const Row &r : list.rows())
    names << r.name;
  EXPECT_EQ(names, QStringList({"a", "e", "b", "d"}));
  EXPECT_TRUE(refused);
  EXPECT_EQ(list.ThTabErr, QStringList({"a"})) << "the link to a.jpg meets its purged name";
  expectInvariant();
}

TEST_F(GalList, UnreadableFolderIsSkipped) {
  touch("t/a.jpg");
  touch("t/locked/x.jpg");
  touch("t/z.jpg");
  const QString locked = dir.filePath("t/locked");
  FolderLister lister = [&](const QString &folder) -> std::optional<QFileInfoList> {
    if (QFileInfo(folder).canonicalFilePath() == QFileInfo(locked).canonicalFilePath())
      return std::nullopt;
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name | QDir::IgnoreCase);
  };
  EXPECT_FALSE(ContentDoss(list, dir.filePath("t"), lister));
  EXPECT_EQ(list.NoElt(), 2);
}

// The end of every batch of adds, decided in one place: a full list first,
// then a refusal, then nothing added.
TEST_F(GalList, BatchEndTable) {
  const struct {
    const char *what;
    int before;   // pictures in the list before the batch
    int added;    // new pictures the batch adds
    bool missing; // the batch also meets a missing file (refused)
    bool notAll;  // the batch's answer
    BatchEnd end;
    int countAfter;
  } cases[] = {
      {"pictures added", 0, 2, false, false, BatchEnd::Added, 2},
      {"nothing added, nothing refused", 1, 0, false, false, BatchEnd::NoneAdded, 1},
      {"a refusal beside added pictures", 1, 1, true, true, BatchEnd::NotAll, 2},
      {"a refusal alone", 2, 0, true, true, BatchEnd::NotAll, 2},
      {"the list full", 999, 1, false, true, BatchEnd::Full, 999},
      {"the list full, the batch saying nothing", 999, 1, false, false, BatchEnd::Full, 999},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    PictureList batch;
    QTemporaryDir files;
    auto picture = [&](const QString &name) {
      const QString path = files.filePath(name);
      QFile f(path);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("x");
      return path;
    };
    for (int i = 0; i < c.before; ++i)
      batch.AddElt(picture(QString("old%1.png").arg(i)), ".png", false);
    ASSERT_EQ(batch.NoElt(), c.before);
    const int before = batch.NoElt();
    for (int i = 0; i < c.added; ++i)
      batch.AddElt(picture(QString("new%1.png").arg(i)), ".png", false);
    if (c.missing)
      batch.AddElt(files.filePath("gone.png"), ".png", false);
    EXPECT_EQ(batch.EndBatch(before, c.notAll), c.end);
    EXPECT_EQ(batch.NoElt(), c.countAfter);
    EXPECT_EQ(batch.NoElt(), batch.rows().size()) << "the count is the row count again";
  }
}

TEST_F(GalList, RetStgErrJoinsCutsAndEmpties) {
  EXPECT_EQ(list.RetStgErr(true), "");
  list.ThTabErr = {"a", "b", "c"};
  EXPECT_EQ(list.RetStgErr(true), "a, b, c");
  EXPECT_TRUE(list.ThTabErr.isEmpty());
  list.ThTabErr = {QString(300, 'x'), QString(298, 'y')};
  const QString cut = list.RetStgErr(true);
  EXPECT_EQ(cut.size(), 502);
  EXPECT_TRUE(cut.endsWith(QString(" …")));
  EXPECT_TRUE(list.ThTabErr.isEmpty());
}

TEST_F(GalList, DeletionRenumbersByValueAndGivesTheAnchor) {
  for (int i = 1; i <= 10; ++i)
    add(touch(QString("p%1.png").arg(i)));
  // Rows 3, 5 and 9 (display indexes 2, 4, 8) in number order.
  RemoveOutcome out = list.RemoveRows([](int row, int) { return row == 2 || row == 4 || row == 8; });
  EXPECT_EQ(out.removed, 3);
  EXPECT_EQ(out.anchor, 6) << "the row that followed old row 9";
  EXPECT_EQ(numbers(), QList<int>({1, 2, 3, 4, 5, 6, 7}));
  QStringList names;
  for (const Row &r : list.rows())
    names << r.name;
  EXPECT_EQ(names, QStringList({"p1", "p2", "p4", "p6", "p7", "p8", "p10"}));
  expectInvariant();
  // Sorted by name, numbers do not follow the display order.
  list.SetSort(1, false);
  list.Sort();
  EXPECT_EQ(numbers(), QList<int>({6, 5, 4, 3, 2, 7, 1}));
  out = list.RemoveRows([&](int, int k) { return list.TabEltImg()[k].endsWith("/p4.png"); }); // number 3
  EXPECT_EQ(numbers(), QList<int>({5, 4, 3, 2, 6, 1}));
  expectInvariant();
  // The purged name of a removed picture can be added again.
  list.ThTabErr.clear();
  EXPECT_FALSE(add(dir.filePath("p4.png")));
  EXPECT_EQ(list.NoElt(), 7);
  list.RemoveRows([](int, int) { return true; });
  EXPECT_EQ(list.NoElt(), 0);
  expectInvariant();
}

TEST_F(GalList, NumberSortAndDragReorder) {
  for (int i = 1; i <= 12; ++i)
    add(touch(QString("q%1.png").arg(i)));
  list.SetSort(1, true); // by name: q1, q10, q11, q12, q2, ...
  list.Sort();
  EXPECT_EQ(numbers().mid(0, 5), QList<int>({1, 10, 11, 12, 2}));
  list.SetSort(0, true);
  list.Sort();
  EXPECT_EQ(numbers(), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})) << "10 after 9";
  // Rows 0 and 2 dragged before row 5.
  const QList<int> moved = list.MoveRows({2, 0}, 5);
  EXPECT_EQ(moved, QList<int>({3, 4}));
  EXPECT_EQ(numbers().mid(0, 6), QList<int>({2, 4, 5, 1, 3, 6}));
  EXPECT_EQ(list.sortColumn(), -1);
  // Re-sorting with no sort column keeps the hand-made order; new rows go last.
  add(touch("r.png"));
  list.Sort();
  EXPECT_EQ(numbers().constFirst(), 2);
  EXPECT_EQ(numbers().constLast(), 13);
  list.MoveRows({12}, 0);
  EXPECT_EQ(numbers().constFirst(), 13);
  list.MoveRows({0}, 13);
  EXPECT_EQ(numbers().constLast(), 13);
  expectInvariant();
}

} // namespace
