/*
 * Checks the path helpers against real files in a temporary folder: turning native paths into
 * backslash-separated path text and back, following links, testing and removing folders, choosing
 * the preferences folder, and reading files up to a bound. Refusals that are hard to produce on
 * disk come from hooks set through Fncts::testing. Those hooks, ArretUrg and DossierPref are
 * shared by the whole process, so a test that changes one must not rely on what an earlier test
 * left. The PrefFolder tests work in the user's standard data folders instead of a temporary one,
 * and clear them before and after.
 */
#include "FileKinds.h"
#include "QtPrint.h"
#include "platform/fakes/FakePlatform.h"
#include "util/plain/FnctsPlain.h"
#include "util/plain/FnctsTesting.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QChar BS = QLatin1Char('\\');

// A failed ASSERT in a helper leaves only the helper, so the calling test goes on and fails at its
// own checks.
void touch(const QString &path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write("x");
}

// exists() follows links and is false for a broken one, so the link itself is asked about too;
// otherwise a leftover link would pass as removed.
bool present(const QString &path) {
  const QFileInfo fi(path);
  return fi.exists() || fi.isSymLink();
}

// The path text of an absolute Linux path: "/" and the names joined by "\".
QString expectedText(const QString &abs) {
  // For example /tmp/a.png loses its first slash and becomes /\tmp\a.png. The text is built
  // without AbsPath_f, so the tests have something independent to compare with.
  QString rest = abs.mid(1);
  return QStringLiteral("/\\") + rest.replace('/', BS);
}

class Paths : public ::testing::Test {
protected:
  QTemporaryDir tmp;
  // Canonical, so that a link inside the temporary path cannot make a resolved result differ from
  // the expected string.
  QString root() const { return QFileInfo(tmp.path()).canonicalFilePath(); }
  // Runs even when an assertion ended the test early, so a refusal hook or a stop request does not
  // reach the next test.
  void TearDown() override {
    Fncts::testing::SetDeleteRefusal(nullptr);
    Fncts::testing::SetWriteRefusal(nullptr);
    Fncts::ArretUrg = false;
  }
};

TEST_F(Paths, PathTextRoundTripsAwkwardNames) {
  const QStringList names{"plain",
                          "with space",
                          "été à l'œil",
                          "quote \"double\" and 'single'",
                          "R&D & co",
                          "ÄÖÜ ß",
                          " leading and trailing ",
                          "semi;colon,comma"};
  for (const QString &name : names) {
    const QString folder = root() + '/' + name;
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + '/' + name + ".jpg";
    touch(file);
    const QString text = Fncts::AbsPath_f(file, true);
    EXPECT_EQ(text, expectedText(file)) << name.toStdString();
    EXPECT_EQ(Fncts::GetFitemAbsPath(text, false), file) << name.toStdString();
    // With true, a folder's text ends in a backslash; with false it does not. Only the first form
    // is read back here, and the native path returned has no closing slash.
    const QString folderText = Fncts::AbsPath_f(folder, true);
    EXPECT_TRUE(folderText.endsWith(BS));
    EXPECT_EQ(Fncts::GetFitemAbsPath(folderText, false), folder);
    EXPECT_EQ(Fncts::AbsPath_f(folder, false), expectedText(folder));
  }
}

// The root is the one folder whose text without the final backslash is a bare slash; both forms
// must read back to it.
TEST_F(Paths, VolumeIsTheRootFolderNamedSlash) {
  EXPECT_EQ(Fncts::AbsPath_f("/", true), QStringLiteral("/\\"));
  EXPECT_EQ(Fncts::AbsPath_f("/", false), QStringLiteral("/"));
  EXPECT_EQ(Fncts::GetFitemAbsPath("/\\", false), "/");
  EXPECT_EQ(Fncts::GetFitemAbsPath("/", false), "/");
  EXPECT_EQ(Fncts::AbsPath_f("/tmp", false), QStringLiteral("/\\tmp"));
}

// The backslash separates names in path text, so a name holding one would read back as two. One
// such folder anywhere above an item is enough to refuse it, as c.png shows; the refusal is an
// empty string.
TEST_F(Paths, NameWithBackslashIsRefused) {
  const QString folder = root() + "/a\\b";
  ASSERT_TRUE(QDir().mkpath(folder));
  touch(folder + "/c.png");
  EXPECT_EQ(Fncts::AbsPath_f(folder, true), QString());
  EXPECT_EQ(Fncts::AbsPath_f(folder + "/c.png", true), QString());
  touch(root() + "/x\\y.png");
  EXPECT_EQ(Fncts::AbsPath_f(root() + "/x\\y.png", true), QString());
}

