// The gallery window's picture list: the buttons, menu actions, drops and
// the list box's own events, thin over the plain list code.
#include "gallery/window/WinGalr.h"

#include "app/Alert.h"
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/SharedResources.h"
#include "gallery/list/ListFiles.h"
#include "gallery/list/PictureList.h"
#include "gallery/list/WebNames.h"
#include "gallery/window/GalleryWidgets.h"
#include "platform/Services.h"
#include "text/Localisation.h"
#include "util/DropOverlay.h"
#include "util/Fncts.h"
#include "util/plain/PictureExtensions.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QThread>
#include <QUrl>

namespace {

// The text is a template that FracTexte cuts into numbered pieces; the value goes between pieces 1
// and 2, so a translation can put it anywhere in the sentence.
QString fill(const QString &text, const QString &value) {
  return Fncts::FracTexte(text, 1) + value + Fncts::FracTexte(text, 2);
}

QString listFull() {
  return fill(Localisation::Txt_ListePleine(), QString::number(GalrList::kMaxRows));
}

// QFileInfo::exists() follows a symbolic link and says false when the target is gone. Testing the
// link itself first makes a broken link count as present.
bool presentNoFollow(const QString &path) {
  const QFileInfo fi(path);
  return fi.isSymLink() || fi.exists();
}

// The closing semicolon counts: split keeps empty parts, so the list holds the three extensions
// and then an empty fourth entry.
const QStringList &dropListExtensions() {
  static const QStringList exts = QStringLiteral(".filelist;.xml;.txt;").split(QLatin1Char(';'));
  return exts;
}

// A drag over the list: pictures and list files.
const QStringList &dragExtensions() {
  static const QStringList exts = Fncts::PictureExtensions() + dropListExtensions();
  return exts;
}

// The files of a drag, in drag order; none when an item carries no file.
std::optional<QStringList> draggedFiles(const QMimeData *data) {
  // A drag that fails here or below gives nullopt, never a partial list, so the callers have one
  // test for "nothing to take".
  if (!data || !data->hasUrls())
    return std::nullopt;
  QStringList out;
  for (const QUrl &u : data->urls()) {
    if (!u.isLocalFile())
      return std::nullopt;
    // absoluteFilePath leaves links unresolved, which canonicalFilePath would not. The drag and
    // drop code needs that, since it tests later whether the item itself is a link.
    out << QFileInfo(u.toLocalFile()).absoluteFilePath();
  }
  return out;
}

} // namespace

// The cast is not checked at run time, so ListBoxFimg must have been created as a GalleryListBox.
GalleryListBox *WinGalr::listBox() const {
  return static_cast<GalleryListBox *>(ListBoxFimg);
}

// DrapMenu is also false while a long reading lets the windows paint (see questionsOf), so a drop
// that arrives in the middle of another add is turned away.
bool WinGalr::addAllowed() const {
  return Fncts::DrapMenu && PushButtAddFich->isEnabled();
}

void WinGalr::tellList(const QString &message) {
  BeepAlert(message, ListFimg.RetStgErr(true), this);
}

// Errors left over from an earlier job would be shown as if they belonged to the batch about to
// start. The check only reports; it returns nothing that could stop the caller.
void WinGalr::checkErrorsBefore(const char *where) {
  if (!ListFimg.ErrorsWereEmpty())
    Fncts::InternalError(
        Fncts::InternalErrorText(QLatin1String(where) + QStringLiteral(": ThTabErr shoud be empty before begin!")));
}

void WinGalr::checkErrorsAfter(const char *where) {
  if (!ListFimg.ErrorsWereEmpty())
    Fncts::InternalError(
        Fncts::InternalErrorText(QLatin1String(where) + QStringLiteral(": ThTabErr shoud be empty at the end!")));
}

