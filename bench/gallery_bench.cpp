// Headless gallery generation on a folder of photos: the real run code, no
// window. Prints the wall time, the peak resident memory and the files
// written.
//
//   gallery_bench SRC DEST [--layout GridG|ListV|ListH] [--thumbs WxH]
//                 [--pictures WxH] [--originals] [--workers N] [--update]
//
// DEST is made (with its sub-folders) when missing. Without --update it
// must not hold a gallery yet. The templates are small ones of the bench's
// own: the pages cost little beside the pictures.
#include "gallery/generator/GalleryRun.h"
#include "gallery/generator/GalleryText.h"
#include "gallery/generator/RunCache.h"
#include "gallery/list/WebNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <cstdio>
#include <sys/resource.h>

namespace {

GalrModels::Theme benchTheme(const QString &type) {
  GalrModels::Theme s;
  s.TxtGtypGal = type;
  s.TxtGdeb = QStringLiteral("<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"{Vlmr-Kit:HTMLCharset}\">\n"
                             "<title>{Vlmr-Kit:TitleGal}</title>\n<link rel=\"stylesheet\" href=\"anx/styl_gal.css\">\n"
                             "</head>\n<body>\n<p>{Vlmr-Kit:GrpPages}</p>\n<table>\n<!-- {Vlmr-Kit:RowBegin} -->");
  s.TxtLdeb = QStringLiteral("\n<tr>\n<!-- {Vlmr-Kit:ColumnBegin} -->");
  s.TxtLign = QStringLiteral("\n<td><a href=\"{Vlmr-Kit:PictPage}\"><img src=\"{Vlmr-Kit:ThumbnailWH}\"></a>"
                             "<br>{Vlmr-Kit:PictName}</td>");
  s.TxtLfin = QStringLiteral("\n<!-- {Vlmr-Kit:ColumnEnd} -->\n</tr>");
  s.TxtGfin = QStringLiteral("\n<!-- {Vlmr-Kit:RowEnd} -->\n</table>\n</body>\n</html>\n");
  s.TxtPage =
      QStringLiteral("<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"{Vlmr-Kit:HTMLCharset}\">\n"
                     "<title>{Vlmr-Kit:TitleGal}</title>\n</head>\n<body>\n<p><a href=\"{Vlmr-Kit:GoPrevious}\">"
                     "&lt;</a> <a href=\"{Vlmr-Kit:GoIndex}\">^</a> <a href=\"{Vlmr-Kit:GoNext}\">&gt;</a></p>\n"
                     "<p><a href=\"{Vlmr-Kit:PictOrg}\"><img src=\"{Vlmr-Kit:PictureWH}\"></a></p>\n"
                     "<p>{Vlmr-Kit:PictName} {Vlmr-Kit:PictDate} {Vlmr-Kit:OriginalWidthHeight}</p>\n"
                     "</body>\n</html>\n");
  s.TxtCss = QStringLiteral("body { font-family: sans-serif; }\n");
  return s;
}

bool size(const QString &text, int &w, int &h) {
  const QStringList p = text.split(u'x');
  bool a = false, b = false;
  if (p.size() == 2) {
    w = p[0].toInt(&a);
    h = p[1].toInt(&b);
  }
  return a && b;
}

int usage() {
  std::fprintf(stderr, "usage: gallery_bench SRC DEST [--layout GridG|ListV|ListH] [--thumbs WxH] "
                       "[--pictures WxH] [--originals] [--workers N] [--update]\n");
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() < 2)
    return usage();
  gen::RunSnapshot s;
  QString layout = QStringLiteral("GridG");
  s.params.rows = 4, s.params.cols = 5;
  for (int i = 2; i < args.size(); ++i) {
    const QString &a = args[i];
    const QString next = i + 1 < args.size() ? args[i + 1] : QString();
    if (a == u"--layout" && !next.isEmpty())
      layout = next, ++i;
    else if (a == u"--thumbs" && size(next, s.params.thbW, s.params.thbH))
      ++i;
    else if (a == u"--pictures" && size(next, s.params.pctW, s.params.pctH))
      ++i;
    else if (a == u"--originals")
      s.copyOrgs = true;
    else if (a == u"--update")
      s.update = true;
    else if (a == u"--workers" && next.toInt() > 0)
      s.workers = next.toInt(), ++i;
    else
      return usage();
  }
  if (layout != u"GridG" && layout != u"ListV" && layout != u"ListH")
    return usage();
  s.theme = benchTheme(layout);
  s.title = QStringLiteral("Bench");
  s.dest = QFileInfo(args[1]).absoluteFilePath();
  for (const char *sub : {"anx", "pages", "thumbs", "picts", "orgs"})
    QDir().mkpath(s.dest + u'/' + QLatin1String(sub));
  s.cacheFile = gen::RunCache::DefaultFile(s.dest);
  const QFileInfoList files =
      QDir(args[0]).entryInfoList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.JPG"),
                                   QStringLiteral("*.png")},
                                  QDir::Files, QDir::Name);
  for (const QFileInfo &f : files) {
    gen::RunPicture p;
    p.number = int(s.pictures.size()) + 1;
    p.path = f.absoluteFilePath();
    p.name = f.completeBaseName();
    p.ext = u'.' + f.suffix();
    p.purgedName = GalrList::EpurSaufCarAutoris(p.name, true);
    p.date = f.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    s.pictures << p;
  }
  gen::RunProgress progress;
  QElapsedTimer timer;
  timer.start();
  const gen::RunResult r = gen::RunGallery(s, progress);
  const double seconds = timer.nsecsElapsed() / 1e9;
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("pictures %d  processed %d  wall %.3f s  peak RSS %.1f MB  files written %d  kept %d  failures %d\n",
              int(s.pictures.size()), r.processed, seconds, ru.ru_maxrss / 1024.0, r.written, r.kept,
              int(r.failures.size()));
  if (!r.internalError.isEmpty())
    std::fprintf(stderr, "internal error: %s\n", qPrintable(r.internalError));
  return r.internalError.isEmpty() && r.failures.isEmpty() ? 0 : 1;
}
