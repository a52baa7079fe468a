/*
 * Finds, lists, names, saves and deletes theme folders kept under one parent folder, and builds
 * the pop-up rows that show them. ModelFolderOf checks a name before it becomes a path, and
 * DeleteModel relies on that path. ThemeRows puts the command rows last, which ThemeRowOf counts
 * on. SauvModeleGal rewrites the two templates in memory, then writes through SauvTxt and SauvPng,
 * whose true means failure. No state is kept between calls, so each lookup reads the folder as it
 * is then.
 */
#include "gallery/models/ModelFolder.h"

#include "gallery/list/WebNames.h"
#include "gallery/models/TextFile.h"
#include "gallery/models/ThemeLoad.h"
#include "text/Localisation.h"
#include "util/plain/AtomicWrite.h"
#include "util/plain/FnctsPlain.h"

#include <QBuffer>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace GalrModels {

namespace {
constexpr int kListedEntries = 51;

QString keyOf(const QString &k) {
  return Marker(k) + QLatin1Char('=');
}

// Rewrites the value of a key line present with a non-empty value.
void rewrite(QString &text, const QString &k, const QString &value, bool density = false) {
  const QString v = RetTxtEntre(text, keyOf(k), QStringLiteral(" "), 3);
  // A density line changes only if it now holds "@1x", "@2x" or "@3x"; other lines need just a
  // non-empty value.
  if (density ? GalrList::RetDpiInd(v) < 0 : v.isEmpty())
    return;
  // Searching for the key together with its old value confines the change to that text, and only
  // the first occurrence is replaced.
  const QString old = keyOf(k) + v;
  const qsizetype at = text.indexOf(old, 0, Qt::CaseInsensitive);
  if (at >= 0)
    text.replace(at, old.size(), keyOf(k) + value);
}

// The reverse of RetDpiInd: row 0 gives "@1x", row 2 "@3x". The row is not checked here, so it
// must be 0 to 2.
QString densityText(int row) {
  return QStringLiteral("@") + QString::number(row + 1) + QLatin1Char('x');
}

bool same(const QString &a, const char *b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}
} // namespace

QString ModelsFolderIn(const QString &prefsFolder) {
  if (prefsFolder.isEmpty())
    return QString();
  return QDir(prefsFolder).absoluteFilePath(QStringLiteral("ModelGallery"));
}

bool IsSafeModelName(const QString &name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    return false;
  // Both separators are refused on every system, so a name stays a single path component.
  for (const QChar c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32 || c.unicode() == 127)
      return false;
  return true;
}

QString ModelFolderOf(const QString &modelsFolder, const QString &name) {
  // The safety check runs on the converted name, because that is the one joined to the path.
  const QString n = Fncts::Naff(name, true, true);
  if (modelsFolder.isEmpty() || !IsSafeModelName(n))
    return QString();
  const QDir dir(modelsFolder);
  const QString exact = dir.absoluteFilePath(n);
  // The exact spelling wins where the file system can hold two names differing only in case.
  if (ItemExists(exact))
    return exact;
  // Names are told apart as a case-insensitive file system does.
  const QStringList all = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString &e : all)
    if (e.compare(n, Qt::CaseInsensitive) == 0)
      return dir.absoluteFilePath(e);
  // A path comes back even when no such entry exists, so callers must test it with ItemExists.
  return exact;
}

bool ItemExists(const QString &item) {
  const QFileInfo fi(item);
  // exists() follows a link and is false once its target is gone; isSymLink() catches that case.
  return fi.exists() || fi.isSymLink();
}

bool ChildExists(const QString &folder, const QString &name) {
  // An empty path would make QDir look in the current directory.
  if (folder.isEmpty())
    return false;
  if (ItemExists(QDir(folder).absoluteFilePath(name)))
    return true;
  // Without the System filter QDir leaves out broken links, and a name held by one would look
  // free.
  const QStringList all = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  return std::any_of(all.begin(), all.end(),
                     [&](const QString &e) { return e.compare(name, Qt::CaseInsensitive) == 0; });
}

