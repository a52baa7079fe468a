/*
 * Holds the picture list and fills it from folder trees. Rows sit in display order, while the file
 * and web-name arrays stay in order of adding; a row's number minus one is its index in both, so
 * sorting and dragging touch only the rows. A folder walk hands entries to the same add rule that
 * single files go through. Refusals gather as text in ThTabErr, and meeting the full list sets the
 * count to -1. That mark stays until EndBatch, RestoreCount or Clear resets it, so a batch has to
 * be ended before the count is used again.
 */
#include "gallery/list/PictureList.h"

#include "gallery/list/EntryKind.h"
#include "gallery/list/WebNames.h"
#include "text/Localisation.h"
#include "util/plain/FnctsPlain.h"
#include "util/plain/PictureExtensions.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace GalrList {

QString Row::cell(int column) const {
  switch (column) {
  case 0:
    return QString::number(number);
  case 1:
    return name;
  case 2:
    return ext;
  case 3:
    return modified;
  case 4:
    return created;
  case 5:
    return path;
  default:
    return QString();
  }
}

QString PathText(const QString &file) {
  const QString text = Fncts::AbsPath_f(file, true);
  return text.isEmpty() ? QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()) : text;
}

QString DateCell(const QDateTime &when) {
  return when.isValid() ? when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QString PictureList::fileOfRow(int row) const {
  if (row < 0 || row >= rows_.size())
    return QString();
  // The display index cannot be used on files_ directly: after a sort, row 0 may carry number 7,
  // whose file is at index 6.
  return files_.value(rows_[row].number - 1);
}

QString PictureList::RetStgErr(bool cut) {
  if (ThTabErr.isEmpty())
    return QString();
  QString text = ThTabErr.join(QStringLiteral(", "));
  if (cut && text.size() > 500)
    text = text.left(500) + QLatin1Char(' ') + Localisation::Txt_Attente();
  ThTabErr.clear();
  return text;
}

bool PictureList::ErrorsWereEmpty() {
  if (ThTabErr.isEmpty())
    return true;
  ThTabErr.clear();
  return false;
}

BatchEnd PictureList::EndBatch(int before, bool notAll) {
  // Tested first because -1 is not a usable count: compared with `before` it would pass for an
  // addition.
  if (count_ == -1) {
    RestoreCount();
    return BatchEnd::Full;
  }
  if (notAll)
    return BatchEnd::NotAll;
  return count_ == before ? BatchEnd::NoneAdded : BatchEnd::Added;
}

bool PictureList::HoldsPurged(const QString &purged) const {
  return purgedKeys_.contains(purged.toCaseFolded());
}

// When GetItemMoT_f gives nothing, the absolute path is kept instead, so the stored item is not
// left empty for that reason.
QString PictureList::itemOf(const QString &file) {
  const QString item = Fncts::GetItemMoT_f(file, true);
  return item.isEmpty() ? QFileInfo(file).absoluteFilePath() : item;
}

void PictureList::GiveWayTo(const QString &purged) {
  const QString key = purged.toCaseFolded();
  for (const Row &row : rows_) {
    const int k = row.number - 1;
    if (purged_[k].toCaseFolded() != key)
      continue;
    // The holder's name is the purge's own: the newcomer is a duplicate.
    if (EpurSaufCarAutoris(row.name, true).toCaseFolded() == key)
      return;
    const QString hashed = PictureWebName(row.name, true);
    if (HoldsPurged(hashed))
      return;
    // The old key leaves the set and the hashed one enters together with purged_[k]; changing only
    // one of them would break CheckInvariant. The row itself keeps its display name.
    purgedKeys_.remove(key);
    purgedKeys_.insert(hashed.toCaseFolded());
    purged_[k] = hashed;
    return;
  }
}

// Every refusal comes before the first change to the arrays, so a refused file leaves rows, files
// and names equally long. The order of the tests also matters: a non-picture or a duplicate met at
// 999 rows is refused without marking the list full.
bool PictureList::AddElt(const QString &file, const QString &passedExt, bool quiet) {
  QString name = QFileInfo(file).fileName();
  auto report = [this](const QString &text) {
    ThTabErr.append(text);
    return true;
  };
  auto pictureExtension = [](const QString &ext) {
    return Fncts::RetAcceptFilDrop(false, false, ext, false, false, Fncts::PictureExtensions());
  };
  const EntryKind kind = KindOfEntry(file);
  if (kind == EntryKind::Missing)
    return report(name.isEmpty() ? file : name);
  // A link stands for the file at its end, which the row names and holds.
  QString picture = file, ext = passedExt;
  if (kind == EntryKind::LinkToFile) {
    picture = Fncts::GetItemMoT_f(file, true);
    if (picture.isEmpty()) // gone since the look at it
      return report(name);
    name = QFileInfo(picture).fileName();
    // The caller's extension belongs to the link's name, so it is replaced here; the extension
    // test and the cut of the display name below must use the target's.
    ext = Fncts::Extension_f(picture, true);
  } else if (kind != EntryKind::File) {
    // Not a plain file: a folder walk passes over one that is not named
    // like a picture, as it passes over any file that is not one.
    const QString end = Fncts::GetItemMoT_f(file, true);
    if (quiet && !pictureExtension(Fncts::Extension_f(file, false)) &&
        (end.isEmpty() || !pictureExtension(Fncts::Extension_f(end, false))))
      return false;
    return report(NameWithReason(name, KindRefusalReason(kind)));
  }
  if (!pictureExtension(ext))
    return quiet ? false : report(name);
  // Only the length of ext is used for the cut: "a.jpg" with ".jpg" keeps 5 - 4 = 1 character,
  // "a". An ext that is not the end of the name would cut the wrong part.
  const QString display = Fncts::Naff(name.left(name.size() - ext.size()), true, true);
  // The web name; when it is held and the purge alone did not make it (the
  // name lost letters to the purge, or began with "."), the form with the
  // name's hash tells the two apart.
  // When the purge alone made it and a spelt name holds it, the spelt one
  // takes its hashed form instead: the name the purge gives stays with the
  // picture it belongs to, whatever the order of adding.
  QString purged = PictureWebName(display);
  if (HoldsPurged(purged) && purged != EpurSaufCarAutoris(display, true))
    purged = PictureWebName(display, true);
  else if (HoldsPurged(purged))
    GiveWayTo(purged);
  // Catches both failed ways out: the hashed form is held too, or GiveWayTo returned without
  // renaming the holder.
  if (HoldsPurged(purged))
    return report(display);
  // The 999th picture still goes in; only one more sets -1. While the count is negative, further
  // new pictures are refused here as well.
  if (count_ >= kMaxRows || count_ < 0) {
    count_ = -1;
    return report(display);
  }
  const QString item = itemOf(picture);
  const QFileInfo fresh(item);
  // Raised before the row is built, since numbers start at 1: with 4 rows held, the new one gets
  // number 5 and its file lands at index 4.
  ++count_;
  files_.append(item);
  purged_.append(purged);
  purgedKeys_.insert(purged.toCaseFolded());
  Row row;
  row.number = count_;
  row.name = display;
  row.ext = ext;
  row.modified = DateCell(fresh.lastModified());
  // Some file systems record no creation time; the cell then shows the modification date.
  const QDateTime born = fresh.birthTime();
  row.created = DateCell(born.isValid() ? born : fresh.lastModified());
  row.path = PathText(item);
  rows_.append(row);
  return false;
}

// Going from the last row down keeps the display indexes still to be visited valid. The k given to
// `pick` is the index after the removals already made, so it matches TabEltImg at that moment, not
// as it was before the call.
RemoveOutcome PictureList::RemoveRows(const std::function<bool(int row, int k)> &pick) {
  RemoveOutcome out;
  for (int r = static_cast<int>(rows_.size()) - 1; r >= 0; --r) {
    const int k = rows_[r].number - 1;
    if (!pick(r, k))
      continue;
    files_.removeAt(k);
    purgedKeys_.remove(purged_[k].toCaseFolded());
    purged_.removeAt(k);
    rows_.removeAt(r);
    --count_;
    // Closes the gap in the numbers: removing k = 1 (number 2) turns 3 into 2 and 4 into 3,
    // matching the arrays, which have just shifted.
    for (Row &row : rows_)
      if (row.number > k + 1)
        --row.number;
    ++out.removed;
    // Each lower removal shifts the following row up by one: with rows 5 and 2 removed, the anchor
    // goes from 5 to 4, where old row 6 now stands. If the last row was removed, the anchor equals
    // the new row count, so check it before using it as an index.
    out.anchor = out.anchor == -1 ? r : out.anchor - 1;
  }
  // A name held twice cannot occur; the keys are rebuilt when one was.
  if (purgedKeys_.size() != purged_.size()) {
    purgedKeys_.clear();
    for (const QString &p : purged_)
      purgedKeys_.insert(p.toCaseFolded());
  }
  return out;
}

// ThTabErr is not emptied here; refused names outlive the clearing until RetStgErr or
// ErrorsWereEmpty takes them.
void PictureList::Clear() {
  rows_.clear();
  files_.clear();
  purged_.clear();
  purgedKeys_.clear();
  count_ = 0;
  sortColumn_ = 0;
  ascending_ = true;
}

void PictureList::SetSort(int column, bool ascending) {
  sortColumn_ = column >= 0 && column < kColumns ? column : -1;
  ascending_ = ascending;
}

void PictureList::Sort() {
  if (sortColumn_ < 0)
    return;
  const int c = sortColumn_;
  const bool up = ascending_;
  // Numbers are compared as integers, because as text "10" would come before "2".
  if (c == 0) {
    std::stable_sort(rows_.begin(), rows_.end(),
                     [up](const Row &a, const Row &b) { return up ? a.number < b.number : a.number > b.number; });
    return;
  }
  // Date cells sort correctly as text because they run from year to second. Both directions use a
  // strict comparison, so equal cells keep their current order even when descending.
  std::stable_sort(rows_.begin(), rows_.end(), [c, up](const Row &a, const Row &b) {
    const int cmp = a.cell(c).compare(b.cell(c), Qt::CaseInsensitive);
    return up ? cmp < 0 : cmp > 0;
  });
}

QList<int> PictureList::MoveRows(QList<int> displayRows, int before) {
  // Sorted for two reasons: std::unique drops only neighbouring repeats, and the binary search
  // below needs ordered input.
  std::sort(displayRows.begin(), displayRows.end());
  displayRows.resize(std::unique(displayRows.begin(), displayRows.end()) - displayRows.begin());
  displayRows.removeIf([this](int r) { return r < 0 || r >= rows_.size(); });
  before = std::clamp(before, 0, static_cast<int>(rows_.size()));
  // Set before the empty test, so the sort state is lost even when no valid row is left to move.
  sortColumn_ = -1;
  if (displayRows.isEmpty())
    return {};
  QList<Row> moved, rest;
  int insertAt = 0;
  for (int r = 0; r < rows_.size(); ++r) {
    if (std::binary_search(displayRows.begin(), displayRows.end(), r)) {
      moved.append(rows_[r]);
    } else {
      // Counts only the staying rows ahead of the target. With A B C D E, moving rows 0 and 3
      // before row 2 leaves B C E and insertAt 1, giving B A D C E and the result 1, 2.
      if (r < before)
        ++insertAt;
      rest.append(rows_[r]);
    }
  }
  QList<int> now;
  for (int i = 0; i < moved.size(); ++i) {
    rest.insert(insertAt + i, moved[i]);
    now.append(insertAt + i);
  }
  rows_ = rest;
  return now;
}

bool PictureList::CheckInvariant(QString *why) const {
  auto fail = [why](const QString &text) {
    if (why)
      *why = text;
    return false;
  };
  const int n = static_cast<int>(rows_.size());
  // A count still at -1 fails here, so the check belongs after EndBatch or RestoreCount.
  if (count_ != n || files_.size() != n || purged_.size() != n)
    return fail(QStringLiteral("count %1, rows %2, files %3, names %4")
                    .arg(count_)
                    .arg(n)
                    .arg(files_.size())
                    .arg(purged_.size()));
  if (n > kMaxRows)
    return fail(QStringLiteral("more than 999 rows"));
  QList<bool> seen(n, false);
  for (const Row &r : rows_) {
    // n numbers within 1..n and none twice means each occurs exactly once. The range test must
    // stand first, as it guards the index into seen and the two arrays.
    if (r.number < 1 || r.number > n || seen[r.number - 1])
      return fail(QStringLiteral("number %1 out of 1..%2 or twice").arg(r.number).arg(n));
    seen[r.number - 1] = true;
    const QString &file = files_[r.number - 1];
    const QString &web = purged_[r.number - 1];
    if (r.path != PathText(file) || (web != PictureWebName(r.name) && web != PictureWebName(r.name, true)))
      return fail(QStringLiteral("row %1 does not describe its element").arg(r.number));
  }
  QSet<QString> keys;
  for (const QString &p : purged_)
    keys.insert(p.toCaseFolded());
  // A smaller set reveals two names equal but for case; the second comparison reveals a key set
  // that drifted from the array.
  if (keys.size() != n || keys != purgedKeys_)
    return fail(QStringLiteral("purged names not unique"));
  return true;
}

// ---------------------------------------------------------------- walk --

namespace {

std::optional<QFileInfoList> listByName(const QString &folder) {
  QDir dir(folder);
  // entryInfoList would give an empty list for an unreadable folder too; testing first keeps
  // "cannot be read" apart from "empty".
  if (!dir.exists() || !QFileInfo(folder).isReadable())
    return std::nullopt;
  return dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name | QDir::IgnoreCase);
}

bool hiddenName(const QFileInfo &e) {
  return e.fileName().startsWith(QLatin1Char('.')) || e.isHidden();
}

struct Walker {
  PictureList &list;
  const FolderLister &lister;
  QSet<QString> visited;
  bool refused = false;

  // False once the list is full.
  bool walk(const QString &folder) {
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty() || visited.contains(real))
      return true;
    // Recorded before the entries are visited, so a link back to this folder from deeper down
    // finds it already there and the recursion ends.
    visited.insert(real);
    const std::optional<QFileInfoList> entries = lister ? lister(folder) : listByName(folder);
    if (!entries)
      return true; // cannot be read: skipped
    for (const QFileInfo &e : *entries) {
      if (hiddenName(e))
        continue;
      const QString item = e.absoluteFilePath();
      // Links are tested before isDir, which follows them: a link to a folder would otherwise skip
      // the checks on its target.
      if (e.isSymLink() || e.isJunction() || e.isShortcut()) {
        const QString end = Fncts::GetItemMoT_f(item, true);
        if (end.isEmpty())
          continue;
        const QFileInfo target(end);
        if (!target.exists() || hiddenName(target))
          continue;
        if (Fncts::IsDoss_f(end)) {
          if (!walk(end))
            return false;
          continue;
        }
        // A link to a file, or to what is not one: the add rule judges it.
      } else if (e.isDir() && !Fncts::IsBundle_f(item)) {
        if (!walk(item))
          return false;
        continue;
      }
      // A folder that IsBundle_f accepts also arrives here and is judged as one entry, not walked
      // into.
      if (list.AddElt(item, Fncts::Extension_f(item, false), true))
        refused = true;
      if (list.NoElt() == -1)
        return false;
    }
    return true;
  }
};

} // namespace

bool ContentDoss(PictureList &list, const QString &folder, const FolderLister &lister) {
  Walker w{list, lister, {}, false};
  // The walk's own answer, false for a full list, is dropped: the caller learns of it from NoElt
  // being -1, which EndBatch handles.
  w.walk(folder);
  return w.refused;
}

} // namespace GalrList
