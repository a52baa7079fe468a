/*
 * Makes small galleries in temporary folders and checks literal fragments of the index and picture
 * pages they contain. A test calls gallery(), which writes the source JPEGs, fills a snapshot and
 * runs the generator, then reads the results through page(). The expected fragments follow the
 * markup of genfix::theme, so the two must change together.
 */
#include "GenFixtures.h"
#include "GenTemplates.h"
#include "gallery/generator/GalleryRun.h"
#include "platform/fakes/FakePlatform.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A run of `count` small pictures (heights from `heights` in turn) with the
// grid's rows and columns, into a fresh gallery; gives the folder.
QString gallery(QTemporaryDir &tmp, const QString &layout, int count, int rows, int cols, bool variable = false,
                const QList<int> &heights = {40}) {
  platform::fakes::FakePlatform fake;
  gen::RunSnapshot s;
  s.dest = tmp.filePath(QStringLiteral("gal"));
  // The folders are made before the run, which is handed a gallery whose structure already exists.
  for (const char *sub : {"anx", "pages", "thumbs", "picts"})
    QDir().mkpath(s.dest + u'/' + QLatin1String(sub));
  s.theme = genfix::theme(layout);
  s.params.rows = rows, s.params.cols = cols;
  s.params.thbW = 150, s.params.thbH = 150, s.params.pctW = 200, s.params.pctH = 200;
  s.variableFrame = variable;
  s.workers = 2;
  // Numbers start at 1 while the heights are indexed from 0, so {80, 120, 100} gives picture 1 a
  // height of 80 and picture 4 would get 80 again. The list must not be empty, as its size is the
  // divisor.
  for (int i = 1; i <= count; ++i) {
    const QString f = tmp.filePath(QStringLiteral("%1.jpg").arg(i));
    genfix::writeFile(f, genfix::jpeg(40, heights[(i - 1) % heights.size()]));
    s.pictures << gen::RunPicture{
        i, f, QStringLiteral("p%1").arg(i), QStringLiteral("p%1").arg(i), QStringLiteral(".jpg"), QString()};
  }
  gen::RunProgress p;
  const gen::RunResult r = gen::RunGallery(s, p);
  // An ASSERT cannot be used in a function that returns a value, so after a failure the folder is
  // still returned and the caller's checks go on.
  EXPECT_TRUE(r.failures.isEmpty());
  return s.dest;
}

QString page(const QString &dest, const char *name) {
  return QString::fromUtf8(genfix::readFile(dest + u'/' + QLatin1String(name)));
}

// Thirty pictures at 3 x 4 make pages of 12, 12 and 6.
TEST(GenIndex, GridPagesTheirLabelsLinksAndEmptyCells) {
  QTemporaryDir tmp;
  const QString dest = gallery(tmp, QStringLiteral("GridG"), 30, 3, 4);
  const QString second = page(dest, "index2.html");
  // The page being read is the label without a link, and the first page's file carries no number.
  EXPECT_TRUE(
      second.contains(QStringLiteral("<p class=\"nav\"><a href=\"index.html\" target=\"_self\">1-12</a> | 13-24 | "
                                     "<a href=\"index3.html\" target=\"_self\">25-30</a></p>")));
  const QString third = page(dest, "index3.html");
  // Six pictures fill one row of four and half of the next: two rows are written, not three, and
  // two cells are left empty.
  EXPECT_EQ(third.count(QStringLiteral("?/?")), 2);
  EXPECT_TRUE(third.contains(QStringLiteral("<p class=\"cols\">4</p>")));
  EXPECT_EQ(third.count(QStringLiteral("<tr>")), 2);
  EXPECT_FALSE(QFileInfo::exists(dest + QStringLiteral("/index4.html")));
  // Picture 13 opens the second index page, so its way back leads there. Previous and next wrap
  // round at both ends, between 1 and 30.
  EXPECT_TRUE(page(dest, "pages/p13.html").contains(QStringLiteral("href=\"../index2.html\"")));
  EXPECT_TRUE(page(dest, "pages/p1.html").contains(QStringLiteral("href=\"p30.html\">&lt;")));
  EXPECT_TRUE(page(dest, "pages/p30.html").contains(QStringLiteral("href=\"p1.html\">&gt;")));
}

// At 2 x 3 the seventh picture is alone on page two, whose column count drops to 1 instead of
// leaving two empty cells.
TEST(GenIndex, ALastPictureAloneInItsRowNeedsNoEmptyCell) {
  QTemporaryDir tmp;
  const QString dest = gallery(tmp, QStringLiteral("GridG"), 7, 2, 3);
  const QString second = page(dest, "index2.html");
  EXPECT_TRUE(second.contains(QStringLiteral(" | 7</p>")));
  EXPECT_TRUE(second.contains(QStringLiteral("<p class=\"cols\">1</p>")));
  EXPECT_EQ(second.count(QStringLiteral("?/?")), 0);
  // The second gallery needs its own folder, since gallery() uses the same file names each time.
  QTemporaryDir one;
  const QString single = gallery(one, QStringLiteral("GridG"), 1, 3, 3);
  EXPECT_TRUE(page(single, "index.html").contains(QStringLiteral("<p class=\"nav\">1</p>")));
  EXPECT_TRUE(page(single, "pages/p1.html").contains(QStringLiteral("href=\"p1.html\">&lt;")));
}

TEST(GenIndex, ListsHaveOnePageAndTheVariableFrameFollowsTheRow) {
  QTemporaryDir v, h;
  const QString list = page(gallery(v, QStringLiteral("ListV"), 5, 1, 1), "index.html");
  EXPECT_EQ(list.count(QStringLiteral("<tr>")), 5);
  // Outside the cells the picture link leads to the first picture.
  EXPECT_TRUE(list.contains(QStringLiteral("<p class=\"cols\">1 <a href=\"pages/p1.html\">")));
  EXPECT_TRUE(list.contains(QStringLiteral("<p class=\"nav\"></p>")));
  const QString row = page(gallery(h, QStringLiteral("ListH"), 3, 1, 1, true, {80, 120, 100}), "index.html");
  EXPECT_EQ(row.count(QStringLiteral("<tr>")), 1);
  EXPECT_TRUE(row.contains(QStringLiteral("<p class=\"cols\">3 ")));
  // The frame height is the largest met so far in the row: 80, then 120, then still 120 for the
  // picture of 100. That is why 120 is expected twice and 80 once.
  EXPECT_TRUE(row.contains(QStringLiteral("width:40px;height:80px")));
  EXPECT_EQ(row.count(QStringLiteral("width:40px;height:120px")), 2);
  // The list size: the largest thumbnail height, 120, plus the key line's 0120.
  EXPECT_TRUE(row.contains(QStringLiteral(" / 240</p>")));
}

} // namespace