TEST_F(Paths, AnItemWhosePathTextCannotBeWrittenIsKeptAsItsNativePath) {
  // The backslash is tried in the middle, at the start, at the end and doubled, next to names that
  // have a normal path text.
  const QStringList names{"plain", "a\\b", "\\début", "fin\\", "deux\\\\barres", "été"};
  for (const QString &name : names) {
    const QString folder = root() + '/' + name;
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/in " + name + ".png";
    touch(file);
    for (const QString &item : {folder, file}) {
      const QString kept = Fncts::PathTextOrNative(item, true);
      if (name.contains(BS)) {
        EXPECT_EQ(kept, item) << name.toStdString(); // the native path
      } else {
        EXPECT_EQ(kept, Fncts::AbsPath_f(item, true)) << name.toStdString();
      }
      // Whichever form was kept, reading it must lead to the same item, so a caller can store the
      // text without noting which form it is.
      EXPECT_EQ(Fncts::ItemOfPathTextOrNative(kept, false), item) << kept.toStdString();
    }
  }
  EXPECT_EQ(Fncts::PathTextOrNative(QString(), true), QString());
  EXPECT_EQ(Fncts::ItemOfPathTextOrNative(QString(), false), QString());
  // A link at the end is followed only when asked, in either form.
  ASSERT_TRUE(QFile::link(root() + "/a\\b", root() + "/lien\\x"));
  EXPECT_EQ(Fncts::ItemOfPathTextOrNative(root() + "/lien\\x", false), root() + "/lien\\x");
  EXPECT_EQ(Fncts::ItemOfPathTextOrNative(root() + "/lien\\x", true), root() + "/a\\b");
  // What names nothing now reads in the form it was written in.
  EXPECT_EQ(Fncts::ItemOfPathTextOrNative(root() + "/gone\\x", false), root() + "/gone\\x");
  EXPECT_EQ(Fncts::ItemOfPathTextOrNative(expectedText(root()) + "\\missing\\x.png", false), QString());
}

TEST_F(Paths, ReaderRefusesWhatNamesNothing) {
  EXPECT_EQ(Fncts::GetFitemAbsPath("", false), QString());
  EXPECT_EQ(Fncts::GetFitemAbsPath("\\home", false), QString());
  EXPECT_EQ(Fncts::GetFitemAbsPath("Nowhere\\a.png", false), QString()); // no such volume
  // An empty middle piece rejects the volume.
  EXPECT_EQ(Fncts::GetFitemAbsPath(expectedText(root()) + "\\\\x.png", false), QString());
  // A doubled separator at the end is refused as well; a single one is how a folder's text
  // normally ends.
  EXPECT_EQ(Fncts::GetFitemAbsPath(expectedText(root()) + "\\\\", false), QString());
  // A missing middle folder gives none; a missing last item in an existing
  // folder is still that item.
  EXPECT_EQ(Fncts::GetFitemAbsPath(expectedText(root()) + "\\missing\\x.png", false), QString());
  EXPECT_EQ(Fncts::GetFitemAbsPath(expectedText(root()) + "\\new.png", false), root() + "/new.png");
}

// The result carries the spelling found on disk, not the one asked for, so it can be opened on a
// file system where case counts.
TEST_F(Paths, ReaderIgnoresLetterCaseAsTheProgramsFileSystemDoes) {
  ASSERT_TRUE(QDir().mkpath(root() + "/Photos"));
  touch(root() + "/Photos/Mer.JPG");
  EXPECT_EQ(Fncts::GetFitemAbsPath(expectedText(root()) + "\\photos\\mer.jpg", false), root() + "/Photos/Mer.JPG");
}

TEST_F(Paths, ReaderResolvesAnAliasOnlyWhenAsked) {
  touch(root() + "/target.png");
  ASSERT_TRUE(QFile::link(root() + "/target.png", root() + "/link.png"));
  const QString text = Fncts::AbsPath_f(root() + "/link.png", true);
  EXPECT_EQ(Fncts::GetFitemAbsPath(text, false), root() + "/link.png");
  EXPECT_EQ(Fncts::GetFitemAbsPath(text, true), root() + "/target.png");
}

