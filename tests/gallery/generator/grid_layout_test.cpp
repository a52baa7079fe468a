// The built-in grid laid out by a real browser (headless Chromium, when it
// is installed): every cell keeps its frame's width whatever its caption,
// so the columns line up on a wide screen and two cells stand abreast on a
// phone.
#include "GenFixtures.h"
#include "TestSupport.h"
#include "gallery/generator/GalleryRun.h"
#include "gallery/list/PictureList.h"
#include "gallery/models/ThemeLoad.h"
#include "platform/fakes/FakePlatform.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <cmath>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QString chromium() {
  for (const char *name : {"chromium", "chromium-browser", "google-chrome"}) {
    const QString found = QStandardPaths::findExecutable(QLatin1String(name));
    if (!found.isEmpty())
      return found;
  }
  return QString();
}

// Measures the real cells of the page in the browser and writes them, as
// JSON, into the page itself, which the browser then prints.
const char *kProbe = R"(<script>
window.addEventListener('load', () => {
  const out = [];
  for (const c of document.querySelectorAll('.cell:not([data-n="?"])')) {
    const r = c.getBoundingClientRect(), f = c.querySelector('.frame').getBoundingClientRect();
    const cap = c.querySelector('figcaption');
    out.push({left: r.left, top: r.top, width: r.width, frame: f.width, capW: cap.getBoundingClientRect().width,
              capScroll: cap.scrollWidth, capH: cap.getBoundingClientRect().height,
              line: parseFloat(getComputedStyle(cap).lineHeight)});
  }
  const pre = document.createElement('pre');
  pre.id = 'probe';
  pre.textContent = 'CELLS' + '=' + JSON.stringify(out) + '=' + 'END';
  document.body.appendChild(pre);
});
</script></body>)";

// Runs a built-in layout (0 the grid, 2 the horizontal list) over pictures
// of the given names and lays its index page out in the browser at the
// given width: the cells as the probe measured them.
void layOut(const QStringList &names, int layout, int width, QJsonArray *cells, QString *dom) {
  const QString browser = chromium();
  platform::fakes::FakePlatform fake;
  QTemporaryDir tmp;
  const QString src = tmp.filePath(QStringLiteral("src")), dest = tmp.filePath(QStringLiteral("gal"));
  QDir().mkpath(src);
  genfix::makeGalleryFolders(dest);
  GalrList::PictureList list;
  for (const QString &n : names) {
    const QString file = src + u'/' + n + QStringLiteral(".jpg");
    ASSERT_TRUE(genfix::writeFile(file, genfix::jpeg(400, 300)));
    ASSERT_FALSE(list.AddElt(file, QStringLiteral(".jpg"), false)) << n.toStdString();
  }
  GalrModels::BuiltInLayouts res{testsupport::resourcesDir()};
  gen::RunSnapshot snap;
  snap.dest = dest;
  snap.title = QStringLiteral("Grille");
  snap.theme = GalrModels::LoadBuiltIn(res, layout).theme;
  snap.params.rows = 4, snap.params.cols = 5;
  snap.params.thbW = 200, snap.params.thbH = 200;
  snap.params.pctW = 400, snap.params.pctH = 400;
  snap.workers = 2;
  snap.pictures = genfix::picturesOf(list);
  gen::RunProgress progress;
  const gen::RunResult out = gen::RunGallery(snap, progress);
  ASSERT_TRUE(out.failures.isEmpty()) << out.failures.join(u',').toStdString();

  QString page = QString::fromUtf8(genfix::readFile(dest + QStringLiteral("/index.html")));
  ASSERT_TRUE(page.contains(QStringLiteral("</body>")));
  page.replace(QStringLiteral("</body>"), QString::fromUtf8(kProbe));
  const QString probe = dest + QStringLiteral("/probe.html");
  ASSERT_TRUE(genfix::writeFile(probe, page.toUtf8()));

  QProcess p;
  p.setProcessChannelMode(QProcess::SeparateChannels);
  QStringList args{QStringLiteral("--headless"),
                   QStringLiteral("--disable-gpu"),
                   QStringLiteral("--disable-quic"),
                   QStringLiteral("--disable-background-networking"),
                   QStringLiteral("--disable-component-update"),
                   QStringLiteral("--disable-sync"),
                   QStringLiteral("--no-first-run"),
                   QStringLiteral("--user-data-dir=") + tmp.filePath(QStringLiteral("profile")),
                   QStringLiteral("--window-size=%1,1000").arg(width),
                   QStringLiteral("--dump-dom"),
                   QUrl::fromLocalFile(probe).toString()};
  // Chromium will not start as root with its sandbox; anyone else keeps it.
  if (::geteuid() == 0)
    args.prepend(QStringLiteral("--no-sandbox"));
  p.start(browser, args);
  ASSERT_TRUE(p.waitForFinished(120000)) << "Chromium did not finish";
  *dom = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression cellsLine(QStringLiteral("CELLS=(.*)=END"));
  const QRegularExpressionMatch m = cellsLine.match(*dom);
  ASSERT_TRUE(m.hasMatch()) << p.readAllStandardError().toStdString();
  *cells = QJsonDocument::fromJson(m.captured(1).toUtf8()).array();
}

