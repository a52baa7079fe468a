#include "gallery/generator/GalleryRun.h"

#include "gallery/generator/CleanUp.h"
#include "gallery/generator/FolderNames.h"
#include "gallery/generator/GalleryText.h"
#include "gallery/generator/PictureWriter.h"
#include "gallery/generator/RunCache.h"
#include "gallery/generator/TextWriter.h"
#include "gallery/generator/WriteFailure.h"
#include "platform/Services.h"
#include "text/Localisation.h"
#include "util/Fncts.h"
#include "util/Guarded.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace gen {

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

namespace {

// One source picture made ready off the pass: both outputs encoded.
struct Prepared {
  bool usable = false;
  bool recorded = false; // taken from the record: no bytes, only what they were
  QByteArray key;
  QSize source;
  QSize pictPage, thumbPage;
  QByteArray pictBytes, thumbBytes;
  CachedPicture record;
  QString assumedJpg, pictHeld, thumbHeld; // recorded: the entries found holding the bytes
  qint64 heldBytes() const { return pictBytes.size() + thumbBytes.size(); }
};

// Where the pass writes, for the workers' checks of recorded files (read only).
struct Targets {
  QString picts, thumbs;
  const FolderNames *names = nullptr;
};

// What preparing one picture will take, known from its header before any
// decoding: the record that spares the decoding, or the fits, the decoding
// size and the most memory the preparation holds at once.
struct Plan {
  QByteArray key;
  const CachedPicture *record = nullptr;
  SourceHeader header;
  Fit pict, thumb;
  QSize need;        // the decoding covers both outputs once
  qint64 bytes = 0;  // working memory at its most
  qint64 decode = 0; // of which the decoded picture (and its turned copy), freed once scaled
};

constexpr qint64 kPixelBytes = 4;

Plan planFor(const RunSnapshot &s, int index, const RunCache *old) {
  Plan plan;
  const RunParams &q = s.params;
  const QString &path = s.pictures[index].path;
  plan.key = RunCache::KeyOf(path, q);
  if (old && !plan.key.isEmpty())
    plan.record = old->find(plan.key);
  if (plan.record) {
    // The files are read whole to check them.
    plan.bytes = plan.record->pictSize + plan.record->thumbSize;
    return plan;
  }
  plan.header = ReadHeader(path);
  const QSize full = plan.header.shown;
  if (!full.isValid() || full.width() < 10 || full.height() < 10)
    return plan;
  plan.pict = FitBox(full.width(), full.height(), q.pctW, q.pctH, q.pctFactor);
  plan.thumb = FitBox(full.width(), full.height(), q.thbW, q.thbH, q.thbFactor);
  plan.need = QSize(std::max(plan.pict.width, plan.thumb.width), std::max(plan.pict.height, plan.thumb.height));
  const QSize d = DecodeSize(plan.header, plan.need.width(), plan.need.height());
  const qint64 decoded = qint64(d.width()) * d.height() * kPixelBytes;
  const qint64 pict = qint64(plan.pict.width) * plan.pict.height * kPixelBytes;
  const qint64 thumb = qint64(plan.thumb.width) * plan.thumb.height * kPixelBytes;
  // The decoded picture with its turned copy, or beside the scaled picture;
  // then the thumbnail and the encoded files (at most about a byte a pixel).
  plan.decode = decoded + (plan.header.turned ? decoded : 0);
  plan.bytes = decoded + std::max(plan.header.turned ? decoded : 0, pict) + thumb + (pict + thumb) / kPixelBytes;
  return plan;
}

// `decoded` is told when the decoded picture has gone (the memory it held
// may serve another picture).
Prepared prepare(const RunSnapshot &s, int index, const Plan &plan, const Targets *where,
                 const std::function<void()> &decoded = {}) {
  Prepared p;
  const RunParams &q = s.params;
  const QString &path = s.pictures[index].path;
  p.key = plan.key;
  if (const CachedPicture *c = plan.record) {
    p.usable = p.recorded = true;
    p.record = *c;
    p.source = c->source;
    p.pictPage = c->pictPage;
    p.thumbPage = c->thumbPage;
    if (where) {
      // The pass settles the base name; the worker checks under the name
      // the picture gets when no picture before it is refused.
      p.assumedJpg = NameByForm(s.params.formFich, s.pictures[index].purgedName, index + 1) + QStringLiteral(".jpg");
      const QString &jpg = p.assumedJpg;
      p.pictHeld = HoldsBytes(where->picts, jpg, c->pictSize, c->pictHash, where->names);
      if (!p.pictHeld.isEmpty())
        p.thumbHeld = HoldsBytes(where->thumbs, jpg, c->thumbSize, c->thumbHash, where->names);
    }
    return p;
  }
  if (!plan.need.isValid())
    return p;
  // Decoded once, covering the larger of the two outputs on each side.
  SourcePicture src = ReadSource(path, plan.need.width(), plan.need.height());
  if (src.image.isNull() || src.size.width() < 10 || src.size.height() < 10)
    return p;
  p.usable = true;
  p.source = src.size;
  QImage pict = ScaleToFit(src.image, plan.pict);
  // The thumbnail is made from the scaled picture when that covers it, so
  // the decoded picture goes at once.
  const bool fromPict = pict.width() >= plan.thumb.width && pict.height() >= plan.thumb.height;
  if (fromPict)
    src.image = QImage();
  const QImage thumb = ScaleToFit(fromPict ? pict : src.image, plan.thumb);
  src.image = QImage();
  if (decoded)
    decoded();
  p.pictBytes = EncodePicture(pict, PicFormat::Jpeg);
  pict = QImage();
  p.thumbBytes = EncodePicture(thumb, PicFormat::Jpeg);
  p.pictPage = PageSize(plan.pict, q.pctFactor);
  p.thumbPage = PageSize(plan.thumb, q.thbFactor);
  p.record = {p.source, p.pictPage, p.thumbPage, p.pictBytes.size(), p.thumbBytes.size(), Sha256(p.pictBytes),
              Sha256(p.thumbBytes)};
  return p;
}

Prepared guardedPrepare(const RunSnapshot &s, int index, const RunCache *old, const Targets *where = nullptr) {
  Prepared p;
  Fncts::Guarded("gallery picture worker", [&] { p = prepare(s, index, planFor(s, index, old), where); });
  return p;
}

// Workers that prepare the pictures ahead of the pass, which takes them in
// order. The look-ahead is bounded by memory, not by a number of pictures:
// a worker starts a picture only when its working memory, with what the
// other workers hold and the prepared pictures not yet taken, stays within
// the budget. Pictures are let in in the list's order and one picture is
// always let in when nothing is held, so the picture the pass waits for can
// always start.
class PreparePool {
public:
  PreparePool(const RunSnapshot &s, const RunCache *old, const Targets *where, int workers, qint64 budget)
      : s_(s), old_(old), where_(where), count_(int(s.pictures.size())), budget_(budget),
        results_(s.pictures.size()) {
    for (int i = 0; i < workers && i < count_; ++i)
      threads_.emplace_back([this] { work(); });
  }
  ~PreparePool() {
    {
      std::lock_guard lock(m_);
      cancel_ = true;
    }
    cv_.notify_all();
    for (auto &t : threads_)
      t.join();
  }
  Prepared take(int index) {
    std::unique_lock lock(m_);
    if (threads_.empty()) { // no worker: prepare here
      lock.unlock();
      return guardedPrepare(s_, index, old_, where_);
    }
    cv_.wait(lock, [&] { return results_[index].has_value(); });
    Prepared p = std::move(*results_[index]);
    results_[index].reset();
    used_ -= p.heldBytes();
    lock.unlock();
    cv_.notify_all();
    return p;
  }
private:
  void work() {
    while (true) {
      int index;
      {
        std::lock_guard lock(m_);
        if (cancel_ || next_ >= count_)
          return;
        index = next_++;
      }
      Plan plan;
      Fncts::Guarded("gallery picture worker", [&] { plan = planFor(s_, index, old_); });
      {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return cancel_ || (admitted_ == index && (used_ == 0 || used_ + plan.bytes <= budget_)); });
        if (cancel_)
          return;
        ++admitted_;
        used_ += plan.bytes;
      }
      cv_.notify_all();
      Prepared p;
      qint64 charged = plan.bytes;
      const auto decoded = [&] {
        {
          std::lock_guard lock(m_);
          const qint64 freed = std::min(plan.decode, charged);
          used_ -= freed;
          charged -= freed;
        }
        cv_.notify_all();
      };
      Fncts::Guarded("gallery picture worker", [&] { p = prepare(s_, index, plan, where_, decoded); });
      {
        std::lock_guard lock(m_);
        used_ += p.heldBytes() - charged;
        results_[index] = std::move(p);
      }
      cv_.notify_all();
    }
  }

  const RunSnapshot &s_;
  const RunCache *old_;
  const Targets *where_;
  const int count_;
  const qint64 budget_;
  std::mutex m_;
  std::condition_variable cv_;
  int next_ = 0, admitted_ = 0;
  qint64 used_ = 0;
  bool cancel_ = false;
  std::vector<std::optional<Prepared>> results_;
  std::vector<std::thread> threads_;
};