// Common ending of the folder, file, album, clipboard and drop adds. The argument before must be
// the row count read ahead of the first add, because both EndBatch and the sort below depend on
// it. notAll says that something was refused on the way.
void WinGalr::endBatchAdd(const char *where, int before, bool notAll, const QString &notAdded,
                          const QString &noneAdded) {
  switch (ListFimg.EndBatch(before, notAll)) {
  case GalrList::BatchEnd::Full:
    tellList(notAdded + Fncts::LineEnd() + listFull());
    break;
  case GalrList::BatchEnd::NotAll:
    tellList(notAdded);
    break;
  case GalrList::BatchEnd::NoneAdded:
    tellList(noneAdded);
    break;
  case GalrList::BatchEnd::Added:
    // The one ending without an alert. The others hand the list's error text to tellList, so it is
    // here that errors still waiting would go unseen, hence the check.
    Fncts::PlayT(Bop(), false);
    checkErrorsAfter(where);
    break;
  }
  // The new rows take their places by the list's sort.
  if (ListFimg.NoElt() != before)
    ListFimg.Sort();
  // Runs after every ending, so the box also follows the list when a batch was only partly added.
  AffListFimg();
}

// The title field takes the name whole, while the folder field takes its web form cut to 50
// characters. Both are overwritten, so callers that add pictures call this only when the list was
// empty before.
void WinGalr::setGalleryName(const QString &name) {
  TxtFieldTitreGal->setText(name);
  // A name in any script gives a folder name (spelt in Latin letters).
  TxtFieldDossGal->setText(GalrList::PictureWebName(name).left(50));
}

// Walking the box from top to bottom gives the rows in ascending order, which the order of the
// tree's own selected items does not promise.
QList<int> WinGalr::SelectedRows() const {
  QList<int> rows;
  for (int i = 0; i < ListBoxFimg->topLevelItemCount(); ++i)
    if (ListBoxFimg->topLevelItem(i)->isSelected())
      rows << i;
  return rows;
}