QStringList ListModels(const QString &modelsFolder) {
  QStringList names;
  if (modelsFolder.isEmpty() || !QFileInfo(modelsFolder).isDir())
    return names;
  QDir dir(modelsFolder);
  const QFileInfoList entries =
      dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  // The bound counts entries looked at, not names kept: if 10 of the first 51 are plain files, at
  // most 41 names come out.
  for (qsizetype j = 0; j < entries.size() && j < kListedEntries; ++j) {
    const QFileInfo &e = entries[j];
    const QString name = e.fileName();
    if (name.startsWith(QLatin1Char('.')) || e.isHidden() || !IsSafeModelName(name))
      continue;
    if (!Fncts::IsDoss_f(e.absoluteFilePath()))
      continue;
    names.append(Fncts::Naff(name, true, true));
  }
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // The collator's order can differ from QDir's; a stable sort keeps names it finds equal in the
  // order they were read.
  std::stable_sort(names.begin(), names.end(),
                   [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
  return names;
}

QStringList CommandRows() {
  const QString p = QStringLiteral(":: ");
  return {p + Localisation::Btn_OuvDsFind(), p + Localisation::Btn_CopiModelGal(), p + Localisation::Btn_SuppModelGal(),
          p + Localisation::Btn_Refresh()};
}

QStringList ThemeRows(const QStringList &builtInRows, const QStringList &models) {
  return builtInRows + models + CommandRows();
}

int ThemeRowOf(const QStringList &rows, const QString &name) {
  // The 4 must match the number of rows in CommandRows. With fewer rows than that the loop does
  // not run.
  const qsizetype themes = rows.size() - 4;
  for (qsizetype i = 0; i < themes; ++i)
    if (rows[i].compare(name, Qt::CaseInsensitive) == 0)
      return static_cast<int>(i);
  // Row 0 is also a real theme row, so the caller cannot tell "not found" from a match there.
  return 0;
}

QString CopyName(const QString &modelsFolder, const QString &theme) {
  QString base = theme;
  base.remove(QLatin1Char(':'));
  const qsizetype n = base.size();
  QString tail;
  // "Sea 12" has its space third from the end, so the tail is "12" and the base becomes "Sea";
  // "Sea 2024" has no tail and stays whole.
  if (n >= 2 && base.at(n - 2) == QLatin1Char(' '))
    tail = base.right(1);
  else if (n >= 3 && base.at(n - 3) == QLatin1Char(' '))
    tail = base.right(2);
  if (!tail.isEmpty() && Fncts::VerifNbreEnt(tail, static_cast<int16_t>(tail.size() - 1))) {
    base.chop(tail.size());
    while (!base.isEmpty() && base.back().isSpace())
      base.chop(1);
  }
  // Taking the number off can leave nothing, as with " 1"; the empty base is refused here.
  if (!IsSafeModelName(base))
    return QString();
  QString candidate = base;
  if (!ChildExists(modelsFolder, Fncts::Naff(candidate, true, true)))
    return candidate;
  for (int i = 1; i <= 99; ++i) {
    candidate = base + QLatin1Char(' ') + QString::number(i);
    if (!ChildExists(modelsFolder, Fncts::Naff(candidate, true, true)))
      return candidate;
  }
  return QString();
}

QString RewrittenIndex(const Theme &theme, const SaveParams &p) {
  QString t = theme.indexTemplate();
  // The row and column defaults are rewritten for the grid type alone.
  if (same(theme.TxtGtypGal, kGridG)) {
    rewrite(t, QStringLiteral("DefNbGridRows"), p.rows);
    rewrite(t, QStringLiteral("DefNbGridColumns"), p.columns);
  }
  rewrite(t, QStringLiteral("DefCdrVariabl"), Fncts::MyCstr(p.cdrVariabl, 0));
  rewrite(t, QStringLiteral("DefThumbWidth"), p.thumbW);
  rewrite(t, QStringLiteral("DefThumbHeight"), p.thumbH);
  rewrite(t, QStringLiteral("DefThumbDpi@"), densityText(p.thumbDpiRow), true);
  return t;
}

QString RewrittenPage(const Theme &theme, const SaveParams &p) {
  QString t = theme.TxtPage;
  rewrite(t, QStringLiteral("DefPictWidth"), p.pictW);
  rewrite(t, QStringLiteral("DefPictHeight"), p.pictH);
  rewrite(t, QStringLiteral("DefPictDpi@"), densityText(p.pictDpiRow), true);
  return t;
}

bool SauvTxt(const QString &text, const QString &folder, const QString &name) {
  // Kept counts as success, as Written does.
  return !QFileInfo(folder).isDir() || WriteTextFile(text, QDir(folder).absoluteFilePath(name)) == WriteOutcome::Failed;
}

bool SauvPng(const QImage &picture, const QString &folder, const QString &name) {
  try {
    if (picture.isNull() || !QFileInfo(folder).isDir())
      return true;
    // The PNG is encoded in memory first, so a failed encoding leaves the file on disk untouched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
      return true;
    return !Fncts::WriteFileAtomic(QDir(folder).absoluteFilePath(name), bytes);
  } catch (...) {
    return true;
  }
}

SaveOutcome SauvModeleGal(const Theme &theme, const SaveParams &params, const QString &folder) {
  SaveOutcome out;
  const QString type = theme.TxtGtypGal;
  const QString message =
      QStringLiteral("Error ! Please contact the authors, SauvModeleGal\nTxtGtypGal = '") + type + QLatin1Char('\'');
  // A mismatch is only recorded and the writing goes on; when the type is also unknown, the
  // message is added twice.
  if (KeyValue(theme.indexTemplate(), QStringLiteral("GalType")).compare(type, Qt::CaseInsensitive) != 0)
    out.internalErrors.append(message);
  const bool grid = same(type, kGridG), listV = same(type, kListV), listH = same(type, kListH);
  if (!grid && !listV && !listH)
    out.internalErrors.append(message);
  bool failed = false;
  // "|=" evaluates its right side even after a failure, where "||" would skip the remaining files.
  failed |= SauvTxt(RewrittenIndex(theme, params), folder, QStringLiteral("index.html"));
  failed |= SauvTxt(RewrittenPage(theme, params), folder, QStringLiteral("media.html"));
  if (!theme.TxtCss.isEmpty())
    failed |= SauvTxt(theme.TxtCss, folder, QStringLiteral("styl_gal.css"));
  auto picture = [&](const QImage &img, const char *name) {
    // SauvPng reports a null picture as a failure, so a picture the theme lacks is skipped here.
    if (!img.isNull())
      failed |= SauvPng(img, folder, QLatin1String(name));
  };
  picture(theme.GImgPrv, "ImgPrv.png");
  if (grid)
    picture(theme.GImgGal, "ImgGal.png");
  picture(theme.GImgNxt, "ImgNxt.png");
  // The same two pictures are saved as down and up for a vertical list, right and left for a
  // horizontal one; a grid writes neither.
  if (listV) {
    picture(theme.GImgFin, "ImgDwn.png");
    picture(theme.GImgDeb, "ImgUpw.png");
  } else if (listH) {
    picture(theme.GImgFin, "ImgRht.png");
    picture(theme.GImgDeb, "ImgLft.png");
  }
  picture(theme.GImgZum, "ImgZum.png");
  picture(theme.GImgHom, "ImgHom.png");
  picture(theme.GImgMdw, "ImgMdw.png");
  out.failed = failed;
  return out;
}

DeleteResult DeleteModel(const QString &modelsFolder, const QString &name) {
  if (modelsFolder.isEmpty() || !QFileInfo(modelsFolder).isDir())
    return DeleteResult::Missing;
  const QString folder = ModelFolderOf(modelsFolder, name);
  if (folder.isEmpty() || !ItemExists(folder))
    return DeleteResult::Missing;
  // RemoveFileOrFolder returns true on failure, hence Remains comes first.
  return Fncts::RemoveFileOrFolder(folder, false) ? DeleteResult::Remains : DeleteResult::Deleted;
}

} // namespace GalrModels