TEST_F(Paths, ExtensionRules) {
  // The only item of this test made on disk. The skipFolders cases need a real folder, while the
  // other names are judged by their text alone.
  ASSERT_TRUE(QDir().mkpath(root() + "/folder.d"));
  struct Case {
    QString item;
    bool skipFolders;
    QString ext;
  } cases[] = {
      {root() + "/photo.png", true, ".png"}, {root() + "/photo.tar.GZ", true, ".GZ"}, {root() + "/noext", true, ""},
      {root() + "/.png", true, ""},          {root() + "/trail.", true, ""},          {root() + "/folder.d", true, ""},
      {root() + "/folder.d", false, ".d"},
  };
  // The extension starts at the last dot and keeps its case, so photo.tar.GZ gives .GZ. A dot that
  // opens the name or ends it gives none.
  for (const Case &c : cases)
    EXPECT_EQ(Fncts::Extension_f(c.item, c.skipFolders), c.ext) << c.item.toStdString();
}

TEST_F(Paths, AliasChecks) {
  touch(root() + "/t.png");
  ASSERT_TRUE(QFile::link(root() + "/t.png", root() + "/ok.png"));
  ASSERT_TRUE(QFile::link(root() + "/gone.png", root() + "/broken.png"));
  ASSERT_TRUE(QFile::link(root() + "/self.png", root() + "/self.png")); // a link to itself
  EXPECT_FALSE(Fncts::PasNil_Existe_Alias(QString(), false));
  EXPECT_FALSE(Fncts::PasNil_Existe_Alias(root() + "/missing.png", false));
  // With true a link counts only if its target exists; with false the link itself is enough, which
  // is why broken.png passes one call and fails the other.
  EXPECT_TRUE(Fncts::PasNil_Existe_Alias(root() + "/t.png", true));
  EXPECT_TRUE(Fncts::PasNil_Existe_Alias(root() + "/ok.png", true));
  EXPECT_TRUE(Fncts::PasNil_Existe_Alias(root() + "/broken.png", false));
  EXPECT_FALSE(Fncts::PasNil_Existe_Alias(root() + "/broken.png", true));
  // A link to itself has no end, so resolving it must give up and answer false instead of going
  // round.
  EXPECT_FALSE(Fncts::PasNil_Existe_Alias(root() + "/self.png", true));

  EXPECT_EQ(Fncts::GetItemMoT_f(QString(), true), QString());
  EXPECT_EQ(Fncts::GetItemMoT_f(root() + "/ok.png", true), root() + "/t.png");
  EXPECT_EQ(Fncts::GetItemMoT_f(root() + "/ok.png", false), root() + "/ok.png");
  // When asked to resolve, a target that is gone gives an empty string, not the path of the link.
  EXPECT_EQ(Fncts::GetItemMoT_f(root() + "/broken.png", true), QString());
  // Without resolve no existence check is made.
  EXPECT_EQ(Fncts::GetItemMoT_f(root() + "/deleted.png", false), root() + "/deleted.png");
  EXPECT_EQ(Fncts::GetItemMoT_f("/", false), "/");
}

TEST_F(Paths, FolderTests) {
  ASSERT_TRUE(QDir().mkpath(root() + "/d"));
  touch(root() + "/f");
  EXPECT_TRUE(Fncts::IsDoss_f(root() + "/d"));
  EXPECT_FALSE(Fncts::IsDoss_f(root() + "/f"));
  EXPECT_FALSE(Fncts::IsDoss_f(root() + "/none"));
  EXPECT_FALSE(Fncts::IsBundle_f(root() + "/d"));
}

TEST_F(Paths, WritableFolders) {
  QDir().mkdir(root() + "/folder");
  touch(root() + "/file");
  ASSERT_TRUE(QFile::link(root() + "/folder", root() + "/link"));
  const struct {
    const char *name;
    bool writable;
  } cases[] = {{"folder", true}, {"link", true}, {"file", false}, {"file/under", false}, {"missing", false}};
  // A link to a folder is judged by the folder. A path below a plain file fails just as a missing
  // one does.
  for (const auto &k : cases)
    EXPECT_EQ(Fncts::IsWritableFolder(root() + "/" + k.name), k.writable) << k.name;
  EXPECT_FALSE(Fncts::IsWritableFolder(QString()));
  // The hook stands in for a read-only folder (root may write anywhere).
  Fncts::testing::SetWriteRefusal([](const QString &f) { return f.endsWith("/folder"); });
  EXPECT_FALSE(Fncts::IsWritableFolder(root() + "/folder"));
  // Still writable although it leads to the refused folder: the hook is asked about the path as
  // passed in, and that path ends in /link.
  EXPECT_TRUE(Fncts::IsWritableFolder(root() + "/link"));
  Fncts::testing::SetWriteRefusal(nullptr);
}

