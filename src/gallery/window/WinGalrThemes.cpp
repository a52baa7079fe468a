// The theme pop-up of the gallery window: its rows, the loading of the
// chosen theme with its defaults, and the model commands (open, copy,
// delete, refresh). The reading and writing of templates and models is the
// plain code of gallery/models; this file moves its results into the
// controls and shows the messages.

#include "gallery/window/WinGalr.h"

#include "app/Alert.h"
#include "app/App.h"
#include "app/SharedResources.h"
#include "gallery/models/ModelFolder.h"
#include "platform/Services.h"
#include "text/Localisation.h"
#include "util/Fncts.h"
#include "util/Guarded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Marks of the handler's row index: nothing to load; a command was handled
// and the row of the theme in use is selected again.
constexpr int kNothing = -10000;
// Both marks lie far below zero, so they cannot be mistaken for a row, nor for the values counted
// back from the last row.
constexpr int kReselect = -10001;
// The built-in rows and the four command rows: a pop-up with fewer rows
// has not been built yet, and every row of it is a theme row.
constexpr int kMinRows = 7;

void plain(const QString &text) {
  Fncts::InternalError(Fncts::InternalErrorText(text));
}

QString fill(const QString &text, const QString &value) {
  return Fncts::FracTexte(text, 1) + value + Fncts::FracTexte(text, 2);
}

// Theme names are compared without regard to case here, as findText does in themeReselect with
// MatchFixedString.
bool sameText(const QString &a, const QString &b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Command rows begin with a colon as well (":: "), so this is a test for a theme name such as
// DerTheme, not for the text of an arbitrary row.
bool isBuiltIn(const QString &theme) {
  return theme.startsWith(QLatin1Char(':'));
}
} // namespace

QString WinGalr::ModelsFolder() {
  return GalrModels::ModelsFolderIn(Fncts::DossierPref);
}

// Rebuilds the rows and returns the one for the theme, without selecting it. Clearing and filling
// the pop-up fires its selection handler, so AinitProg must be false on entry; the caller selects
// the row and sets the flag back.
int WinGalr::CreerPopMtheme(const QString &theme) {
  if (Fncts::AinitProg)
    plain(QStringLiteral("CreerPopMtheme, AinitProg should be False"));
  // The built-in rows keep the texts they hold now.
  QStringList builtIn;
  // Must be read before the pop-up is cleared. A pop-up not yet filled has no such rows, and
  // BuiltInRow supplies the text.
  for (int i = 0; i < 3; ++i)
    builtIn.append(i < PopMenuTheme->count() ? PopMenuTheme->itemText(i) : GalrModels::BuiltInRow(i));
  const QStringList rows = GalrModels::ThemeRows(builtIn, GalrModels::ListModels(ModelsFolder()));
  PopMenuTheme->clear();
  PopMenuTheme->addItems(rows);
  return GalrModels::ThemeRowOf(rows, theme);
}

// The commands are recognised by their distance from the last row. This compares the row's text
// with the expected caption, so a change in the order of the rows is reported rather than silently
// running the wrong command.
void WinGalr::themeCheckCommandRow(const QString &caption) {
  const QString row = PopMenuTheme->currentText();
  if (row != QStringLiteral(":: ") + caption)
    Fncts::InternalError(QStringLiteral("Please contact the authors.\nPopupJeux.Change\n") + row +
                         QStringLiteral(" ≠ ") + caption);
}

