#pragma once

#include <QFileInfoList>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

// The gallery's picture list without a window: its rows in display order,
// the parallel arrays of files and purged names in order of adding, the
// count, the refused-names list of a batch operation, the one add rule, the
// deletion with renumbering, the sort and the re-ordering by dragging.
//
// Files are absolute paths in Qt's form. Everything is for the
// user-interface thread, except that a gallery run may read the arrays while
// nothing changes them.
namespace GalrList {

inline constexpr int kMaxRows = 999;
inline constexpr int kColumns = 7;

// One row of the list box: its running number and its cells 1 to 5.
struct Row {
  int number = 0;   // cell 0: 1..NoElt
  QString name;     // cell 1: the display name, without extension
  QString ext;      // cell 2: "." and the extension as the name spells it
  QString modified; // cell 3: "YYYY-MM-DD HH:MM:SS", local time
  QString created;  // cell 4: same form
  QString path;     // cell 5: the path text (PathText)
  QString cell(int column) const;
};

// The path text of cell 5: Fncts::AbsPath_f, or the native path where a
// name holds "\" and the path text cannot be written.
QString PathText(const QString &file);
// A file's date as a cell shows it.
QString DateCell(const QDateTime &when);

// How a batch of adds ended (a folder, a file, an album, a clipboard list or
// a drop), the first case that applies.
enum class BatchEnd {
  Full,      // the list became full (NoElt is the row count again)
  NotAll,    // something was not added
  NoneAdded, // nothing was added and nothing refused
  Added,     // pictures were added, none refused
};

struct RemoveOutcome {
  int removed = 0;
  int anchor = -1; // display row that followed the highest removed row, -1 none
};

class PictureList {
public:
  // ---- The model ----
  const QList<Row> &rows() const { return rows_; }
  // File item of each number (element n-1 for row number n).
  const QStringList &TabEltImg() const { return files_; }
  // Web name of each number (PictureWebName of its display name), parallel
  // to TabEltImg: never empty, never beginning with ".".
  const QStringList &TabNomPurg() const { return purged_; }
  // The count; -1 while an add has just met the full list.
  int16_t NoElt() const { return count_; }
  // After the full state: the count taken again from the rows.
  void RestoreCount() { count_ = static_cast<int16_t>(rows_.size()); }
  // How the batch that began with the count `before` ended, `notAll` being
  // its answer (something not added); after the full state the count is
  // taken again from the rows.
  BatchEnd EndBatch(int before, bool notAll);
  // The file of a row (display index), empty when out of range.
  QString fileOfRow(int row) const;

  // ---- The refused names of one batch operation ----
  QStringList ThTabErr;
  // The refused names joined with ", " (cut after 500 characters and then
  // " …" when cut), and the list emptied.
  QString RetStgErr(bool cut = true);
  // The start and end checks of a batch: False (and the list emptied) when
  // it was not empty; the caller shows the internal error.
  bool ErrorsWereEmpty();

  // ---- The add rule ----
  // Adds one picture at the end, or refuses it. True: refused and reported
  // (a name appended to ThTabErr). False: added, or refused quietly (quiet:
  // a file met in a folder walk that is not a picture). A plain file named
  // like a picture, or a link to one, is a picture: a link's row names and
  // holds the file at its end (`ext` is then that file's). Anything else
  // that is there (a folder, a pipe, a socket, a device, a link to one of
  // those: KindOfEntry) is refused with its reason after its name, "x.jpg
  // (dossier)"; quietly in a walk when neither it nor its end is named like
  // a picture. Nothing there: refused with its name alone.
  bool AddElt(const QString &file, const QString &ext, bool quiet);
  // Whether a purged name is already held (letter case ignored).
  bool HoldsPurged(const QString &purged) const;

  // ---- Deleting, clearing ----
  // Visits the rows from the last to the first and removes those `pick`
  // chooses (display row, array index k); numbers above a removed one go
  // down by one wherever they stand.
  RemoveOutcome RemoveRows(const std::function<bool(int row, int k)> &pick);
  void Clear();

  // ---- Order ----
  // The sort state: column 0..6, or -1 for none (after a drag re-order).
  int sortColumn() const { return sortColumn_; }
  bool sortAscending() const { return ascending_; }
  void SetSort(int column, bool ascending);
  // Sorts the rows again by the sort state (nothing when it is -1): column 0
  // by number, other columns by cell text ignoring case; stable.
  void Sort();
  // Moves the given display rows, in their display order, to stand before
  // the row `before` (rows().size() for the end); the sort state becomes
  // none. Numbers and arrays do not change. Returns the new display rows of
  // the moved ones.
  QList<int> MoveRows(QList<int> displayRows, int before);

  // ---- Checks ----
  // The invariant: counts agree, numbers are exactly 1..n, each row's cells
  // describe its element, purged names unique ignoring case, at most 999.
  bool CheckInvariant(QString *why = nullptr) const;

private:
  // The file item the list holds for a file: aliases resolved, absolute.
  static QString itemOf(const QString &file);

  QList<Row> rows_;
  QStringList files_;
  // A held web name that the purge alone made for a newcomer: its holder,
  // when the holder's name is a spelling, takes its hashed form (nothing
  // when the holder's is the purge's own, or its hashed form is held too).
  void GiveWayTo(const QString &purged);

  QStringList purged_;
  QSet<QString> purgedKeys_; // case-folded purged names
  int16_t count_ = 0;
  int sortColumn_ = 0;
  bool ascending_ = true;
};

// ---- The folder walk ----
// Lists a folder's entries; none when the folder cannot be read. Tests put
// a failing lister in place; the default lists with QDir, by name.
using FolderLister = std::function<std::optional<QFileInfoList>(const QString &folder)>;
// Adds the pictures of a folder tree at the end of the list, depth first,
// in name order (letter case ignored): hidden entries and names starting
// with "." are skipped, links are followed, every real folder is walked
// once (a link to an ancestor, or two links to one folder, never loop), a
// link whose end is missing and a folder that cannot be read are skipped;
// every other entry goes to the add rule, quiet. Stops as soon as the list
// is full.
// True when a picture was refused and reported.
bool ContentDoss(PictureList &list, const QString &folder, const FolderLister &lister = {});

} // namespace GalrList
