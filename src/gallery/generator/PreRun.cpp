/*
 * Settles, before any page or picture is produced, whether a gallery can be generated, where, and
 * from which pictures. PreRunChecks validates the list and the page type, has a folder chosen and
 * creates the destination, whose path it hands back through dossDestGal. PrepareSubFolders takes
 * that path, obtains consent when something is already there, clears what stands in the way and
 * makes the sub-folders. CollectRows then turns the list's rows into run pictures and needs the
 * destination to exist, since it compares real paths. Questions and messages go through the
 * callbacks of PreRunQuestions; an unset one counts as silence or as a refusal.
 */
#include "gallery/generator/PreRun.h"

#include "gallery/generator/GalleryText.h"
#include "gallery/generator/WriteFailure.h"
#include "gallery/list/WebNames.h"
#include "text/Localisation.h"
#include "util/plain/FnctsPlain.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace gen {

namespace {

void tell(const QString &text, const PreRunQuestions &ask) {
  if (ask.tell)
    ask.tell(text);
}

// Without an answer the run does not go on: never taken as consent.
bool confirm(const QString &text, const QString &goOn, const QString &cancel, const PreRunQuestions &ask) {
  return ask.confirm && ask.confirm(text, goOn, cancel);
}

void internalError(const QString &text) {
  Fncts::InternalError(Fncts::InternalErrorText(text));
}

bool same(const QString &a, const QString &b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The visible entries of a folder (links not followed).
QFileInfoList visibleEntries(const QString &folder) {
  QFileInfoList out;
  // System is asked for because Qt leaves broken links out of a listing without it. Hidden entries
  // are listed too and then dropped by the same rule as in IsVisibleEntry.
  const QFileInfoList all =
      QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo &e : all)
    if (!e.isHidden() && !e.fileName().startsWith(u'.'))
      out << e;
  return out;
}

// These stay in lower case: PrepareSubFolders gives the visible folders lower-case names before it
// builds paths from this list.
QStringList subNames() {
  return {QStringLiteral("anx"), QStringLiteral("pages"), QStringLiteral("thumbs"), QStringLiteral("picts"),
          QStringLiteral("orgs")};
}

} // namespace

// The dot test matters where isHidden() looks at a file attribute instead of the name. Existence
// is not tested here, so callers check it themselves.
bool IsVisibleEntry(const QString &path) {
  const QFileInfo i(path);
  return !i.isHidden() && !i.fileName().startsWith(u'.');
}

// Canonical paths resolve links and "..", and are empty for something that does not exist, which
// gives false. The folder counts as inside itself.
bool IsInside(const QString &path, const QString &folder) {
  const QString f = QFileInfo(folder).canonicalFilePath();
  const QString p = QFileInfo(path).canonicalFilePath();
  if (f.isEmpty() || p.isEmpty())
    return false;
  // The closing slash keeps a sibling out: /web/gal must not match /web/gallery/a.jpg. A root
  // folder already ends with one.
  const QString prefix = f.endsWith(u'/') ? f : f + u'/';
  return same(p, f) || p.startsWith(prefix, Qt::CaseInsensitive);
}

