// The three built-in layouts: they load with their defaults, carry every
// marker the generator fills, and make valid HTML once filled.

#include "gallery/models/ThemeLoad.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace GalrModels;

namespace {

// Works on its own copy of the text and replaces in list order, so a value that itself holds a
// later marker would be filled in turn. A marker the text lacks is passed over silently, which
// lets one list of values serve templates that carry different markers.
QString fillAll(QString t, const QList<QPair<QString, QString>> &values) {
  for (const auto &[name, value] : values)
    t.replace(Marker(name), value, Qt::CaseInsensitive);
  return t;
}

// An index page assembled from the pieces as the generator does it: two
// rows of three cells, the second ending with an empty cell in a grid.
QString indexPage(const Theme &t, bool grid) {
  // Used for the head and again for each row's closing piece. The foot gets its own values below.
  const QList<QPair<QString, QString>> common = {
      {"ListAsize", "240"},
      {"HTMLCharset", "UTF-8"},
      {"TitleGal", "Voyage en Islande"},
      {"GalCreated", "2026-12-26 16:45"},
  };
  QString head = fillAll(t.TxtGdeb, common);
  // Only a grid gets page links here. For a list the value is empty, so a marker present in the
  // head would simply vanish.
  head = fillAll(head, {{"GrpPages", grid ? "1-5 | <a href=\"index2.html\" target=\"_self\">6-7</a>" : ""}});
  QString rows;
  int n = 0;
  for (int r = 0; r < 2; ++r) {
    rows += t.TxtLdeb;
    for (int c = 0; c < 3; ++c) {
      ++n;
      // With two rows of three, n reaches 6 in the last cell while the gallery has 5 pictures. In
      // a grid that cell borrows p5 for its link and image at size 0; in a list it is filled as an
      // ordinary p6.
      const bool empty = grid && n == 6;
      const QString base = empty ? "p5" : QString("p%1").arg(n);
      // The ThumbnailWH value closes the template's src quote and leaves the height quote open for
      // the template to close: src="thumbs/p1.jpg" alt="p1" width="200" height="150". Changing the
      // quotes on either side breaks the tag.
      rows +=
          fillAll(t.TxtLign,
                  {{"CdrThumbW", empty ? "10" : "200"},
                   {"CdrThumbH", empty ? "10" : "150"},
                   {"PictPage", "pages/" + base + ".html"},
                   {"ThumbnailWH", empty ? "thumbs/p5.jpg\" alt=\"?\" width=\"0\" height=\"0"
                                         : "thumbs/" + base + ".jpg\" alt=\"" + base + "\" width=\"200\" height=\"150"},
                   {"PictName", empty ? "" : base + ".jpg"},
                   {"Running", empty ? "?" : QString::number(n)},
                   {"Total", empty ? "?  (to have the good <td> </td> count)" : "5"}});
    }
    rows += fillAll(t.TxtLfin, common);
  }
  QString foot = fillAll(t.TxtGfin, {{"PictPage", "pages/p1.html"}, {"GalCreated", "2026-12-26 16:45"}});
  foot = fillAll(foot, {{"NbColumns", "3"}});
  return head + rows + foot;
}

QString picturePage(const Theme &t) {
  // Stands for the first of five pictures, with the previous link wrapping round to p5. PictureWH
  // uses the same open-quote form as the thumbnails of the index page.
  return fillAll(t.TxtPage, {{"HTMLCharset", "UTF-8"},
                             {"TitleGal", "Voyage en Islande"},
                             {"GoPrevious", "p5.html"},
                             {"GoIndex", "../index.html"},
                             {"GoNext", "p2.html"},
                             {"Running", "1"},
                             {"Total", "5"},
                             {"PictureWH", "../picts/p1.jpg\" alt=\"p1\" width=\"1200\" height=\"800"},
                             {"PictName", "p1.jpg"},
                             {"PictDate", "2026-07-14"},
                             {"PictExt", ".JPG"},
                             {"OriginalWidthHeight", "6000 x 4000"},
                             {"PictOrg", "../orgs/p1.JPG"}});
}

// tidy's report on a page: its errors and warnings, one a line.
QStringList tidyReport(const QString &html, int *exitCode) {
  // The page goes in through standard input and the findings are read from standard error, so no
  // temporary file is needed.
  QProcess p;
  p.start("tidy", {"-errors", "-q", "-utf8"});
  EXPECT_TRUE(p.waitForStarted(10000));
  p.write(html.toUtf8());
  // Closing the channel marks the end of the page. Without it tidy would keep waiting for input
  // and the wait below would time out.
  p.closeWriteChannel();
  EXPECT_TRUE(p.waitForFinished(30000));
  *exitCode = p.exitCode();
  // Dropping empty parts makes a page without findings give an empty list, which the callers test
  // for.
  QStringList lines = QString::fromUtf8(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
  // Lazy loading is standard HTML; tidy 5.6 predates it.
  lines.removeIf([](const QString &l) { return l.contains("proprietary attribute \"loading\""); });
  return lines;
}

class BuiltIn : public testing::TestWithParam<int> {
protected:
  // GoogleTest builds a new fixture for each test and row, so files read in one test are not
  // carried over to another.
  BuiltInLayouts res{testsupport::resourcesDir()};
};

TEST_P(BuiltIn, LoadsWithItsTypeAndDefaults) {
  const int row = GetParam();
  const LoadOutcome out = LoadBuiltIn(res, row);
  EXPECT_TRUE(out.problems.isEmpty()) << out.problems.join(", ").toStdString();
  EXPECT_TRUE(out.internalErrors.isEmpty()) << out.internalErrors.join(", ").toStdString();
  const Theme &t = out.theme;
  EXPECT_EQ(t.TxtGtypGal, BuiltInType(row));
  EXPECT_TRUE(t.usable());
  EXPECT_FALSE(t.TxtCss.isEmpty());
  EXPECT_FALSE(t.indexTemplate().contains('\r'));
  for (const QImage *img : {&t.GImgPrv, &t.GImgNxt, &t.GImgZum, &t.GImgHom, &t.GImgMdw}) {
    ASSERT_FALSE(img->isNull());
    // Qt keeps the resolution as whole dots per metre, hence the rounding: 144 dpi is stored as
    // about 5669, and 5669 * 0.0254 gives 143.99.
    EXPECT_EQ(qRound(img->dotsPerMeterX() * 0.0254), 144);
    EXPECT_EQ(qRound(img->dotsPerMeterY() * 0.0254), 144);
  }
  // Row 0 is the grid and rows 1 and 2 are the lists. GImgGal comes only with the grid, GImgDeb
  // and GImgFin only with the lists.
  EXPECT_EQ(t.GImgGal.isNull(), row != 0);
  EXPECT_EQ(t.GImgFin.isNull(), row == 0);
  EXPECT_EQ(t.GImgDeb.isNull(), row == 0);
  const Defaults &d = out.defaults;
  ASSERT_TRUE(d.hasIndex && d.hasPage);
  // A list is a grid stretched one way: row 1 runs down in a single column, row 2 runs across in a
  // single row, with 999 as the other bound.
  if (row == 1) {
    EXPECT_EQ(d.rows, 999);
    EXPECT_EQ(d.columns, 1);
  } else if (row == 2) {
    EXPECT_EQ(d.rows, 1);
    EXPECT_EQ(d.columns, 999);
  }
}

TEST_P(BuiltIn, CarriesEveryMarkerItsPiecesAreFilledWith) {
  const Theme t = LoadBuiltIn(res, GetParam()).theme;
  const bool list = GetParam() != 0;
  // Sections: each marker on a line of its own, the row and cell not empty.
  EXPECT_TRUE(t.TxtGdeb.contains(Marker("RowBegin")));
  EXPECT_TRUE(t.TxtLdeb.contains(Marker("ColumnBegin")));
  EXPECT_FALSE(t.TxtLign.trimmed().isEmpty());
  EXPECT_TRUE(t.TxtLfin.contains(Marker("ColumnEnd")));
  EXPECT_TRUE(t.TxtGfin.contains(Marker("RowEnd")));
  for (const char *m : {"HTMLCharset", "TitleGal"})
    EXPECT_TRUE(t.TxtGdeb.contains(Marker(m))) << m;
  // Comparing with the flag checks both directions: the marker must be there for one kind of
  // layout and absent for the other.
  EXPECT_EQ(t.TxtGdeb.contains(Marker("GrpPages")), !list) << "the links between index pages of a grid";
  EXPECT_EQ(t.TxtGdeb.contains(Marker("ListAsize")), list);
  EXPECT_EQ(KeyValue(t.TxtGdeb, "ListAadd").isEmpty(), !list) << "ListAadd stands in the head";
  for (const char *m : {"CdrThumbW", "CdrThumbH", "PictPage", "ThumbnailWH", "PictName", "Running", "Total"})
    EXPECT_TRUE(t.TxtLign.contains(Marker(m))) << m;
  EXPECT_TRUE(t.TxtGfin.contains(Marker("NbColumns")));
  EXPECT_TRUE(t.TxtGfin.contains(Marker("GalCreated")));
  // The foot's first-page link is filled only for the lists.
  EXPECT_EQ(t.TxtGfin.contains(Marker("PictPage")), list);
  EXPECT_FALSE(t.TxtGdeb.contains(Marker("PictPage"))) << "never filled in the head";
  for (const char *m : {"HTMLCharset", "TitleGal", "GoPrevious", "GoIndex", "GoNext", "Running", "Total", "PictureWH",
                        "PictName", "PictDate", "PictExt", "OriginalWidthHeight", "PictOrg"})
    EXPECT_TRUE(t.TxtPage.contains(Marker(m))) << m;
  // The thumbnails load lazily, their size and alt text coming with the marker.
  EXPECT_TRUE(t.TxtLign.contains("src=\"" + Marker("ThumbnailWH") + "\" loading=\"lazy\""));
  // The quotes belong to the check, because the filled value relies on the template's own opening
  // and closing quote.
  EXPECT_TRUE(t.TxtPage.contains("src=\"" + Marker("PictureWH") + "\""));
}

TEST_P(BuiltIn, FilledPagesAreValidAndSelfContained) {
  if (QStandardPaths::findExecutable("tidy").isEmpty())
    GTEST_SKIP() << "tidy is not installed";
  const Theme t = LoadBuiltIn(res, GetParam()).theme;
  const QString pages[] = {indexPage(t, GetParam() == 0), picturePage(t)};
  for (const QString &html : pages) {
    int code = 0;
    const QStringList report = tidyReport(html, &code);
    // tidy exits with 1 for warnings and 2 for errors. The lazy-loading warning removed from the
    // report still counts in the exit code, so 1 has to be accepted here.
    EXPECT_LT(code, 2) << "tidy found errors";
    EXPECT_TRUE(report.isEmpty()) << report.join('\n').toStdString();
    // Section markers and key lines stay in the finished page, so the lookahead lets them through.
    // It compares prefixes: a name that starts with Def passes whatever follows.
    static const QRegularExpression unfilled("\\{Vlmr-Kit:(?!RowBegin|RowEnd|ColumnBegin|ColumnEnd|"
                                             "GalType|Def|ListAadd)");
    EXPECT_FALSE(html.contains(unfilled)) << "a marker was left unfilled";
    EXPECT_FALSE(html.contains("<script", Qt::CaseInsensitive));
    // Catches full addresses as well as those without a scheme. The sample values must therefore
    // contain no double slash themselves.
    EXPECT_FALSE(html.contains("//")) << "nothing fetched from outside the gallery";
    EXPECT_TRUE(html.contains("name=\"viewport\" content=\"width=device-width, initial-scale=1\""));
  }
  // Every picture has an alt text; the navigation links are ordinary links.
  const QString page = picturePage(t);
  // The two counts can only agree if alt appears on nothing but images. The main picture's alt
  // text arrives with the PictureWH value.
  EXPECT_EQ(page.count("<img "), page.count(" alt=\""));
  for (const char *rel : {"href=\"p5.html\"", "href=\"../index.html\"", "href=\"p2.html\""})
    EXPECT_TRUE(page.contains(rel)) << rel;
  EXPECT_FALSE(t.TxtCss.contains("url(", Qt::CaseInsensitive));
  EXPECT_FALSE(t.TxtCss.contains("@import", Qt::CaseInsensitive));
}

TEST_P(BuiltIn, RawTemplatesHaveNoHtmlErrors) {
  if (QStandardPaths::findExecutable("tidy").isEmpty())
    GTEST_SKIP() << "tidy is not installed";
  const Theme t = LoadBuiltIn(res, GetParam()).theme;
  // With the markers still in place warnings are expected, so the report is ignored and only
  // errors fail the test.
  for (const QString &html : {t.indexTemplate(), t.TxtPage}) {
    int code = 0;
    tidyReport(html, &code);
    EXPECT_LT(code, 2);
  }
}

// The layout's type becomes the test's suffix, as in GridG for row 0, so a failure names the
// layout instead of an index.
INSTANTIATE_TEST_SUITE_P(Layout, BuiltIn, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<int> &i) { return BuiltInType(i.param).toStdString(); });

// Works on a copy of the resources, since the test deletes and restores a file. One BuiltInLayouts
// object is kept throughout because the reads it remembers are what is being tested.
TEST(BuiltInFiles, AreReadOnceAndAFailedReadIsNotRetried) {
  QTemporaryDir dir;
  for (const QString &f :
       QDir(testsupport::resourcesDir()).entryList({"Index*.html", "Media*.html", "*.css", "Img*.png"}))
    ASSERT_TRUE(QFile::copy(testsupport::resourcesDir() + "/" + f, dir.filePath(f)));
  BuiltInLayouts res(dir.path());
  LoadBuiltIn(res, 0);
  const int reads = res.reads();
  EXPECT_GT(reads, 0);
  LoadBuiltIn(res, 0);
  EXPECT_EQ(res.reads(), reads) << "selected twice, read once";
  // Removed before row 1 is first loaded, so that load meets the missing file. Loading row 0 must
  // not have read it already.
  ASSERT_TRUE(QFile::remove(dir.filePath("IndexV.html")));
  const LoadOutcome v = LoadBuiltIn(res, 1);
  EXPECT_EQ(v.theme.TxtGdeb, "#");
  EXPECT_FALSE(v.theme.usable());
  EXPECT_EQ(v.problems, QStringList{"index.html"});
  // Stops the test here on a wrong size, before the first element is accessed.
  ASSERT_EQ(v.internalErrors.size(), 1);
  EXPECT_EQ(v.internalErrors[0], "PopMenuTheme.SelectionChanged, The default gallery 'ListV' type is wrong.");
  // Put back, the file is still not read again during this run.
  ASSERT_TRUE(QFile::copy(testsupport::resourcesDir() + "/IndexV.html", dir.filePath("IndexV.html")));
  // The failure itself is remembered: the "#" head comes back although the file exists again.
  EXPECT_EQ(LoadBuiltIn(res, 1).theme.TxtGdeb, "#");
}

TEST(BuiltInFiles, WrongOrCrLfTypeIsReportedAndTheLayoutStillLoads) {
  QTemporaryDir dir;
  for (const QString &f :
       QDir(testsupport::resourcesDir()).entryList({"Index*.html", "Media*.html", "*.css", "Img*.png"}))
    ASSERT_TRUE(QFile::copy(testsupport::resourcesDir() + "/" + f, dir.filePath(f)));
  // A failed ASSERT inside the lambda leaves only the lambda, and the test goes on. The files are
  // opened without text mode, so the carriage returns written below reach the disk unchanged.
  auto rewrite = [&](const char *file, auto change) {
    QFile f(dir.filePath(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString t = QString::fromUtf8(f.readAll());
    f.close();
    change(t);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(t.toUtf8());
  };
  rewrite("IndexG.html", [](QString &t) { t.replace("GalType}=GridG", "GalType}=ListV"); });
  rewrite("IndexH.html", [](QString &t) { t.replace("\n", "\r\n"); });
  // Both files are rewritten before the first load, as later changes would not be seen once a file
  // has been read.
  BuiltInLayouts res(dir.path());
  const LoadOutcome g = LoadBuiltIn(res, 0);
  EXPECT_EQ(g.internalErrors, QStringList{"PopMenuTheme.SelectionChanged, The default gallery 'GridG' type is wrong."});
  // The theme keeps the type belonging to the row, not the ListV found in the file; the mismatch
  // is only reported.
  EXPECT_EQ(g.theme.TxtGtypGal, "GridG");
  const LoadOutcome h = LoadBuiltIn(res, 2);
  // The type line yields "ListH" plus a carriage return, which differs from "ListH" and gives the
  // one error. The template text itself is held with plain line feeds.
  EXPECT_EQ(h.internalErrors.size(), 1) << "the type read with its carriage return";
  EXPECT_EQ(h.theme.TxtGtypGal, "ListH");
  EXPECT_FALSE(h.theme.indexTemplate().contains('\r'));
  EXPECT_EQ(h.defaults.thumbW, 600) << "key lines read after the line ends became line feeds";
}

} // namespace
