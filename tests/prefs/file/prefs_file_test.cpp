// The preferences file on its own: the exact text the writer makes, the
// tolerant reader, the atomic replacement and the file kept aside.
#include "prefs/file/PrefsFile.h"
#include "util/plain/AtomicWrite.h"
#include "util/plain/FnctsTesting.h"

#include "platform/Os.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include "FileKinds.h"
#include "LargestBlock.h"
#include "QtPrint.h"

#include <csignal>
#include <cstdlib>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace prefs;

namespace {

// One value of every form, including the awkward ones: empty, negative,
// a separator inside a text, accents.
Values sampleValues() {
  Values v;
  v.set(Key::DateLaunch, dateText(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2))));
  v.set(Key::DejaEnvoyeDon, boolText(true));
  v.set(Key::AutoCheckUpdate, boolText(false));
  v.set(Key::AfficherHelpTag, boolText(true));
  v.set(Key::VolumeSonore, intText(35));
  v.set(Key::NomFenetre1erPlan, QStringLiteral("WinGalr"));
  v.set(Key::LancementFenetre, intText(-1));
  v.set(Key::AffUneFenetre, boolText(true));
  v.set(Key::CheminDossImgCapt, QStringLiteral("/\\home\\me\\Été captures\\"));
  v.set(Key::AffFichImgApEnreg, boolText(false));
  v.set(Key::DelaiAvantCapture, intText(7));
  v.set(Key::JouerSonCapt, boolText(false));
  v.set(Key::PasCaptOmbre, boolText(true));
  v.set(Key::CaptCurseur, boolText(true));
  v.set(Key::FenetreWinMain, pointText(QPoint(-12, 640)));
  v.set(Key::BevButtFront, boolText(true));
  v.set(Key::DisclosTriangle, boolText(false));
  v.set(Key::SliderTransp, intText(45));
  v.set(Key::WinTranspPleinEcran, boolText(true));
  v.set(Key::FenetreWinTransp, rectText(QRect(100, 120, 640, 480)));
  v.set(Key::LancerLoupe, boolText(true));
  v.set(Key::QuitterLoupe, boolText(false));
  v.set(Key::CheminLoupe, QString());
  v.set(Key::CheminImageFond, QStringLiteral("/\\home\\me\\fond.png"));
  v.set(Key::CouleurWTRect, QStringLiteral("&c7F007F00"));
  v.set(Key::FenetreWinKey, pointText(QPoint(-1, -1)));
  v.set(Key::FenetrKeyAff, boolText(true));
  v.set(Key::FenetreWinCapt, rectText(QRect(30, 50, 900, 700)));
  v.set(Key::IndExtImgCapt, intText(2));
  v.set(Key::CouleurWCRect, QStringLiteral("&cFF00A000"));
  v.set(Key::FenetreWinGalr, rectText(QRect(0, 60, 1024, 768)));
  v.set(Key::LargeurColListFimg, QStringLiteral("40,300,80,80"));
  v.set(Key::DerThemeSelect, QStringLiteral("Mon :@: modèle"));
  v.set(Key::AjouterImagesOriginales, boolText(true));
  v.set(Key::DateModifOuCreat, intText(1));
  v.set(Key::OuvreNavigateurApCreat, boolText(false));
  v.set(Key::UpdateGallery, boolText(true));
  v.set(Key::CheminDossDestGal, QStringLiteral("/\\home\\me\\galerie\\"));
  v.set(Key::CheminDerFimgSelect, QStringLiteral("/\\home\\me\\a.jpg"));
  v.set(Key::CheminDerFalbSelect, QStringLiteral("/\\home\\me\\album.filelist"));
  return v;
}