ChecksResult PreRunChecks(const ChecksInput &in, QString &dossDestGal, const PreRunQuestions &ask) {
  ChecksResult r;
  int last = in.listLastRow;
  // When the counts disagree the shortest wins, so that no row is used beyond any of the tables:
  // with noElt 10, listLastRow 9, tabEltLast 7 and tabNomPurgLast 9, last becomes 7. An empty
  // table gives -1 and stops the run below.
  if (last != in.noElt - 1 || in.tabEltLast != in.noElt - 1 || in.tabNomPurgLast != in.noElt - 1)
    last = std::min({in.listLastRow, in.noElt - 1, in.tabEltLast, in.tabNomPurgLast});
  const QString hash = QStringLiteral("#");
  // This comes before the test of the type, which would otherwise report a '#' as an internal
  // error instead of telling the user.
  if (same(in.type, hash) || same(in.head, hash) || same(in.page, hash)) {
    tell(Localisation::Txt_FichModNonValid(), ask);
    return r;
  }
  if (!same(in.type, QStringLiteral("GridG")) && !same(in.type, QStringLiteral("ListV")) &&
      !same(in.type, QStringLiteral("ListH"))) {
    internalError(QStringLiteral("GenererGalDeb, TxtGtypGal = '") + in.type +
                  QStringLiteral("' and should be '#', 'GridG', 'ListV' or 'ListH'"));
    return r;
  }
  if (last < 0) {
    tell(Localisation::Txt_AucuneImgValid(), ask);
    return r;
  }
  // The choice starts at the parent of the previous destination, because the gallery's own folder
  // name is added to the chosen folder further down.
  const QString start = dossDestGal.isEmpty() ? QString() : QFileInfo(dossDestGal).absolutePath();
  const QString chosen = ask.chooseFolder ? ask.chooseFolder(start, Localisation::Txt_SelectDossier()) : QString();
  // A cancelled choice ends without a message and leaves dossDestGal as it was.
  if (chosen.isEmpty())
    return r;
  const QString again = Fncts::GetItemMoT_f(chosen, false);
  if (again.isEmpty()) {
    tell(Localisation::Txt_PasPuCreerCopier(), ask);
    return r;
  }
  // From here on the caller's path is changed, and it stays so even when a later step refuses.
  dossDestGal = again;
  r.title = Fncts::NrmStgEnc(in.titleField.left(50));
  QString name = Fncts::NrmStgEnc(in.folderField);
  // The field is expected to be purged already, so purging it again must change nothing apart from
  // letter case. If it does, the name is rebuilt from the title, not from the field.
  if (!same(name, GalrList::EpurSaufCarAutoris(name, true))) {
    internalError(QStringLiteral("TxtFieldDossGal should be purged!\n'") + name + QStringLiteral("'\n'") +
                  GalrList::EpurSaufCarAutoris(name, true) + u'\'');
    name = GalrList::EpurSaufCarAutoris(r.title, true).left(50);
  }
  // A name made only of dots would name this folder or its parent.
  if (name.isEmpty() || OnlyDots(name))
    name = GalrList::EpurSaufCarAutoris(Fncts::NrmStgEnc(QStringLiteral("My Gallery")), true);
  // Choosing the gallery's folder itself does not nest it: with the name trip, /web/Trip stays as
  // it is, while /web becomes /web/trip.
  if (!same(QFileInfo(dossDestGal).fileName(), name))
    dossDestGal = QDir(dossDestGal).filePath(name);
  const QFileInfo dest(dossDestGal);
  bool ok;
  // A broken link counts as present and fails the folder test, so nothing is created in its place.
  if (dest.exists() || dest.isSymLink())
    ok = dest.isDir();
  else {
    // The disk is asked afterwards instead of trusting mkdir's result, so a folder that appeared
    // in the meantime is accepted. Only one level is created.
    QDir().mkdir(dossDestGal);
    ok = QFileInfo(dossDestGal).isDir();
  }
  if (!ok) {
    tell(Localisation::Txt_PasPuCreerCopier(), ask);
    return r;
  }
  r.go = true;
  r.lastRow = last;
  return r;
}

