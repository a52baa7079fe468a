#pragma once

// The folder of saved gallery models ("ModelGallery" in the preferences
// folder): the models it lists, the rows of the theme pop-up, the name of a
// copy, writing a theme as a model and deleting one. Plain code; messages
// are the gallery window's.

#include "gallery/models/Theme.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace GalrModels {

// "ModelGallery" inside the preferences folder ("" without one).
QString ModelsFolderIn(const QString &prefsFolder);

// Whether a name can be a model folder's name: not empty, not "." or "..",
// without "/", "\" or a control character, so it never leaves the folder
// of models.
bool IsSafeModelName(const QString &name);
// The folder of the model of that name inside the folder of models (an
// entry whose name differs only in letter case counts); "" when the name is
// not a safe model name or there is no folder of models.
QString ModelFolderOf(const QString &modelsFolder, const QString &name);
// Present, links not followed (a broken link counts).
bool ItemExists(const QString &item);
// Whether the folder holds an entry of that name, letter case ignored
// (the program treats names as a case-insensitive file system does).
bool ChildExists(const QString &folder, const QString &name);

// The models the theme pop-up lists, in ascending order. The folder's
// entries are taken in name order (so the list never depends on the file
// system's order); among the first 51 of them (files and hidden entries
// count) those are listed that are visible folders, not bundles, whose
// name does not begin with "." (a link to a folder counts as a folder).
// A missing folder, or a file, lists nothing.
QStringList ListModels(const QString &modelsFolder);

// The rows of the theme pop-up: the three built-in rows, the models, then
// the four command rows ":: " + open, copy, delete, refresh captions.
QStringList ThemeRows(const QStringList &builtInRows, const QStringList &models);
// The command rows, in order (open, copy, delete, refresh).
QStringList CommandRows();
// The row whose text equals the name (letter case ignored) among the theme
// rows (never a command row); 0 when none does.
int ThemeRowOf(const QStringList &rows, const QString &name);

// The name of a copy of the theme whose row text is `theme`: the row text
// without ":", a trailing " N" or " NN" taken off, then the first free
// name among base, base + " 1" ... base + " 99" in the folder of models.
// "" when none is free or the name would not be a safe model name.
QString CopyName(const QString &modelsFolder, const QString &theme);

// The gallery parameters a model is saved with (the controls' values now).
struct SaveParams {
  QString rows, columns;   // TxtFieldGrR, TxtFieldGrC
  bool cdrVariabl = false; // CheckBoxCdrVariabl
  QString thumbW, thumbH;  // TxtFieldThbW, TxtFieldThbH
  int thumbDpiRow = 1;     // PopMenuDpiThb
  QString pictW, pictH;    // TxtFieldPctW, TxtFieldPctH
  int pictDpiRow = 1;      // PopMenuDpiPct
};

struct SaveOutcome {
  bool failed = false;        // a file could not be written
  QStringList internalErrors; // a GalType line that disagrees with the type
};

// The index and page templates of the theme with their default key lines
// rewritten from the parameters (only lines present with a value change).
QString RewrittenIndex(const Theme &theme, const SaveParams &params);
QString RewrittenPage(const Theme &theme, const SaveParams &params);
// Writes the theme into the model folder (which exists): "index.html",
// "media.html", "styl_gal.css" when there is a style sheet, and the
// navigation pictures of its type. Each file is replaced only once its new
// content is completely written; a failed write does not stop the others.
SaveOutcome SauvModeleGal(const Theme &theme, const SaveParams &params, const QString &folder);

// Writes a text file of a model with the gallery's text writer
// (WriteTextFile, TextFile.h); a missing folder fails. True on failure.
bool SauvTxt(const QString &text, const QString &folder, const QString &name);
// Writes a picture as PNG at its own size. True on failure.
bool SauvPng(const QImage &picture, const QString &folder, const QString &name);

enum class DeleteResult {
  Deleted,
  Missing, // no folder of models, or no such model (or an unsafe name)
  Remains, // something could not be deleted
};
// Deletes the model's folder. A link is removed as a link: nothing outside
// the folder of models is ever touched.
DeleteResult DeleteModel(const QString &modelsFolder, const QString &name);

} // namespace GalrModels
