#include "gallery/list/ListFiles.h"

#include "gallery/list/WebNames.h"
#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "FileKinds.h"
#include "GalleryKinds.h"
#include "LargestBlock.h"
#include "QtPrint.h"

using namespace GalrList;

namespace {

class GalFiles : public ::testing::Test {
protected:
  platform::fakes::FakePlatform fake;
  // The list links no window: its internal errors are shown in the fake's
  // plain box, as the program's box would show them.
  void SetUp() override {
    Fncts::SetInternalErrorHandler([this](const QString &text) { fake.dialogs.plainBox(text); });
  }
  void TearDown() override { Fncts::SetInternalErrorHandler(nullptr); }
  QTemporaryDir dir;
  PictureList list;
  QList<QString> asked;
  QList<int> answers;     // answers of the question, in order; 0 when none is left
  QList<QString> located; // answers of the locate dialog
  QList<QString> locateStarts;

  LocateQuestions questions() {
    return {[this](const QString &message, const QString &explanation) {
              asked << message + "|" + explanation;
              return answers.isEmpty() ? 0 : answers.takeFirst();
            },
            [this](const QString &start) {
              locateStarts << start;
              return located.isEmpty() ? QString() : located.takeFirst();
            },
            {}};
  }
  QString touch(const QString &rel) {
    const QString path = dir.filePath(rel);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    return path;
  }
  void add(const QString &path) { list.AddElt(path, Fncts::Extension_f(path, true), false); }
  QStringList files() const { return list.TabEltImg(); }
};

// Awkward names: blanks, quotes, "&", "<", "\", "#", "%", non-ASCII letters,
// a tab and a line end (which a path list reads as the end of the path).
const char *kAwkward[] = {"plain.jpg",    "with space.png",  "quote\"d.jpg",   "apos'tro.png",
                          "a&b<c>.jpg",   "back\\slash.png", "hash#1 50%.gif", "été ŒUVRE.tiff",
                          "x[1]$(y).bmp", "tab\there.jpg",   "line\nend.png",  "日本語 & co.png"};

TEST_F(GalFiles, EveryFormRoundTripsAwkwardNames) {
  QStringList made;
  for (const char *n : kAwkward) {
    made << touch(QString("dossier é/sous dossier/") + QString::fromUtf8(n));
    add(made.last());
  }
  ASSERT_EQ(list.NoElt(), int(std::size(kAwkward)));
  for (int form = 0; form <= 4; ++form) {
    const QString lines = FaireListPath(list, form, true);
    EXPECT_TRUE(list.ThTabErr.isEmpty());
    const QString text = form == 4 ? AlbumFileText(lines) : PathListFileText(lines);
    const QString file = dir.filePath(QString("list%1").arg(form) + (form == 4 ? ".filelist" : ".txt"));
    ASSERT_TRUE(SauvListText(file, text));
    PictureList back;
    bool malformed = true;
    EXPECT_FALSE(ContentText(back, LireTxt(file), form == 4 ? ".filelist" : ".TXT", QString(), questions(), &malformed))
        << form;
    EXPECT_FALSE(malformed);
    EXPECT_EQ(back.TabEltImg(), list.TabEltImg()) << "form " << form << "\n" << text.toStdString();
    EXPECT_TRUE(asked.isEmpty()) << asked.value(0).toStdString();
  }
}

TEST_F(GalFiles, AlbumFileLayoutIsExact) {
  const QString a = touch("a.jpg"), b = touch("b&c.png"), c = touch("d.png");
  add(a);
  add(b);
  add(c);
  const QString text = AlbumFileText(FaireListPath(list, 4, true));
  const QStringList lines = text.split('\n');
  ASSERT_EQ(lines.size(), 6) << text.toStdString(); // five lines and the final line feed
  EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?><arbitrary_collection version=\"1\">");
  EXPECT_EQ(lines[1], "    <file uri=\"bridge:fs:" + QUrl::fromLocalFile(a).toString(QUrl::FullyEncoded) + "\"/>");
  // "&" percent-encoded, as the image viewer writes it: the line holds no
  // XML reference, so a reader of the lines between the markers finds the file.
  EXPECT_TRUE(lines[2].endsWith("/b%26c.png\"/>")) << lines[2].toStdString();
  EXPECT_FALSE(text.contains("&amp;"));
  EXPECT_EQ(lines[4], "</arbitrary_collection>");
  EXPECT_EQ(lines[5], "");
  EXPECT_FALSE(text.contains('\r'));
  const QString paths = PathListFileText(FaireListPath(list, 0, true));
  EXPECT_TRUE(paths.startsWith("DirectoryFilename With Ext\n"));
  EXPECT_TRUE(paths.endsWith(PathText(c) + "\n"));
}