void WinGalr::PopMenuTheme_SelectionChanged() {
  Fncts::Guarded("PopMenuTheme.SelectionChanged", [this] {
    // Counted afresh at each use, because a refresh or a copy rebuilds the pop-up while this
    // handler is running. With 9 rows, last is 8: Refresh is 8, Delete 7, Copy 6, Open 5, and the
    // themes are 0 to 4.
    const auto last = [this] { return PopMenuTheme->count() - 1; };
    const bool commands = PopMenuTheme->count() >= kMinRows;
    bool drapSupp = false;
    int tpInd = kNothing;
    // No row selected (an emptied pop-up) is nothing to load either.
    if (Fncts::AinitProg && PopMenuTheme->currentIndex() >= 0) {
      tpInd = PopMenuTheme->currentIndex();
      if (commands && tpInd == last() - 1)
        drapSupp = themeDeleteAsked();
    }
    // A confirmed deletion goes on as a refresh. The caption check is then skipped, since the row
    // selected is still the Delete row and not Refresh.
    if (commands && (drapSupp || tpInd == last())) {
      tpInd = themeRefresh(!drapSupp);
    } else if (commands && tpInd == last() - 1) {
      // Reached only when the deletion was declined or not possible, so the theme in use is
      // selected again.
      themeCheckCommandRow(Localisation::Btn_SuppModelGal());
      tpInd = kReselect;
    } else if (commands && tpInd == last() - 2) {
      tpInd = themeCopy();
    } else if (commands && tpInd == last() - 3) {
      tpInd = themeOpen();
    } else if (tpInd != kNothing) {
      DerTheme = PopMenuTheme->itemText(tpInd);
    }
    if (tpInd == kReselect) {
      themeReselect();
      return;
    }
    if (tpInd == kNothing)
      return;
    // Consistency of the row and the remembered theme; both only inform.
    const int themeRows = commands ? last() - 3 : last() + 1;
    // After a refresh or a copy the row is a new one, so this checks it against the rebuilt
    // pop-up. With 9 rows, 0 to 4 pass.
    if (tpInd < 0 || tpInd >= themeRows)
      plain(QStringLiteral("PopMenuTheme.SelectionChanged, TpInd shouldn't be = ") + QString::number(tpInd));
    else if (!sameText(PopMenuTheme->itemText(tpInd), DerTheme))
      plain(QStringLiteral("PopMenuTheme.SelectionChanged, They should be equals\n'") + DerTheme +
            QStringLiteral("'\n'") + PopMenuTheme->itemText(tpInd) + QLatin1Char('\''));
    // The first three rows are the built-in layouts, loaded by row; the others are looked up in
    // the models folder by name, through DerTheme.
    if (tpInd <= 2)
      themeApply(GalrModels::LoadBuiltIn(builtInLayouts_, tpInd));
    else
      themeApply(GalrModels::LoadModel(ModelsFolder(), DerTheme));
  });
}

// Moves a load result into the window. Problems found in a loaded theme do not hold back its
// defaults: the controls are filled first and the alert comes after.
void WinGalr::themeApply(const GalrModels::LoadOutcome &out) {
  using GalrModels::LoadStatus;
  for (const QString &e : out.internalErrors)
    plain(e);
  // Replaced whatever the status, so after a failed load the former theme is gone and themeCopy
  // relies on usable() to refuse.
  ThemeGal = out.theme;
  if (out.status == LoadStatus::Loaded) {
    const GalrModels::Defaults &d = out.defaults;
    auto number = [](QLineEdit *f, int v) { f->setText(QString::number(v)); };
    // Holds a row from a template within the pop-up: row 9 of 5 becomes 4. The inner max matters
    // for an empty pop-up, where the upper bound would be -1, below the lower one, which
    // std::clamp does not allow.
    auto row = [](QComboBox *p, int r) { p->setCurrentIndex(std::clamp(r, 0, std::max(0, p->count() - 1))); };
    // The index and page defaults are separate: a group the theme does not have leaves its
    // controls as they were.
    if (d.hasIndex) {
      number(TxtFieldGrR, d.rows);
      number(TxtFieldGrC, d.columns);
      CheckBoxCdrVariabl->setChecked(d.cdrVariabl);
      number(TxtFieldThbW, d.thumbW);
      number(TxtFieldThbH, d.thumbH);
      row(PopMenuDpiThb, d.thumbDpi);
      row(PopMenuFmNomThb, d.thumbName);
    }
    if (d.hasPage) {
      number(TxtFieldPctW, d.pictW);
      number(TxtFieldPctH, d.pictH);
      row(PopMenuDpiPct, d.pictDpi);
      row(PopMenuFmNomPct, d.pictName);
      row(PopMenuFmNomFich, d.fichName);
    }
  }
  QString message, explanation;
  switch (out.status) {
  case LoadStatus::ModelsFolderMissing:
    message = Fncts::InternalErrorText(QStringLiteral("PopMenuTheme.SelectionChanged, DossModGal should exist"));
    break;
  case LoadStatus::ModelFolderMissing:
    message = fill(Localisation::Txt_ErrGal_ExistePas(), DerTheme);
    break;
  case LoadStatus::Loaded:
    if (!out.problems.isEmpty()) {
      message = Localisation::Txt_ErreurGal();
      explanation = out.problems.join(QStringLiteral(", "));
    }
    break;
  }
  if (!message.isEmpty()) {
    BeepAlert(message, explanation, this);
  }
  App::get().EnableMenuBoutons();
}

