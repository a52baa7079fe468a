#pragma once

#include "gallery/models/Theme.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// What a gallery run needs, copied on the user-interface thread before the
// generation thread starts. The thread reads nothing else of the window, so
// nothing it relies on can change under it.
namespace gen {

// The most memory the process should hold while the workers prepare the
// pictures ahead of the pass (decoded, scaled and encoded), whatever their
// number: they are given what the process does not hold already when the
// run starts (see PreparingBudget).
inline constexpr qint64 kMemoryCeiling = qint64(344) << 20;

// Whether a run writes the "anx" folder for a theme: it has a style sheet
// or at least one navigation picture.
bool AnxWanted(const GalrModels::Theme &theme);

// One picture of the run, in gallery order.
struct RunPicture {
  int number = 0;     // the list's picture number, 1-based
  QString path;       // the source file (absolute)
  QString purgedName; // the list's purged, unique name (file base name, forms 0 and 1)
  QString name;       // the display name (file name without extension)
  QString ext;        // the extension with its dot, as the file spells it; may be empty
  QString date;       // the date text of the chosen date column
};

// The eleven numeric parameters of a run, clamped (see ParamLimits.h).
struct RunParams {
  int rows = 3, cols = 4;                      // grid index page
  int thbW = 200, thbH = 150, thbFactor = 1;   // thumbnail box (page pixels) and density 1..3
  int pctW = 1000, pctH = 1000, pctFactor = 1; // picture box and density
  int formThb = 0, formPct = 0, formFich = 0;  // naming forms 0..3
};

struct RunSnapshot {
  QString title;         // at most 50 characters, may be empty
  QString dest;          // the gallery folder (absolute, exists, sub-folders prepared)
  bool copyOrgs = false; // copy the source pictures into "orgs"
  bool update = false;   // update an existing gallery in place
  bool variableFrame = false;
  RunParams params;
  GalrModels::Theme theme; // the loaded theme, copied whole from the window
  QList<RunPicture> pictures;
  QStringList refused;     // rows whose file could not be used at the launch (name + extension)
  int workers = 0;         // decoding workers; 0: one per processor, at most 8
  qint64 memoryBudget = 0; // the most bytes the pictures being prepared may hold; 0: from kMemoryCeiling
  QString cacheFile;       // the record of what the pictures gave (see RunCache.h); empty: none
};

} // namespace gen