TEST_F(GalFiles, ViewerAlbumsAndCatalogsWithEntitiesAreDecoded) {
  const QString a = touch("Tom & Jerry.jpg"), b = touch("l'été.png"), c = touch("c.png");
  const QString album = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<arbitrary_collection version=\"1\">\n"
                        "  <FILE URI=\"BRIDGE:FS:file://" +
                        QUrl::fromLocalFile(a).path(QUrl::FullyEncoded).replace("&", "&amp;") +
                        "\" />\n"
                        "  <file uri=\"bridge:fs:" +
                        QDir::toNativeSeparators(b).replace("'", "&apos;").replace("é", "&#233;") +
                        "\"/>\n  <file uri=\"other:" + c + "\"/>\n</arbitrary_collection>\n";
  EXPECT_FALSE(ContentText(list, album, ".filelist", QString(), questions()));
  EXPECT_EQ(files(), QStringList({a, b}));
  const QString catalog = "<?xml version=\"1.0\"?>\n<Catalog><Files>\n<File filename=\"" + QDir::toNativeSeparators(c) +
                          "\"><Date>2020</Date></File>\n"
                          "<Other filename=\"" +
                          dir.filePath("x.jpg") + "\"/></Files></Catalog>\n";
  EXPECT_FALSE(ContentText(list, catalog, ".xml", QString(), questions()));
  EXPECT_EQ(files(), QStringList({a, b, c}));
}

// Two pictures of an album whose names are told apart only by letters the
// purge does not keep (a leading ".", Greek, a Czech "ň") are both taken, in
// either order, and the one whose purge alone gives a usable name keeps it;
// two names that purge alike are still one picture twice.
TEST_F(GalFiles, AlbumPicturesSpeltAlikeAreBothTakenInEitherOrder) {
  const struct {
    const char *spelt, *plain; // spelt: its web name is a spelling
    QString plainWeb, speltWeb;
  } cases[] = {
      {".hidden.jpg", "hidden.jpg", "hidden", "hidden-" + NameHash(".hidden")},
      {"Ελληνικά.jpg", "Ellinika.jpg", "Ellinika", "Ellinika-" + NameHash("Ελληνικά")},
      {"Maňana.jpg", "Manana.jpg", "Manana", "Manana-" + NameHash("Maňana")},
  };
  for (const auto &c : cases)
    for (const bool speltFirst : {true, false}) {
      const QString spelt = touch(QStringLiteral("pair/") + QString::fromUtf8(c.spelt));
      const QString plain = touch(QStringLiteral("pair/") + QString::fromUtf8(c.plain));
      const QStringList order = speltFirst ? QStringList{spelt, plain} : QStringList{plain, spelt};
      PictureList got;
      asked.clear();
      EXPECT_FALSE(ContentText(got, AlbumFileText(AlbumLineOf(order[0]) + "\n" + AlbumLineOf(order[1])), ".filelist",
                               QString(), questions()))
          << c.plain << (speltFirst ? " second" : " first");
      EXPECT_TRUE(asked.isEmpty()) << asked.value(0).toStdString();
      ASSERT_EQ(got.NoElt(), 2) << c.plain << (speltFirst ? " second" : " first");
      EXPECT_EQ(got.TabNomPurg()[got.TabEltImg().indexOf(plain)], c.plainWeb) << c.plain;
      EXPECT_EQ(got.TabNomPurg()[got.TabEltImg().indexOf(spelt)], c.speltWeb) << c.spelt;
      QString why;
      EXPECT_TRUE(got.CheckInvariant(&why)) << why.toStdString();
    }
  // Names the purge itself makes alike: the second is refused, either way.
  const QString a = touch("twins/vacances 1.jpg"), b = touch("twins/vacances_1.jpg");
  for (const QStringList &order : {QStringList{a, b}, QStringList{b, a}}) {
    PictureList got;
    asked.clear();
    EXPECT_TRUE(ContentText(got, AlbumFileText(AlbumLineOf(order[0]) + "\n" + AlbumLineOf(order[1])), ".filelist",
                            QString(), questions()));
    EXPECT_EQ(got.TabEltImg(), QStringList({order[0]}));
    EXPECT_EQ(got.ThTabErr, QStringList({QFileInfo(order[1]).completeBaseName()}));
    EXPECT_TRUE(asked.isEmpty()) << "the file is there: nothing to locate";
  }
}

