#pragma once

#include "gallery/generator/FolderNames.h"
#include "gallery/generator/PictureWriter.h"
#include "gallery/generator/RunCache.h"
#include "gallery/generator/RunSnapshot.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>

// One picture of a run made ready for the picture pass: planned from its
// header, decoded once, scaled to the picture and the thumbnail, both
// encoded; or, for a picture the update's record knows, the files found
// holding its bytes. Runs on the preparing workers; plain code.
namespace gen {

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
  QSize need;       // the decoding covers both outputs once
  qint64 bytes = 0; // working memory at its most
  qint64 early = 0; // of which the decoding (the decoded picture, its turned copy, the decoder's), freed once scaled
};

// The plan of the picture `index` of the snapshot; `old` the update's
// record, or null.
Plan PlanPicture(const RunSnapshot &s, int index, const RunCache *old);

// The memory the workers may hold for the pictures they prepare: the
// snapshot's own budget when it sets one, else what remains of
// kMemoryCeiling once the process's resident set (platform::residentMemory)
// is counted, never less than the first picture's plan, so that a run whose
// process already holds the ceiling still prepares a picture at a time.
// `old` as for PlanPicture.
qint64 PreparingBudget(const RunSnapshot &s, const RunCache *old);

// The picture prepared after its plan; `where` (or null) lets a recorded
// picture's files be checked. `decoded` is told when the decoded picture
// has gone (the memory it held may serve another picture).
Prepared PreparePicture(const RunSnapshot &s, int index, const Plan &plan, const Targets *where,
                        const std::function<void()> &decoded = {});

// Both steps at once, from no record, an exception logged and giving an
// unusable picture: for a recorded picture whose files turned out not to
// hold it. Decoded on the calling thread, outside the worker pool's memory
// budget.
Prepared PreparePictureGuarded(const RunSnapshot &s, int index);

} // namespace gen