QByteArray readAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PrefsFile, WritesFortyLinesInOrderWithThePlatformLineEnd) {
  for (auto os : {platform::Os::Windows, platform::Os::Linux, platform::Os::Mac}) {
    platform::ScopedOs pretend(os);
    const QString eol = os == platform::Os::Windows ? "\r\n" : "\n";
    const QByteArray bytes = compose(sampleValues());
    ASSERT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    ASSERT_TRUE(bytes.endsWith(eol.toLatin1()));
    QStringList lines = QString::fromUtf8(bytes).split(eol);
    ASSERT_EQ(lines.takeLast(), QString()); // the last line ends too
    ASSERT_EQ(lines.size(), KeyCount);
    for (int i = 0; i < KeyCount; ++i) {
      EXPECT_TRUE(lines[i].startsWith(keyText(keyAt(i)) + " :@: ")) << lines[i].toStdString();
      EXPECT_FALSE(lines[i].contains('\r') || lines[i].contains('\n'));
    }
  }
  EXPECT_EQ(QString::fromUtf8(compose(sampleValues(), "\n")).split('\n')[22], "Chemin Loupe :@: ");
  EXPECT_EQ(QString::fromUtf8(compose(sampleValues(), "\n")).split('\n')[0], "Date Launch :@: 2026-03-07 09:05:02");
}

TEST(PrefsFile, EveryKeyComesBackThroughTheFile) {
  const Values written = sampleValues();
  ASSERT_EQ(written.count(), KeyCount);
  for (const char *eol : {"\r\n", "\n", "\r"}) {
    const Parsed read = parse(compose(written, eol));
    EXPECT_FALSE(read.damaged);
    for (int i = 0; i < KeyCount; ++i)
      EXPECT_EQ(read.values.get(keyAt(i)), written.get(keyAt(i))) << keyText(keyAt(i)).toStdString();
  }
  // The typed forms read back to what was written.
  const Parsed read = parse(compose(written));
  EXPECT_EQ(readDate(read.values.text(Key::DateLaunch)), QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2)));
  EXPECT_EQ(readPoint(read.values.text(Key::FenetreWinMain)), QPoint(-12, 640));
  EXPECT_EQ(readRect(read.values.text(Key::FenetreWinTransp)), QRect(100, 120, 640, 480));
  EXPECT_EQ(readInt(read.values.text(Key::LancementFenetre)), -1);
  EXPECT_TRUE(readBool(read.values.text(Key::DejaEnvoyeDon)));
  EXPECT_FALSE(readBool(read.values.text(Key::AutoCheckUpdate)));
  EXPECT_EQ(read.values.text(Key::DerThemeSelect), "Mon :@: modèle");
}

TEST(PrefsFile, ReaderIsTolerant) {
  const QByteArray bytes = "Unknown Key :@: 12\n"
                           "\n"
                           "no separator here\n"
                           "Volume Sonore :@: 20\r\n"
                           "Volume Sonore :@: 90\r"
                           "Slider Transp:@:50\n" // not the separator
                           "Der Theme select :@: \n"
                           "Fenetre WinMain :@: 10,20";
  const Parsed p = parse(bytes);
  EXPECT_EQ(p.values.count(), 3);
  EXPECT_EQ(p.values.get(Key::VolumeSonore), QString("20")); // the first of two equal keys
  EXPECT_EQ(p.values.get(Key::DerThemeSelect), QString(""));
  EXPECT_FALSE(p.values.has(Key::SliderTransp));
  EXPECT_EQ(p.values.get(Key::FenetreWinMain), QString("10,20")); // a last line without a line end
  // A byte-order mark added by an editor does not hide the first key.
  EXPECT_TRUE(parse("\xEF\xBB\xBF"
                    "Capt Curseur :@: True\n")
                  .values.has(Key::CaptCurseur));
  // Bytes that are not UTF-8 are read as far as they go and mark the file.
  const Parsed bad = parse("Capt Curseur :@: True\n\xFF\xFE\x80 junk\nPas Capt Ombre :@: Yes\n");
  EXPECT_TRUE(bad.damaged);
  EXPECT_TRUE(readBool(bad.values.text(Key::PasCaptOmbre)));
}