bool PrepareSubFolders(const QString &dest, bool update, bool copyOrgs, bool anxWanted, QStringList &thTabErr,
                       const PreRunQuestions &ask) {
  const QString destName = QFileInfo(dest).fileName();
  auto withName = [&](const QString &text) { return Fncts::FracTexte(text, 1) + destName + Fncts::FracTexte(text, 2); };
  // The emptiness test looks at each visible entry: the destination counts
  // as empty when every one is a sub-folder (one of the five names, letter
  // case aside, a folder that is no link) holding no visible entry. Hidden
  // entries never count, whatever their name.
  bool empty = true;
  const QStringList names = subNames();
  for (const QFileInfo &e : visibleEntries(dest))
    if (!names.contains(e.fileName(), Qt::CaseInsensitive) || !e.isDir() || e.isSymLink() ||
        !visibleEntries(e.filePath()).isEmpty()) {
      empty = false;
      break;
    }
  if (!empty) {
    // Outside update mode existing content is refused outright; in update mode it is the user who
    // decides.
    if (!update) {
      tell(withName(Localisation::Txt_DossDoitVide()), ask);
      return false;
    }
    if (!confirm(withName(Localisation::Txt_TsSerontEff()), Localisation::Btn_GenerGal(), Localisation::Btn_Annuler(),
                 ask))
      return false;
  }
  // Agreed (or nothing to agree to): the visible folders' names in lower case.
  for (const QFileInfo &e : visibleEntries(dest)) {
    if (!e.isDir() || e.isSymLink())
      continue;
    const QString lower = e.fileName().toLower();
    if (lower == e.fileName())
      continue;
    const QString target = QDir(dest).filePath(lower);
    // An entry already at the lower-case name, a broken link included, stops the preparation
    // instead of being overwritten or merged.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink() || !QDir(dest).rename(e.fileName(), lower)) {
      tell(Localisation::Txt_PasPuCreerCopier(), ask);
      return false;
    }
  }
  const QDir dir(dest);
  auto path = [&](const QString &n) { return dir.filePath(n); };
  auto visibleFolder = [&](const QString &p) {
    const QFileInfo i(p);
    return i.isDir() && !i.isSymLink() && IsVisibleEntry(p);
  };
  if (update) {
    bool go = true;
    for (const QString &n : subNames()) {
      const QFileInfo i(path(n));
      // Something other than a visible folder under one of the five names, such as a file or a
      // link, would block the folder made below. Visible folders stay, with their content. The
      // removal stands before "&& go" so that it is still tried after an earlier one failed.
      if ((i.exists() || i.isSymLink()) && !visibleFolder(i.filePath()))
        go = !Fncts::RemoveFileOrFolder(i.filePath(), false) && go;
    }
    const QFileInfo inner(path(QStringLiteral("pages")) + QStringLiteral("/pages"));
    // The outer folder must be a real one, so that the removal never reaches through a link into
    // another place.
    if (visibleFolder(path(QStringLiteral("pages"))) && (inner.exists() || inner.isSymLink()))
      go = !Fncts::RemoveFileOrFolder(inner.filePath(), false) && go;
    // Said, not silent: the user agreed to a removal that did not happen.
    if (!go) {
      tell(Localisation::Txt_PasPuCreerCopier(), ask);
      return false;
    }
  }
  if (!thTabErr.isEmpty()) {
    internalError(QStringLiteral("GenererGalDeb, ThTabErr shoud be empty before begin!"));
    thTabErr.clear();
  }
  QStringList needed;
  if (anxWanted)
    needed << QStringLiteral("anx");
  needed << QStringLiteral("pages") << QStringLiteral("thumbs") << QStringLiteral("picts");
  if (copyOrgs)
    needed << QStringLiteral("orgs");
  for (const QString &n : needed) {
    const QFileInfo i(path(n));
    // A failed mkdir only ends the loop; the existence test that follows finds the missing folder.
    // A broken link is not created over and fails that same test.
    if (!i.exists() && !i.isSymLink() && !dir.mkdir(n))
      break;
  }
  bool go = std::all_of(needed.begin(), needed.end(), [&](const QString &n) { return QFileInfo::exists(path(n)); });
  // A missing folder is an ordinary failure, whereas one that exists but is a link, a file or
  // hidden is also reported as an internal error. Both end in the same message to the user.
  if (go && !std::all_of(needed.begin(), needed.end(), [&](const QString &n) { return visibleFolder(path(n)); })) {
    internalError(
        QStringLiteral("GenererGalDeb, sub-folders should exists and be visibles as this has been tested before!"));
    go = false;
  }
  if (!go) {
    tell(Localisation::Txt_PasPuCreerCopier(), ask);
    thTabErr.clear();
  }
  return go;
}

bool CollectRows(const QList<ListRow> &rows, int lastRow, const QStringList &files, const QStringList &purgedNames,
                 const QString &dest, QList<RunPicture> &pictures, QStringList &refused, const PreRunQuestions &ask) {
  pictures.clear();
  // With no rows this is -1: the loop does not run, and the result is true with no pictures.
  const int last = std::min<int>(lastRow, int(rows.size()) - 1);
  for (int r = 0; r <= last; ++r) {
    const ListRow &row = rows[r];
    // Row numbers count from 1 and index both tables, whatever the row's place in the list: number
    // 3 takes files[2] and purgedNames[2].
    const int k = row.number - 1;
    const QString file = (k >= 0 && k < files.size()) ? files[k] : QString();
    if (!Fncts::PasNil_Existe_Alias(file, true)) {
      // A file that is not found costs only its own row; the run goes on with the others. The
      // lines are added to what refused already holds.
      refused << FailureLine(row.name + row.ext, Localisation::Txt_RaisonIntrouvable());
      continue;
    }
    RunPicture p;
    p.number = row.number;
    p.path = file;
    p.purgedName = k < purgedNames.size() ? purgedNames[k] : QString();
    p.name = row.name;
    p.ext = row.ext;
    p.date = row.date;
    pictures << p;
    // One source inside the destination stops everything, since the run writes and removes there.
    // Both lists are emptied, so the caller gets no partial result.
    if (IsInside(file, dest)) {
      pictures.clear();
      tell(Localisation::Txt_PasFichDsDossDest(), ask);
      refused.clear();
      return false;
    }
  }
  return true;
}

} // namespace gen