// List files are read up to a bound no real list reaches, never past it; a
// long reading calls its `reading` hook so that the window can paint.
TEST_F(GalFiles, ListFilesAreBoundedAndLongReadingsLetTheWindowPaint) {
  const QString a = touch("a.jpg");
  const QByteArray line = (a + "\n").toUtf8();
  const struct {
    const char *name;
    qint64 size;
    bool read;
  } cases[] = {
      {"small.txt", line.size(), true},
      {"at-bound.txt", kMaxListBytes, true},
      {"over.txt", kMaxListBytes + 1, false},
      {"far-over.filelist", 5 * kMaxListBytes, false},
  };
  for (const auto &c : cases) {
    QByteArray bytes = line;
    bytes += QByteArray(c.size - line.size(), '\n');
    const QString file = dir.filePath(c.name);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), c.size);
    f.close();
    const QString text = LireTxt(file);
    EXPECT_EQ(!text.isEmpty(), c.read) << c.name;
    if (c.read) {
      EXPECT_TRUE(text.startsWith(a + "\n")) << c.name;
    }
  }
  // 5000 lines of files that are gone, given up without a question.
  QString text;
  for (int i = 0; i < 5000; ++i)
    text += dir.filePath(QString("gone%1.jpg\n").arg(i));
  text += a + "\n";
  int calls = 0;
  LocateQuestions q = questions();
  q.reading = [&calls] { ++calls; };
  answers = {3};
  EXPECT_TRUE(ContentText(list, text, ".txt", QString(), q));
  EXPECT_EQ(files(), QStringList({a}));
  EXPECT_GE(calls, 5000 / 64);
}

// Reading a small list file takes memory in the measure of the file, not of
// the bound: no block near the size of the bound is ever asked for.
TEST_F(GalFiles, ReadingASmallListTakesNoBlockNearTheBound) {
  if (!testsupport::LargestBlockWatch::available())
    GTEST_SKIP() << "needs the sanitizer's allocation hooks";
  const QString a = touch("a.jpg");
  const QString file = dir.filePath("small.filelist");
  ASSERT_TRUE(SauvListText(file, AlbumFileText(AlbumLineOf(a))));
  testsupport::LargestBlockWatch watch;
  const QString text = LireTxt(file);
  EXPECT_TRUE(text.contains("a.jpg"));
  EXPECT_LT(watch.largestBlock(), size_t(kMaxListBytes / 16));
}