TEST(PrefsFile, NumbersReadAsTheirValueAndOtherTextsAsZero) {
  constexpr int intMax = std::numeric_limits<int>::max(), intMin = std::numeric_limits<int>::min();
  const std::pair<const char *, int> integers[] = {
      {"42", 42},    {" -7 ", -7},  {"+8", 8},          {"12.9", 12},        {"-3.5", -3},
      {".5", 0},     {"", 0},       {"abc", 0},         {"12abc", 12},       {"0x10", 0},
      {"1e3", 1000}, {"2.5e1", 25}, {"1e9999", intMax}, {"-1e9999", intMin}, {"99999999999", intMax},
      {"- 5", 0},    {"\t60", 60},
  };
  for (const auto &[text, value] : integers)
    EXPECT_EQ(readInt(text), value) << "\"" << text << "\"";

  // Fields 1 and 2 (1 to 4): a missing one reads as 0, further ones are
  // left out, each is held within 16 bits.
  const std::pair<const char *, QPoint> points[] = {
      {"910,681", {910, 681}}, {"-1,-1", {-1, -1}},     {"910", {910, 0}},         {"1,2,3", {1, 2}},
      {"a,b", {0, 0}},         {"40000,1", {32767, 1}}, {"-40000,5", {-32768, 5}}, {"", {0, 0}},
  };
  for (const auto &[text, point] : points)
    EXPECT_EQ(readPoint(text), point) << "\"" << text << "\"";
  const std::pair<const char *, QRect> rects[] = {
      {"1,2,3,4", {1, 2, 3, 4}}, {"1,2,3", {1, 2, 3, 0}}, {"1,2,3,4,5", {1, 2, 3, 4}},
      {"1,,3,4", {1, 0, 3, 4}},  {"", {0, 0, 0, 0}},      {"10,60,x,700", {10, 60, 0, 700}},
  };
  for (const auto &[text, rect] : rects)
    EXPECT_EQ(readRect(text), rect) << "\"" << text << "\"";

  // Colours and dates that do not read are absent.
  const std::pair<const char *, bool> colours[] = {
      {"&c7F007F00", true}, {"&cff00a0ff", true},  {"&c7F007F", false},
      {"7F007F00", false},  {"&cGG007F00", false}, {"&h7F007F00", false},
  };
  for (const auto &[text, reads] : colours)
    EXPECT_EQ(isColorText(text), reads) << text;
  const std::pair<const char *, bool> dates[] = {
      {"2026-12-21 13:56:24", true}, {"2026-13-21 13:56:24", false}, {"yesterday", false}, {"", false}};
  for (const auto &[text, reads] : dates)
    EXPECT_EQ(readDate(text).has_value(), reads) << text;
  // Booleans: "True", "1" or a leading "Y" are true, anything else false.
  for (const char *t : {"True", " True ", "1", "Y", "Yes", "Yo"})
    EXPECT_TRUE(readBool(t)) << t;
  for (const char *t : {"False", "true", "0", "", "yes", "N"})
    EXPECT_FALSE(readBool(t)) << t;
  // Column widths only with the right number of fields.
  EXPECT_EQ(readWidths("40,300,80,80", 4), QString("40,300,80,80"));
  EXPECT_FALSE(readWidths("40,300,80", 4));
}

TEST(PrefsFile, AValueWithALineEndCannotAddALine) {
  Values v = sampleValues();
  v.set(Key::DerThemeSelect, "Thème\r\nVolume Sonore :@: 0\nX");
  v.set(Key::CheminDossImgCapt, "/\\tmp\\a\rb\\");
  const QByteArray bytes = compose(v, "\n");
  EXPECT_EQ(QString::fromUtf8(bytes).count('\n'), KeyCount);
  const Parsed p = parse(bytes);
  EXPECT_EQ(p.values.text(Key::VolumeSonore), "35");
  EXPECT_EQ(p.values.text(Key::DerThemeSelect), "ThèmeVolume Sonore :@: 0X");
  EXPECT_EQ(p.values.text(Key::CheminDossImgCapt), "/\\tmp\\ab\\");
}

TEST(PrefsFile, PathRowsDropOneTrailingColonWhenAsked) {
  EXPECT_EQ(pathRowText("Macintosh HD:Applications:Loupe.app:", true), "Macintosh HD:Applications:Loupe.app");
  EXPECT_EQ(pathRowText("a::", true), "a:");
  EXPECT_EQ(pathRowText("a:", false), "a:");
  EXPECT_EQ(pathRowText("", true), "");
}

TEST(PrefsFile, WriteThenReadFromDisk) {
  QTemporaryDir dir;
  const QString path = dir.filePath(fileName());
  EXPECT_EQ(readFile(path).status, ReadStatus::Missing);
  QString error;
  ASSERT_TRUE(writeFile(path, compose(sampleValues()), &error)) << error.toStdString();
  const ReadResult r = readFile(path);
  ASSERT_EQ(r.status, ReadStatus::Ok);
  EXPECT_EQ(r.parsed.values.count(), KeyCount);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{fileName()}); // no temporary left
}

