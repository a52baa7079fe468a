#include "GenFixtures.h"
#include "GenTemplates.h"
#include "QtPrint.h"
#include "StopHold.h"
#include "TestSupport.h"
#include "gallery/generator/GalleryRun.h"
#include "gallery/generator/GalleryText.h"
#include "gallery/generator/PictureWriter.h"
#include "gallery/generator/WriteFailure.h"
#include "gallery/list/WebNames.h"
#include "platform/fakes/FakePlatform.h"
#include "text/Localisation.h"
#include "util/plain/PictureLimits.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

struct Fixture {
  QTemporaryDir tmp;
  QString src, dest;
  gen::RunSnapshot snap;
  Fixture(const QString &layout, int count) {
    src = tmp.filePath(QStringLiteral("src"));
    dest = tmp.filePath(QStringLiteral("gal"));
    QDir().mkpath(src);
    genfix::makeGalleryFolders(dest);
    snap.dest = dest;
    snap.title = QStringLiteral("Été <i>&</i> \"{Vlmr-Kit:GalCreated}\"");
    snap.theme = genfix::theme(layout);
    snap.params.rows = 2, snap.params.cols = 2;
    snap.params.thbW = 60, snap.params.thbH = 45;
    snap.params.pctW = 200, snap.params.pctH = 200;
    snap.workers = 2;
    for (int i = 1; i <= count; ++i) {
      const QString name = i == 2 ? QStringLiteral("<b>&'\"") : QStringLiteral("Photo %1").arg(i);
      const QString file = src + u'/' + name + QStringLiteral(".jpg");
      QByteArray jpeg = genfix::jpeg(300 + 10 * i, 200);
      if (i == 3)
        jpeg = genfix::withOrientation(jpeg, 6);
      EXPECT_TRUE(genfix::writeFile(file, jpeg));
      add(file, name, QStringLiteral(".jpg"));
    }
  }
  void add(const QString &file, const QString &name, const QString &ext) {
    gen::RunPicture p;
    p.number = int(snap.pictures.size()) + 1;
    p.path = file;
    p.name = name;
    p.ext = ext;
    p.purgedName = GalrList::EpurSaufCarAutoris(name, true);
    p.date = QStringLiteral("2026-01-0%1 10:00 <&>").arg(p.number);
    snap.pictures << p;
  }
  gen::RunResult run(const std::atomic<bool> *stop = nullptr) {
    gen::RunProgress progress;
    progress.stop = stop;
    gen::RunResult r = gen::RunGallery(snap, progress);
    lastCounter = progress.counter.load();
    return r;
  }
  QStringList html() const {
    QStringList out;
    QDirIterator it(dest, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
      out << it.next();
    out.sort();
    return out;
  }
  int lastCounter = 0;
};

// Reads a page as XML: every href and src must name a file of the
// gallery; returns the page's text content.
QString checkPage(const QString &page) {
  QFile f(page);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&f);
  QString text;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      EXPECT_NE(xml.name().toString(), QStringLiteral("b")) << page.toStdString() << ": a value became markup";
      EXPECT_NE(xml.name().toString(), QStringLiteral("i")) << page.toStdString() << ": a value became markup";
      for (const char *attr : {"href", "src"}) {
        const QString link = xml.attributes().value(QLatin1String(attr)).toString();
        if (link.isEmpty())
          continue;
        EXPECT_FALSE(link.contains(QStringLiteral("Vlmr-Kit"))) << page.toStdString() << ": " << link.toStdString();
        const QString target = QFileInfo(page).dir().filePath(QUrl::fromPercentEncoding(link.toUtf8()));
        EXPECT_TRUE(QFileInfo(target).isFile()) << page.toStdString() << " links to " << link.toStdString();
      }
    } else if (xml.isCharacters()) {
      text += xml.text();
    }
  }
  EXPECT_FALSE(xml.hasError()) << page.toStdString() << ": " << xml.errorString().toStdString();
  return text;
}

void checkTidy(const QString &page) {
  const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
  if (tidy.isEmpty())
    GTEST_SKIP() << "tidy is not installed";
  QProcess p;
  p.start(tidy, {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("-utf8"), page});
  ASSERT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitCode(), 0) << page.toStdString() << "\n" << p.readAllStandardError().toStdString();
}

