// Saved models: loading with defaults and problems, listing, copy names,
// writing a theme as a model, and deleting one.

#include "gallery/models/ModelFolder.h"
#include "gallery/models/ThemeLoad.h"

#include "FileKinds.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>

using namespace GalrModels;

namespace {

// Each test gets a temporary directory of its own, with the models folder one level below its
// root. Files written directly into tmp therefore lie outside the models folder, which the tests
// on escaping names rely on.
class Models : public testing::Test {
protected:
  QTemporaryDir tmp;
  QString models;
  // A fatal failure in SetUp keeps the test body from running, so no test works on a models folder
  // that could not be made.
  void SetUp() override {
    models = QDir(tmp.path()).filePath("ModelGallery");
    ASSERT_TRUE(QDir().mkpath(models));
  }
  QString model(const QString &name) { return QDir(models).filePath(name); }
  // Parent folders are made first, so a path in a new model works. The file closes when f goes out
  // of scope, so its bytes are on disk for the code under test. A failed ASSERT leaves this helper
  // but not the calling test.
  void write(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  // Null and empty differ here: a null QByteArray leaves the file out, while an empty one that is
  // not null writes a file of zero bytes. The model folder itself is made either way.
  void makeModel(const QString &name, const QByteArray &index, const QByteArray &media) {
    QDir().mkpath(model(name));
    if (!index.isNull())
      write(model(name) + "/index.html", index);
    if (!media.isNull())
      write(model(name) + "/media.html", media);
  }
};

// The values are all accepted as they stand, and load without a problem entry. DefaultsTable
// searches for exact pieces of this text, such as DefThumbWidth}=150, so changing a value here
// means changing the rows there: a search that finds nothing leaves the text as it is, with no
// error.
const QByteArray kIndex = "{Vlmr-Kit:GalType}=GridG\n"
                          "{Vlmr-Kit:DefNbGridRows}=3\n{Vlmr-Kit:DefNbGridColumns}=4\n"
                          "{Vlmr-Kit:DefCdrVariabl}=Yes\n{Vlmr-Kit:DefThumbWidth}=150\n"
                          "{Vlmr-Kit:DefThumbHeight}=120\n{Vlmr-Kit:DefThumbDpi@}=@3x\n"
                          "{Vlmr-Kit:DefFormThumbName}=Number1,2,3\n"
                          "<!-- {Vlmr-Kit:RowBegin} -->\n<tr>\n<!-- {Vlmr-Kit:ColumnBegin} -->\n<td>c</td>\n"
                          "<!-- {Vlmr-Kit:ColumnEnd} -->\n</tr>\n<!-- {Vlmr-Kit:RowEnd} -->\n</body>\n";
// The picture size and the file naming live in the page text, the thumbnail keys in the index
// text. Rows of DefaultsTable that alter DefPictHeight or DefFormFichName therefore act on this
// one.
const QByteArray kMedia = "{Vlmr-Kit:DefPictWidth}=800\n{Vlmr-Kit:DefPictHeight}=600\n{Vlmr-Kit:DefPictDpi@}=@1x\n"
                          "{Vlmr-Kit:DefFormPictName}=FileNameAsIs\n{Vlmr-Kit:DefFormFichName}=Number001,002,003\n";

TEST_F(Models, CompleteModelLoadsWithItsDefaults) {
  makeModel("Voyage", kIndex, kMedia);
  // The pixels are never set, since the test asks only whether a picture was loaded, not what it
  // shows.
  const QImage px(4, 4, QImage::Format_ARGB32);
  px.save(model("Voyage") + "/ImgPrv.png");
  px.save(model("Voyage") + "/ImgDwn.png"); // not a grid's picture
  // The folder is called Voyage, so asking for it in small letters also checks that the name is
  // matched without regard to case.
  const LoadOutcome out = LoadModel(models, "voyage");
  EXPECT_EQ(out.status, LoadStatus::Loaded);
  EXPECT_TRUE(out.problems.isEmpty()) << out.problems.join(", ").toStdString();
  EXPECT_EQ(out.theme.TxtGtypGal, "GridG");
  EXPECT_TRUE(out.theme.usable());
  EXPECT_EQ(out.theme.indexTemplate(), QString::fromUtf8(kIndex));
  EXPECT_FALSE(out.theme.GImgPrv.isNull());
  // ImgDwn.png lies in the folder, yet the picture stays null because the type is GridG. The
  // saving test for lists shows the other side: there GImgFin is what ends up in ImgDwn.png.
  EXPECT_TRUE(out.theme.GImgFin.isNull());
  EXPECT_TRUE(out.theme.TxtCss.isEmpty()) << "no style sheet, no report";
  const Defaults &d = out.defaults;
  EXPECT_EQ(d.rows, 3);
  EXPECT_EQ(d.columns, 4);
  EXPECT_TRUE(d.cdrVariabl);
  EXPECT_EQ(d.thumbW, 150);
  EXPECT_EQ(d.thumbH, 120);
  // Densities are held as row numbers counted from 0, not as factors: @3x gives 2 here, and @1x
  // gives 0 for the pictures below.
  EXPECT_EQ(d.thumbDpi, 2);
  // Naming choices are row numbers too. Number1,2,3 gives 2, Number001,002,003 gives 3 and
  // FileNameAsIs gives 0.
  EXPECT_EQ(d.thumbName, 2);
  EXPECT_EQ(d.pictW, 800);
  EXPECT_EQ(d.pictH, 600);
  EXPECT_EQ(d.pictDpi, 0);
  EXPECT_EQ(d.pictName, 0);
  EXPECT_EQ(d.fichName, 3);
}

// One text substitution and the full set of values expected after it. Fields the substitution does
// not touch repeat the plain result 150, 120, 600, 2, 3, true, so a correction that spills over
// onto another default shows up as well.
struct DefaultCase {
  const char *name;
  const char *find, *replace; // applied to the index + page text
  const char *problem;        // expected problem entry ("" none)
  int thumbW, thumbH, pictH, thumbDpi, fichName;
  bool cdr;
};

// Joins the temporary models folder of Models to the table of cases, so each row runs with a fresh
// folder.
class DefaultsTable : public Models, public testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultsTable, CorrectedAndReported) {
  const DefaultCase &c = GetParam();
  QByteArray index = kIndex, media = kMedia;
  // The same substitution runs on both texts, so a row need not say which file holds its key. The
  // text without a match stays unchanged, and the empty pair of AsWritten changes neither.
  index.replace(c.find, c.replace);
  media.replace(c.find, c.replace);
  makeModel("M", index, media);
  const LoadOutcome out = LoadModel(models, "M");
  // Joining the list makes an empty expected text mean no problem at all, and makes a second,
  // unexpected entry fail the comparison.
  EXPECT_EQ(out.problems.join(", "), QString::fromUtf8(c.problem));
  EXPECT_EQ(out.defaults.thumbW, c.thumbW);
  EXPECT_EQ(out.defaults.thumbH, c.thumbH);
  EXPECT_EQ(out.defaults.pictH, c.pictH);
  EXPECT_EQ(out.defaults.thumbDpi, c.thumbDpi);
  EXPECT_EQ(out.defaults.fichName, c.fichName);
  EXPECT_EQ(out.defaults.cdrVariabl, c.cdr);
}

// Sizes out of range move to the nearest limit and are reported: thumbnail width 5 becomes 10 and
// 65546 becomes 1000, picture height 4500 becomes 4000. Letters count as 0, so they give 10. The
// report quotes at most ten characters of the value, as abcdefghijkl cut to abcdefghij shows.
// 150.9px is read as 150 without a report. In NegativeBeyond, -65526 would also wrap to 10 in 16
// bits, so there the problem entry, not the width, tells refusal from wrapping. An unknown density
// or an absent naming falls back to row 1.
INSTANTIATE_TEST_SUITE_P(Key, DefaultsTable,
                         testing::Values(DefaultCase{"AsWritten", "", "", "", 150, 120, 600, 2, 3, true},
                                         DefaultCase{"WidthBelow", "DefThumbWidth}=150", "DefThumbWidth}=5",
                                                     "{Vlmr-Kit:DefThumbWidth}=5", 10, 120, 600, 2, 3, true},
                                         DefaultCase{"HeightAbove", "DefPictHeight}=600", "DefPictHeight}=4500",
                                                     "{Vlmr-Kit:DefPictHeight}=4500", 150, 120, 4000, 2, 3, true},
                                         DefaultCase{"Letters", "DefThumbHeight}=120", "DefThumbHeight}=abcdefghijkl",
                                                     "{Vlmr-Kit:DefThumbHeight}=abcdefghij", 150, 10, 600, 2, 3, true},
                                         DefaultCase{"Fraction", "DefThumbWidth}=150", "DefThumbWidth}=150.9px", "",
                                                     150, 120, 600, 2, 3, true},
                                         // 65546 would wrap to 10 in 16 bits and pass unnoticed: refused.
                                         DefaultCase{"Beyond16Bits", "DefThumbWidth}=150", "DefThumbWidth}=65546",
                                                     "{Vlmr-Kit:DefThumbWidth}=65546", 1000, 120, 600, 2, 3, true},
                                         DefaultCase{"FarBeyond", "DefPictHeight}=600",
                                                     "DefPictHeight}=99999999999999999999999",
                                                     "{Vlmr-Kit:DefPictHeight}=9999999999", 150, 120, 4000, 2, 3, true},
                                         DefaultCase{"NegativeBeyond", "DefThumbWidth}=150", "DefThumbWidth}=-65526",
                                                     "{Vlmr-Kit:DefThumbWidth}=-65526", 10, 120, 600, 2, 3, true},
                                         DefaultCase{"BadDensity", "DefThumbDpi@}=@3x", "DefThumbDpi@}=@4x",
                                                     "{Vlmr-Kit:DefThumbDpi@}=@4x", 150, 120, 600, 1, 3, true},
                                         DefaultCase{"NamingAbsent", "{Vlmr-Kit:DefFormFichName}=Number001,002,003\n",
                                                     "", "{Vlmr-Kit:DefFormFichName}=", 150, 120, 600, 2, 1, true},
                                         DefaultCase{"WidthAbsent", "{Vlmr-Kit:DefThumbWidth}=150\n", "",
                                                     "{Vlmr-Kit:DefThumbWidth}=", 10, 120, 600, 2, 3, true},
                                         DefaultCase{"FrameAbsentUnticksSilently", "{Vlmr-Kit:DefCdrVariabl}=Yes\n", "",
                                                     "", 150, 120, 600, 2, 3, false},
                                         // Zero times a huge power of ten: 0, corrected to the lowest width.
                                         DefaultCase{"ZeroHugeExponent", "DefThumbWidth}=150", "DefThumbWidth}=0e9999",
                                                     "{Vlmr-Kit:DefThumbWidth}=0e9999", 10, 120, 600, 2, 3, true},
                                         DefaultCase{"CrLfEnds", "\n", "\r\n", "", 150, 120, 600, 2, 3, true}),
                         [](const testing::TestParamInfo<DefaultCase> &i) { return std::string(i.param.name); });

TEST_F(Models, BrokenModelsAreMarkedAndReported) {
  // Grid is only the beginning of a known type name, so this also checks that the type is compared
  // whole.
  makeModel("Grid", QByteArray(kIndex).replace("=GridG", "=Grid"), kMedia);
  const LoadOutcome wrong = LoadModel(models, "Grid");
  EXPECT_EQ(wrong.theme.TxtGtypGal, "#");
  EXPECT_FALSE(wrong.theme.usable());
  // value(0) gives an empty string when the list is empty, so a missing report fails the
  // comparison instead of stopping the program as an index out of range could.
  EXPECT_EQ(wrong.problems.value(0), "{Vlmr-Kit:GalType}=Grid");
  // The file asks for 3 rows and 4 columns, but without a known type both become 999.
  EXPECT_EQ(wrong.defaults.rows, 999);
  EXPECT_EQ(wrong.defaults.columns, 999);
  EXPECT_EQ(wrong.defaults.thumbW, 150) << "the other defaults still apply";

  makeModel("NoIndex", QByteArray(), kMedia);
  const LoadOutcome noIndex = LoadModel(models, "NoIndex");
  // The order counts: the type key without a value comes first, then the name of the absent file.
  EXPECT_EQ(noIndex.problems, (QStringList{"{Vlmr-Kit:GalType}=", "index.html"}));
  // The missing mark goes into the first piece alone and the last piece stays empty. Code that
  // looks for a missing index has to test TxtGdeb.
  EXPECT_EQ(noIndex.theme.TxtGdeb, "#");
  EXPECT_TRUE(noIndex.theme.TxtGfin.isEmpty());
  EXPECT_FALSE(noIndex.defaults.hasIndex);
  EXPECT_TRUE(noIndex.defaults.hasPage);

  makeModel("NoMedia", kIndex, QByteArray());
  const LoadOutcome noMedia = LoadModel(models, "NoMedia");
  EXPECT_EQ(noMedia.problems, QStringList{"media.html"});
  EXPECT_EQ(noMedia.theme.TxtPage, "#");
  EXPECT_FALSE(noMedia.defaults.hasPage);

  // Truncated: the file ends inside a key line and a UTF-8 sequence.
  makeModel("Cut", kIndex.left(40) + "\xC3", QByteArray("\xE2\x82"));
  // The first 40 bytes hold the whole type line, 25 bytes with its line feed, and 15 bytes of the
  // next, up to DefNb. The type is therefore still read, while the page, two bytes of an
  // unfinished three-byte character, comes out empty and makes the theme unusable.
  const LoadOutcome cut = LoadModel(models, "Cut");
  EXPECT_EQ(cut.theme.TxtGtypGal, "GridG");
  EXPECT_EQ(cut.theme.TxtPage, "#") << "a page of only broken bytes is empty";
  EXPECT_FALSE(cut.theme.usable());
  EXPECT_TRUE(cut.problems.contains("media.html"));

  const LoadOutcome gone = LoadModel(models, "Vanished");
  EXPECT_EQ(gone.status, LoadStatus::ModelFolderMissing);
  EXPECT_FALSE(gone.theme.usable());
  EXPECT_FALSE(gone.defaults.hasIndex || gone.defaults.hasPage);
  // A missing folder of models has a status of its own, apart from a single model missing inside
  // an existing folder.
  EXPECT_EQ(LoadModel(tmp.filePath("none"), "Voyage").status, LoadStatus::ModelsFolderMissing);
}

// "#" is the loader's mark of a missing template: a page file holding only
// that is no page template and is reported as one, never a theme that loads
// without a word and then cannot be used.
TEST_F(Models, PageOfOnlyTheMissingMarkIsReportedAsMissing) {
  makeModel("Mark", kIndex, "#");
  const LoadOutcome out = LoadModel(models, "Mark");
  EXPECT_EQ(out.problems, QStringList{"media.html"});
  EXPECT_FALSE(out.defaults.hasPage);
  EXPECT_FALSE(out.theme.usable());
}

TEST_F(Models, NamesThatLeaveTheFolderAreRefused) {
  // Besides the empty name and the two dot names, either kind of slash is refused anywhere in a
  // name, and so is a line feed. ModelFolderOf answers each of them with an empty path.
  for (const char *bad : {"", ".", "..", "../x", "a/b", "a\\b", "x\ny"}) {
    EXPECT_FALSE(IsSafeModelName(bad)) << bad;
    EXPECT_TRUE(ModelFolderOf(models, bad).isEmpty()) << bad;
  }
  EXPECT_TRUE(IsSafeModelName("Voyage 2 été"));
  makeModel("x", kIndex, kMedia);
  // These two files make tmp look like a complete model, which is the folder that .. would lead to
  // from models. If the name were followed, the load would succeed and the deletion would remove
  // them, so both checks below would notice.
  write(tmp.filePath("index.html"), kIndex);
  write(tmp.filePath("media.html"), kMedia);
  EXPECT_EQ(LoadModel(models, "..").status, LoadStatus::ModelFolderMissing) << "never reads outside";
  EXPECT_EQ(DeleteModel(models, ".."), DeleteResult::Missing);
  EXPECT_TRUE(QFileInfo::exists(tmp.filePath("index.html")));
}

TEST_F(Models, ListingIsSortedAndFollowsTheEntryRule) {
  // Zèbre and .cachée bring in an accent and a hidden folder. The hidden one has to be left out of
  // the list, like the plain file written next.
  for (const char *n : {"Zèbre", "alpha", "Mer", ".cachée"})
    QDir().mkpath(model(n));
  write(model("fichier.txt"), "x");
  const QStringList listed = ListModels(models);
  // Sorting by character code would put Mer before alpha, since capitals come before small letters
  // there; the expected order ignores case.
  EXPECT_EQ(listed, (QStringList{"alpha", "Mer", "Zèbre"}));
  EXPECT_TRUE(ListModels(tmp.filePath("none")).isEmpty());
  // A path that exists but is a file, not a folder, gives an empty list just as a missing one
  // does.
  write(tmp.filePath("plain"), "x");
  EXPECT_TRUE(ListModels(tmp.filePath("plain")).isEmpty());
  // Only the first 51 entries count, files and hidden ones included.
  for (int i = 0; i < 60; ++i)
    QDir().mkpath(model(QString("m%1").arg(i, 2, 10, QChar('0'))));
  const QStringList many = ListModels(models);
  // There are 65 entries by now: three visible folders, the hidden one, the file and sixty new
  // ones. In name order .cachée and fichier.txt both come before m00, so they fall among the 51
  // that count and leave 49 to list.
  EXPECT_EQ(many.size(), 51 - 2) << "the hidden folder and the file take a place each";
  EXPECT_EQ(ListModels(models), many) << "the same list every time";
}

TEST_F(Models, PopupRowsAndTheRowOfATheme) {
  QStringList builtIn{BuiltInRow(0), BuiltInRow(1), BuiltInRow(2)};
  const QStringList rows = ThemeRows(builtIn, {"A", "Voyage"});
  // Three built-in rows, two models and four closing rows make 9. The models start at row 3, right
  // after the built-in ones, and without models 7 rows remain.
  ASSERT_EQ(rows.size(), 9);
  EXPECT_EQ(rows[3], "A");
  EXPECT_EQ(rows[5], ":: Ouvrir dans le Finder");
  EXPECT_EQ(rows[8], ":: Rafraîchir");
  EXPECT_EQ(ThemeRowOf(rows, ":Gallery Template ListH:"), 2);
  EXPECT_EQ(ThemeRowOf(rows, "voyage"), 4);
  // A name that is no longer in the list falls back to row 0, the first built-in theme, so the
  // result can always be selected.
  EXPECT_EQ(ThemeRowOf(rows, "Deleted"), 0);
  EXPECT_EQ(ThemeRowOf(rows, ":: Rafraîchir"), 0) << "a command row is never a result";
  EXPECT_EQ(ThemeRows(builtIn, {}).size(), 7);
}

TEST_F(Models, CopyNames) {
  // The colons around a built-in row are dropped, and the bare name is used as long as no folder
  // has it. Once it is taken, the next line expects the number 1 after a space.
  EXPECT_EQ(CopyName(models, ":Gallery Template ListV:"), "Gallery Template ListV");
  QDir().mkpath(model("Gallery Template ListV"));
  EXPECT_EQ(CopyName(models, ":Gallery Template ListV:"), "Gallery Template ListV 1");
  // A space and a number of one or two digits at the end are taken off before a free name is
  // sought. Voyage 3 is reduced to Voyage, which is free at this point.
  EXPECT_EQ(CopyName(models, "Voyage 3"), "Voyage");
  EXPECT_EQ(CopyName(models, "Voyage 12"), "Voyage");
  QDir().mkpath(model("VOYAGE")); // names compare without letter case
  QDir().mkpath(model("Voyage 1"));
  // The base Voyage counts as taken by VOYAGE and Voyage 1 exists, so the search stops at 2. The
  // 12 of the source plays no part.
  EXPECT_EQ(CopyName(models, "Voyage 12"), "Voyage 2");
  // The digits must end the name: with a letter after them nothing is taken off.
  EXPECT_EQ(CopyName(models, "Voyage 3b"), "Voyage 3b");
  QDir().mkpath(model("Voyage 123"));
  // Three digits belong to the name and are kept, so a taken Voyage 123 gets a number of its own
  // behind it.
  EXPECT_EQ(CopyName(models, "Voyage 123"), "Voyage 123 1");
  QDir().mkpath(model("A"));
  EXPECT_EQ(CopyName(models, "A"), "A 1");
  // With VOYAGE and Voyage 1 from above, these folders fill the base name and all numbers from 1
  // to 99, leaving nothing to offer.
  for (int i = 2; i <= 99; ++i)
    QDir().mkpath(model(QString("Voyage %1").arg(i)));
  EXPECT_EQ(CopyName(models, "Voyage"), "") << "no free name up to 99";
  // Without its colons the name is two dots, which IsSafeModelName refuses.
  EXPECT_EQ(CopyName(models, ":..:"), "") << "a name that would leave the folder";
}

// Reads the first built-in layout from the resources folder of the tests. The saving test asserts
// that the theme is usable, so a layout that failed to load is not mistaken for a fault in saving.
Theme gridTheme() {
  BuiltInLayouts res(testsupport::resourcesDir());
  return LoadBuiltIn(res, 0).theme;
}

// Sizes and counts are text, while the densities are row numbers: 2 is written as @3x and 0 as
// @1x. No two numbers are alike among the sizes, so a swapped width and height would be seen when
// the model is read back.
SaveParams params() {
  SaveParams p;
  p.rows = "4";
  p.columns = "5";
  p.cdrVariabl = true;
  p.thumbW = "111";
  p.thumbH = "222";
  p.thumbDpiRow = 2;
  p.pictW = "1333";
  p.pictH = "1444";
  p.pictDpiRow = 0;
  return p;
}

TEST_F(Models, SavedBuiltInReloadsWithTheParameters) {
  const Theme t = gridTheme();
  ASSERT_TRUE(t.usable());
  // Saving does not create the model folder; it has to exist beforehand, or SauvModeleGal reports
  // failure.
  QDir().mkpath(model("Copie"));
  const SaveOutcome out = SauvModeleGal(t, params(), model("Copie"));
  EXPECT_FALSE(out.failed);
  EXPECT_TRUE(out.internalErrors.isEmpty());
  const QDir dir(model("Copie"));
  QStringList files = dir.entryList(QDir::Files, QDir::Name);
  // The list is exact, so a missing picture fails the test and so does a leftover file from the
  // writing. There is no ImgDwn.png, as the theme is a grid.
  EXPECT_EQ(files, (QStringList{"ImgGal.png", "ImgHom.png", "ImgMdw.png", "ImgNxt.png", "ImgPrv.png", "ImgZum.png",
                                "index.html", "media.html", "styl_gal.css"}));
  QString expected = t.indexTemplate();
  static const QRegularExpression rows("DefNbGridRows\\}=\\d+"), columns("DefNbGridColumns\\}=\\d+"),
      thumbWidth("DefThumbWidth\\}=\\d+"), thumbHeight("DefThumbHeight\\}=\\d+"), thumbDpi("DefThumbDpi@\\}=@\\dx");
  // Each replace changes expected in place and returns it, which lets the calls be chained.
  // Everything outside the values stays as the template has it, so any other change made by the
  // saving shows in the comparison.
  expected.replace(rows, "DefNbGridRows}=4")
      .replace(columns, "DefNbGridColumns}=5")
      .replace("DefCdrVariabl}=False", "DefCdrVariabl}=True")
      .replace(thumbWidth, "DefThumbWidth}=111")
      .replace(thumbHeight, "DefThumbHeight}=222")
      .replace(thumbDpi, "DefThumbDpi@}=@3x");
  // Saved text ends with a line feed, added only where the template lacks one.
  if (!expected.endsWith('\n'))
    expected += '\n';
  EXPECT_EQ(LireTxt(dir.filePath("index.html")), expected) << "only the values change";
  const LoadOutcome back = LoadModel(models, "Copie");
  EXPECT_TRUE(back.problems.isEmpty()) << back.problems.join(", ").toStdString();
  EXPECT_EQ(back.defaults.rows, 4);
  EXPECT_EQ(back.defaults.columns, 5);
  EXPECT_TRUE(back.defaults.cdrVariabl);
  EXPECT_EQ(back.defaults.thumbW, 111);
  EXPECT_EQ(back.defaults.thumbDpi, 2);
  EXPECT_EQ(back.defaults.pictW, 1333);
  EXPECT_EQ(back.defaults.pictH, 1444);
  EXPECT_EQ(back.defaults.pictDpi, 0);
  EXPECT_EQ(back.theme.GImgGal.size(), t.GImgGal.size());
  // Saving the same again leaves the files alone.
  const QDateTime before = QFileInfo(dir.filePath("index.html")).lastModified();
  EXPECT_FALSE(SauvModeleGal(t, params(), model("Copie")).failed);
  EXPECT_EQ(QFileInfo(dir.filePath("index.html")).lastModified(), before);
}

TEST_F(Models, SavingRewritesOnlyLinesPresentWithAValue) {
  Theme t;
  t.TxtGtypGal = "ListV";
  // Each line tests one rule. The rows stay 7 although the parameters say 4, because this theme is
  // a list. 2x lacks its @ and is no density value, so it stays. Y is replaced by True up to the
  // space, and rest survives. The height has a space right after the equals sign, which counts as
  // no value, so 222 is not written.
  t.TxtGdeb = "{Vlmr-Kit:GalType}=ListV\n{Vlmr-Kit:DefNbGridRows}=7\n{Vlmr-Kit:DefThumbDpi@}=2x\n"
              "{Vlmr-Kit:DefCdrVariabl}=Y rest\n{Vlmr-Kit:DefThumbHeight}= 5";
  t.TxtPage = "{Vlmr-Kit:DefPictDpi@}=@2x";
  // Both pictures are set so that the type alone decides which one is written: a list saves
  // GImgFin as ImgDwn.png and leaves GImgGal out.
  t.GImgGal = QImage(2, 2, QImage::Format_ARGB32);
  t.GImgFin = QImage(2, 2, QImage::Format_ARGB32);
  QDir().mkpath(model("L"));
  const SaveOutcome out = SauvModeleGal(t, params(), model("L"));
  EXPECT_FALSE(out.failed);
  EXPECT_EQ(LireTxt(model("L") + "/index.html"),
            "{Vlmr-Kit:GalType}=ListV\n{Vlmr-Kit:DefNbGridRows}=7\n{Vlmr-Kit:DefThumbDpi@}=2x\n"
            "{Vlmr-Kit:DefCdrVariabl}=True rest\n{Vlmr-Kit:DefThumbHeight}= 5\n");
  EXPECT_EQ(LireTxt(model("L") + "/media.html"), "{Vlmr-Kit:DefPictDpi@}=@1x\n");
  EXPECT_FALSE(QFileInfo::exists(model("L") + "/styl_gal.css")) << "an empty style sheet is not written";
  EXPECT_FALSE(QFileInfo::exists(model("L") + "/ImgGal.png")) << "a list never writes the grid picture";
  EXPECT_TRUE(QFileInfo::exists(model("L") + "/ImgDwn.png"));
  // A type the index does not name is an inconsistency; the model is written.
  t.TxtGtypGal = "ListH";
  EXPECT_EQ(SauvModeleGal(t, params(), model("L")).internalErrors.size(), 1);
  t.TxtGtypGal = "#";
  // The missing mark as a type adds a second entry to the one for the mismatch with the index.
  EXPECT_EQ(SauvModeleGal(t, params(), model("L")).internalErrors.size(), 2);
}

TEST_F(Models, SavingIntoAVanishedFolderFailsAndKeepsWhatWasThere) {
  const Theme t = gridTheme();
  // The folder Gone was never made, and the check after this one makes sure that the failed save
  // did not create it.
  EXPECT_TRUE(SauvModeleGal(t, params(), model("Gone")).failed);
  EXPECT_FALSE(QFileInfo::exists(model("Gone")));
  // A write that cannot finish leaves the older file whole.
  QDir().mkpath(model("Old"));
  write(model("Old") + "/index.html", "old\n");
  // A folder already bearing the name of the page file makes that one write fail while the index
  // can still be written.
  QDir().mkpath(model("Old") + "/media.html"); // a folder where a file should go
  EXPECT_TRUE(SauvModeleGal(t, params(), model("Old")).failed);
  // A failed save is not undone: index.html already holds the new text although the result says
  // failed. Callers must not take failure to mean that the model is unchanged.
  EXPECT_NE(LireTxt(model("Old") + "/index.html"), "old\n") << "the other files are still written";
  EXPECT_TRUE(QFileInfo(model("Old") + "/media.html").isDir());
}

TEST_F(Models, DeletingNeverFollowsALink) {
  // The link targets live in a second temporary directory, so anything removed there can only have
  // been reached through a link.
  QTemporaryDir outside;
  write(outside.filePath("keep.jpg"), "precious");
  makeModel("Voyage", kIndex, kMedia);
  ASSERT_TRUE(QFile::link(outside.path(), model("Voyage") + "/lien"));
  EXPECT_EQ(DeleteModel(models, "voyage"), DeleteResult::Deleted) << "letter case ignored";
  EXPECT_FALSE(QFileInfo::exists(model("Voyage")));
  EXPECT_TRUE(QFileInfo::exists(outside.filePath("keep.jpg")));
  // A model that is itself a link: the link goes, its target stays.
  ASSERT_TRUE(QFile::link(outside.path(), model("Lié")));
  // A link to a folder is listed like any model, which is why deleting has to deal with it.
  EXPECT_EQ(ListModels(models), QStringList{"Lié"});
  EXPECT_EQ(DeleteModel(models, "Lié"), DeleteResult::Deleted);
  // isSymLink looks at the link itself, whereas exists would answer for the target behind it.
  EXPECT_FALSE(QFileInfo(model("Lié")).isSymLink());
  EXPECT_TRUE(QFileInfo::exists(outside.filePath("keep.jpg")));
  EXPECT_EQ(DeleteModel(models, "Voyage"), DeleteResult::Missing);
  EXPECT_EQ(DeleteModel(tmp.filePath("none"), "Voyage"), DeleteResult::Missing);
}

TEST(GalModelsText, ReadsRepairedTextWithLineFeeds) {
  QTemporaryDir dir;
  const QString path = dir.filePath("r.txt");
  {
    // The inner block closes the file, and so flushes it, before LireTxt opens the same path.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a\xff\r\nb\rc");
  }
  // The byte FF cannot occur in UTF-8 and is dropped. The pair of carriage return and line feed
  // becomes one line feed, and so does the lone carriage return.
  EXPECT_EQ(LireTxt(path), QStringLiteral("a\nb\nc"));
  EXPECT_EQ(LireTxt(dir.filePath("missing")), QString());
  ASSERT_TRUE(QFile::link(path, dir.filePath("alias")));
  // The link points to the file that was just read successfully, so the empty result comes from
  // refusing links and not from the content.
  EXPECT_EQ(LireTxt(dir.filePath("alias")), QString());
}

} // namespace

