#pragma once

#include "gallery/generator/RunSnapshot.h"

#include <QString>
#include <QStringList>
#include <atomic>

// The generation run: the "anx" files, the picture pass, the index pages
// and the picture pages, written from a snapshot. Runs on the generation
// thread; touches no widget, timer or window.
namespace gen {

struct RunProgress {
  // -1 before the first picture, then the 0-based position of the picture
  // under work, the number of pictures once the pass is over.
  std::atomic<int> counter{-1};
  // The stop request the run reads at its stop points (the program's
  // ArretUrg unless a caller gives another).
  const std::atomic<bool> *stop = nullptr;
};

struct RunResult {
  QString message;           // the run's one message: empty or "no valid picture"
  QStringList failures;      // names that could not be read or written
  QString internalError;     // an exception that ended the run (English), else empty
  bool stopped = false;      // a stop request was seen
  int processed = 0;         // pictures in the gallery
  int written = 0, kept = 0; // files written, files kept unchanged
  int removed = 0;           // entries the update's clean-up removed
  // What the run produced, for the clean-up of an updated gallery: the
  // names at the top of the gallery, in "anx", the base names of the
  // pictures and the copies in "orgs".
  QStringList topNames, anxNames, baseNames, orgCopies;
};

// The whole run. Never throws: an exception ends the run with
// internalError set.
RunResult RunGallery(const RunSnapshot &snapshot, RunProgress &progress);

// The naming forms: 0 the name unchanged, 1 lower case, 2 the position
// (1, 2, ... 999), 3 the position on three digits; other: "### Error ###".
QString NameByForm(int form, const QString &name, int position);

} // namespace gen