// An album that is not well-formed XML is still read by its whole album
// lines, as written (an older "&amp;" found as well).
TEST_F(GalFiles, MalformedAlbumIsReadByItsLines) {
  const QString a = touch("a.jpg"), b = touch("b&c.jpg"), c = touch("c&d.jpg"), d = touch("d.jpg");
  const QString album =
      "<?xml version=\"1.0\"?><arbitrary_collection version=\"1\">\n    <file uri=\"bridge:fs:" + UrlPath(a) +
      "\"/>\n  \t<FILE URI=\"BRIDGE:FS:" + AlbumLineOf(b).mid(25) +
      "\n    <file uri=\"bridge:fs:" + UrlPath(c).replace("&", "&amp;") +
      "\"/>\n    <file uri=\"bridge:fs:" + UrlPath(d) + "\" />\n<oops";
  bool malformed = false;
  EXPECT_FALSE(ContentText(list, album, ".filelist", QString(), questions(), &malformed));
  EXPECT_TRUE(malformed);
  EXPECT_EQ(files(), QStringList({a, b, c})) << "the line with a blank before \"/>\" is passed over";
  EXPECT_TRUE(asked.isEmpty()) << asked.value(0).toStdString();
  // A damaged catalog likewise.
  PictureList other;
  const QString catalog = "<Catalog>\n<File filename=\"" + d + "\">\n</Catalog\n";
  EXPECT_FALSE(ContentText(other, catalog, ".xml", QString(), questions(), &malformed));
  EXPECT_TRUE(malformed);
  EXPECT_EQ(other.TabEltImg(), QStringList({d}));
}

TEST_F(GalFiles, PlainLinesHeaderTabsAndBlanks) {
  const QString a = touch("a.jpg"), b = touch("b.png");
  const QString text = "DirectoryFilename With Ext\n   " + a + "\tcomment\n\n" + b + " \tx\n";
  answers = {2};
  EXPECT_TRUE(ContentText(list, text, ".txt", QString(), questions()));
  EXPECT_EQ(files(), QStringList({a}));
  ASSERT_EQ(asked.size(), 1) << "the blank before the tab stays part of the path";
  EXPECT_TRUE(asked[0].endsWith("|" + b + " "));
  // A bare file name as first line is asked for, as it holds a ".".
  PictureList other;
  answers = {2};
  asked.clear();
  EXPECT_TRUE(ContentText(other, "notes.txt\n", ".txt", QString(), questions()));
  EXPECT_EQ(asked.size(), 1);
}

TEST_F(GalFiles, LocateQuestionAnswers) {
  const QString a = touch("a.jpg"), b = touch("b.jpg"), c = touch("c.jpg");
  touch("d.jpg"); // in the folder, not in the text
  const QString gone = dir.filePath("gone.jpg"), gone2 = dir.filePath("gone2.jpg");
  const QString text = a + "\n" + gone + "\n" + b + "\n" + gone2 + "\n" + c + "\n";
  // "Ne plus demander" at the first missing file: later ones are given up silently.
  answers = {3};
  EXPECT_TRUE(ContentText(list, text, ".txt", QString(), questions()));
  EXPECT_EQ(files(), QStringList({a, b, c}));
  EXPECT_EQ(asked.size(), 1);
  EXPECT_EQ(list.ThTabErr, QStringList({"gone.jpg", "gone2.jpg"}));
  EXPECT_TRUE(asked[0].startsWith("Le fichier dont le chemin est ci-dessous n'est plus localisable."));
  EXPECT_TRUE(asked[0].endsWith("|" + gone));
}

// A line naming a file the list already holds, because the text repeats it
// or the list held it before: a duplicate, named as one, and nothing asked
// about a file that is there.
TEST_F(GalFiles, ALineForAFileAlreadyHeldIsADuplicateWithoutAQuestion) {
  const QString a = touch("a.jpg"), b = touch("b.jpg"), c = touch("c.jpg");
  const QStringList lines = {a, b, a, c};
  const struct {
    const char *kind;
    QString text;
  } texts[] = {{".filelist", AlbumFileText(AlbumLineOf(a) + "\n" + AlbumLineOf(b) + "\n" + AlbumLineOf(a) + "\n" +
                                           AlbumLineOf(c) + "\n")},
               {".txt", lines.join("\n") + "\n"}};
  for (const auto &t : texts) {
    PictureList got;
    got.AddElt(c, ".jpg", false);
    asked.clear();
    answers = {1}; // were a question asked, "Localiser" would go looking
    EXPECT_TRUE(ContentText(got, t.text, t.kind, QString(), questions())) << t.kind;
    EXPECT_TRUE(asked.isEmpty()) << t.kind << ": " << asked.value(0).toStdString();
    EXPECT_TRUE(locateStarts.isEmpty()) << t.kind;
    EXPECT_EQ(got.TabEltImg(), QStringList({c, a, b})) << t.kind;
    EXPECT_EQ(got.ThTabErr, QStringList({"a", "c"})) << t.kind;
  }
}