// Every number text gives a defined value: the whole part toward zero,
// saturated to 64 bits, worked out without floating point.
TEST(GalModelsNumbers, LeadingNumberOfEveryText) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max(), kMin = std::numeric_limits<int64_t>::min();
  // With 5000 digits, an exponent of -4999 leaves a single whole digit, 9, and -9999 leaves none,
  // giving 0. The exponent must thus be weighed against the length of the digits before anything
  // is saturated.
  const QString manyNines(5000, QLatin1Char('9'));
  // fits16 says whether the value lies in the signed 16-bit range: 32767 does and 32768 does not.
  // Text without a leading number counts as 0 and fits.
  const struct {
    QString text;
    int64_t value;
    bool fits16;
  } cases[] = {
      {"0e9999", 0, true},
      {"-0e9999", 0, true},
      {"0.000e-9999", 0, true},
      {"1e9999", kMax, false},
      {"-1e9999", kMin, false},
      {"1e-9999", 0, true},
      {manyNines + "e-9999", 0, true},
      {manyNines + "e-4999", 9, true},
      {manyNines, kMax, false},
      {"12.7px", 12, true},
      {"-12.7", -12, true},
      {"1.5e1", 15, true},
      {"123e-2", 1, true},
      {"0.0042e4", 42, true},
      {"32767", 32767, true},
      {"32768", 32768, false},
      {"9223372036854775807", kMax, false},
      {"9223372036854775808", kMax, false},
      {"-9223372036854775808", kMin, false},
      {"1e18", 1000000000000000000, false},
      {"e5", 0, true},
      {".5e1", 5, true},
      {"7e", 7, true},
      {"abc", 0, true},
      {"", 0, true},
  };
  for (const auto &c : cases) {
    // The flag starts as the opposite of what is expected, so a call that fails to set it is
    // caught.
    bool fits = !c.fits16;
    EXPECT_EQ(LeadingNumber(c.text, &fits), c.value) << c.text.left(40).toStdString();
    EXPECT_EQ(fits, c.fits16) << c.text.left(40).toStdString();
  }
}