// RemoveFileOrFolder returns true when something went wrong, so EXPECT_FALSE means success in this
// and the following tests.
TEST_F(Paths, RemovesAWholeTree) {
  const QString top = root() + "/top";
  ASSERT_TRUE(QDir().mkpath(top + "/a/b/c"));
  ASSERT_TRUE(QDir().mkpath(top + "/empty"));
  touch(top + "/1.txt");
  touch(top + "/.hidden");
  touch(top + "/a/2.txt");
  touch(top + "/a/b/c/3.txt");
  EXPECT_FALSE(Fncts::RemoveFileOrFolder(top, false));
  EXPECT_FALSE(present(top));
  touch(root() + "/single.txt");
  EXPECT_FALSE(Fncts::RemoveFileOrFolder(root() + "/single.txt", false));
  EXPECT_FALSE(present(root() + "/single.txt"));
}

// The link is tried both inside a removed tree and as the item itself. Following it in either case
// would delete the contents of keep.
TEST_F(Paths, RemovesALinkToAFolderAsALink) {
  const QString keep = root() + "/keep";
  ASSERT_TRUE(QDir().mkpath(keep + "/inner"));
  touch(keep + "/precious.txt");
  touch(keep + "/inner/precious2.txt");
  const QString top = root() + "/top";
  ASSERT_TRUE(QDir().mkpath(top));
  ASSERT_TRUE(QFile::link(keep, top + "/link"));
  ASSERT_TRUE(QFile::link(keep, root() + "/direct"));

  EXPECT_FALSE(Fncts::RemoveFileOrFolder(top, false));
  EXPECT_FALSE(present(top));
  EXPECT_FALSE(Fncts::RemoveFileOrFolder(root() + "/direct", false));
  EXPECT_FALSE(present(root() + "/direct"));
  EXPECT_TRUE(QFileInfo::exists(keep + "/precious.txt"));
  EXPECT_TRUE(QFileInfo::exists(keep + "/inner/precious2.txt"));
}

TEST_F(Paths, AnUndeletableFileStopsItsFolderAndReportsTrue) {
  platform::fakes::FakePlatform fake;
  const QString top = root() + "/top";
  ASSERT_TRUE(QDir().mkpath(top + "/sub"));
  touch(top + "/a.txt");
  touch(top + "/b.txt"); // cannot be deleted
  touch(top + "/c.txt"); // comes after it: not tried
  touch(top + "/sub/d.txt");
  // Refuses by the end of the path, so the test behaves the same for root, whom file permissions
  // would not stop.
  Fncts::testing::SetDeleteRefusal([](const QString &p) { return p.endsWith("/b.txt"); });

  // The files of a level go in name order and before its sub-folders: a.txt is deleted, b.txt
  // fails, and c.txt and sub are not reached.
  EXPECT_TRUE(Fncts::RemoveFileOrFolder(top, false));
  EXPECT_FALSE(present(top + "/a.txt"));
  EXPECT_TRUE(present(top + "/b.txt"));
  EXPECT_TRUE(present(top + "/c.txt"));
  EXPECT_TRUE(present(top + "/sub/d.txt")); // this level ended at the failure
  EXPECT_TRUE(present(top));
  EXPECT_FALSE(Fncts::ArretUrg); // not stop-aware: the flag plays no part
  // The failure is reported through the return value alone; no dialog is shown.
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
}

// Unlike a failing file, a failing sub-folder does not end the level that holds it: bad comes
// first and fails, good is still removed, and the result stays true.
TEST_F(Paths, AFailureInASubFolderLetsTheLevelsAboveGoOn) {
  const QString top = root() + "/top";
  ASSERT_TRUE(QDir().mkpath(top + "/bad"));
  ASSERT_TRUE(QDir().mkpath(top + "/good"));
  touch(top + "/bad/x.txt");
  touch(top + "/good/y.txt");
  Fncts::testing::SetDeleteRefusal([](const QString &p) { return p.endsWith("/bad/x.txt"); });
  EXPECT_TRUE(Fncts::RemoveFileOrFolder(top, false));
  EXPECT_FALSE(present(top + "/good")); // the next sub-folder was still removed
  EXPECT_TRUE(present(top + "/bad/x.txt"));
}