// Rebuilds the box from the list's rows. Selection goes by file, not by row number, so a caller
// that has moved or removed rows can name the files to select. A list that is given but empty
// selects nothing, which is not the same as passing null.
void WinGalr::AffListFimg(const QStringList *select) {
  QSet<QString> chosen;
  if (select) {
    chosen = QSet<QString>(select->begin(), select->end());
  } else {
    for (int r : SelectedRows())
      chosen.insert(ListFimg.fileOfRow(r));
  }
  const QList<GalrList::Row> &rows = ListFimg.rows();
  // Painting is held back until the rows, the selection and the header are in place, so the
  // emptied box is not shown in between.
  ListBoxFimg->setUpdatesEnabled(false);
  ListBoxFimg->clear();
  QList<QTreeWidgetItem *> items;
  items.reserve(rows.size());
  QList<QTreeWidgetItem *> selected;
  for (int i = 0; i < rows.size(); ++i) {
    const GalrList::Row &r = rows[i];
    auto *item =
        new QTreeWidgetItem({QString::number(r.number), r.name, r.ext, r.modified, r.created, r.path, QString()});
    item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    // Rows can be dragged but never take a drop: they never nest.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren);
    items << item;
    if (chosen.contains(ListFimg.fileOfRow(i)))
      selected << item;
  }
  ListBoxFimg->addTopLevelItems(items);
  // Selecting must wait until the items are in the tree: setSelected does nothing on an item that
  // belongs to no tree yet.
  for (QTreeWidgetItem *item : selected)
    item->setSelected(true);
  QHeaderView *header = ListBoxFimg->header();
  // The sort column and direction are kept by ListFimg; the header arrow is only set from them.
  header->setSortIndicator(ListFimg.sortColumn(), ListFimg.sortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
  ListBoxFimg->setUpdatesEnabled(true);
}

QStringList WinGalr::ListPaths() const {
  QStringList out;
  for (int r = 0; r < ListFimg.rows().size(); ++r)
    out << ListFimg.fileOfRow(r);
  return out;
}

// ---------------------------------------------------------------- adding --

void WinGalr::ActButtAddDoss() {
  checkErrorsBefore("ActButtAddDoss");
  const QString folder = Fncts::MyDialogFolder(DerFimgSel, Localisation::Txt_SelectDossier(), nullptr, true);
  if (folder.isEmpty())
    return;
  // Remembered only after a real choice, so a cancelled dialog leaves the starting place of the
  // next one as it was.
  DerFimgSel = Fncts::GetItemMoT_f(folder, false);
  // Must be read before the add. Only a list that starts empty takes the folder's name as its
  // title; adding to a list in progress leaves the user's title alone.
  const bool wasEmpty = ListFimg.NoElt() == 0;
  const QString title = wasEmpty ? Fncts::Naff(QFileInfo(folder).fileName()) : QString();
  const int before = ListFimg.NoElt();
  // True means that something was refused, not that the whole folder failed. endBatchAdd sorts out
  // which it was.
  const bool refused = GalrList::ContentDoss(ListFimg, folder);
  // The name is set only if something came in, so an empty folder does not rename the gallery.
  if (wasEmpty && ListFimg.NoElt() != 0 && !title.isEmpty())
    setGalleryName(title);
  const QString name = QFileInfo(folder).fileName();
  endBatchAdd("ActButtAddDoss", before, refused, fill(Localisation::Txt_DossPasAjoutes(), name),
              fill(Localisation::Txt_DossVide(), name));
}

void WinGalr::ActButtAddFich() {
  checkErrorsBefore("ActButtAddFich");
  const QString file =
      Fncts::MyDialogLoad(DerFimgSel, Localisation::Txt_SelectFichier(), FileTypes::Images()->name, nullptr, true);
  if (file.isEmpty())
    return;
  DerFimgSel = Fncts::GetItemMoT_f(file, false);
  const int before = ListFimg.NoElt();
  // AddElt answers true for a refusal, in the same sense as ContentDoss and ContentText, so the
  // result can go straight to endBatchAdd.
  const bool refused = ListFimg.AddElt(file, Fncts::Extension_f(file, true), false);
  // One picture is added or reported: this batch never ends with nothing
  // added.
  endBatchAdd("ActButtAddFich", before, refused, Localisation::Txt_FichPasAjoutes(),
              Localisation::Txt_FichPasAjoutes());
}

namespace {
// The locate question and dialog of a reading, through the dialog wrappers.
GalrList::LocateQuestions questionsOf(QWidget *window) {
  // The three functions go in the order of the LocateQuestions members: the question, the file
  // dialog, the pause for painting. The window is held as a bare pointer, so the set must not
  // outlive it; here it is made afresh for each ContentText call.
  return {[window](const QString &message, const QString &explanation) {
            Fncts::BeepNbT(1);
            return static_cast<int>(Fncts::MyDialogBox(message, explanation, Localisation::Btn_Localiser(),
                                                       Localisation::Btn_NePasLocaliser(),
                                                       Localisation::Btn_NePlusDemand(), 0, window));
          },
          [](const QString &start) {
            return Fncts::MyDialogLoad(start, Localisation::Txt_SelectFichier(), FileTypes::Images()->name, nullptr,
                                       true);
          },
          // A long list: the windows go on painting; no click or key is taken,
          // and a quit asked of the window manager is refused (with its beep),
          // as while any job runs, before the reading ends.
          [] {
            // The old value is put back rather than true, so a pause inside a job that had already
            // cleared the flag does not set it too early. The destructor restores it on every way
            // out of the function.
            const bool free = Fncts::DrapMenu;
            Fncts::DrapMenu = false;
            struct Restore {
              bool free;
              ~Restore() { Fncts::DrapMenu = free; }
            } restore{free};
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
          }};
}
} // namespace

void WinGalr::ActButtAddAlb() {
  checkErrorsBefore("ActButtAddAlb");
  const QString filter =
      FileTypes::FilterOf({FileTypes::XnViewAlbum(), FileTypes::XnViewCatalog(), FileTypes::QueText()});
  const QString file = Fncts::MyDialogLoad(DerFalbSel, Localisation::Txt_SelectFichier(), filter, nullptr, true);
  if (file.isEmpty())
    return;
  DerFalbSel = Fncts::GetItemMoT_f(file, false);
  const QString ext = Fncts::Extension_f(file, true);
  const QString fileName = QFileInfo(file).fileName();
  // Cuts the extension off by its length: with "Trip.txt" and ".txt", 8 - 4 leaves the 4
  // characters "Trip".
  const QString stem = fileName.left(fileName.size() - ext.size());
  const bool wasEmpty = ListFimg.NoElt() == 0;
  // Left empty when the list already had rows, which is what keeps the title from being changed
  // below.
  const QString base = wasEmpty ? GalrList::RetNomAlbPrefix(Fncts::Naff(stem, true, true), -1) : QString();
  const int before = ListFimg.NoElt();
  const bool notAll = GalrList::ContentText(ListFimg, GalrList::LireTxt(file), ext, DerFimgSel, questionsOf(this));
  if (wasEmpty && !base.isEmpty() && ListFimg.NoElt() != 0)
    setGalleryName(base);
  endBatchAdd("ActButtAddAlb", before, notAll, fill(Localisation::Txt_AlbPasAjoutes(), stem),
              fill(Localisation::Txt_AlbVide(), stem));
}

void WinGalr::PushButtAddPressPap_Pressed() {
  checkErrorsBefore("PushButtAddPressPap.Pressed");
  const int before = ListFimg.NoElt();
  bool notAll = false;
  const QClipboard *clip = QGuiApplication::clipboard();
  // Both the clipboard and its data can be null. A clipboard without text skips the reading but
  // still goes through endBatchAdd, so the batch is ended like the others.
  const QMimeData *data = clip ? clip->mimeData() : nullptr;
  if (data && data->hasText()) {
    QString text = data->text();
    // An overlong text is emptied rather than cut short, since a cut could leave half a path on
    // the last line.
    if (text.size() > GalrList::kMaxListBytes) // no real path list is that long
      text.clear();
    text = Fncts::WithLf(text);
    // The text is read as if it came from a QueText file, so pasted lists and list files follow
    // the same rules. value(0) gives an empty string if the type has no extension, where an index
    // would be out of range.
    notAll = GalrList::ContentText(ListFimg, text, FileTypes::QueText()->extensionList().value(0), DerFimgSel,
                                   questionsOf(this));
  }
  endBatchAdd("PushButtAddPressPap.Pressed", before, notAll, Localisation::Txt_PressPapPasAjoutes(),
              Localisation::Txt_PressPapVide());
}

// ---------------------------------------------------------------- drops --

bool WinGalr::ListBoxFimg_DragEnter(const QMimeData *data) {
  if (!addAllowed())
    return true;
  // Taken in only when the drop takes something of it, by the drop's own
  // rule of kinds: every item a local file (the drop adds nothing of a drag
  // that holds anything else), and one of them, a link's target for a link,
  // a folder, a picture or a list file.
  const std::optional<QStringList> dragged = draggedFiles(data);
  if (!dragged)
    return true;
  for (const QString &f : *dragged) {
    // A vanished item is passed over, not held against the rest; at the drop it sets the refused
    // flag instead.
    if (!presentNoFollow(f))
      continue;
    // A link is judged by its target. One whose target cannot be found gives an empty path and
    // cannot make the drag acceptable by itself.
    const QString item = Fncts::IsAlias_f(f) ? Fncts::GetItemMoT_f(f, true) : f;
    if (item.isEmpty())
      continue;
    if (Fncts::RetAcceptFilDrop(Fncts::IsDoss_f(item), false, Fncts::Extension_f(item, true), true, true,
                                dragExtensions())) {
      // The first acceptable item is enough: the frame is drawn around the list box and the
      // remaining items are not looked at.
      const QRect r = ListBoxFimg->geometry();
      AffCanvDrag(r.left(), r.top(), r.width(), r.height(), true, true, true, true);
      return false;
    }
  }
  return true;
}

void WinGalr::ListBoxFimg_DragExit() {
  AffCanvDrag(0, 0, -1, -1, false, false, false, false);
}

void WinGalr::ListBoxFimg_DropObject(const QMimeData *data) {
  // The frame goes first, ahead of the early returns, so a refused drop does not leave it on the
  // window.
  AffCanvDrag(0, 0, -1, -1, false, false, false, false);
  // Asked again although the drag was accepted on entry, because the state may have changed before
  // the button was released.
  if (!addAllowed()) {
    Fncts::BeepNbT(1);
    return;
  }
  const std::optional<QStringList> dragged = draggedFiles(data);
  if (!dragged)
    return; // an item that carries no file: nothing is added
  bool refused = false;
  QStringList entries;
  for (const QString &f : *dragged) {
    if (!presentNoFollow(f)) {
      // The flag is only ever raised, so one refusal among many items is still reported at the
      // end.
      refused = true;
      continue;
    }
    entries << f;
  }
  checkErrorsBefore("DropObject");
  const int before = ListFimg.NoElt();
  // The title has three states. Empty means that the first folder or list file may still give the
  // name; a tab means that the list already had rows, so the isEmpty tests below fail and no name
  // is taken; anything else is the name found.
  QString title = before == 0 ? QString() : QStringLiteral("\t");
  for (const QString &dropped : entries) {
    // A folder or a list file, or a link to one, is read; anything else (a
    // link to what is not one of those included) goes to the add rule as it
    // was dropped.
    const QString end = Fncts::IsAlias_f(dropped) ? Fncts::GetItemMoT_f(dropped, true) : dropped;
    const QString ext = Fncts::Extension_f(end, true);
    if (!end.isEmpty() && Fncts::IsDoss_f(end)) {
      DerFimgSel = Fncts::GetItemMoT_f(end, false);
      // Only the first folder or list file that yields a name is used. With folders "Rome" and
      // "Oslo" dropped in that order on an empty list, the second finds the title already set.
      if (title.isEmpty())
        title = GalrList::RetNomAlbPrefix(Fncts::Naff(QFileInfo(end).fileName()), 0);
      if (GalrList::ContentDoss(ListFimg, end))
        refused = true;
    } else if (!end.isEmpty() && Fncts::RetAcceptFilDrop(false, false, ext, false, false, dropListExtensions())) {
      DerFalbSel = Fncts::GetItemMoT_f(end, false);
      if (title.isEmpty()) {
        const QString name = Fncts::Naff(QFileInfo(end).fileName());
        title = GalrList::RetNomAlbPrefix(name.left(name.size() - ext.size()), -1);
      }
      if (GalrList::ContentText(ListFimg, GalrList::LireTxt(end), ext, DerFimgSel, questionsOf(this)))
        refused = true;
    } else {
      // A link that leads nowhere has no target to remember, so the place of the link itself is
      // used.
      DerFimgSel = Fncts::GetItemMoT_f(end.isEmpty() ? dropped : end, false);
      // The dropped path and its own extension go in, not those of the link's target.
      if (ListFimg.AddElt(dropped, Fncts::Extension_f(dropped, true), false))
        refused = true;
    }
    // -1 is a mark, not a count: the list takes no more in this batch, so the remaining items are
    // not read and raise no locate questions.
    if (ListFimg.NoElt() == -1)
      break;
  }
  // The tab mark is excluded so that it never reaches the title field. A count of -1 passes the
  // test, so a drop that was stopped early still names the gallery.
  if (!title.isEmpty() && title != QLatin1String("\t") && ListFimg.NoElt() != 0)
    setGalleryName(title);
  endBatchAdd("DropObject", before, refused, Localisation::Txt_FichPasAjoutes(), Localisation::Txt_AucuneImgValid());
}

// ---------------------------------------------------------------- list box --

void WinGalr::ListBoxFimg_DragReorderRows(const QList<int> &rows, int before) {
  // MoveRows returns the rows where the moved pictures now stand. They are turned into files at
  // once, because the redisplay selects by file; the moved block thus stays selected.
  const QList<int> moved = ListFimg.MoveRows(rows, before);
  QStringList files;
  for (int r : moved)
    files << ListFimg.fileOfRow(r);
  AffListFimg(&files);
}

void WinGalr::ListBoxFimg_HeaderClicked(int column) {
  // A click on the column in use turns the direction round; another column starts ascending.
  // Sorted ascending on column 1, a click on 1 gives descending, then a click on 3 gives ascending
  // on 3.
  const bool ascending = ListFimg.sortColumn() == column ? !ListFimg.sortAscending() : true;
  ListFimg.SetSort(column, ascending);
  ListFimg.Sort();
  AffListFimg();
}

void WinGalr::ListBoxFimg_CellPressed(int row) {
  if (!Fncts::DrapMenu || row < 0 || row >= ListFimg.rows().size())
    return;
  const GalrList::Row &r = ListFimg.rows()[row];
  // Row numbers start at 1 and the table at 0, so the row numbered 7 is entry 6. value() gives an
  // empty path for a number outside the table instead of failing.
  const QString f = Fncts::GetItemMoT_f(ListFimg.TabEltImg().value(r.number - 1), false);
  const QString again = GalrList::ItemOfPathText(r.path);
  // The file must exist, its path text must be the one the row shows, and that text read back must
  // lead to the same text. Only then is it certain that what is revealed is what the row names.
  const bool matches = Fncts::PasNil_Existe_Alias(f, false) && GalrList::PathText(f) == r.path && !again.isEmpty() &&
                       GalrList::PathText(again) == GalrList::PathText(f);
  if (!platform::keys().altOrSuper())
    return;
  if (matches)
    Fncts::RevealEltFinder(f);
  else
    Fncts::BeepNbT(1);
}

// ---------------------------------------------------------------- deleting --

void WinGalr::PushButtDelElt_Pressed() {
  // With both keys held, the button ignores the selection for removal and sweeps out the rows
  // whose file is no longer there.
  const bool sweep = platform::keys().altOrSuper() && Fncts::KbAsyncShCutKey();
  const int l0 = static_cast<int>(ListFimg.rows().size()) - 1;
  // Taken as files before anything is removed, because the row numbers shift afterwards. The sweep
  // uses them to select again what is left of the selection.
  QStringList keep;
  const QList<int> selected = SelectedRows();
  for (int r : selected)
    keep << ListFimg.fileOfRow(r);
  const QSet<int> chosen(selected.begin(), selected.end());
  // The two numbers are not interchangeable: row is the place in the displayed order, which the
  // selection uses, while k is the index in TabEltImg, which holds the paths.
  const GalrList::RemoveOutcome out = ListFimg.RemoveRows([&](int row, int k) {
    if (sweep)
      return !Fncts::PasNil_Existe_Alias(ListFimg.TabEltImg().value(k), false);
    return chosen.contains(row);
  });
  if (!sweep) {
    if (out.removed == 0) {
      Fncts::BeepNbT(1);
      return;
    }
    Fncts::PlayT(Whit(), false);
    // Selects the row that moved up into the gap, so repeated presses delete one after another.
    // Past the end it falls back to the last row: with 9 rows left, an anchor of 9 becomes 8. An
    // emptied list gives -1 and nothing is selected.
    const int s = qMin(out.anchor, static_cast<int>(ListFimg.rows().size()) - 1);
    QStringList select;
    if (s >= 0)
      select << ListFimg.fileOfRow(s);
    AffListFimg(&select);
    return;
  }
  Fncts::PlayT(out.removed == 0 ? Bop() : Whit(), false);
  AffListFimg(&keep);
  const QString text = Localisation::Txt_NbLgSuppRest();
  const int left = static_cast<int>(ListFimg.rows().size());
  // l0 is the old last index, so l0 + 1 is the old count. From 12 rows with 9 left, l0 is 11 and
  // the message gives 3 removed and 9 remaining.
  Fncts::MyDialogBox(Fncts::FracTexte(text, 1) + QString::number(l0 + 1 - left) + Fncts::FracTexte(text, 2) +
                         QString::number(left) + Fncts::FracTexte(text, 3),
                     QString(), Localisation::Btn_Ok(), QString(), QString(), 0, this);
}

void WinGalr::PushButtDelList_Pressed() {
  // The shared pointer is kept for the whole function, so the sound polled below is the one
  // started here and cannot be freed meanwhile.
  const std::shared_ptr<platform::Sound> zoum = Zoum();
  Fncts::PlayT(zoum, false);
  setGalleryName(Fncts::NrmStgEnc(QStringLiteral("My Gallery")));
  ListFimg.Clear();
  AffListFimg();
  // Waits for the sound, the event loop running, never longer than it lasts.
  if (zoum) {
    // A negative duration counts as 0, and 200 ms of margin are added: a sound of 1500 ms is
    // waited for at most 1700 ms, even if it keeps saying that it is playing.
    QDeadlineTimer deadline(qMax(0, zoum->durationMs()) + 200);
    while (zoum->isPlaying() && !deadline.hasExpired()) {
      // User input is handled here, so other handlers can run inside this loop. The list is
      // already cleared and redrawn by then, and nothing after the loop touches the window.
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(5);
    }
  }
}

// ---------------------------------------------------------------- saving --

QString WinGalr::FaireListPath(int type, bool all) {
  const QString text = GalrList::FaireListPath(ListFimg, type, all, SelectedRows());
  // Errors are shown but do not stop the job: the text is returned all the same, and callers test
  // only whether it is empty.
  if (!ListFimg.ThTabErr.isEmpty()) {
    BeepAlert(Localisation::Txt_ErrFichListe(), ListFimg.RetStgErr(true), this);
  }
  return text;
}

QString WinGalr::ListText(int mode) {
  const QString lines = FaireListPath(mode, true);
  return mode == GalrList::AlbumLine ? GalrList::AlbumFileText(lines) : GalrList::PathListFileText(lines);
}

void WinGalr::PushButtSauvAlb_Pressed() {
  const platform::KeyState &k = platform::keys();
  int mode = 4;
  // The pair must be tested before the single keys, or Shift alone would catch it. No key at all
  // leaves mode 4.
  if (k.altOrSuper() && k.shift())
    mode = 0;
  else if (k.shift())
    mode = 1;
  else if (k.altOrSuper())
    mode = 2;
  else if (k.control())
    mode = 3;
  ActButtSauvAlb(mode);
}

void WinGalr::ActButtSauvAlb(int mode) {
  if (mode < 0 || mode > 4)
    return;
  const QString lines = FaireListPath(mode, true);
  // With no lines to write, only a sound is played and the save dialog never opens.
  if (lines.isEmpty()) {
    Fncts::PlayT(Whit(), false);
    return;
  }
  const bool album = mode == GalrList::AlbumLine;
  const QString text = album ? GalrList::AlbumFileText(lines) : GalrList::PathListFileText(lines);
  const FileTypes::FileType *type = album ? FileTypes::XnViewAlbum() : FileTypes::QueText();
  const QString ext = type->extensionList().value(0);
  const QString prefix = GalrList::RetNomAlbPrefix(QString(), album ? 1 : 2);
  const QString chosen = Fncts::MyDialogSave(DerFalbSel, Localisation::Txt_SelectDossSauv(), type->name,
                                             prefix + TxtFieldTitreGal->text() + ext, nullptr, true);
  if (chosen.isEmpty())
    return;
  QString target = chosen;
  bool renamed = false;
  // The extension is added, not exchanged: "Trip.jpg" saved as ".txt" becomes "Trip.jpg.txt". Case
  // is ignored, so "Trip.TXT" stays as typed.
  if (Fncts::Extension_f(chosen, true).compare(ext, Qt::CaseInsensitive) != 0) {
    target = chosen + ext;
    renamed = true;
  }
  if (presentNoFollow(target)) {
    if (QFileInfo(target).isDir()) { // a folder, or a link to one: never replaced
      BeepAlert(Localisation::Txt_Rempl_Imposs(), QString(), nullptr, 1);
      return;
    }
    // The name with the added extension is one the save dialog never saw, so replacing that file
    // needs a question of its own.
    if (renamed) {
      Fncts::BeepNbT(1);
      const QString question = fill(Localisation::Txt_NomExisteRempl(), Fncts::Naff(QFileInfo(target).fileName()));
      // Only 1, the first button, goes on to replace the file; any other answer leaves it
      // untouched.
      if (Fncts::MyDialogBox(question, QString(), Localisation::Btn_Remplacer(), Localisation::Btn_Annuler(), QString(),
                             0, nullptr) != 1)
        return;
    }
  }
  // The old file is replaced only once the new one is written whole.
  if (!GalrList::SauvListText(target, text)) {
    BeepAlert(Localisation::Txt_ErreurEnreg(), QString(), this);
    return;
  }
  Fncts::PlayT(Bip(), false);
}

// ---------------------------------------------------------------- clipboard --

void WinGalr::PushButtPressPapList_Pressed() {
  const platform::KeyState &k = platform::keys();
  // This key pair copies nothing: it puts the columns back to their default widths, stopping at
  // the shorter of the width list and the columns.
  if (k.altOrSuper() && Fncts::KbAsyncShCutKey()) {
    const QStringList widths = DefLargeColListFimg.split(QLatin1Char(','));
    for (int i = 0; i < widths.size() && i < ListBoxFimg->columnCount(); ++i)
      ListBoxFimg->header()->resizeSection(i, widths[i].toInt());
    return;
  }
  // Here no key means type 0, whereas the save button uses 4 for no key. Only the selected rows
  // are copied, since all is passed as false.
  int type = 0;
  if (k.shift())
    type = 1;
  else if (k.altOrSuper())
    type = 2;
  else if (k.control())
    type = 3;
  QString text = FaireListPath(type, false);
  if (text.isEmpty()) {
    Fncts::PlayT(Whit(), false);
    return;
  }
  // The last line carries a line end too. Cutting it off by its real length, which may be more
  // than one character, keeps a paste from adding an empty line. The empty text was dealt with
  // above.
  text.chop(Fncts::LineEnd().size());
  Fncts::PlayT(Bip(), false);
  Fncts::PressPapTxt(text);
}