TEST(PrefsFile, AFailedWriteLeavesTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(fileName());
  const QByteArray old = compose(sampleValues());
  ASSERT_TRUE(writeFile(path, old));
  // A disk that fills up part way: the file-size limit stops the write,
  // for root too.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  QString error;
  const bool written = writeFile(path, QByteArray(4096, 'x'), &error);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);
  EXPECT_FALSE(written);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(readAll(path), old);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{fileName()});
  // A folder that is gone: nothing written, a reason given.
  EXPECT_FALSE(writeFile(dir.filePath("gone/" + fileName()), old, &error));
}

TEST(PrefsFile, AnUnreadableFileIsKeptAside) {
  QTemporaryDir dir;
  const QString path = dir.filePath(fileName());
  // A folder where the file should be cannot be read.
  ASSERT_TRUE(QDir(dir.path()).mkdir(fileName()));
  EXPECT_EQ(readFile(path).status, ReadStatus::Failed);
  QDir(dir.path()).rmdir(fileName());

  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garbage \xFF\xFE");
  }
  const auto first = keepAside(path);
  ASSERT_TRUE(first);
  EXPECT_EQ(QFileInfo(*first).fileName(), "Quorvane Prefs (illisible).txt");
  EXPECT_EQ(readAll(*first), QByteArray("garbage \xFF\xFE"));
  EXPECT_FALSE(QFileInfo::exists(path));
  // A second one does not replace the first.
  ASSERT_TRUE(writeFile(path, "other"));
  const auto second = keepAside(path);
  ASSERT_TRUE(second);
  EXPECT_EQ(QFileInfo(*second).fileName(), "Quorvane Prefs (illisible 2).txt");
  EXPECT_EQ(readAll(*first), QByteArray("garbage \xFF\xFE"));
  EXPECT_FALSE(keepAside(path)); // nothing left to move
}

TEST(PrefsFile, OnlyAPlainFileOfARealSizeIsRead) {
  QTemporaryDir dir;
  const QString path = dir.filePath(fileName());
  const QByteArray start = "Volume Sonore :@: 20\n";
  auto plain = [&](const QString &name, qint64 size) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(start);
    EXPECT_TRUE(f.resize(size)); // the rest a hole of zero bytes
    return f.fileName();
  };
  const QString fifo = dir.filePath("pipe");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  struct Case {
    const char *what;
    QString target; // what the preferences file is, or links to
    bool link;
    ReadStatus status;
  };
  const Case cases[] = {
      {"a file at the bound", plain("at", MaxFileBytes), false, ReadStatus::Ok},
      {"a byte past the bound", plain("past", MaxFileBytes + 1), false, ReadStatus::Failed},
      {"a link to a 3 GB file", plain("huge", 3LL << 30), true, ReadStatus::Failed},
      {"a link to an endless device", "/dev/zero", true, ReadStatus::Failed},
      {"a link to a pipe no one writes", fifo, true, ReadStatus::Failed},
      {"a link to a folder", dir.path(), true, ReadStatus::Failed},
  };
  for (const Case &c : cases) {
    QFile::remove(path);
    if (c.link)
      ASSERT_TRUE(QFile::link(c.target, path)) << c.what;
    else
      ASSERT_TRUE(QFile::rename(c.target, path)) << c.what;
    const ReadResult r = readFile(path);
    EXPECT_EQ(r.status, c.status) << c.what;
    if (c.status == ReadStatus::Ok)
      EXPECT_EQ(r.parsed.values.text(Key::VolumeSonore), "20") << c.what;
    else
      EXPECT_FALSE(r.error.isEmpty()) << c.what;
  }

  // Kept aside, a link moves as a link: the device is never copied.
  QFile::remove(path);
  ASSERT_TRUE(QFile::link("/dev/zero", path));
  const auto aside = keepAside(path);
  ASSERT_TRUE(aside);
  EXPECT_TRUE(QFileInfo(*aside).isSymLink());
  EXPECT_EQ(QFileInfo(*aside).symLinkTarget(), "/dev/zero");
  EXPECT_FALSE(QFileInfo(path).isSymLink());
}