TEST_F(GalFiles, LocateReplacesRefusedAndCancelledLines) {
  const QString a = touch("a.jpg"), other = touch("sub/other.png");
  add(a);
  const QString gone = dir.filePath("gone.jpg");
  // Localiser, then a file already in the list (refused), then Localiser and a
  // valid picture: added, and the line does not count as refused.
  answers = {1, 1};
  located = {a, other};
  EXPECT_FALSE(ContentText(list, gone + "\n", ".txt", dir.filePath("sub"), questions()));
  EXPECT_EQ(files(), QStringList({a, other}));
  ASSERT_EQ(asked.size(), 2);
  EXPECT_FALSE(asked[0].contains("remplacement"));
  EXPECT_TRUE(asked[1].contains("\n \nLe fichier de remplacement que vous venez de choisir"));
  EXPECT_EQ(locateStarts, QStringList({gone, a})) << "a refused line opens the dialog at its file";
  EXPECT_TRUE(list.ThTabErr.isEmpty());
  // Localiser then cancel: the question comes back; a closed box (0) gives the
  // line up and never asks again in a loop.
  asked.clear();
  answers = {1};
  located = {};
  EXPECT_TRUE(ContentText(list, gone + "\n", ".txt", QString(), questions()));
  EXPECT_EQ(asked.size(), 2);
  // A line with no file item at all opens the dialog at the start place.
  asked.clear();
  locateStarts.clear();
  answers = {1};
  EXPECT_TRUE(ContentText(list, "nothing.jpg\nnothing.jpg\n", ".txt", dir.filePath("sub"), questions()));
  EXPECT_EQ(locateStarts, QStringList({dir.filePath("sub")}));
}

// A first line that names a folder that is gone (no "." in it, as a copied
// folder path) is refused and asked for; a locate dialog then cancelled
// leaves the line not added, and the reading says so: the line is not the
// passed-over header.
TEST_F(GalFiles, AFirstLineLocatedThenCancelledCountsAsNotAdded) {
  const QString folder = dir.filePath("Photos");
  answers = {1, 2};
  EXPECT_TRUE(ContentText(list, folder + "\n", ".txt", QString(), questions()));
  EXPECT_TRUE(files().isEmpty());
  EXPECT_EQ(asked.size(), 2) << "the question comes back after the cancelled dialog";
}

TEST_F(GalFiles, AFullListStopsTheReadingWithoutAQuestion) {
  for (int i = 0; i < 998; ++i)
    add(touch(QString("full/p%1.png").arg(i)));
  QString text;
  for (int i = 0; i < 5; ++i)
    text += touch(QString("new/n%1.jpg").arg(i)) + "\n";
  EXPECT_TRUE(ContentText(list, text, ".txt", QString(), questions()));
  EXPECT_EQ(list.NoElt(), -1);
  EXPECT_EQ(list.ThTabErr, QStringList({"n1"}));
  EXPECT_TRUE(asked.isEmpty());
}

TEST_F(GalFiles, UnknownKindIsReadAsAPathList) {
  const QString a = touch("a.jpg");
  EXPECT_FALSE(ContentText(list, a + "\n", ".lst", QString(), questions()));
  EXPECT_EQ(files(), QStringList({a}));
  EXPECT_EQ(fake.dialogs.texts().value(0),
            "Error ! Please contact the authors.\nContentText, which TpTyp ?  TpTyp = '.lst'");
}

