#include "gallery/generator/GalleryRun.h"

#include "gallery/generator/CleanUp.h"
#include "gallery/generator/PagePlan.h"
#include "gallery/generator/RunState.h"
#include "text/Localisation.h"
#include "util/plain/FnctsPlain.h"

#include <QDir>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <mutex>

namespace gen {

namespace {

std::function<void(testing::RunStep, int)> &runStepHook() {
  static std::function<void(testing::RunStep, int)> hook;
  return hook;
}

void runStep(testing::RunStep step, int position) {
  if (const auto &hook = runStepHook())
    hook(step, position);
}

} // namespace

namespace testing {
void SetRunStepHook(std::function<void(RunStep, int)> hook) {
  runStepHook() = std::move(hook);
}
} // namespace testing

bool AnxWanted(const GalrModels::Theme &t) {
  if (!t.TxtCss.isEmpty())
    return true;
  for (const QImage *i :
       {&t.GImgPrv, &t.GImgGal, &t.GImgNxt, &t.GImgFin, &t.GImgDeb, &t.GImgZum, &t.GImgHom, &t.GImgMdw})
    if (!i->isNull())
      return true;
  return false;
}

QString NameByForm(int form, const QString &name, int position) {
  switch (form) {
  case 0:
    return name;
  case 1:
    return name.toLower();
  case 2:
    return QString::number(position);
  case 3:
    return QStringLiteral("%1").arg(position, 3, 10, QLatin1Char('0'));
  default:
    return QStringLiteral("### Error ###");
  }
}

Run::Run(const RunSnapshot &s, RunProgress &p) : s_(s), p_(p) {
  stop_ = p.stop ? p.stop : &Fncts::ArretUrg;
}

bool Run::stopAt(testing::RunStep step, int position) {
  runStep(step, position);
  if (!stopped())
    return false;
  r_.stopped = true;
  return true;
}

void Run::go() {
  const QDir dest(s_.dest);
  anx_ = dest.filePath(QStringLiteral("anx"));
  pages_ = dest.filePath(QStringLiteral("pages"));
  thumbs_ = dest.filePath(QStringLiteral("thumbs"));
  picts_ = dest.filePath(QStringLiteral("picts"));
  orgs_ = dest.filePath(QStringLiteral("orgs"));
  for (const QString &f : {anx_, pages_, thumbs_, picts_, orgs_})
    names_.reset(f);
  writeAnx();
  r_.topNames << QStringLiteral("pages") << QStringLiteral("thumbs") << QStringLiteral("picts");
  if (s_.copyOrgs)
    r_.topNames << QStringLiteral("orgs");
  picturePass();
  p_.counter.fetch_add(1);
  r_.processed = int(entries_.size());
  if (entries_.empty()) {
    r_.message = Localisation::Txt_AucuneImgValid();
    return;
  }
  // A picture, a thumbnail, a copy or an "anx" file that could not be
  // written: no page claims a gallery that is not all there.
  if (writeFailed_)
    return;
  indexStage();
  // An update that was neither stopped nor met a failure (also none at
  // the launch) removes what it did not write.
  if (s_.update && !r_.stopped && !stopped() && r_.failures.isEmpty() && s_.refused.isEmpty()) {
    QStringList &f = r_.failures;
    r_.removed += EffEltsGalUpdt(s_.dest, s_.dest, r_.topNames, QString(), f);
    r_.removed += EffEltsGalUpdt(s_.dest, anx_, r_.anxNames, QString(), f);
    r_.removed += EffEltsGalUpdt(s_.dest, pages_, r_.baseNames, QStringLiteral(".html"), f);
    r_.removed += EffEltsGalUpdt(s_.dest, thumbs_, r_.baseNames, QStringLiteral(".jpg"), f);
    r_.removed += EffEltsGalUpdt(s_.dest, picts_, r_.baseNames, QStringLiteral(".jpg"), f);
    r_.removed += EffEltsGalUpdt(s_.dest, orgs_, r_.orgCopies, QString(), f);
  }
}

void Run::writeAnx() {
  const GalrModels::Theme &t = s_.theme;
  if (!AnxWanted(t))
    return;
  r_.topNames << QStringLiteral("anx");
  if (!t.TxtCss.isEmpty()) {
    r_.anxNames << QStringLiteral("styl_gal.css");
    if (!text(t.TxtCss, anx_, QStringLiteral("styl_gal.css")))
      writeFailure(QStringLiteral("styl_gal.css"));
  }
  // The end pictures the layout's index pages link to, as they are laid out.
  const IndexLayout layout = LayoutOf(t.TxtGtypGal);
  const bool grid = layout == IndexLayout::Grid, listV = layout == IndexLayout::ListV;
  struct Row {
    const QImage *pic;
    bool when;
    const char *name;
  };
  const Row rows[] = {
      {&t.GImgPrv, true, "ImgPrv.png"},
      {&t.GImgGal, grid, "ImgGal.png"},
      {&t.GImgNxt, true, "ImgNxt.png"},
      {&t.GImgFin, !grid, listV ? "ImgDwn.png" : "ImgRht.png"},
      {&t.GImgDeb, !grid, listV ? "ImgUpw.png" : "ImgLft.png"},
      {&t.GImgZum, true, "ImgZum.png"},
      {&t.GImgHom, true, "ImgHom.png"},
      {&t.GImgMdw, true, "ImgMdw.png"},
  };
  for (const Row &row : rows) {
    const QImage &img = *row.pic;
    if (!row.when || img.isNull())
      continue;
    const QString name = QString::fromLatin1(row.name);
    r_.anxNames << name;
    const PictureResult w = SauvImg(img, 0, 0, 0, anx_, name, s_.update, &names_, &sys_);
    count(w.outcome);
    if (!w.ok())
      writeFailure(name);
  }
}

RunResult RunGallery(const RunSnapshot &snapshot, RunProgress &progress) {
#if defined(__GLIBC__)
  // Pictures are large blocks freed soon after: each is mapped on its own
  // and given back when freed. Left to itself the allocator raises that
  // threshold after the first freed picture and keeps the later ones in
  // the workers' heaps, where the memory stays after the run.
  static std::once_flag mapped;
  std::call_once(mapped, [] { mallopt(M_MMAP_THRESHOLD, 1 << 20); });
#endif
  RunResult result;
  {
    Run run(snapshot, progress);
    try {
      run.go();
      runStep(testing::RunStep::End, 0);
    } catch (const std::exception &e) {
      run.result().internalError = QString::fromLocal8Bit(e.what());
    } catch (...) {
      run.result().internalError = QStringLiteral("unknown exception");
    }
    result = std::move(run).result();
  }
  // The pictures' memory, freed by now, goes back to the system: the
  // allocator would otherwise keep it for the program's whole life.
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  return result;
}

} // namespace gen