// Whatever stands at the preferences file's name and is not a plain file
// (a pipe, a link to a device or to the process's memory, a socket, a
// folder) is refused with its reason, at once.
TEST(PrefsFileKinds, WhatIsNotAPlainFileIsRefusedWithoutWaiting) {
  QTemporaryDir dir;
  const std::vector<testsupport::OddEntry> odd = testsupport::oddEntries(dir.path(), fileName());
  ASSERT_FALSE(odd.empty());
  for (const testsupport::OddEntry &e : odd) {
    ReadResult r;
    EXPECT_TRUE(testsupport::returnsWithin([&] { r = readFile(e.path); }, odd)) << e.what;
    EXPECT_EQ(r.status, ReadStatus::Failed) << e.what;
    EXPECT_FALSE(r.error.isEmpty()) << e.what;
  }
}

TEST(PrefsFile, AWriteKilledBeforeItsRenameLeavesNothingForLong) {
  QTemporaryDir dir;
  const QString path = dir.filePath(fileName());
  ASSERT_TRUE(writeFile(path, compose(sampleValues())));
  // A writer killed between its temporary file and the rename leaves that
  // file behind, named as the writer names it.
  {
    QTemporaryFile leftover(path + ".XXXXXX");
    leftover.setAutoRemove(false);
    ASSERT_TRUE(leftover.open());
    leftover.write("half a file");
    ASSERT_FALSE(leftover.fileName().isEmpty()); // named now, as the writer names it before its rename
  }
  QStringList left = QDir(dir.path()).entryList(QDir::Files);
  left.removeOne(fileName());
  ASSERT_EQ(left.size(), 1);
  ASSERT_TRUE(left[0].startsWith(fileName() + ".")) << left[0].toStdString();

  // Names that only look alike stay, and so does what a link points to.
  const QString outside = dir.filePath("outside.txt");
  ASSERT_TRUE(writeFile(outside, "kept"));
  ASSERT_TRUE(QFile::link(outside, dir.filePath(fileName() + ".aB3dE9")));
  const QStringList alike = {fileName() + ".bak",
                             fileName() + ".aB3dE",
                             fileName() + ".aB3dE9x",
                             "Other.txt.aB3dE9",
                             "Quorvane Prefs (illisible).txt",
                             fileName() + ".aB_dE9"};
  for (const QString &name : alike)
    ASSERT_TRUE(writeFile(dir.filePath(name), "x"));
  ASSERT_TRUE(QDir(dir.path()).mkdir(fileName() + ".Fold3r"));

  EXPECT_EQ(removeLeftovers(dir.path()), 2);
  QStringList expected = alike;
  expected << fileName() << "outside.txt";
  expected.sort();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System, QDir::Name), expected);
  EXPECT_TRUE(QFileInfo(dir.filePath(fileName() + ".Fold3r")).isDir());
  EXPECT_EQ(readAll(outside), "kept");
  EXPECT_EQ(readAll(path), compose(sampleValues()));
}

// A writer killed right before its rename, whether it replaces the file or
// a link to one, leaves at most a temporary file that the start's clean-up
// always removes (several kills, as the temporary names are drawn at
// random).
TEST(PrefsFile, EveryWriteKilledBeforeItsRenameLeavesWhatTheCleanUpRemoves) {
  GTEST_FLAG_SET(death_test_style, "fast"); // the child writes in this folder
  constexpr int kKills = 8;
  for (const bool link : {false, true}) {
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName());
    const QString elsewhere = dir.filePath("elsewhere.txt");
    const QByteArray before = compose(sampleValues());
    ASSERT_TRUE(writeFile(link ? elsewhere : path, before));
    if (link) {
      ASSERT_TRUE(QFile::link(elsewhere, path));
    }
    for (int i = 0; i < kKills; ++i) {
      EXPECT_EXIT(
          {
            alarm(20); // a child that cannot reach the seam ends by the alarm, not the kill
            Fncts::testing::SetBeforeAtomicRename([](const QString &) { ::raise(SIGKILL); });
            writeFile(path, "Volume Sonore :@: 99\n");
            std::_Exit(0);
          },
          testing::KilledBySignal(SIGKILL), "")
          << (link ? "link, kill " : "file, kill ") << i;
    }
    // Replacing a file, the system may hold the temporary file without a
    // name until the rename: then a kill leaves nothing.
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::System);
    left.removeOne(fileName());
    left.removeOne("elsewhere.txt");
    if (link || !left.isEmpty()) {
      EXPECT_EQ(left.size(), kKills) << (link ? "link" : "file");
    }
    EXPECT_EQ(removeLeftovers(dir.path()), left.size()) << left.join(' ').toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System, QDir::Name),
              link ? QStringList({"Quorvane Prefs.txt", "elsewhere.txt"}) : QStringList({"Quorvane Prefs.txt"}))
        << (link ? "link" : "file");
    EXPECT_EQ(readAll(path), before) << "the file is as before the killed writes";
    EXPECT_EQ(QFileInfo(path).isSymLink(), link);
  }
}

