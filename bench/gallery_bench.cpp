// Headless gallery generation on a folder of photos: the real run code, no
// window. The photos go into the picture list through its add rule (the
// folder walk, the purge, the duplicates and the 999 limit of the window),
// the run uses a built-in layout with its defaults, as the window does
// after choosing it. Prints the pictures added and refused, the wall time,
// the peak resident memory, the resident memory before and after the run,
// and the files written (and kept, in update mode).
//
//   gallery_bench SRC DEST [--layout GridG|ListV|ListH] [--thumbs WxH[@F]]
//                 [--pictures WxH[@F]] [--originals] [--workers N] [--update]
//
// --thumbs and --pictures set the box in page pixels and, after "@", the
// density factor (1, 2 or 3; "@2x 144 dpi" is 2); without them the layout's
// defaults hold. DEST is made (with its sub-folders) when missing. Without
// --update it must not hold a gallery yet.
#include "gallery/generator/GalleryRun.h"
#include "gallery/generator/ParamLimits.h"
#include "gallery/generator/PreRun.h"
#include "gallery/generator/RunCache.h"
#include "gallery/list/PictureList.h"
#include "gallery/models/ThemeLoad.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cstdio>
#include <optional>
#include <sys/resource.h>

namespace {

// "W x H" or "WxH@F".
bool box(const QString &text, int &w, int &h, int &factor) {
  const QStringList sizeAndFactor = text.split(u'@');
  const QStringList p = sizeAndFactor[0].split(u'x');
  bool a = false, b = false, c = true;
  if (p.size() == 2) {
    w = p[0].toInt(&a);
    h = p[1].toInt(&b);
  }
  if (sizeAndFactor.size() == 2) {
    factor = sizeAndFactor[1].toInt(&c);
    c = c && factor >= 1 && factor <= 3;
  }
  return a && b && c && sizeAndFactor.size() <= 2;
}

// The resident memory of the process now, in MB.
double residentMb() {
  QFile f(QStringLiteral("/proc/self/statm"));
  if (!f.open(QIODevice::ReadOnly))
    return 0;
  const QList<QByteArray> fields = f.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLongLong() * 4096.0 / (1 << 20) : 0;
}

int usage() {
  std::fprintf(stderr, "usage: gallery_bench SRC DEST [--layout GridG|ListV|ListH] [--thumbs WxH[@F]] "
                       "[--pictures WxH[@F]] [--originals] [--workers N] [--update]\n");
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() < 2)
    return usage();
  QString layout = QStringLiteral("GridG");
  gen::RunSnapshot s;
  std::optional<std::array<int, 3>> thumbs, pictures;
  for (int i = 2; i < args.size(); ++i) {
    const QString &a = args[i];
    const QString next = i + 1 < args.size() ? args[i + 1] : QString();
    std::array<int, 3> b{0, 0, 1};
    if (a == u"--layout" && !next.isEmpty())
      layout = next, ++i;
    else if (a == u"--thumbs" && box(next, b[0], b[1], b[2]))
      thumbs = b, ++i;
    else if (a == u"--pictures" && box(next, b[0], b[1], b[2]))
      pictures = b, ++i;
    else if (a == u"--originals")
      s.copyOrgs = true;
    else if (a == u"--update")
      s.update = true;
    else if (a == u"--workers" && next.toInt() > 0)
      s.workers = next.toInt(), ++i;
    else
      return usage();
  }
  const int row = layout == u"GridG" ? 0 : layout == u"ListV" ? 1 : layout == u"ListH" ? 2 : -1;
  if (row < 0)
    return usage();

