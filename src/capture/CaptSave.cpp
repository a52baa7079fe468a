// Saving the picture, the save name and the unsaved-picture question.
#include "capture/WinCapt.h"

#include "app/Alert.h"
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/SharedResources.h"
#include "capture/CaptInternal.h"
#include "capture/plain/CaptFiles.h"
#include "platform/Services.h"
#include "text/Localisation.h"
#include "util/Fncts.h"
#include "util/plain/AtomicWrite.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <optional>

using namespace captinternal;

namespace {

// The busy cursor while a save encodes and writes.
struct BusyCursor {
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor &) = delete;
  BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

void WinCapt::PushButtSaveFich_Pressed() {
  platform::KeyState &k = platform::keys();
  ActSauvF(k.shift() || k.control());
}

void WinCapt::TxtFieldNomSauv_TextChanged() {
  if (AffEnCours) {
    memNomSauv_ = TxtFieldNomSauv->text();
    return;
  }
  if (captfiles::nameRefused(TxtFieldNomSauv->text())) {
    Fncts::BeepNbT(1);
    TxtFieldNomSauv->setText(memNomSauv_);
    return;
  }
  memNomSauv_ = TxtFieldNomSauv->text();
}

namespace {

// Where a save goes, and whether the user has already agreed to replace it.
struct SaveTarget {
  QString path;
  bool confirmed = false;
};

// The save format from the type menu's row; an unknown row is an internal
// error and saves as PNG.
captfiles::Format saveFormat(const QString &row) {
  const captfiles::Format format = captfiles::formatForRow(row);
  if (!format.known) {
    Fncts::BeepNbT(1);
    Fncts::InternalError(
        Fncts::InternalErrorText(QStringLiteral("ActSauvF, Which file type for save image (will be Png) ?")));
  }
  return format;
}

// The quick save: the name field (the default name when it is empty) in the
// pictures folder. Nothing when the folder or the name is unusable: nothing
// is written anywhere else.
std::optional<SaveTarget> quickTarget(WinCapt &c, const QString &ext) {
  App &app = App::get();
  app.VrifDossImg(true);
  if (app.DossImg.isEmpty() || !QFileInfo(app.DossImg).isDir()) {
    Fncts::BeepNbT(1);
    return std::nullopt;
  }
  if (c.TxtFieldNomSauv->text().isEmpty()) {
    if (c.MemDefNomSauv.isEmpty())
      c.MemDefNomSauv = QStringLiteral("Capt");
    c.TxtFieldNomSauv->setText(c.MemDefNomSauv);
  }
  const QString name = c.TxtFieldNomSauv->text();
  if (name.isEmpty() || captfiles::nameRefused(name)) {
    Fncts::BeepNbT(1);
    return std::nullopt;
  }
  return SaveTarget{QDir(App::get().DossImg).absoluteFilePath(name + ext), false};
}

// The save dialog's choice; nothing when it is cancelled.
std::optional<SaveTarget> dialogTarget(WinCapt &c, const captfiles::Format &format) {
  const QString &ext = format.extension;
  const FileTypes::FileType *type = ext == QLatin1String(".jpg")   ? FileTypes::QueJpg()
                                    : ext == QLatin1String(".bmp") ? FileTypes::QueBmp()
                                                                   : FileTypes::QuePng();
  const QString chosen = Fncts::MyDialogSave(App::get().DossImg, Localisation::Txt_SelectDossSauv(),
                                             type ? type->name : QString(), c.TxtFieldNomSauv->text() + ext, &c, true);
  if (chosen.isEmpty())
    return std::nullopt;
  const captfiles::SaveChoice choice = captfiles::dialogSaveTarget(chosen, format);
  return SaveTarget{choice.path, choice.confirmed};
}

// Whether the target may be written: a folder is never replaced, whatever
// the answer; an existing file the dialog did not ask about is asked about.
bool mayWrite(WinCapt &c, const SaveTarget &target) {
  if (captfiles::isFolderOrLinkToFolder(target.path)) {
    BeepAlert(Localisation::Txt_Rempl_Imposs(), QString(), &c, 1);
    return false;
  }
  const QFileInfo info(target.path);
  if ((info.exists() || info.isSymLink()) && !target.confirmed) {
    Fncts::BeepNbT(1);
    const QString q = Localisation::Txt_NomExisteRempl();
    return Fncts::MyDialogBox(Fncts::FracTexte(q, 1) + Fncts::Naff(info.fileName()) + Fncts::FracTexte(q, 2), QString(),
                              Localisation::Btn_Remplacer(), Localisation::Btn_Annuler(), QString(), 0, &c, true) == 1;
  }
  return true;
}

// Writes the picture at its true size and saved resolution; the old file
// is replaced only once the new one is written whole. Gives the failure's
// text, empty when the file is written, and in `systemError` the system's
// reason for a write it refused (0 for none).
QString writePicture(WinCapt &c, const QString &path, const captfiles::Format &format, int &systemError) {
  BusyCursor busy;
  c.AffEnCours = true;
  c.FaireImgDest(false, false);
  QString failure;
  if (c.ImgDest.isNull()) {
    failure = QStringLiteral("ActSauvF, not enough memory for a picture of ") +
              c.TxtFieldDim->text().section(QStringLiteral(" - "), 1);
  } else {
    const QByteArray bytes = captfiles::encode(c.ImgDest, format);
    QString error;
    if (bytes.isEmpty())
      failure = QStringLiteral("ActSauvF, UnSupported Format : ") + c.PopMenuTypImg->currentText();
    else if (!Fncts::WriteFileAtomic(path, bytes, &error, &systemError))
      failure = QStringLiteral("ActSauvF, unable to write the file : ") + error;
  }
  c.ImgDest = QImage(); // the true-size picture goes before the display is rebuilt
  return failure;
}

} // namespace

void WinCapt::ActSauvF(bool withDialog) {
  AffEnCours = true;
  if (ImgDest.isNull()) {
    Fncts::BeepNbT(1);
    AffEnCours = false;
    return;
  }
  const captfiles::Format format = saveFormat(PopMenuTypImg->currentText());
  const std::optional<SaveTarget> target =
      withDialog ? dialogTarget(*this, format) : quickTarget(*this, format.extension);
  if (!target || !mayWrite(*this, *target)) {
    AffEnCours = false;
    return;
  }
  int systemError = 0;
  const QString failure = writePicture(*this, target->path, format, systemError);
  if (failure.isEmpty()) {
    Img.markClean();
    Fncts::PlayT(Msg(), false);
  } else if (systemError != 0) {
    // A folder the system refuses to write (read-only, full, not the user's)
    // is the user's to mend: which folder, and the system's reason.
    const QString q = Localisation::Txt_DossSauvNonInscr();
    BeepAlert(Fncts::FracTexte(q, 1) + QDir::toNativeSeparators(QFileInfo(target->path).absolutePath()) +
                  Fncts::FracTexte(q, 2) + Localisation::RaisonSysteme(systemError) + Fncts::FracTexte(q, 3),
              QString(), this, 1);
  } else {
    Fncts::BeepNbT(1);
    Fncts::InternalError(Fncts::InternalErrorText(failure));
  }
  AffEnCours = true;
  FaireImgDest(true, false);
  if (App::get().settings().revealAfterSave() && QFileInfo::exists(target->path))
    Fncts::RevealEltFinder(target->path);
}

bool WinCapt::DdeSauvImgAvQuit() {
  if (!Fncts::DrapMenu) {
    Fncts::BeepNbT(1);
    return true;
  }
  if (!DrapSauverImg())
    return false;
  Fncts::BeepNbT(1);
  // Over the editor, whichever window asked to quit: the question is about
  // its picture.
  const int answer = Fncts::MyDialogBox(Localisation::Txt_ImgNonSauv(), QString(), Localisation::Btn_NePasQuit(),
                                        Localisation::Btn_Quit(), QString(), 0, this, true);
  // Only "Quitter" lets the picture go: a dismissed question keeps it.
  if (answer == 2) {
    Img.markClean();
    return false;
  }
  Img.markChanged();
  App::get().MngFenetr(QStringLiteral("WinCapt"), 0, true, false);
  return true;
}