TEST_F(Paths, StopAwareRemoval) {
  const QString top = root() + "/top";
  ASSERT_TRUE(QDir().mkpath(top));
  touch(top + "/a.txt");
  Fncts::ArretUrg = true;
  // A stop already asked for counts as a failure, so true here does not mean that a deletion was
  // tried.
  EXPECT_TRUE(Fncts::RemoveFileOrFolder(top, true));
  EXPECT_TRUE(present(top + "/a.txt")); // nothing deleted
  // Lowered so that the next call gets as far as the refused file; left raised, it would stop
  // before the hook was asked.
  Fncts::ArretUrg = false;
  Fncts::testing::SetDeleteRefusal([](const QString &p) { return p.endsWith("/a.txt"); });
  EXPECT_TRUE(Fncts::RemoveFileOrFolder(top, true));
  EXPECT_TRUE(Fncts::ArretUrg); // a failure asks the rest to stop
  Fncts::ArretUrg = false;
  EXPECT_TRUE(Fncts::RemoveFileOrFolder(QString(), false)); // no item
}

TEST_F(Paths, RevealSelectsAFileAndOpensAFolder) {
  // Must stand before the calls, since it records them instead of starting a file manager.
  platform::fakes::FakePlatform fake;
  touch(root() + "/f.png");
  Fncts::RevealEltFinder(root() + "/f.png");
  Fncts::RevealEltFinder(root());
  // Each list holds exactly one path, which shows that the file was not opened as well, nor the
  // folder revealed.
  EXPECT_EQ(fake.opener.revealed, QList<QString>{root() + "/f.png"});
  EXPECT_EQ(fake.opener.opened, QList<QString>{root()});
}

// Members are initialised in the order written, so base has to stay above target, which is built
// from it.
class PrefFolder : public ::testing::Test {
protected:
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  QString older = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Quorvane";
  QString target = base + '/' + Fncts::PrefFolderName();
  void SetUp() override {
    QDir(target).removeRecursively();
    QDir(older).removeRecursively();
  }
  // Clears both folders again, so that the last test leaves none behind for other tests that use
  // the preferences folder.
  void TearDown() override { SetUp(); }
};

TEST_F(PrefFolder, NamedFromTheMakersPrefix) {
  EXPECT_EQ(Fncts::PrefFolderName(), QStringLiteral("fr.brenlow.Quorvane Datas"));
  EXPECT_TRUE(base.startsWith(QDir::homePath())); // the tests' own home
}

TEST_F(PrefFolder, MadeWhenMissingAndKeptWhenThere) {
  ASSERT_TRUE(Fncts::DefDossAppDataPref());
  EXPECT_EQ(Fncts::DossierPref, target);
  EXPECT_TRUE(QFileInfo(target).isDir());
  touch(target + "/Quorvane Prefs.txt");
  // A second call must accept the folder as it stands; the file put into it shows that it was not
  // emptied or made anew.
  ASSERT_TRUE(Fncts::DefDossAppDataPref());
  EXPECT_TRUE(QFileInfo::exists(target + "/Quorvane Prefs.txt"));
}

TEST_F(PrefFolder, AnOlderFolderIsMovedToTheNewName) {
  // A nested folder and a file, so that a move which took only the top level would be noticed.
  ASSERT_TRUE(QDir().mkpath(older + "/ModelGallery/M1"));
  touch(older + "/Quorvane Prefs.txt");
  ASSERT_TRUE(Fncts::DefDossAppDataPref());
  EXPECT_EQ(Fncts::DossierPref, target);
  EXPECT_TRUE(QFileInfo::exists(target + "/Quorvane Prefs.txt"));
  EXPECT_TRUE(QFileInfo(target + "/ModelGallery/M1").isDir());
  EXPECT_FALSE(present(older));
}

TEST_F(PrefFolder, AFolderDifferingOnlyInCaseIsTheSameFolder) {
  const QString other = base + '/' + Fncts::PrefFolderName().toLower();
  ASSERT_TRUE(QDir().mkpath(other));
  ASSERT_TRUE(Fncts::DefDossAppDataPref());
  // DossierPref takes the spelling found on disk, and no second folder is made beside it.
  EXPECT_EQ(Fncts::DossierPref, other);
  EXPECT_FALSE(present(target));
  // The fixture removes only target and older, so this differently spelled folder has to be
  // removed here.
  QDir(other).removeRecursively();
}