TEST_F(GalFiles, RowsWhoseFileIsGoneAreLeftOutAndNamed) {
  const QString a = touch("a.jpg"), b = touch("b.jpg"), c = touch("c.jpg");
  add(a);
  add(b);
  add(c);
  QFile::remove(b);
  const QString text = FaireListPath(list, 0, true);
  EXPECT_EQ(text, PathText(a) + Fncts::LineEnd() + PathText(c) + Fncts::LineEnd());
  EXPECT_EQ(list.ThTabErr, QStringList({"b"}));
  list.ThTabErr.clear();
  // Selected rows only; every row when none is selected.
  EXPECT_EQ(FaireListPath(list, 3, false, {2}), UrlPath(c) + Fncts::LineEnd());
  EXPECT_EQ(FaireListPath(list, 3, false, {}).count(Fncts::LineEnd()), 2);
  list.ThTabErr.clear();
  // A renamed file no longer matches its row.
  QFile::rename(c, dir.filePath("c2.jpg"));
  EXPECT_EQ(FaireListPath(list, 1, true), QDir::toNativeSeparators(a) + Fncts::LineEnd());
  EXPECT_EQ(list.ThTabErr, QStringList({"b", "c"}));
}

TEST_F(GalFiles, SavingNeverReplacesAFolderAndKeepsTheOldFileOnFailure) {
  const QString folder = dir.filePath("list.txt");
  QDir().mkdir(folder);
  QString why;
  EXPECT_FALSE(SauvListText(folder, "x", &why));
  EXPECT_TRUE(QFileInfo(folder).isDir());
  QFile::link(folder, dir.filePath("link.txt"));
  EXPECT_FALSE(SauvListText(dir.filePath("link.txt"), "x"));
  EXPECT_TRUE(QFileInfo(dir.filePath("link.txt")).isSymLink());
  const QString file = dir.filePath("old.txt");
  ASSERT_TRUE(SauvListText(file, "a\r\nb"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("a\nb\n"));
}

TEST_F(GalFiles, NamePrefixes) {
  const struct {
    const char *text;
    int mode;
    const char *out;
  } cases[] = {{"XnValb Holidays", -1, "Holidays"},
               {"xnvalb Holidays", -1, "Holidays"},
               {"XnValbHolidays", -1, "XnValbHolidays"},
               {"PathList XnValb a", -1, "XnValb a"},
               {"pathlist b", -1, "b"},
               {"anything", 1, "XnValb "},
               {"anything", 2, "PathList "},
               {"XnValb x", 0, "XnValb x"}};
  for (const auto &c : cases)
    EXPECT_EQ(RetNomAlbPrefix(c.text, c.mode), QString(c.out)) << c.text;
  EXPECT_TRUE(fake.dialogs.texts().isEmpty());
  EXPECT_EQ(RetNomAlbPrefix("t", 5), "t");
  EXPECT_EQ(fake.dialogs.texts().size(), 1);
}

TEST_F(GalFiles, PathTextsOfEveryForm) {
  const QString a = touch("my dir/a b.jpg");
  for (int form = 0; form <= 3; ++form)
    EXPECT_EQ(ItemOfPathText(PathOf(a, form)), a) << form << " " << PathOf(a, form).toStdString();
  EXPECT_EQ(ItemOfPathText("\"" + a + "\""), a);
  EXPECT_EQ(ItemOfPathText("no path here"), "");
  EXPECT_EQ(ItemOfPathText("file://remote-host/x.jpg"), "");
}

} // namespace

// A pipe, a device, a socket or a folder named like an album, a catalog or
// a path list reads as no text, at once.
class GalFileKinds : public GalFiles {};

TEST_F(GalFileKinds, WhatIsNotAPlainFileReadsAsNoTextWithoutWaiting) {
  for (const char *name : {"album.filelist", "catalog.xml", "paths.txt"}) {
    const std::vector<testsupport::OddEntry> odd = testsupport::oddEntries(dir.filePath(name), name);
    ASSERT_FALSE(odd.empty()) << name;
    for (const testsupport::OddEntry &e : odd) {
      QString text = "not read";
      EXPECT_TRUE(testsupport::returnsWithin([&] { text = LireTxt(e.path); }, odd)) << name << ", " << e.what;
      EXPECT_TRUE(text.isEmpty()) << name << ", " << e.what;
    }
  }
}

