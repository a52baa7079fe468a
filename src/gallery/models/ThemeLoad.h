#pragma once

// Loading a theme: a built-in layout from the shipped resource files or a
// saved model from its folder, and the default gallery parameters read from
// its key lines. Plain code: the gallery window shows the messages and sets
// its controls from the outcome.

#include "gallery/models/Theme.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace GalrModels {

// The row texts of the built-in layouts (rows 0, 1 and 2 of the theme
// pop-up): ":Gallery Template GridG:" and so on.
QString BuiltInRow(int row);
// "GridG", "ListV", "ListH" for rows 0, 1, 2; "" otherwise.
QString BuiltInType(int row);

// The density and naming keywords are read with GalrList::RetDpiInd and
// GalrList::RetFormNomInd.
// A gallery parameter clamped by kind: 0, 1 grid rows and columns 1..999;
// 2, 3 thumbnail width and height 10..1000; 4, 5 picture width and height
// 10..4000. Another kind gives the value unchanged (limited to 32 bits).
int32_t ClampParam(int64_t value, int kind);
// The whole number a text begins with, toward zero ("12.7px" gives 12,
// "abc" 0), saturated to 64 bits; `fits16` tells whether it lies in the
// 16-bit range. Templates are refused beyond that range, never wrapped.
int64_t LeadingNumber(const QString &text, bool *fits16 = nullptr);

// The default gallery parameters of a theme. Grid and index defaults are
// set only when the theme has an index template, page defaults only when
// it has a page template; the window leaves the others as they are.
struct Defaults {
  bool hasIndex = false;
  int rows = 0, columns = 0;  // TxtFieldGrR, TxtFieldGrC
  bool cdrVariabl = false;    // CheckBoxCdrVariabl
  int thumbW = 0, thumbH = 0; // TxtFieldThbW, TxtFieldThbH
  int thumbDpi = 1;           // row of PopMenuDpiThb
  int thumbName = 1;          // row of PopMenuFmNomThb
  bool hasPage = false;
  int pictW = 0, pictH = 0; // TxtFieldPctW, TxtFieldPctH
  int pictDpi = 1;          // row of PopMenuDpiPct
  int pictName = 1;         // row of PopMenuFmNomPct
  int fichName = 1;         // row of PopMenuFmNomFich
};

enum class LoadStatus {
  Loaded,              // the theme was read (it may still be marked "#")
  ModelsFolderMissing, // the folder of models is missing or not a folder
  ModelFolderMissing,  // the model's own folder is missing
};

struct LoadOutcome {
  Theme theme;
  Defaults defaults;
  LoadStatus status = LoadStatus::Loaded;
  // What went wrong, in the order found: shown together as the
  // explanation of one message (entries joined with ", ").
  QStringList problems;
  // Internal inconsistencies (a built-in template of the wrong type):
  // each shown in a plain message box.
  QStringList internalErrors;
};

// The resource files of the built-in layouts, each read at most once per
// run: a text on its first request (a failed read stays empty), a picture
// until it loads. Built-in pictures carry 144 dpi. Owned by the gallery
// window; user-interface thread only.
class BuiltInLayouts {
public:
  // The folder the files are read from (the shipped resources by default).
  explicit BuiltInLayouts(QString folder = QString());
  QString text(const QString &fileName);
  QImage picture(const QString &fileName);
  // How many times a file was read (tests).
  int reads() const { return reads_; }

private:
  QString folder_;
  QHash<QString, QString> texts_;
  QHash<QString, QImage> pictures_;
  int reads_ = 0;
};

// Loads built-in row 0 ("GridG"), 1 ("ListV") or 2 ("ListH").
LoadOutcome LoadBuiltIn(BuiltInLayouts &resources, int row);
// Loads the saved model of that name from the folder of models.
LoadOutcome LoadModel(const QString &modelsFolder, const QString &name);

// A text file as the theme reads it: UTF-8 with ill-formed bytes dropped,
// every line end a line feed; "" for a missing file, a link, a folder, a
// file that cannot be read or one larger than the template limit.
QString LireTxt(const QString &file);
// A picture file, or a null picture for a missing file or a link.
QImage LireImg(const QString &file);

} // namespace GalrModels
