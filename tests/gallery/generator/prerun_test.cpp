/*
 * Exercises the work done before a gallery is generated: preparing the destination's sub-folders,
 * checking the inputs and choosing the destination, and collecting the source pictures. The tests
 * work on real temporary folders, while a FakePlatform stands in for dialogs and sounds. Answers
 * are queued before the call that will ask for them; afterwards the dialogs shown, the beeps and
 * the folder's entries are compared with what is expected. The questions travel through a
 * PreRunQuestions, which either leads to the faked dialogs or to callbacks recorded by the test
 * itself.
 */
#include "GenFixtures.h"
#include "gallery/generator/PreRun.h"
#include "platform/fakes/FakePlatform.h"
#include "text/Localisation.h"
#include "util/Fncts.h"
#include "util/plain/FnctsTesting.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::fakes::FakeDialogs;
using platform::fakes::FakePlatform;
using Answer = platform::MessageAnswer;

namespace {

// The questions as the gallery window puts them: through the dialog
// wrappers, which the dialog fake answers.
gen::PreRunQuestions asked() {
  gen::PreRunQuestions q;
  q.tell = [](const QString &text) {
    // The beep tells these messages from the internal errors, which show a dialog without one: the
    // 'Grid' row below expects 0 beeps.
    Fncts::BeepNbT(1);
    Fncts::MyDialogBox(text, QString(), Localisation::Btn_Ok(), QString(), QString(), 0, nullptr, true);
  };
  q.confirm = [](const QString &text, const QString &goOn, const QString &cancel) {
    Fncts::BeepNbT(1);
    // Only button 1, the go-on button, is consent; Cancel, Escape and the close box all come out
    // as false.
    return Fncts::MyDialogBox(text, QString(), goOn, cancel, QString(), 0, nullptr, true) == 1;
  };
  q.chooseFolder = [](const QString &start, const QString &prompt) {
    return Fncts::MyDialogFolder(start, prompt, nullptr, true);
  };
  return q;
}

// Puts the name between the first and second parts of a localised text, so the expected messages
// hold in whatever language is loaded.
QString withName(const QString &text, const QString &name) {
  return Fncts::FracTexte(text, 1) + name + Fncts::FracTexte(text, 2);
}

// Hidden entries are listed too, so that a lost .git would show. Names come sorted and in their
// letter case on disk, so a rename from "Thumbs" to "thumbs" changes the list.
QStringList entries(const QString &folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Fixture with an empty destination named "Gal" inside a temporary folder; that name is the one
// expected in the messages.
class GenSubFolders : public ::testing::Test {
protected:
  FakePlatform fake;
  QTemporaryDir tmp;
  QString dest;
  // Handed to each PrepareSubFolders call and expected to be empty on entry; the left-over test
  // below shows what happens otherwise.
  QStringList err;
  void SetUp() override {
    dest = tmp.filePath(QStringLiteral("Gal"));
    ASSERT_TRUE(QDir().mkdir(dest));
  }
  // ASSERT_TRUE returns from the function it stands in, so a failure here is recorded but does not
  // end the calling test. Missing parents are made as well.
  void mk(const QString &rel) { ASSERT_TRUE(QDir(dest).mkpath(rel)); }
  void file(const QString &rel) { ASSERT_TRUE(genfix::writeFile(QDir(dest).filePath(rel), "x")); }
};

// The three flags are, in order: update an existing gallery, make "orgs", make "anx". The other
// three sub-folders are made whatever the flags.
TEST_F(GenSubFolders, NewGalleryIntoAnEmptyFolderMakesOnlyWhatIsNeeded) {
  mk(QStringLiteral(".git"));
  EXPECT_TRUE(gen::PrepareSubFolders(dest, false, false, false, err, asked()));
  EXPECT_EQ(entries(dest), (QStringList{".git", "pages", "picts", "thumbs"}));
  // The sub-folders left by the first call are empty, so the same folder still counts as fit for a
  // new gallery.
  EXPECT_TRUE(gen::PrepareSubFolders(dest, false, true, true, err, asked()));
  EXPECT_EQ(entries(dest), (QStringList{".git", "anx", "orgs", "pages", "picts", "thumbs"}));
  EXPECT_EQ(fake.dialogs.shown.size(), 0);
}

TEST_F(GenSubFolders, NewGalleryRefusesAFolderThatIsNotEmptyAndTouchesNothing) {
  mk(QStringLiteral("Photos"));
  file(QStringLiteral("Photos/a.jpg"));
  EXPECT_FALSE(gen::PrepareSubFolders(dest, false, false, false, err, asked()));
  EXPECT_EQ(fake.dialogs.texts(), QStringList{withName(Localisation::Txt_DossDoitVide(), QStringLiteral("Gal"))});
  EXPECT_EQ(fake.sounds.beeps.load(), 1);
  EXPECT_EQ(entries(dest), QStringList{"Photos"}); // not lower-cased before any consent
}

TEST_F(GenSubFolders, EachVisibleEntryMustBeAnEmptySubFolder) {
  // Accepted: empty sub-folders in any letter case, hidden entries of any kind.
  mk(QStringLiteral("ANX"));
  // The leading dot takes the folder out of the check, so its content does not matter.
  mk(QStringLiteral(".thumbs/x"));
  file(QStringLiteral(".DS_Store"));
  EXPECT_TRUE(gen::PrepareSubFolders(dest, false, false, true, err, asked()));
  // "ANX" was taken over as "anx" rather than joined by a second folder.
  EXPECT_EQ(entries(dest), (QStringList{".DS_Store", ".thumbs", "anx", "pages", "picts", "thumbs"}));
  EXPECT_EQ(fake.dialogs.shown.size(), 0);
  // Refused: a sub-folder with a picture in it, a link standing as a sub-folder.
  for (const QString &bad : {QStringLiteral("pages/p.html"), QStringLiteral("orgs")}) {
    // The newest FakePlatform receives the dialogs, so the count starts from zero for each case;
    // the fixture's own takes over again once this one is gone.
    FakePlatform f;
    QTemporaryDir other;
    if (bad == u"orgs")
      ASSERT_TRUE(QFile::link(tmp.path(), other.filePath(bad)));
    else {
      QDir(other.path()).mkpath(QStringLiteral("pages"));
      genfix::writeFile(other.filePath(bad), "x");
    }
    EXPECT_FALSE(gen::PrepareSubFolders(other.path(), false, false, false, err, asked())) << bad.toStdString();
    EXPECT_EQ(f.dialogs.count(FakeDialogs::Kind::Message), 1);
  }
}

// The folder mixes what an update may meet: a sub-folder in the wrong letter case, a file where a
// folder must go, a nested sub-folder name and a file foreign to the gallery.
TEST_F(GenSubFolders, UpdateAsksAndEachAnswerOtherThanGenerateTouchesNothing) {
  mk(QStringLiteral("Thumbs"));
  file(QStringLiteral("Thumbs/1.jpg"));
  file(QStringLiteral("picts")); // a file under a sub-folder name
  mk(QStringLiteral("pages/pages"));
  file(QStringLiteral("mine.txt"));
  // Compared by exact name, so even lower-casing "Thumbs" before consent would fail the test.
  const QStringList before = entries(dest);
  for (Answer a : {Answer::Cancel, Answer::Other /* Escape or the close box */}) {
    fake.dialogs.messageAnswers.enqueue(a);
    EXPECT_FALSE(gen::PrepareSubFolders(dest, true, false, false, err, asked()));
    EXPECT_EQ(entries(dest), before);
  }
  // An ASSERT, because shown[0] below must exist.
  ASSERT_EQ(fake.dialogs.shown.size(), 2);
  const auto &q = fake.dialogs.shown[0].message;
  EXPECT_EQ(q.action, Localisation::Btn_GenerGal());
  EXPECT_EQ(q.cancel, Localisation::Btn_Annuler());
  // Only the start of the body is compared, as the text has passed through the dialog wrapper; the
  // callback test below compares the question whole.
  EXPECT_TRUE(q.body.startsWith(withName(Localisation::Txt_TsSerontEff(), QStringLiteral("Gal"))));

  fake.dialogs.messageAnswers.enqueue(Answer::Action);
  EXPECT_TRUE(gen::PrepareSubFolders(dest, true, false, false, err, asked()));
  // The foreign file stays, "Thumbs" is now lower case with its picture kept, and the file "picts"
  // has given way to a folder.
  EXPECT_EQ(entries(dest), (QStringList{"mine.txt", "pages", "picts", "thumbs"}));
  EXPECT_TRUE(QFileInfo(QDir(dest).filePath(QStringLiteral("picts"))).isDir());
  EXPECT_TRUE(entries(QDir(dest).filePath(QStringLiteral("pages"))).isEmpty()); // the inner "pages" went
  EXPECT_EQ(entries(QDir(dest).filePath(QStringLiteral("thumbs"))), QStringList{"1.jpg"});
}

// The preparation shows no dialog of its own: its questions reach the
// caller's callbacks, and a question nobody answers stops the run.
TEST_F(GenSubFolders, QuestionsGoToTheCallersCallbacksAndNoneIsConsent) {
  mk(QStringLiteral("Thumbs"));
  file(QStringLiteral("Thumbs/1.jpg"));
  const QStringList before = entries(dest);
  QStringList told, questions;
  gen::PreRunQuestions q;
  q.tell = [&](const QString &text) { told << text; };
  q.confirm = [&](const QString &text, const QString &goOn, const QString &cancel) {
    questions << text << goOn << cancel;
    return false;
  };
  // A new gallery only tells, since there is nothing to agree to; the update two lines below asks,
  // and false from confirm ends it.
  EXPECT_FALSE(gen::PrepareSubFolders(dest, false, false, false, err, q));
  EXPECT_EQ(told, QStringList{withName(Localisation::Txt_DossDoitVide(), QStringLiteral("Gal"))});
  EXPECT_FALSE(gen::PrepareSubFolders(dest, true, false, false, err, q));
  EXPECT_EQ(questions, (QStringList{withName(Localisation::Txt_TsSerontEff(), QStringLiteral("Gal")),
                                    Localisation::Btn_GenerGal(), Localisation::Btn_Annuler()}));
  // Callbacks left unset must neither be called nor be taken for a yes.
  EXPECT_FALSE(gen::PrepareSubFolders(dest, true, false, false, err, gen::PreRunQuestions{}))
      << "no one to ask: no consent";
  EXPECT_EQ(entries(dest), before);
  EXPECT_EQ(fake.dialogs.shown.size(), 0) << "no dialog but the caller's";
  EXPECT_EQ(fake.sounds.beeps.load(), 0) << "nor a beep";
}

TEST_F(GenSubFolders, UpdateIntoAnEmptyFolderAsksNothing) {
  // No answer is queued: with nothing to remove, the update has no question to put.
  EXPECT_TRUE(gen::PrepareSubFolders(dest, true, true, false, err, asked()));
  EXPECT_EQ(fake.dialogs.shown.size(), 0);
  EXPECT_EQ(entries(dest), (QStringList{"orgs", "pages", "picts", "thumbs"}));
}

TEST_F(GenSubFolders, ARemovalThatFailsStopsWithTheMessage) {
  file(QStringLiteral("thumbs"));
  file(QStringLiteral("mine.txt"));
  // The file "thumbs" must go before a folder can take its name, so refusing this one deletion
  // blocks the preparation after consent was given.
  Fncts::testing::SetDeleteRefusal([](const QString &p) { return p.endsWith(QStringLiteral("/thumbs")); });
  fake.dialogs.messageAnswers.enqueue(Answer::Action);
  EXPECT_FALSE(gen::PrepareSubFolders(dest, true, false, false, err, asked()));
  // The refusal is set outside the fixture and would reach later tests. The check before it is an
  // EXPECT, so a failure there still gets to this reset.
  Fncts::testing::SetDeleteRefusal({});
  // The last text, because the consent question was shown first.
  EXPECT_EQ(fake.dialogs.texts().constLast(), Localisation::Txt_PasPuCreerCopier());
  // Neither "pages" nor "picts" was made: the run stopped at the failed removal.
  EXPECT_EQ(entries(dest), (QStringList{"mine.txt", "thumbs"}));
}

// The left-over is reported but does not stop the run: the list is emptied and the call still
// succeeds.
TEST_F(GenSubFolders, ALeftOverFailureListIsAnInternalErrorAndEmptied) {
  err << QStringLiteral("left over");
  EXPECT_TRUE(gen::PrepareSubFolders(dest, false, false, false, err, asked()));
  EXPECT_TRUE(err.isEmpty());
  EXPECT_EQ(fake.dialogs.texts(),
            QStringList{QStringLiteral(
                "Error ! Please contact the authors.\nGenererGalDeb, ThTabErr shoud be empty before begin!")});
}

// Fixture whose input passes the checks as it stands, so a test changes just the fields it is
// about.
class GenPreRun : public ::testing::Test {
protected:
  FakePlatform fake;
  QTemporaryDir tmp;
  gen::ChecksInput in;
  void SetUp() override {
    // Three rows, 0 to 2: the last indices agree at 2, and noElt is one more.
    in.listLastRow = 2, in.noElt = 3, in.tabEltLast = 2, in.tabNomPurgLast = 2;
    in.type = QStringLiteral("GridG"), in.head = QStringLiteral("<html>"), in.page = QStringLiteral("<p>");
    in.titleField = QStringLiteral("My Gallery"), in.folderField = QStringLiteral("My_Gallery");
  }
};

TEST_F(GenPreRun, RefusalsComeBeforeTheDestinationDialog) {
  struct Row {
    QString type;
    int lastRow;
    QString shown;
    int beeps;
  } rows[] = {
      {QStringLiteral("#"), 2, Localisation::Txt_FichModNonValid(), 1},
      {QStringLiteral("Grid"), 2,
       QStringLiteral("Error ! Please contact the authors.\nGenererGalDeb, TxtGtypGal = 'Grid' and should be '#', "
                      "'GridG', 'ListV' or 'ListH'"),
       0},
      {QStringLiteral("listv"), -1, Localisation::Txt_AucuneImgValid(), 1},
  };
  // "listv" shows that letter case is ignored in the type: it gets past that check and is stopped
  // by the empty list, last row -1.
  for (const Row &r : rows) {
    FakePlatform f;
    in.type = r.type;
    in.listLastRow = r.lastRow;
    // A value set beforehand shows that a refusal leaves the previous destination alone.
    QString dossDest = QStringLiteral("/kept");
    EXPECT_FALSE(gen::PreRunChecks(in, dossDest, asked()).go);
    EXPECT_EQ(f.dialogs.texts(), QStringList{r.shown});
    EXPECT_EQ(f.dialogs.count(FakeDialogs::Kind::Folder), 0);
    EXPECT_EQ(f.sounds.beeps.load(), r.beeps);
    EXPECT_EQ(dossDest, QStringLiteral("/kept"));
  }
}

TEST_F(GenPreRun, TheDestinationIsTheChosenFolderOrItsChildOfTheGalleryName) {
  QString dossDest;
  fake.dialogs.fileAnswers.enqueue(std::nullopt); // cancelled
  EXPECT_FALSE(gen::PreRunChecks(in, dossDest, asked()).go);
  EXPECT_TRUE(dossDest.isEmpty());
  // Just the folder dialog: cancelling brings no message after it.
  EXPECT_EQ(fake.dialogs.shown.size(), 1);

  fake.dialogs.fileAnswers.enqueue(tmp.path());
  in.listLastRow = 3; // one row more than the tables: the smallest last index runs
  const gen::ChecksResult r = gen::PreRunChecks(in, dossDest, asked());
  EXPECT_TRUE(r.go);
  EXPECT_EQ(r.lastRow, 2);
  // The chosen folder has another name than the gallery, so a child of that name is made in it.
  EXPECT_EQ(dossDest, tmp.filePath(QStringLiteral("My_Gallery")));
  EXPECT_TRUE(QFileInfo(dossDest).isDir());
  // Choosing the gallery folder itself (letter case aside) reuses it; the
  // next dialog starts in the parent of the last destination.
  QDir(tmp.path()).mkdir(QStringLiteral("MY_GALLERY2"));
  in.folderField = QStringLiteral("my_gallery2");
  // "MY_GALLERY2" matches "my_gallery2" but for case, so no child is added and the spelling on
  // disk is kept.
  fake.dialogs.fileAnswers.enqueue(tmp.filePath(QStringLiteral("MY_GALLERY2")));
  EXPECT_TRUE(gen::PreRunChecks(in, dossDest, asked()).go);
  EXPECT_EQ(dossDest, tmp.filePath(QStringLiteral("MY_GALLERY2")));
  // dossDest is read as well as written: it came in as My_Gallery inside tmp, hence the start in
  // tmp.
  EXPECT_EQ(fake.dialogs.shown.last().file.startFolder, tmp.path());
}

// An empty or dots-only name gives "My_Gallery" directly, without using the title. A name with
// unpurged characters is an internal error and falls back to the purged title: "Vacances d'été"
// gives "Vacances_dete", while "<>" leaves nothing and so ends at "My_Gallery".
TEST_F(GenPreRun, FolderNamesThatAreNotPurgedOrOnlyDotsFallBack) {
  struct Row {
    QString field, title, folder;
    bool internalError;
  } rows[] = {
      {QString(), QStringLiteral("T"), QStringLiteral("My_Gallery"), false},
      {QStringLiteral(".."), QStringLiteral("T"), QStringLiteral("My_Gallery"), false},
      {QStringLiteral("été 1"), QStringLiteral("Vacances d'été"), QStringLiteral("Vacances_dete"), true},
      {QStringLiteral("a b"), QStringLiteral("<>"), QStringLiteral("My_Gallery"), true},
  };
  for (const Row &r : rows) {
    FakePlatform f;
    in.folderField = r.field;
    in.titleField = r.title;
    QString dossDest;
    f.dialogs.fileAnswers.enqueue(tmp.path());
    EXPECT_TRUE(gen::PreRunChecks(in, dossDest, asked()).go) << r.field.toStdString();
    EXPECT_EQ(dossDest, tmp.filePath(r.folder)) << r.field.toStdString();
    // Internal errors come as the Plain kind, unlike the messages sent through tell.
    EXPECT_EQ(f.dialogs.count(FakeDialogs::Kind::Plain), r.internalError ? 1 : 0);
  }
  // A title of 60 characters comes back cut to 50.
  in.titleField = QString(60, u'x');
  in.folderField = QStringLiteral("ok");
  QString dossDest;
  fake.dialogs.fileAnswers.enqueue(tmp.path());
  EXPECT_EQ(gen::PreRunChecks(in, dossDest, asked()).title.size(), 50);
}

TEST_F(GenPreRun, ADestinationThatIsAFileIsRefusedAndRemembered) {
  ASSERT_TRUE(genfix::writeFile(tmp.filePath(QStringLiteral("My_Gallery")), "x"));
  QString dossDest;
  fake.dialogs.fileAnswers.enqueue(tmp.path());
  EXPECT_FALSE(gen::PreRunChecks(in, dossDest, asked()).go);
  EXPECT_EQ(fake.dialogs.texts().constLast(), Localisation::Txt_PasPuCreerCopier());
  // The destination is stored even though the run is refused, unlike the refusals that come before
  // the folder dialog.
  EXPECT_EQ(dossDest, tmp.filePath(QStringLiteral("My_Gallery")));
}

// "gal2" begins with the same letters as "gal", so a bare prefix test would wrongly refuse it;
// "link/sub/b.jpg" looks outside but resolves to "gal/sub/b.jpg".
TEST(GenCollect, RefusesASourceInsideTheDestinationByCanonicalPaths) {
  FakePlatform fake;
  QTemporaryDir tmp;
  QDir root(tmp.path());
  root.mkpath(QStringLiteral("gal/sub"));
  root.mkpath(QStringLiteral("gal2"));
  genfix::writeFile(root.filePath(QStringLiteral("gal2/a.jpg")), genfix::jpeg(20, 20));
  genfix::writeFile(root.filePath(QStringLiteral("gal/sub/b.jpg")), genfix::jpeg(20, 20));
  QFile::link(root.filePath(QStringLiteral("gal")), root.filePath(QStringLiteral("link")));
  const QList<gen::ListRow> rows{{1, "a", ".jpg", "d1"}, {2, "gone", ".png", "d2"}, {3, "b", ".jpg", "d3"}};
  // "gone.png" is not written to disk: a missing source is listed in refused and skipped, without
  // failing the call.
  QStringList files{root.filePath("gal2/a.jpg"), root.filePath("gone.png"), root.filePath("link/sub/b.jpg")};
  QList<gen::RunPicture> pics;
  QStringList refused;
  // Only the first two rows: "gal2" is beside "gal", not inside it.
  EXPECT_TRUE(gen::CollectRows(rows, 1, files, {"a", "gone", "b"}, root.filePath("gal"), pics, refused, asked()));
  ASSERT_EQ(pics.size(), 1);
  EXPECT_EQ(pics[0].date, QStringLiteral("d1"));
  EXPECT_EQ(refused, QStringList{"gone.png (introuvable)"});
  // The third lies inside through a link.
  refused.clear();
  // The second argument is the last row index, so 2 brings in the third row. pics still holds the
  // first call's picture here and must come back empty.
  EXPECT_FALSE(gen::CollectRows(rows, 2, files, {"a", "gone", "b"}, root.filePath("gal"), pics, refused, asked()));
  EXPECT_TRUE(pics.isEmpty());
  // "gone.png" is missing this time too, but a refused run reports no skipped files, only the
  // message.
  EXPECT_TRUE(refused.isEmpty());
  EXPECT_EQ(fake.dialogs.texts(), QStringList{Localisation::Txt_PasFichDsDossDest()});
}

} // namespace
