#include "gallery/generator/PicturePrep.h"

#include "gallery/generator/GalleryRun.h"
#include "platform/Services.h"
#include "util/plain/Guarded.h"

#include <algorithm>

namespace gen {

Plan PlanPicture(const RunSnapshot &s, int index, const RunCache *old) {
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
  // The scaled pictures keep the decoded picture's form (8 bytes a pixel
  // for a 16-bit PNG) until they are encoded.
  const qint64 px = plan.header.pixelBytes;
  const qint64 decoded = qint64(d.width()) * d.height() * px;
  const qint64 pict = qint64(plan.pict.width) * plan.pict.height * px;
  const qint64 thumb = qint64(plan.thumb.width) * plan.thumb.height * px;
  // The decoded picture with its turned copy, or beside the scaled picture;
  // then the thumbnail and the encoded files (at most about a byte a pixel).
  const qint64 turnedCopy = plan.header.turned ? decoded : 0;
  const qint64 after = std::max(turnedCopy, pict) + thumb + (pict + thumb) / px;
  // While it decodes, the decoder may hold far more than all that beside
  // the decoded picture (a progressive JPEG's coefficients), and gives it
  // back before the picture is turned or scaled.
  const qint64 decoder = plan.header.decoderBytes;
  plan.early = decoded + turnedCopy + std::max<qint64>(decoder - after, 0);
  plan.bytes = decoded + std::max(decoder, after);
  return plan;
}

qint64 PreparingBudget(const RunSnapshot &s, const RunCache *old) {
  if (s.memoryBudget > 0)
    return s.memoryBudget;
  const qint64 onePicture = s.pictures.isEmpty() ? 0 : PlanPicture(s, 0, old).bytes;
  return std::max(kMemoryCeiling - platform::residentMemory().bytes(), onePicture);
}

Prepared PreparePicture(const RunSnapshot &s, int index, const Plan &plan, const Targets *where,
                        const std::function<void()> &decoded) {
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
  SourcePicture src = ReadSource(path, plan.header, plan.need.width(), plan.need.height());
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
  p.record = {p.source,
              p.pictPage,
              p.thumbPage,
              p.pictBytes.size(),
              p.thumbBytes.size(),
              Sha256(p.pictBytes),
              Sha256(p.thumbBytes)};
  return p;
}

Prepared PreparePictureGuarded(const RunSnapshot &s, int index) {
  Prepared p;
  Fncts::Guarded("gallery picture worker",
                 [&] { p = PreparePicture(s, index, PlanPicture(s, index, nullptr), nullptr); });
  return p;
}

} // namespace gen
