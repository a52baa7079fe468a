#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The names the gallery's sub-folders held when a run started, so that a
// writer that keeps an existing file can give it the letter case it asks
// for. One record per run, filled on the generation thread before the first
// write and never changed while the picture workers run: they read it
// (through Targets) to check a recorded picture's files, the generation
// thread alone writes it.
namespace gen {

class FolderNames {
public:
  // Lists the entries of `folder` (hidden ones included, links not
  // followed) when its name is one of "anx", "pages", "thumbs", "picts" and
  // "orgs" (letter case ignored); forgets any earlier list of that name.
  void reset(const QString &folder);
  // The listed name of that folder that differs from `name` in letter case
  // only, or the empty text when `name` is listed exactly so, or not at all.
  QString caseVariant(const QString &folder, const QString &name) const;

  // Whether `name` is one of the five sub-folder names (letter case ignored).
  static bool isSubFolderName(const QString &name);

private:
  // Sub-folder name (lower case) -> lower-cased entry name -> entry names.
  QHash<QString, QHash<QString, QStringList>> lists_;
};

} // namespace gen
