/*
 * Turns the snapshot's pictures into files in "picts", "thumbs" and, if asked, "orgs", and into
 * the entries the index stage lays out. Workers prepare pictures ahead, while this thread takes
 * them in list order, names them, then keeps or writes their files. For an update, the previous
 * run's record lets unchanged files be kept, and a new record is gathered along the way. A refused
 * or unwritable picture gets no entry.
 */
#include "gallery/generator/PicturePrep.h"
#include "gallery/generator/PreparePool.h"
#include "gallery/generator/RunCache.h"
#include "gallery/generator/RunState.h"
#include "util/plain/FnctsPlain.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <thread>

namespace gen {

void Run::picturePass() {
  const int n = int(s_.pictures.size());
  const RunParams &q = s_.params;
  // A variable frame starts at 0 and ends as the largest thumbnail; a fixed one starts at the set
  // size and can only grow.
  cdrW_ = s_.variableFrame ? 0 : q.thbW;
  cdrH_ = s_.variableFrame ? 0 : q.thbH;
  // hardware_concurrency may return 0 when the count is unknown; the clamp makes that one worker.
  int workers = s_.workers > 0 ? s_.workers : std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
  // The record is used only to keep files: a new gallery writes them all.
  RunCache old, next;
  if (s_.update)
    old.load(s_.cacheFile);
  const Targets where{picts_, thumbs_, &names_};
  const RunCache *record = s_.update && old.size() ? &old : nullptr;
  const qint64 budget = PreparingBudget(s_, record);
  // The workers' functions refer to old and where, which are declared before the pool and so
  // outlive it.
  PreparePool<Plan, Prepared> pool(
      "gallery picture worker", n, workers, budget, [&](int i) { return PlanPicture(s_, i, record); },
      [&](int i, const Plan &plan, const std::function<void()> &release) {
        return PreparePicture(s_, i, plan, &where, release);
      });
  for (int j = 0; j < n; ++j) {
    p_.counter.fetch_add(1);
    if (stopAt(testing::RunStep::Picture, j + 1))
      break;
    const RunPicture &pic = s_.pictures[j];
    Prepared prep = pool.take(j);
    const QString sourceName = QFileInfo(pic.path).fileName();
    if (!prep.usable) {
      r_.failures << FailureLine(sourceName, SourceRefusalReason(pic.path));
      continue;
    }
    // Counts accepted pictures only, so numbered names have no gaps: if the second picture is
    // refused, the third takes position 2. The name a worker assumed can therefore differ from
    // jpg, and the files are then checked again here.
    const int position = int(entries_.size()) + 1;
    Entry e;
    e.base = NameByForm(q.formFich, pic.purgedName, position);
    const QString jpg = e.base + QStringLiteral(".jpg");
    WriteOutcome po = WriteOutcome::Failed, to = WriteOutcome::Failed;
    if (prep.recorded) {
      // Both files must still hold what the record says; else the whole writer.
      auto keep = [&](const QString &folder, const QString &held) {
        return !held.isEmpty() && (held == jpg || RenameCaseOnly(folder, held, jpg)) ? WriteOutcome::Kept
                                                                                     : WriteOutcome::Failed;
      };
      if (prep.assumedJpg == jpg) { // checked by the worker
        po = keep(picts_, prep.pictHeld);
        to = po == WriteOutcome::Kept ? keep(thumbs_, prep.thumbHeld) : WriteOutcome::Failed;
      } else {
        po = KeepIfHolds(picts_, jpg, prep.record.pictSize, prep.record.pictHash, &names_);
        to = po == WriteOutcome::Kept ? KeepIfHolds(thumbs_, jpg, prep.record.thumbSize, prep.record.thumbHash, &names_)
                                      : WriteOutcome::Failed;
      }
      if (po != WriteOutcome::Kept || to != WriteOutcome::Kept) {
        // If either file no longer matches, the picture is prepared again and both are written
        // from the new bytes, even when one could have been kept.
        prep = PreparePictureGuarded(s_, j);
        if (!prep.usable) {
          r_.failures << FailureLine(sourceName, SourceRefusalReason(pic.path));
          continue;
        }
      }
    }
    int pictSys = 0, thumbSys = 0;
    if (!prep.recorded || po != WriteOutcome::Kept || to != WriteOutcome::Kept) {
      po = WriteOrKeep(prep.pictBytes, picts_, jpg, s_.update, &names_, &pictSys);
      to = WriteOrKeep(prep.thumbBytes, thumbs_, jpg, s_.update, &names_, &thumbSys);
    }
    count(po);
    count(to);
    if (po == WriteOutcome::Failed || to == WriteOutcome::Failed) {
      // When both writes failed, the picture's code is the one kept.
      sys_ = po == WriteOutcome::Failed ? pictSys : thumbSys;
      writeFailure(sourceName);
      continue;
    }
    if (s_.copyOrgs) {
      QString ext = Fncts::Extension_f(pic.path, true);
      if (q.formFich != 0)
        ext = ext.toLower();
      e.copyName = e.base + ext;
      const WriteOutcome co = copyOrg(pic.path, e.copyName);
      count(co);
      // A failed copy is reported, but the picture keeps its entry; orgCopies lists only copies
      // that are in place.
      if (co == WriteOutcome::Failed)
        writeFailure(sourceName);
      else
        r_.orgCopies << e.copyName;
    }
    e.ext = pic.ext;
    e.date = pic.date;
    e.thbW = prep.thumbPage.width();
    e.thbH = prep.thumbPage.height();
    cdrW_ = std::max(cdrW_, e.thbW);
    cdrH_ = std::max(cdrH_, e.thbH);
    e.nameThb = NameByForm(q.formThb, pic.name, position);
    e.namePct = NameByForm(q.formPct, pic.name, position);
    e.sizeOrg = QStringLiteral("%1 x %2").arg(prep.source.width()).arg(prep.source.height());
    const QString alt = QStringLiteral("\" alt=\"") + HtmlEscape(pic.name) + u'"';
    e.attrThb = alt + AttrText(prep.thumbPage);
    e.attrPct = alt + AttrText(prep.pictPage);
    entries_.push_back(std::move(e));
    r_.baseNames << entries_.back().base;
    if (!prep.key.isEmpty())
      next.put(prep.key, prep.record);
  }
  // A stopped run leaves the old record alone, since next would lack the pictures not reached.
  if (!r_.stopped && !s_.cacheFile.isEmpty())
    next.save(s_.cacheFile);
  // Catches a stop request that came after the last picture's stop point. With entries_ emptied,
  // go() returns before the index stage.
  if (!r_.stopped && stopped())
    r_.stopped = true;
  if (r_.stopped)
    entries_.clear();
}

// The copy of a source file into "orgs": its unchanged bytes.
WriteOutcome Run::copyOrg(const QString &source, const QString &name) {
  sys_ = 0;
  QFile f(source);
  if (!Fncts::OpenPlainFile(f))
    return WriteOutcome::Failed;
  const QByteArray bytes = f.readAll();
  // The size comparison catches a short read that set no error, so a truncated copy is not
  // written.
  if (f.error() != QFileDevice::NoError || bytes.size() != f.size())
    return WriteOutcome::Failed;
  return WriteOrKeep(bytes, orgs_, name, s_.update, &names_, &sys_);
}

} // namespace gen