// A saved model's page, style sheet or picture that is a pipe, a device, a
// socket or a folder reads as nothing, at once; the model loads without it.
class ModelFileKinds : public Models {};

TEST_F(ModelFileKinds, WhatIsNotAPlainFileInAModelReadsAsNothingWithoutWaiting) {
  for (const char *name : {"index.html", "styl_gal.css", "ImgPrec.png"}) {
    const std::vector<testsupport::OddEntry> odd = testsupport::oddEntries(tmp.filePath(name), name);
    ASSERT_FALSE(odd.empty()) << name;
    for (const testsupport::OddEntry &e : odd) {
      // Text and picture both start out filled, so the empty results below prove that the readers
      // ran and returned nothing.
      QString text = "not read";
      QImage picture(1, 1, QImage::Format_RGB32);
      // Opening a pipe for reading normally waits until something opens it for writing. The reads
      // run under a time limit so that such a wait becomes a failed check, not a hanging test.
      EXPECT_TRUE(testsupport::returnsWithin(
          [&] {
            text = LireTxt(e.path);
            picture = LireImg(e.path);
          },
          odd))
          << name << ", " << e.what;
      EXPECT_TRUE(text.isEmpty()) << name << ", " << e.what;
      EXPECT_TRUE(picture.isNull()) << name << ", " << e.what;
    }
  }
  // A model whose index page is a pipe is loaded as one without it.
  makeModel("Tuyau", QByteArray(), kMedia);
  // The null index passed to makeModel matters: mkfifo fails when the path already exists. Nothing
  // writes to this pipe, so a plain blocking open would wait forever.
  ASSERT_EQ(::mkfifo(QFile::encodeName(model("Tuyau") + "/index.html").constData(), 0600), 0);
  const std::vector<testsupport::OddEntry> pipe = {{"the index page", model("Tuyau") + "/index.html"}};
  LoadOutcome out;
  EXPECT_TRUE(testsupport::returnsWithin([&] { out = LoadModel(models, "Tuyau"); }, pipe));
  // These are the same two entries, in the same order, as for a model with no index file at all.
  EXPECT_EQ(out.problems, (QStringList{"{Vlmr-Kit:GalType}=", "index.html"}));
  EXPECT_FALSE(out.defaults.hasIndex);
  EXPECT_TRUE(out.defaults.hasPage);
}