// Kept as a link into another folder (a dotfile manager's), the file is
// written beside the file the link leads to: a writer killed before its
// rename leaves its temporary file there, under the preferences file's own
// name, and the start's clean-up looks there too; the other files of that
// folder stay, whatever their names.
TEST(PrefsFile, AWriteThroughALinkKilledBeforeItsRenameIsCleanedUpBesideItsTarget) {
  GTEST_FLAG_SET(death_test_style, "fast");
  QTemporaryDir dir, store;
  const QString path = dir.filePath(fileName());
  const QString target = store.filePath("quorvane.txt");
  const QByteArray before = compose(sampleValues());
  ASSERT_TRUE(writeFile(target, before));
  ASSERT_TRUE(QFile::link(target, path));
  const QStringList others = {"quorvane.txt.aB3dE9", "notes.txt.backup", fileName() + ".bak"};
  for (const QString &name : others)
    ASSERT_TRUE(writeFile(store.filePath(name), "theirs"));
  EXPECT_EXIT(
      {
        alarm(20);
        Fncts::testing::SetBeforeAtomicRename([](const QString &) { ::raise(SIGKILL); });
        writeFile(path, "Volume Sonore :@: 99\n");
        std::_Exit(0);
      },
      testing::KilledBySignal(SIGKILL), "");
  QStringList left = QDir(store.path()).entryList(QDir::Files | QDir::System);
  for (const QString &name : others + QStringList{"quorvane.txt"})
    left.removeOne(name);
  ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
  EXPECT_TRUE(Fncts::IsAtomicWriteLeftover(fileName(), left[0])) << left[0].toStdString();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System), QStringList{fileName()});

  EXPECT_EQ(removeLeftovers(dir.path()), 1);
  QStringList expected = others + QStringList{"quorvane.txt"};
  expected.sort();
  EXPECT_EQ(QDir(store.path()).entryList(QDir::Files | QDir::System, QDir::Name), expected);
  EXPECT_EQ(readAll(path), before);
  EXPECT_TRUE(QFileInfo(path).isSymLink());

  // Written whole, the file it leads to takes the new text; the link stays.
  ASSERT_TRUE(writeFile(path, "Volume Sonore :@: 99\n"));
  EXPECT_EQ(readAll(target), "Volume Sonore :@: 99\n");
  EXPECT_EQ(QFileInfo(path).symLinkTarget(), target);
}

// A preferences file is a few kilobytes: reading one sets aside memory in
// its measure, not a block of the whole bound.
TEST(PrefsFile, ReadingTheFileTakesNoBlockNearTheBound) {
  if (!testsupport::LargestBlockWatch::available())
    GTEST_SKIP() << "needs the sanitizer's allocation hooks";
  QTemporaryDir dir;
  const QString path = dir.filePath(fileName());
  Values values;
  values.set(Key::VolumeSonore, intText(20));
  ASSERT_TRUE(writeFile(path, compose(values)));
  testsupport::LargestBlockWatch watch;
  const ReadResult read = readFile(path);
  EXPECT_EQ(read.status, ReadStatus::Ok);
  EXPECT_EQ(read.parsed.values.text(Key::VolumeSonore), "20");
  EXPECT_LT(watch.largestBlock(), size_t(MaxFileBytes / 16));
}