// One rule at every way in: a picture file, or a link to one, is a row;
// anything else is refused at once with its reason; only a path where
// nothing is gets the question. A folder walk enters a folder and passes
// over a link to nothing, as it always has.
TEST_F(GalFileKinds, EveryWayInTakesPicturesAndRefusesTheRestWithItsReason) {
  const std::vector<testsupport::KindEntry> entries =
      testsupport::namedKinds(dir.path(), "x.png", testsupport::smallPng());
  ASSERT_EQ(entries.size(), std::size(testsupport::kNamedOutcomes));
  const std::vector<testsupport::OddEntry> pipes = testsupport::pipesOf(entries);
  const struct {
    const char *way;
    std::function<void(PictureList &, const QString &)> add;
    bool walk = false; // a folder walk
    bool asks = true;  // a reading that has the locate question
  } ways[] = {
      {"one file", [](PictureList &l, const QString &p) { l.AddElt(p, Fncts::Extension_f(p, true), false); }, false,
       false},
      {"a folder", [](PictureList &l, const QString &p) { ContentDoss(l, QFileInfo(p).absolutePath()); }, true, false},
      {"an album",
       [this](PictureList &l, const QString &p) {
         ContentText(l, AlbumFileText(AlbumLineOf(p)), ".filelist", QString(), questions());
       }},
      {"a catalog",
       [this](PictureList &l, const QString &p) {
         ContentText(l, "<Catalog><Files><File filename=\"" + QDir::toNativeSeparators(p) + "\"/></Files></Catalog>\n",
                     ".xml", QString(), questions());
       }},
      {"a path list",
       [this](PictureList &l, const QString &p) {
         ContentText(l, PathListFileText(PathText(p)), ".txt", QString(), questions());
       }},
      {"the clipboard",
       [this](PictureList &l, const QString &p) {
         ContentText(l, QDir::toNativeSeparators(p), ".txt", QString(), questions());
       }},
  };
  for (const auto &way : ways)
    for (size_t i = 0; i < entries.size(); ++i) {
      const testsupport::KindEntry &e = entries[i];
      const testsupport::KindOutcome &want = testsupport::kNamedOutcomes[i];
      ASSERT_EQ(e.kind, want.kind);
      SCOPED_TRACE(std::string(way.way) + ", " + e.what);
      PictureList got;
      asked.clear();
      answers = {2}; // "Ne pas localiser"
      EXPECT_TRUE(testsupport::returnsWithin([&] { way.add(got, e.path); }, pipes));
      QStringList names;
      for (const Row &r : got.rows())
        names << r.name;
      // A walk enters the folder (empty) and passes over the link to nothing.
      const bool passedOver =
          way.walk && (e.kind == testsupport::NamedKind::Folder || e.kind == testsupport::NamedKind::DanglingLink);
      EXPECT_EQ(names, want.row ? QStringList{want.row} : QStringList{});
      EXPECT_EQ(got.ThTabErr, want.refusal && !passedOver ? QStringList{want.refusal} : QStringList{});
      EXPECT_EQ(asked.size(), want.asked && way.asks ? 1 : 0) << asked.value(0).toStdString();
      if (!asked.isEmpty()) {
        EXPECT_TRUE(asked[0].startsWith("Le fichier dont le chemin est ci-dessous n'est plus localisable."));
      }
      if (want.row) {
        const bool link = e.kind == testsupport::NamedKind::LinkToPicture;
        EXPECT_EQ(got.TabEltImg(), QStringList{link ? dir.filePath("targets/cible.png") : e.path});
        EXPECT_EQ(got.rows().value(0).ext, ".png");
      }
      QString why;
      EXPECT_TRUE(got.CheckInvariant(&why)) << why.toStdString();
    }
}