class GenRunLayouts : public ::testing::TestWithParam<const char *> {};

TEST_P(GenRunLayouts, WritesAGalleryWhoseLinksResolveAndValuesStayText) {
  platform::fakes::FakePlatform fake;
  const QString layout = QString::fromLatin1(GetParam());
  Fixture fx(layout, 5);
  fx.snap.copyOrgs = layout == QLatin1String("ListV");
  fx.snap.variableFrame = layout == QLatin1String("ListH");
  const gen::RunResult r = fx.run();
  EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join(u',').toStdString();
  EXPECT_TRUE(r.message.isEmpty());
  EXPECT_TRUE(r.internalError.isEmpty());
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(r.processed, 5);
  EXPECT_EQ(fx.lastCounter, 5);

  const QDir dest(fx.dest);
  const bool grid = layout == QLatin1String("GridG");
  EXPECT_EQ(QFileInfo::exists(dest.filePath("index2.html")), grid);
  EXPECT_EQ(QFileInfo::exists(dest.filePath("index3.html")), false);
  EXPECT_EQ(QFileInfo::exists(dest.filePath("anx/ImgGal.png")), grid);
  EXPECT_EQ(QFileInfo::exists(dest.filePath("anx/ImgDwn.png")), layout == QLatin1String("ListV"));
  EXPECT_EQ(QFileInfo::exists(dest.filePath("anx/ImgRht.png")), layout == QLatin1String("ListH"));
  EXPECT_TRUE(QFileInfo::exists(dest.filePath("anx/styl_gal.css")));
  EXPECT_EQ(QFileInfo::exists(dest.filePath("orgs/b.jpg")), fx.snap.copyOrgs);
  // The picture with EXIF orientation 6 is shown upright: taller than wide.
  const QImage turned(dest.filePath("picts/Photo_3.jpg"));
  EXPECT_EQ(turned.size(), QSize(121, 200)); // stored 330 x 200
  EXPECT_EQ(QImageReader(dest.filePath("thumbs/Photo_1.jpg")).size(), QSize(60, 39));

  const QStringList pages = fx.html();
  EXPECT_EQ(pages.size(), 5 + (grid ? 2 : 1));
  for (const QString &page : pages) {
    const QString text = checkPage(page);
    EXPECT_TRUE(text.contains(QStringLiteral("Été <i>&</i> \"{Vlmr-Kit:GalCreated}\""))) << page.toStdString();
    checkTidy(page);
  }
  const QString second = checkPage(dest.filePath("pages/b.html"));
  EXPECT_TRUE(second.contains(QStringLiteral("<b>&'\""))) << second.toStdString();
  EXPECT_TRUE(second.contains(QStringLiteral("2026-01-02 10:00 <&> .jpg 320 x 200")));
  EXPECT_TRUE(second.contains(QStringLiteral("2/5 {Vlmr-Kit:GalCreated}")));
  const QString index = checkPage(dest.filePath("index.html"));
  EXPECT_TRUE(index.contains(QStringLiteral("<b>&'\" 2/5")));
  EXPECT_TRUE(index.contains(QStringLiteral("2026-01-01 12:00"))) << index.toStdString();
  if (grid) {
    EXPECT_TRUE(index.contains(QStringLiteral("1-4 | 5")));
    const QString last = genfix::readFile(dest.filePath("index2.html"));
    EXPECT_TRUE(last.contains(QStringLiteral("<p class=\"cols\">1</p>"))); // picture 5 alone in its first row
  } else {
    // The amount 0120 of the key line: the list size is the frame plus 120.
    EXPECT_TRUE(index.contains(QStringLiteral(" / %1").arg(layout == QLatin1String("ListV") ? 60 + 120 : 45 + 120)))
        << index.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, GenRunLayouts, ::testing::Values("GridG", "ListV", "ListH"));

TEST(GenRun, UnreadablePicturesAreLeftOutWithoutGapsInTheNumbers) {
  platform::fakes::FakePlatform fake;
  Fixture fx(QStringLiteral("GridG"), 3);
  fx.snap.params.formFich = 2;
  const QString bad = fx.src + QStringLiteral("/bad.jpg"), narrow = fx.src + QStringLiteral("/narrow.png");
  genfix::writeFile(bad, "no picture");
  QImage(9, 40, QImage::Format_RGB32).save(narrow);
  fx.snap.pictures.insert(1, fx.snap.pictures.takeLast());
  fx.add(bad, QStringLiteral("bad"), QStringLiteral(".jpg"));
  fx.snap.pictures.move(3, 0);
  fx.add(narrow, QStringLiteral("narrow"), QStringLiteral(".png"));
  const gen::RunResult r = fx.run();
  EXPECT_EQ(r.failures, (QStringList{"bad.jpg (illisible)", "narrow.png (image trop petite)"}));
  EXPECT_EQ(r.processed, 3);
  EXPECT_EQ(fx.lastCounter, 5);
  EXPECT_EQ(QDir(fx.dest + "/picts").entryList(QDir::Files), (QStringList{"1.jpg", "2.jpg", "3.jpg"}));
  for (const QString &page : fx.html())
    checkPage(page);
}

// Each picture the run refuses is named with the reason the user can act
// on, as a file that could not be written is.
TEST(GenRun, ARefusedPictureIsNamedWithItsReason) {
  platform::fakes::FakePlatform fake;
  Fixture fx(QStringLiteral("GridG"), 1);
  const QByteArray good = genfix::jpeg(64, 48);
  const struct {
    const char *name;
    std::function<bool(const QString &path)> make;
    const char *reason;
  } rows[] = {
      {"text.jpg", [](const QString &p) { return genfix::writeFile(p, "no picture here"); }, "illisible"},
      {"cut.png",
       [&](const QString &p) {
         QByteArray png;
         QBuffer b(&png);
         b.open(QIODevice::WriteOnly);
         QImage(64, 48, QImage::Format_RGB32).save(&b, "PNG");
         return genfix::writeFile(p, png.left(40)); // the header, no picture data
       },
       "illisible"},
      {"thin.png", [](const QString &p) { return QImage(40, 9, QImage::Format_RGB32).save(p); }, "image trop petite"},
      {"gone.jpg", [&](const QString &p) { return genfix::writeFile(p, good) && QFile::remove(p); }, "introuvable"},
      {"link.jpg",
       [&](const QString &p) {
         return genfix::writeFile(p + QStringLiteral(".target"), good) && QFile::link(p + QStringLiteral(".target"), p);
       },
       "lien symbolique"},
      // What is not a plain file, in the add rule's words.
      {"folder.jpg", [](const QString &p) { return QDir().mkpath(p); }, "dossier"},
      {"pipe.jpg", [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
       "pas un fichier ordinaire"},
  };
  QStringList expected;
  for (const auto &row : rows) {
    const QString name = QString::fromLatin1(row.name);
    const QString path = fx.src + u'/' + name;
    ASSERT_TRUE(row.make(path)) << row.name;
    fx.add(path, QFileInfo(name).completeBaseName(), u'.' + QFileInfo(name).suffix());
    expected << name + QStringLiteral(" (") + QString::fromUtf8(row.reason) + u')';
  }
  const gen::RunResult r = fx.run();
  EXPECT_EQ(r.failures, expected);
  EXPECT_EQ(r.processed, 1);
}

// A picture the system will not let the run open is named with the
// system's reason. The run is made on a thread whose file access is that
// of an ordinary user, so that a file without read permission cannot be
// read even when the tests run as root.
TEST(GenRun, APictureThatCannotBeOpenedIsNamedWithTheSystemsReason) {
  platform::fakes::FakePlatform fake;
  Fixture fx(QStringLiteral("GridG"), 1);
  const QString locked = fx.src + QStringLiteral("/locked.jpg");
  ASSERT_TRUE(genfix::writeFile(locked, genfix::jpeg(64, 48)));
  ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
  fx.add(locked, QStringLiteral("locked"), QStringLiteral(".jpg"));
  // The user of that thread may go through the folders and write the gallery.
  QDirIterator it(fx.tmp.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  QStringList folders{fx.tmp.path()};
  while (it.hasNext())
    folders << it.next();
  for (const QString &f : folders)
    ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0777), 0) << f.toStdString();
  bool opened = true;
  gen::RunResult r;
  std::thread run([&] {
    if (::geteuid() == 0)
      ::setfsuid(65534); // this thread and those it starts only
    opened = QFile(locked).open(QIODevice::ReadOnly);
    if (!opened)
      r = fx.run();
  });
  run.join();
  if (opened)
    GTEST_SKIP() << "a file without read permission can still be read here";
  EXPECT_EQ(r.failures, QStringList{QStringLiteral("locked.jpg (permission refusée)")});
  EXPECT_EQ(r.processed, 1);
}

// TIFF and WebP sources, written by Qt, make their pictures and thumbnails
// like the others.
TEST(GenRun, TiffAndWebpSourcesMakeTheirPictures) {
  platform::fakes::FakePlatform fake;
  Fixture fx(QStringLiteral("GridG"), 0);
  fx.snap.params.formFich = 2;
  for (const char *name : {"scan.tif", "scan.tiff", "photo.webp"}) {
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(QColor(200, 60, 30));
    const QString file = fx.src + u'/' + QLatin1String(name);
    ASSERT_TRUE(picture.save(file)) << name;
    const QString ext = QFileInfo(file).suffix();
    fx.add(file, QFileInfo(file).completeBaseName(), u'.' + ext);
  }
  const gen::RunResult r = fx.run();
  EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join(' ').toStdString();
  EXPECT_EQ(r.processed, 3);
  EXPECT_EQ(QDir(fx.dest + "/picts").entryList(QDir::Files), (QStringList{"1.jpg", "2.jpg", "3.jpg"}));
  for (const QString &made : QDir(fx.dest + "/picts").entryList(QDir::Files))
    EXPECT_EQ(QImage(fx.dest + "/picts/" + made).size(), QSize(120, 80)) << made.toStdString();
}

// A small file whose header claims a picture past the picture-size limit
// is reported as unreadable before any decoding, and nothing of it is
// published.
TEST(GenRun, AHeaderClaimingAHugePictureIsRefusedUnread) {
  platform::fakes::FakePlatform fake;
  if (Fncts::PictureSizeAllowed(QSize(65500, 65500)))
    GTEST_SKIP() << "this machine's picture-size limit allows 65500 x 65500";
  Fixture fx(QStringLiteral("GridG"), 2);
  const QByteArray small = genfix::jpeg(64, 48);
  const QString bomb = fx.src + QStringLiteral("/bomb.jpg");
  ASSERT_TRUE(genfix::writeFile(bomb, genfix::withClaimedSize(small, 65500, 65500)));
  ASSERT_LT(QFileInfo(bomb).size(), 4096);
  ASSERT_EQ(QImageReader(bomb).size(), QSize(65500, 65500));
  fx.add(bomb, QStringLiteral("bomb"), QStringLiteral(".jpg"));
  const gen::RunResult r = fx.run();
  EXPECT_EQ(r.failures, QStringList{QStringLiteral("bomb.jpg (image trop grande)")});
  EXPECT_EQ(r.processed, 2);
  EXPECT_FALSE(QFileInfo::exists(fx.dest + "/picts/bomb.jpg"));
  EXPECT_FALSE(QFileInfo::exists(fx.dest + "/pages/bomb.html"));
  EXPECT_FALSE(gen::SourceSize(bomb).isValid());
  EXPECT_TRUE(gen::ReadSource(bomb, 100, 100).image.isNull());
}

// The workers prepare ahead within a memory budget: one far too small for a
// single picture still lets every picture through, one at a time, in the
// list's order, and the gallery is the same to the byte.
TEST(GenRun, AMemoryBudgetBoundsTheLookAheadNotTheGallery) {
  platform::fakes::FakePlatform fake;
  Fixture fx(QStringLiteral("GridG"), 9);
  fx.snap.workers = 4;
  auto files = [&] {
    QMap<QString, QByteArray> out;
    QDirIterator it(fx.dest, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = it.next();
      out.insert(f, genfix::readFile(f));
    }
    return out;
  };
  const gen::RunResult wide = fx.run();
  ASSERT_TRUE(wide.failures.isEmpty());
  const auto expected = files();
  QDir(fx.dest).removeRecursively();
  genfix::makeGalleryFolders(fx.dest);
  fx.snap.memoryBudget = 1;
  const gen::RunResult narrow = fx.run();
  EXPECT_TRUE(narrow.failures.isEmpty()) << narrow.failures.join(u',').toStdString();
  EXPECT_EQ(narrow.processed, 9);
  EXPECT_EQ(files(), expected);
}

// A gallery written onto a disk that fills up: each file that did not fit
// is reported with the system's reason, and no index page or picture page
// claims the gallery; the pictures that fitted stay.
TEST(GenRun, AFullDiskIsNamedAndNoIndexClaimsTheGallery) {
  platform::fakes::FakePlatform fake;
  QTemporaryDir tmp;
  const testsupport::ScopedTmpfs disk(tmp.filePath(QStringLiteral("disk")), QStringLiteral("size=512k"));
  if (!disk.mounted())
    GTEST_SKIP() << "a tmpfs cannot be mounted here (not root)";
  Fixture fx(QStringLiteral("GridG"), 0);
  fx.dest = tmp.filePath(QStringLiteral("disk/gal"));
  fx.snap.dest = fx.dest;
  genfix::makeGalleryFolders(fx.dest);
  fx.snap.params.pctW = 240, fx.snap.params.pctH = 240; // noise at quality 100: about 90 KB each
  for (int i = 1; i <= 12; ++i) {
    // Noise weighs what a photo does: no JPEG makes it small.
    QImage img(800, 600, QImage::Format_RGB32);
    quint32 seed = 77u * i;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        img.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
    const QString file = fx.src + QStringLiteral("/n%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
    ASSERT_TRUE(img.save(file, "JPEG", 95));
    fx.add(file, QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral(".jpg"));
  }
  const gen::RunResult r = fx.run();
  ASSERT_FALSE(r.failures.isEmpty());
  EXPECT_TRUE(r.message.isEmpty());
  for (const QString &line : r.failures)
    EXPECT_TRUE(line.endsWith(QStringLiteral(" (disque plein)"))) << line.toStdString();
  EXPECT_LT(r.failures.size(), 12) << "some pictures fit";
  const QStringList written = QDir(fx.dest + QStringLiteral("/picts")).entryList(QDir::Files);
  EXPECT_FALSE(written.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(fx.dest + QStringLiteral("/index.html")));
  EXPECT_TRUE(QDir(fx.dest + QStringLiteral("/pages")).isEmpty());
}

// The report's words for the system's reasons.
TEST(GenRun, AWriteFailureLineNamesTheSystemsReason) {
  const struct {
    int error;
    const char *line;
  } rows[] = {
      {ENOSPC, "a.jpg (disque plein)"},           {EDQUOT, "a.jpg (disque plein)"},
      {EACCES, "a.jpg (permission refusée)"},     {EPERM, "a.jpg (permission refusée)"},
      {EROFS, "a.jpg (disque en lecture seule)"}, {0, "a.jpg"},
  };
  for (const auto &r : rows)
    EXPECT_EQ(gen::WriteFailureLine(QStringLiteral("a.jpg"), r.error), QString::fromUtf8(r.line)) << r.error;
  EXPECT_FALSE(Localisation::RaisonSysteme(EIO).isEmpty());
  EXPECT_FALSE(Localisation::RaisonSysteme(EXDEV).isEmpty()); // any other: the system's own words
}

TEST(GenRun, NoUsablePictureGivesTheOneMessageAndNoIndex) {
  platform::fakes::FakePlatform fake;
  Fixture fx(QStringLiteral("ListV"), 0);
  const gen::RunResult r = fx.run();
  EXPECT_EQ(r.message, Localisation::Txt_AucuneImgValid());
  EXPECT_FALSE(QFileInfo::exists(fx.dest + "/index.html"));
  EXPECT_TRUE(QFileInfo::exists(fx.dest + "/anx/styl_gal.css")); // the "anx" files are still written
}

TEST(GenRun, AStoppedRunWritesNoIndexPage) {
  platform::fakes::FakePlatform fake;
  {
    Fixture fx(QStringLiteral("GridG"), 3);
    std::atomic<bool> stop{true};
    const gen::RunResult r = fx.run(&stop);
    EXPECT_TRUE(r.stopped);
    EXPECT_TRUE(QDir(fx.dest + "/picts").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fx.dest + "/index.html"));
  }
  // Stopped from another thread while the pictures are being written: the
  // run is held before its fourth picture until the stop comes.
  Fixture fx(QStringLiteral("GridG"), 6);
  std::atomic<bool> stop{false};
  const auto hold = testsupport::holdRun(gen::testing::RunStep::Picture, 4, &stop, testsupport::RunAt::Hold);
  gen::RunProgress progress;
  progress.stop = &stop;
  gen::RunResult r;
  std::thread run([&] { r = gen::RunGallery(fx.snap, progress); });
  const bool reached = testsupport::spinUntil([&] { return hold.reached(); });
  stop = true;
  run.join();
  ASSERT_TRUE(reached) << "the run never came to its fourth picture";
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.message, Localisation::Txt_AucuneImgValid());
  EXPECT_FALSE(QFileInfo::exists(fx.dest + "/index.html"));
  EXPECT_EQ(QDir(fx.dest + "/picts").entryList(QDir::Files).size(), 3);
}