  // The layout, as the window loads it, with its defaults.
  GalrModels::BuiltInLayouts resources;
  const GalrModels::LoadOutcome loaded = GalrModels::LoadBuiltIn(resources, row);
  if (loaded.status != GalrModels::LoadStatus::Loaded || !loaded.problems.isEmpty()) {
    std::fprintf(stderr, "the layout %s did not load: %s\n", qPrintable(layout),
                 qPrintable(loaded.problems.join(QStringLiteral(", "))));
    return 1;
  }
  s.theme = loaded.theme;
  const GalrModels::Defaults &d = loaded.defaults;
  gen::RunParams &q = s.params;
  if (d.hasIndex) {
    q.rows = gen::RetNbreCtrl(d.rows, 0), q.cols = gen::RetNbreCtrl(d.columns, 1);
    q.thbW = gen::RetNbreCtrl(d.thumbW, 2), q.thbH = gen::RetNbreCtrl(d.thumbH, 3);
    q.thbFactor = d.thumbDpi + 1;
    q.formThb = d.thumbName;
    s.variableFrame = d.cdrVariabl;
  }
  if (d.hasPage) {
    q.pctW = gen::RetNbreCtrl(d.pictW, 4), q.pctH = gen::RetNbreCtrl(d.pictH, 5);
    q.pctFactor = d.pictDpi + 1;
    q.formPct = d.pictName;
    q.formFich = d.fichName;
  }
  if (thumbs)
    q.thbW = gen::RetNbreCtrl((*thumbs)[0], 2), q.thbH = gen::RetNbreCtrl((*thumbs)[1], 3), q.thbFactor = (*thumbs)[2];
  if (pictures)
    q.pctW = gen::RetNbreCtrl((*pictures)[0], 4), q.pctH = gen::RetNbreCtrl((*pictures)[1], 5),
    q.pctFactor = (*pictures)[2];

  // The photos through the list's add rule, as "Ajouter un dossier" does.
  GalrList::PictureList list;
  const bool refusedSome = GalrList::ContentDoss(list, QFileInfo(args[0]).absoluteFilePath());
  const bool full = list.NoElt() == -1;
  if (full)
    list.RestoreCount();
  const QStringList refusedNames = list.ThTabErr;
  list.ThTabErr.clear();
  list.Sort();
  QList<gen::ListRow> rows;
  for (const GalrList::Row &r : list.rows())
    rows << gen::ListRow{r.number, r.name, r.ext, r.modified};

  s.title = QStringLiteral("Bench");
  s.dest = QFileInfo(args[1]).absoluteFilePath();
  for (const char *sub : {"anx", "pages", "thumbs", "picts", "orgs"})
    QDir().mkpath(s.dest + u'/' + QLatin1String(sub));
  s.cacheFile = gen::RunCache::DefaultFile(s.dest);
  for (const QString &file : list.TabEltImg())
    if (gen::IsInside(file, s.dest)) {
      std::fprintf(stderr, "a photo lies inside the destination\n");
      return 1;
    }
  QStringList unusable;
  if (!gen::CollectRows(rows, int(rows.size()) - 1, list.TabEltImg(), list.TabNomPurg(), s.dest, s.pictures, unusable,
                        {})) {
    std::fprintf(stderr, "a photo lies inside the destination\n");
    return 1;
  }
  s.refused = unusable;
  std::printf("layout %s  thumbnails %dx%d@%d  pictures %dx%d@%d  added %d  refused %d%s%s\n", qPrintable(layout),
              q.thbW, q.thbH, q.thbFactor, q.pctW, q.pctH, q.pctFactor, int(list.NoElt()),
              int(refusedNames.size() + unusable.size()), full ? "  (the list is full: 999)" : "",
              refusedSome ? qPrintable(QStringLiteral("  (") + refusedNames.join(QStringLiteral(", ")) + u')') : "");

  const double before = residentMb();
  gen::RunProgress progress;
  QElapsedTimer timer;
  timer.start();
  const gen::RunResult r = gen::RunGallery(s, progress);
  const double seconds = timer.nsecsElapsed() / 1e9;
  const double after = residentMb();
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("pictures %d  processed %d  wall %.3f s  peak RSS %.1f MB  RSS before %.1f MB  after %.1f MB  "
              "files written %d  kept %d  failures %d\n",
              int(s.pictures.size()), r.processed, seconds, ru.ru_maxrss / 1024.0, before, after, r.written, r.kept,
              int(r.failures.size()));
  if (!r.failures.isEmpty())
    std::fprintf(stderr, "failures: %s\n", qPrintable(r.failures.join(QStringLiteral(", "))));
  if (!r.internalError.isEmpty())
    std::fprintf(stderr, "internal error: %s\n", qPrintable(r.internalError));
  return r.internalError.isEmpty() && r.failures.isEmpty() ? 0 : 1;
}