// What the pass keeps of every processed picture (the per-picture lists).
struct Entry {
  QString base, nameThb, namePct, copyName, ext, date, sizeOrg, attrThb, attrPct;
  int thbW = 0, thbH = 0;
};

bool sameText(const QString &a, const char16_t *b) { return a.compare(QStringView(b), Qt::CaseInsensitive) == 0; }

class Run {
public:
  Run(const RunSnapshot &s, RunProgress &p) : s_(s), p_(p) {
    stop_ = p.stop ? p.stop : &Fncts::ArretUrg;
  }

  void go() {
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

  RunResult result() && { return std::move(r_); }
  RunResult &result() & { return r_; }

private:
  bool stopped() const { return stop_->load(); }

  void count(WriteOutcome o) {
    if (o == WriteOutcome::Written)
      ++r_.written;
    else if (o == WriteOutcome::Kept)
      ++r_.kept;
  }
  bool text(const QString &t, const QString &folder, const QString &name) {
    const WriteOutcome o = SauvTxt(t, folder, name, &names_, &sys_);
    count(o);
    return o != WriteOutcome::Failed;
  }
  // A file of the gallery that could not be written: reported under `name`
  // with the system's reason of the last write.
  void writeFailure(const QString &name) {
    r_.failures << WriteFailureLine(name, sys_);
    writeFailed_ = true;
  }

  void writeAnx() {
    const GalrModels::Theme &t = s_.theme;
    if (!AnxWanted(t))
      return;
    r_.topNames << QStringLiteral("anx");
    if (!t.TxtCss.isEmpty()) {
      r_.anxNames << QStringLiteral("styl_gal.css");
      if (!text(t.TxtCss, anx_, QStringLiteral("styl_gal.css")))
        writeFailure(QStringLiteral("styl_gal.css"));
    }
    const bool grid = sameText(t.TxtGtypGal, u"GridG"), listV = sameText(t.TxtGtypGal, u"ListV"),
               listH = sameText(t.TxtGtypGal, u"ListH");
    struct Row {
      const QImage *pic;
      bool when;
      const char *name;
    };
    const Row rows[] = {
        {&t.GImgPrv, true, "ImgPrv.png"},
        {&t.GImgGal, grid, "ImgGal.png"},
        {&t.GImgNxt, true, "ImgNxt.png"},
        {&t.GImgFin, listV || listH, listV ? "ImgDwn.png" : "ImgRht.png"},
        {&t.GImgDeb, listV || listH, listV ? "ImgUpw.png" : "ImgLft.png"},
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

  void picturePass() {
    const int n = int(s_.pictures.size());
    const RunParams &q = s_.params;
    cdrW_ = s_.variableFrame ? 0 : q.thbW;
    cdrH_ = s_.variableFrame ? 0 : q.thbH;
    int workers = s_.workers > 0 ? s_.workers : std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    // The record is used only to keep files: a new gallery writes them all.
    RunCache old, next;
    if (s_.update)
      old.load(s_.cacheFile);
    const Targets where{picts_, thumbs_, &names_};
    const qint64 budget = s_.memoryBudget > 0 ? s_.memoryBudget : kDefaultMemoryBudget;
    PreparePool pool(s_, s_.update && old.size() ? &old : nullptr, &where, workers, budget);
    for (int j = 0; j < n; ++j) {
      p_.counter.fetch_add(1);
      if (stopped()) {
        r_.stopped = true;
        break;
      }
      const RunPicture &pic = s_.pictures[j];
      Prepared prep = pool.take(j);
      const QString sourceName = QFileInfo(pic.path).fileName();
      if (!prep.usable) {
        r_.failures << sourceName;
        continue;
      }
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
          to = po == WriteOutcome::Kept
                   ? KeepIfHolds(thumbs_, jpg, prep.record.thumbSize, prep.record.thumbHash, &names_)
                   : WriteOutcome::Failed;
        }
        if (po != WriteOutcome::Kept || to != WriteOutcome::Kept) {
          prep = guardedPrepare(s_, j, nullptr);
          if (!prep.usable) {
            r_.failures << sourceName;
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
    if (!r_.stopped && !s_.cacheFile.isEmpty())
      next.save(s_.cacheFile);
    if (!r_.stopped && stopped())
      r_.stopped = true;
    if (r_.stopped)
      entries_.clear();
  }

  // The copy of a source file into "orgs": its unchanged bytes.
  WriteOutcome copyOrg(const QString &source, const QString &name) {
    sys_ = 0;
    QFile f(source);
    if (!f.open(QIODevice::ReadOnly))
      return WriteOutcome::Failed;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError || bytes.size() != f.size())
      return WriteOutcome::Failed;
    return WriteOrKeep(bytes, orgs_, name, s_.update, &names_, &sys_);
  }

  QString pageFile(int i) const { return LinkName(entries_[i].base) + QStringLiteral(".html"); }

  void indexStage() {
    const GalrModels::Theme &t = s_.theme;
    const int nb = int(entries_.size());
    const bool grid = sameText(t.TxtGtypGal, u"GridG"), listV = sameText(t.TxtGtypGal, u"ListV");
    int64_t rows, cols, per;
    if (grid) {
      rows = s_.params.rows;
      cols = s_.params.cols;
      per = rows * cols;
    } else if (listV) {
      rows = nb, cols = 1, per = nb;
    } else {
      rows = 1, cols = nb, per = nb;
    }
    const int pagesCount = int((nb + per - 1) / per);
    QStringList labels;
    if (grid) {
      for (int p = 1; p < pagesCount; ++p)
        labels << QStringLiteral("%1-%2").arg((p - 1) * per + 1).arg(p * per);
      const int64_t first = int64_t(pagesCount - 1) * per + 1;
      labels << (first == nb ? QString::number(nb) : QStringLiteral("%1-%2").arg(first).arg(nb));
    }
    QHash<QString, QString> common;
    common.insert(QStringLiteral("htmlcharset"), QStringLiteral("UTF-8"));
    common.insert(QStringLiteral("titlegal"), HtmlEscape(s_.title));
    const QDateTime now = platform::clock().nowUtc().toLocalTime();
    common.insert(QStringLiteral("galcreated"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    QHash<QString, QString> head = common, foot, rowEnd;
    foot.insert(QStringLiteral("galcreated"), common.value(QStringLiteral("galcreated")));
    rowEnd = foot;
    if (!grid) {
      int64_t amount = listV ? 40 : 60;
      const QString a = GalrModels::KeyValue(t.TxtGdeb, QStringLiteral("ListAadd"));
      if (Fncts::VerifNbreEnt(a, int16_t(std::min<qsizetype>(a.size() - 1, 32767))) && a.size() <= 9)
        amount = std::min<int64_t>(a.toLongLong(), 32767);
      head.insert(QStringLiteral("listasize"), QString::number((listV ? cdrW_ : cdrH_) + amount));
      foot.insert(QStringLiteral("pictpage"), QStringLiteral("pages/") + pageFile(0));
    }
    const QString rowEndText = FillMarkers(t.TxtLfin, rowEnd);

    // The index pages are written once every picture page of the gallery
    // is, the first page last: an index page never links to a page that
    // could not be written, and "index.html" stands only over a whole
    // gallery.
    std::vector<std::pair<QString, QString>> indexPages;
    for (int p = 1; p <= pagesCount; ++p) {
      if (stopped()) {
        r_.stopped = true;
        break;
      }
      const QString pageName = p == 1 ? QStringLiteral("index.html") : QStringLiteral("index%1.html").arg(p);
      QString nav;
      if (grid) {
        for (int q = 1; q <= pagesCount; ++q) {
          if (q > 1)
            nav += QStringLiteral(" | ");
          if (q == p)
            nav += labels[q - 1];
          else
            nav += QStringLiteral("<a href=\"%1\" target=\"_self\">%2</a>")
                       .arg(q == 1 ? QStringLiteral("index.html") : QStringLiteral("index%1.html").arg(q),
                            labels[q - 1]);
        }
      }
      QString rowsText;
      int64_t w = cols;
      int cdrH = cdrH_, cdrW = cdrW_;
      bool end = false;
      for (int64_t r = 1; r <= rows && !end; ++r) {
        if (stopped()) {
          r_.stopped = true;
          break;
        }
        if (s_.variableFrame)
          cdrH = 0;
        rowsText += t.TxtLdeb;
        QString cells;
        int64_t n = 0;
        for (int64_t c = 1; c <= cols; ++c) {
          if (stopped()) {
            r_.stopped = true;
            break;
          }
          n = (p - 1) * per + (r - 1) * cols + c;
          const Entry &e = entries_[n - 1];
          if (s_.variableFrame)
            cdrW = e.thbW;
          cdrH = std::max(cdrH, e.thbH);
          QHash<QString, QString> v;
          v.insert(QStringLiteral("cdrthumbw"), QString::number(cdrW));
          v.insert(QStringLiteral("cdrthumbh"), QString::number(cdrH));
          v.insert(QStringLiteral("pictpage"), QStringLiteral("pages/") + pageFile(int(n - 1)));
          v.insert(QStringLiteral("thumbnailwh"),
                   QStringLiteral("thumbs/") + LinkName(e.base) + QStringLiteral(".jpg") + e.attrThb);
          v.insert(QStringLiteral("pictname"), HtmlEscape(e.nameThb));
          v.insert(QStringLiteral("running"), QString::number(n));
          v.insert(QStringLiteral("total"), QString::number(nb));
          cells += FillMarkers(t.TxtLign, v);
          writePicturePage(int(n), pageName);
          if (n == nb) {
            w = c;
            end = true;
            break;
          }
        }
        if (grid && end && r != 1 && !r_.stopped) {
          const Entry &last = entries_[nb - 1];
          for (int64_t c = w + 1; c <= cols; ++c) {
            if (stopped()) {
              r_.stopped = true;
              break;
            }
            QHash<QString, QString> v;
            v.insert(QStringLiteral("cdrthumbw"), QStringLiteral("10"));
            v.insert(QStringLiteral("cdrthumbh"), QStringLiteral("10"));
            v.insert(QStringLiteral("pictpage"), QStringLiteral("pages/") + pageFile(nb - 1));
            v.insert(QStringLiteral("thumbnailwh"), QStringLiteral("thumbs/") + LinkName(last.base) +
                                                        QStringLiteral(".jpg\" alt=\"?\" width=\"0\" height=\"0"));
            v.insert(QStringLiteral("pictname"), QString());
            v.insert(QStringLiteral("running"), QStringLiteral("?"));
            v.insert(QStringLiteral("total"), HtmlEscape(QStringLiteral("?  (to have the good <td> </td> count)")));
            cells += FillMarkers(t.TxtLign, v);
          }
          w = cols;
        }
        rowsText += cells;
        rowsText += rowEndText;
        if (r_.stopped)
          break;
      }
      QHash<QString, QString> h = head;
      h.insert(QStringLiteral("grppages"), nav);
      QHash<QString, QString> f = foot;
      f.insert(QStringLiteral("nbcolumns"), QString::number(w));
      r_.topNames << pageName;
      indexPages.emplace_back(pageName, FillMarkers(t.TxtGdeb, h) + rowsText + FillMarkers(t.TxtGfin, f));
      if (r_.stopped)
        break;
    }
    if (writeFailed_)
      return;
    for (auto page = indexPages.rbegin(); page != indexPages.rend(); ++page)
      if (!text(page->second, s_.dest, page->first)) {
        writeFailure(page->first);
        return;
      }
  }

  void writePicturePage(int n, const QString &indexName) {
    const int nb = int(entries_.size());
    const Entry &e = entries_[n - 1];
    QHash<QString, QString> v;
    v.insert(QStringLiteral("htmlcharset"), QStringLiteral("UTF-8"));
    v.insert(QStringLiteral("titlegal"), HtmlEscape(s_.title));
    v.insert(QStringLiteral("goprevious"), pageFile((n + nb - 2) % nb));
    v.insert(QStringLiteral("goindex"), QStringLiteral("../") + indexName);
    v.insert(QStringLiteral("gonext"), pageFile(n % nb));
    v.insert(QStringLiteral("running"), QString::number(n));
    v.insert(QStringLiteral("total"), QString::number(nb));
    v.insert(QStringLiteral("picturewh"),
             QStringLiteral("../picts/") + LinkName(e.base) + QStringLiteral(".jpg") + e.attrPct);
    v.insert(QStringLiteral("pictname"), HtmlEscape(e.namePct));
    v.insert(QStringLiteral("pictdate"), HtmlEscape(e.date));
    v.insert(QStringLiteral("pictext"), HtmlEscape(e.ext));
    v.insert(QStringLiteral("originalwidthheight"), e.sizeOrg);
    v.insert(QStringLiteral("pictorg"), s_.copyOrgs ? QStringLiteral("../orgs/") + LinkName(e.copyName)
                                                    : QStringLiteral("../picts/") + LinkName(e.base) +
                                                          QStringLiteral(".jpg"));
    const QString name = e.base + QStringLiteral(".html");
    if (!text(FillMarkers(s_.theme.TxtPage, v), pages_, name))
      writeFailure(name);
  }

  const RunSnapshot &s_;
  RunProgress &p_;
  const std::atomic<bool> *stop_;
  RunResult r_;
  FolderNames names_;
  QString anx_, pages_, thumbs_, picts_, orgs_;
  std::vector<Entry> entries_;
  int cdrW_ = 0, cdrH_ = 0;
  int sys_ = 0;             // the system's error number of the last failed write
  bool writeFailed_ = false; // a file of the gallery could not be written
};

} // namespace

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