// The answer means "rebuild the pop-up", not "deleted". It is true after any confirmed attempt,
// also when the model was already missing or could not be removed, since the rows may no longer
// match the folder.
bool WinGalr::themeDeleteAsked() {
  themeCheckCommandRow(Localisation::Btn_SuppModelGal());
  if (isBuiltIn(DerTheme)) {
    BeepAlert(Localisation::Txt_ErrOuvGal_B(), QString(), this);
    return false;
  }
  Fncts::BeepNbT(1);
  const int answer =
      Fncts::MyDialogBox(fill(Localisation::Txt_SurEffModGal(), DerTheme), QString(), Localisation::Btn_SuppModelGal(),
                         Localisation::Btn_Annuler(), QString(), 0, this, true);
  if (answer != 1)
    return false;
  switch (GalrModels::DeleteModel(ModelsFolder(), DerTheme)) {
  case GalrModels::DeleteResult::Missing:
    Fncts::BeepNbT(1);
    break;
  case GalrModels::DeleteResult::Remains:
    BeepAlert(fill(Localisation::Txt_ErrSuppGal(), DerTheme), QString(), this);
    break;
  case GalrModels::DeleteResult::Deleted:
    Fncts::PlayT(Whit(), true);
    break;
  }
  return true;
}

int WinGalr::themeRefresh(bool checkRow) {
  if (checkRow)
    themeCheckCommandRow(Localisation::Btn_Refresh());
  // With the flag down, the selection changes caused by the rebuild load nothing. The row is
  // returned instead, and the handler that called this loads it once.
  Fncts::AinitProg = false;
  const int tpInd = CreerPopMtheme(DerTheme);
  PopMenuTheme->setCurrentIndex(tpInd);
  Fncts::AinitProg = true;
  // If the theme is no longer there, another row was chosen and DerTheme follows it. A difference
  // in case alone keeps the present spelling.
  if (!sameText(PopMenuTheme->itemText(tpInd), DerTheme))
    DerTheme = PopMenuTheme->itemText(tpInd);
  return tpInd;
}

int WinGalr::themeCopy() {
  themeCheckCommandRow(Localisation::Btn_CopiModelGal());
  // A theme that failed to load has nothing sound to copy.
  if (!ThemeGal.usable()) {
    BeepAlert(Localisation::Txt_FichModNonValid(), QString(), this);
    return kReselect;
  }
  const QString models = ModelsFolder();
  // Each step runs only if the one before it succeeded, so every failure ends in the same alert
  // below.
  bool ok = !models.isEmpty();
  if (ok) {
    if (!GalrModels::ItemExists(models))
      QDir().mkpath(models);
    // What counts is whether a folder is there now, not what mkpath answered; a plain file of that
    // name fails here.
    ok = QFileInfo(models).isDir();
  }
  QString candidate, folder;
  if (ok) {
    candidate = GalrModels::CopyName(models, DerTheme);
    folder = GalrModels::ModelFolderOf(models, candidate);
    ok = !candidate.isEmpty() && !folder.isEmpty();
  }
  if (ok) {
    QDir().mkdir(folder);
    // A link is refused even if it leads to a folder, because the copy would then be written
    // somewhere else.
    ok = QFileInfo(folder).isDir() && !Fncts::IsAlias_f(folder);
  }
  // SauvModeleGal returns true on failure, hence the negation.
  if (ok)
    ok = !SauvModeleGal(folder);
  if (!ok) {
    BeepAlert(fill(Localisation::Txt_ErrCopiGal(), DerTheme), QString(), this);
    if (!models.isEmpty() && QFileInfo(models).isDir())
      platform::opener().openPath(QDir::toNativeSeparators(models));
    return kReselect;
  }
  platform::opener().openPath(QDir::toNativeSeparators(folder));
  App::get().MngFenetr(QStringLiteral("WinGalr"), 0, true, false);
  Fncts::AinitProg = false;
  // DerTheme must name the copy before the row is returned, because the handler compares the two
  // and then loads the model by that name.
  DerTheme = candidate;
  const int tpInd = CreerPopMtheme(candidate);
  PopMenuTheme->setCurrentIndex(tpInd);
  Fncts::AinitProg = true;
  return tpInd;
}