// A stop at each step of a run, the pages' included: the gallery folder
// then holds no page of the run, so no link that leads nowhere, and an
// update afterwards completes the gallery.
TEST(GenRun, AStopAtAnyStepLeavesNoPageAndAnUpdateCompletesTheGallery) {
  platform::fakes::FakePlatform fake;
  using gen::testing::RunStep;
  // Ten pictures on pages of 2 x 3: the second page ends with picture 10
  // alone in its second row, followed by two empty cells.
  const struct {
    RunStep step;
    int position;
  } stops[] = {
      {RunStep::Picture, 1},   {RunStep::Picture, 6},   {RunStep::Picture, 10}, {RunStep::IndexPage, 1},
      {RunStep::Row, 1},       {RunStep::Cell, 1},      {RunStep::Cell, 5},     {RunStep::Row, 4},
      {RunStep::IndexPage, 2}, {RunStep::Cell, 8},      {RunStep::Row, 10},     {RunStep::Cell, 10},
      {RunStep::EmptyCell, 2}, {RunStep::EmptyCell, 3}, {RunStep::Pages, 0},
  };
  for (const auto &at : stops) {
    SCOPED_TRACE(testing::Message() << "step " << int(at.step) << " at " << at.position);
    Fixture fx(QStringLiteral("GridG"), 10);
    fx.snap.params.rows = 2, fx.snap.params.cols = 3;
    std::atomic<bool> stop{false};
    {
      const auto stopper = testsupport::holdRun(at.step, at.position, &stop);
      const gen::RunResult r = fx.run(&stop);
      ASSERT_TRUE(stopper.reached());
      EXPECT_TRUE(r.stopped);
      EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join(u',').toStdString();
    }
    EXPECT_EQ(fx.html(), QStringList());
    const int picts = int(QDir(fx.dest + "/picts").entryList(QDir::Files).size());
    EXPECT_EQ(picts, at.step == RunStep::Picture ? at.position - 1 : 10);

    stop = false;
    fx.snap.update = true;
    const gen::RunResult again = fx.run(&stop);
    EXPECT_FALSE(again.stopped);
    EXPECT_TRUE(again.failures.isEmpty()) << again.failures.join(u',').toStdString();
    const QStringList pages = fx.html();
    EXPECT_EQ(pages.size(), 10 + 2);
    for (const QString &page : pages)
      checkPage(page);

    // A stopped update of the whole gallery leaves the pages it had.
    const auto stopper = testsupport::holdRun(at.step, at.position, &stop);
    EXPECT_TRUE(fx.run(&stop).stopped);
    EXPECT_EQ(fx.html(), pages);
    for (const QString &page : pages)
      checkPage(page);
  }
}

TEST(GenRun, AnUnchangedSecondRunInUpdateModeKeepsEveryFile) {
  platform::fakes::FakePlatform fake;
  Fixture fx(QStringLiteral("GridG"), 3);
  fx.snap.copyOrgs = true;
  const gen::RunResult first = fx.run();
  ASSERT_TRUE(first.failures.isEmpty());
  EXPECT_GT(first.written, 0);
  fx.snap.update = true;
  const gen::RunResult again = fx.run();
  EXPECT_TRUE(again.failures.isEmpty()) << again.failures.join(u',').toStdString();
  EXPECT_EQ(again.written, 0);
  EXPECT_EQ(again.kept, first.written);
  // Without update mode the existing files make the writes fail.
  fx.snap.update = false;
  EXPECT_FALSE(fx.run().failures.isEmpty());
}

} // namespace