TEST_F(PrefFolder, AFileInTheWayFails) {
  touch(target);
  EXPECT_FALSE(Fncts::DefDossAppDataPref());
  // An earlier test may have left a path in DossierPref; a failure has to empty it, so that
  // nothing is written to an old place.
  EXPECT_TRUE(Fncts::DossierPref.isEmpty());
  // QDir::removeRecursively does nothing for a plain file, so the fixture's cleaning would leave
  // this one in the way of the next test.
  QFile::remove(target);
}

} // namespace

// A bounded read gives everything up to the bound, from where the device
// stands, and nothing past it; the pieces it reads in leave no seam.
TEST(ReadAtMost, GivesTheWholeContentUpToTheBoundAndNothingPastIt) {
  // With i * 7 alone the bytes would repeat every 256 places; i / 251 shifts the pattern, so byte
  // 256 is 1 where byte 0 is 0. A piece lost, doubled or swapped then shows in the comparison.
  QByteArray content(200'000, Qt::Uninitialized);
  for (qsizetype i = 0; i < content.size(); ++i)
    content[i] = char(i * 7 + i / 251);
  struct Case {
    qsizetype size;
    qint64 bound;
    qint64 start;
    bool read;
  };
  // Content exactly as long as the bound is read, and one byte more gives no value rather than a
  // cut one. The bound counts from the start position: 200000 bytes from 50000 leave 150000, which
  // just fits, while the same bound from 0 is refused.
  const Case cases[] = {
      {0, 0, 0, true},
      {1, 0, 0, false},
      {65'536, 65'536, 0, true},
      {65'537, 65'536, 0, false},
      {65'537, 65'537, 0, true},
      {200'000, 1'000'000, 0, true},
      {200'000, 150'000, 0, false},
      {200'000, 150'000, 50'000, true},
  };
  for (const Case &c : cases) {
    QBuffer device;
    device.setData(content.left(c.size));
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    ASSERT_TRUE(device.seek(c.start));
    const std::optional<QByteArray> got = Fncts::ReadAtMost(device, c.bound);
    EXPECT_EQ(got.has_value(), c.read) << c.size << " bytes, bound " << c.bound;
    // Compared only when a read was expected and happened; an unexpected outcome has already
    // failed above, and an empty optional must not be dereferenced.
    if (got && c.read) {
      EXPECT_EQ(*got, content.mid(c.start, c.size - c.start)) << c.size << " bytes, bound " << c.bound;
    }
  }
}

// Only a plain file, or a link to one, is read: whatever else bears a file's
// name is refused with its reason, and never makes the reader wait.
TEST(PlainFiles, ReadAtMostReadsAPlainFileOrALinkToOneAndRefusesEveryOtherKindAtOnce) {
  QTemporaryDir dir;
  const QString plain = dir.filePath("list.txt");
  {
    // The inner block closes the file, so its bytes are written out before anything reads it.
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a line\n");
  }
  const QString link = dir.filePath("link.txt");
  ASSERT_TRUE(QFile::link(plain, link));
  const std::vector<testsupport::OddEntry> odd = testsupport::oddEntries(dir.path(), "list.txt");
  // An empty list would let the loop below pass without testing anything.
  ASSERT_FALSE(odd.empty());
  EXPECT_EQ(Fncts::ReadAtMost(plain, 100), QByteArray("a line\n"));
  EXPECT_EQ(Fncts::ReadAtMost(link, 100), QByteArray("a line\n"));
  // The line is seven bytes long with its line feed, one more than this bound.
  EXPECT_FALSE(Fncts::ReadAtMost(plain, 6)) << "past the bound";
  for (const testsupport::OddEntry &e : odd) {
    // Starts with a value, so a call that did not finish in time, or did not set the result, fails
    // the check below instead of looking like a refusal.
    std::optional<QByteArray> got = QByteArray("not read");
    QString why;
    EXPECT_TRUE(testsupport::returnsWithin([&] { got = Fncts::ReadAtMost(e.path, 100, &why); }, odd)) << e.what;
    EXPECT_FALSE(got) << e.what;
    EXPECT_FALSE(why.isEmpty()) << e.what;
    if (e.plain)
      continue; // opened, then refused by its first read
    QFile file(e.path);
    EXPECT_TRUE(testsupport::returnsWithin([&] { EXPECT_FALSE(Fncts::OpenPlainFile(file)) << e.what; }, odd)) << e.what;
    // A refused file must be left closed, so the caller has nothing to release and cannot read
    // from it by mistake.
    EXPECT_FALSE(file.isOpen()) << e.what;
  }
}
