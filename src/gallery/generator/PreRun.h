#pragma once

#include "gallery/generator/RunSnapshot.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The preparation of a run on the user-interface thread, before the
// generation thread starts: the checks and the destination folder, the
// gallery sub-folders, the collection of the list rows. It shows no dialog:
// every question and message goes through the callbacks the caller gives
// (the gallery window's go through its dialog wrappers).
namespace gen {

// The questions of a run's preparation. A missing callback tells nothing,
// answers a question with "cancel" and chooses no folder.
struct PreRunQuestions {
  // A refusal or a failure, told with one OK button.
  std::function<void(const QString &text)> tell;
  // A question with a go-on and a cancel button; true to go on.
  std::function<bool(const QString &text, const QString &goOn, const QString &cancel)> confirm;
  // The destination folder chosen from `start` (empty: the dialog's
  // default), with `prompt` as its message; empty when cancelled.
  std::function<QString(const QString &start, const QString &prompt)> chooseFolder;
};

struct ChecksInput {
  int listLastRow = -1;     // last row index of the picture list (-1: empty)
  int noElt = 0;            // number of listed pictures
  int tabEltLast = -1;      // last index of the files table
  int tabNomPurgLast = -1;  // last index of the purged names table
  QString type, head, page; // the loaded theme's layout type, index head, page template ("#": not loaded)
  QString titleField, folderField;
};

struct ChecksResult {
  bool go = false;
  int lastRow = -1;
  QString title; // at most 50 characters, may be empty
};

// The checks and the destination. `dossDestGal` (absolute path, empty for
// none) is where the destination dialog starts (its parent folder) and
// receives the new destination from the moment a folder is chosen, also
// when a later step fails. On go, it is an existing folder.
ChecksResult PreRunChecks(const ChecksInput &in, QString &dossDestGal, const PreRunQuestions &ask);

// The sub-folders of the destination: the emptiness test (a new gallery
// needs an empty destination; an update asks before going on), then, only
// once that allows going on, the folder names in lower case, the update's
// removals of what stands under a sub-folder name without being a visible
// folder, and the creation of "anx" (when wanted), "pages", "thumbs",
// "picts" and "orgs" (when copies are made). Shows its own refusals; true
// to go on. `thTabErr` is emptied.
bool PrepareSubFolders(const QString &dest, bool update, bool copyOrgs, bool anxWanted, QStringList &thTabErr,
                       const PreRunQuestions &ask);

// One row of the picture list as the collection reads it.
struct ListRow {
  int number = 0; // cell 0, 1-based index into the files table
  QString name;   // cell 1
  QString ext;    // cell 2
  QString date;   // the chosen date cell
};

// The collection: the rows 0..lastRow whose file can be used become the
// run's pictures, the others' name + extension go into `refused`. A source
// inside the destination (canonical paths, the folder followed by its
// separator) refuses the run with its message: false, nothing collected.
bool CollectRows(const QList<ListRow> &rows, int lastRow, const QStringList &files, const QStringList &purgedNames,
                 const QString &dest, QList<RunPicture> &pictures, QStringList &refused, const PreRunQuestions &ask);

// Visible entry: not hidden on the platform, name not beginning with ".".
bool IsVisibleEntry(const QString &path);
// Whether `path` lies inside `folder` (or is it), by canonical paths.
bool IsInside(const QString &path, const QString &folder);

} // namespace gen