// Opening a folder changes no theme, so each way out asks for the theme in use to be selected
// again in place of the command row.
int WinGalr::themeOpen() {
  themeCheckCommandRow(Localisation::Btn_OuvDsFind());
  if (isBuiltIn(DerTheme)) {
    BeepAlert(fill(Localisation::Txt_ErrOuvGal_A(), DerTheme) + QLatin1Char(' ') + Localisation::Txt_ErrOuvGal_B(),
              QString(), this);
    return kReselect;
  }
  const QString models = ModelsFolder();
  const QString folder = GalrModels::ModelFolderOf(models, DerTheme);
  if (QFileInfo(models).isDir() && !folder.isEmpty() && GalrModels::ItemExists(folder)) {
    platform::opener().openPath(QDir::toNativeSeparators(folder));
  } else {
    BeepAlert(fill(Localisation::Txt_ErrOuvGal_A(), DerTheme), QString(), this);
  }
  return kReselect;
}

void WinGalr::themeReselect() {
  // Keeps the selection below from being taken for a user's choice, which would load the theme
  // again.
  Fncts::AinitProg = false;
  const int found = PopMenuTheme->findText(DerTheme, Qt::MatchFixedString);
  if (found >= 0)
    PopMenuTheme->setCurrentIndex(found);
  // The four command rows are left out when they exist: 9 rows give 9 - 1 - 4 = 4. A pop-up of 5
  // rows holds only themes and also gives 4.
  const int lastTheme = PopMenuTheme->count() - 1 - (PopMenuTheme->count() >= kMinRows ? 4 : 0);
  // If the theme is not found, the selection would stay on a command row; a name that matches a
  // command row is no better. Both cases are reported and fall back to the first row, with
  // DerTheme changed to match.
  if (found < 0 || PopMenuTheme->currentIndex() > lastTheme) {
    plain(QStringLiteral("PopMenuTheme.SelectionChanged, DerTheme -> PopMenuTheme.SelectedRowIndex = ") +
          QString::number(PopMenuTheme->currentIndex()));
    PopMenuTheme->setCurrentIndex(0);
    DerTheme = PopMenuTheme->itemText(0);
  }
  Fncts::AinitProg = true;
}

// Returns true when saving failed. The fields are passed on as typed and the pop-ups as row
// numbers, without any check here; the rest of the model comes from ThemeGal, so a theme must have
// been loaded first.
bool WinGalr::SauvModeleGal(const QString &folder) {
  GalrModels::SaveParams p;
  p.rows = TxtFieldGrR->text();
  p.columns = TxtFieldGrC->text();
  p.cdrVariabl = CheckBoxCdrVariabl->isChecked();
  p.thumbW = TxtFieldThbW->text();
  p.thumbH = TxtFieldThbH->text();
  p.thumbDpiRow = PopMenuDpiThb->currentIndex();
  p.pictW = TxtFieldPctW->text();
  p.pictH = TxtFieldPctH->text();
  p.pictDpiRow = PopMenuDpiPct->currentIndex();
  const GalrModels::SaveOutcome out = GalrModels::SauvModeleGal(ThemeGal, p, folder);
  for (const QString &e : out.internalErrors)
    Fncts::InternalError(e);
  return out.failed;
}