class GenGridLayout : public ::testing::TestWithParam<int> {};

TEST_P(GenGridLayout, CellsKeepTheirFrameWidthWhateverTheCaption) {
  if (chromium().isEmpty())
    GTEST_SKIP() << "no Chromium to lay the page out";
  // Camera names of 30 characters and more, short ones, and one of 200.
  QStringList names;
  for (int i = 1; i <= 9; ++i)
    names << QStringLiteral("PXL_2024061%1_183512345_PORTRAIT_ORIGINAL").arg(i);
  names << QStringLiteral("a") << QStringLiteral("IMG_0002") << QString(200, QLatin1Char('W'))
        << QStringLiteral("Vacances d'été à Saint-Jean-de-Luz, la plage au couchant");
  const int width = GetParam();
  QJsonArray cells;
  QString dom;
  ASSERT_NO_FATAL_FAILURE(layOut(names, 0, width, &cells, &dom));
  ASSERT_EQ(cells.size(), names.size());

  QSet<int> lefts;
  double cellWidth = -1;
  for (int i = 0; i < cells.size(); ++i) {
    const QJsonObject c = cells[i].toObject();
    const double w = c["width"].toDouble();
    // The cell is its frame's width; the caption stays inside it, on two
    // lines at most.
    EXPECT_NEAR(w, c["frame"].toDouble(), 0.5) << "cell " << i + 1;
    EXPECT_LE(c["capW"].toDouble(), w + 0.5) << "cell " << i + 1;
    EXPECT_LE(c["capScroll"].toDouble(), std::ceil(w) + 1) << "cell " << i + 1;
    EXPECT_LE(c["capH"].toDouble(), 2 * c["line"].toDouble() + 1) << "cell " << i + 1;
    if (cellWidth < 0)
      cellWidth = w;
    EXPECT_NEAR(w, cellWidth, 0.5) << "cell " << i + 1 << ": all cells alike";
    lefts.insert(int(std::lround(c["left"].toDouble())));
  }
  // The columns line up: five on a wide screen (four rows of five per
  // page), two on a phone.
  EXPECT_EQ(lefts.size(), width >= 1000 ? 5 : 2) << dom.toStdString().substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(Widths, GenGridLayout, ::testing::Values(390, 1600));

// The horizontal list: on a wide screen a long caption wraps inside its
// cell, which keeps its frame's width, instead of widening it past the
// screen; on a phone the frames follow the screen's width and never
// collapse around their captions.
class GenListHLayout : public ::testing::TestWithParam<int> {};

TEST_P(GenListHLayout, CaptionsWrapInsideTheirCells) {
  if (chromium().isEmpty())
    GTEST_SKIP() << "no Chromium to lay the page out";
  const QStringList names{QStringLiteral("a"), QString(200, QLatin1Char('W')),
                          QStringLiteral("PXL_20240611_183512345_PORTRAIT_ORIGINAL_et_encore_un_peu_plus_long"),
                          QStringLiteral("Vacances d'été à Saint-Jean-de-Luz, la plage au couchant, le soir")};
  const int width = GetParam();
  QJsonArray cells;
  QString dom;
  ASSERT_NO_FATAL_FAILURE(layOut(names, 2, width, &cells, &dom));
  ASSERT_EQ(cells.size(), names.size());
  for (int i = 0; i < cells.size(); ++i) {
    const QJsonObject c = cells[i].toObject();
    const double w = c["width"].toDouble();
    EXPECT_LE(c["capW"].toDouble(), w + 0.5) << "cell " << i + 1;
    EXPECT_LE(c["capScroll"].toDouble(), std::ceil(w) + 1) << "cell " << i + 1;
    if (width >= 1000)
      EXPECT_NEAR(w, c["frame"].toDouble(), 0.5) << "cell " << i + 1;
    else
      EXPECT_GE(c["frame"].toDouble(), width / 2) << "cell " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, GenListHLayout, ::testing::Values(390, 1600));

} // namespace
