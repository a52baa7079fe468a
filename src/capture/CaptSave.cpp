// Saving the picture, the save name and the unsaved-picture question.
#include "capture/WinCapt.h"

#include "app/Alert.h"
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/SharedResources.h"
#include "capture/CaptFiles.h"
#include "capture/CaptInternal.h"
#include "platform/Services.h"
#include "prefs/WinPref.h"
#include "text/Localisation.h"
#include "util/AtomicWrite.h"
#include "util/Fncts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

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

void WinCapt::ActSauvF(bool withDialog) {
  App &app = App::get();
  AffEnCours = true;
  if (ImgDest.isNull()) {
    Fncts::BeepNbT(1);
    AffEnCours = false;
    return;
  }
  const captfiles::Format format = captfiles::formatForRow(PopMenuTypImg->currentText());
  if (!format.known) {
    Fncts::BeepNbT(1);
    Fncts::InternalError(
        QStringLiteral("Error ! Please contact the authors.\nActSauvF, Which file type for save image (will be "
                       "Png) ?"));
  }
  const QString ext = format.extension;
  const FileTypes::FileType *type = ext == QLatin1String(".jpg")   ? FileTypes::QueJpg()
                                    : ext == QLatin1String(".bmp") ? FileTypes::QueBmp()
                                                                   : FileTypes::QuePng();
  auto stop = [this] { AffEnCours = false; };
  QString target;
  bool confirmed = false;
  if (!withDialog) {
    app.VrifDossImg(true);
    if (app.DossImg.isEmpty() || !QFileInfo(app.DossImg).isDir()) {
      // No usable folder: nothing is written anywhere else.
      Fncts::BeepNbT(1);
      return stop();
    }
    if (TxtFieldNomSauv->text().isEmpty()) {
      if (MemDefNomSauv.isEmpty())
        MemDefNomSauv = QStringLiteral("Capt");
      TxtFieldNomSauv->setText(MemDefNomSauv);
    }
    const QString name = TxtFieldNomSauv->text();
    if (name.isEmpty() || captfiles::nameRefused(name)) {
      Fncts::BeepNbT(1);
      return stop();
    }
    target = QDir(app.DossImg).absoluteFilePath(name + ext);
  } else {
    const QString chosen = Fncts::MyDialogSave(app.DossImg, Localisation::Txt_SelectDossSauv(),
                                               type ? type->name : QString(), TxtFieldNomSauv->text() + ext, nullptr,
                                               true);
    if (chosen.isEmpty())
      return stop();
    if (chosen.endsWith(ext, Qt::CaseInsensitive)) {
      // The dialog asked about this file itself.
      target = chosen;
      confirmed = true;
    } else {
      // An extension added here: a file the dialog did not ask about.
      target = chosen + ext;
    }
  }
  const QFileInfo info(target);
  if (captfiles::isFolderOrLinkToFolder(target)) {
    // A folder is never replaced, whatever the answer.
    BeepAlert(Localisation::Txt_Rempl_Imposs(), QString(), nullptr, 1);
    return stop();
  }
  if ((info.exists() || info.isSymLink()) && !confirmed) {
    Fncts::BeepNbT(1);
    const QString q = Localisation::Txt_NomExisteRempl();
    if (Fncts::MyDialogBox(Fncts::FracTexte(q, 1) + Fncts::Naff(info.fileName()) + Fncts::FracTexte(q, 2), QString(),
                           Localisation::Btn_Remplacer(), Localisation::Btn_Annuler(), QString(), 0, nullptr,
                           true) != 1)
      return stop();
  }
  // The picture at its true size and saved resolution; the old file is
  // replaced only once the new one is written whole.
  bool written = false;
  QString failure;
  {
    BusyCursor busy;
    AffEnCours = true;
    FaireImgDest(false, false);
    if (ImgDest.isNull()) {
      failure = QStringLiteral("ActSauvF, not enough memory for a picture of ") + TxtFieldDim->text().section(
                                                                                      QStringLiteral(" - "), 1);
    } else {
      const QByteArray bytes = captfiles::encode(ImgDest, format);
      QString error;
      if (bytes.isEmpty())
        failure = QStringLiteral("ActSauvF, UnSupported Format : ") + PopMenuTypImg->currentText();
      else if (!Fncts::WriteFileAtomic(target, bytes, &error))
        failure = QStringLiteral("ActSauvF, unable to write the file : ") + error;
      else
        written = true;
    }
    ImgDest = QImage(); // the true-size picture goes before the display is rebuilt
  }
  if (written) {
    DrapSauverImg = false;
    Fncts::PlayT(Msg(), false);
  } else {
    Fncts::BeepNbT(1);
    Fncts::InternalError(QStringLiteral("Error ! Please contact the authors.\n") + failure);
  }
  AffEnCours = true;
  FaireImgDest(true, false);
  if (WinPref::get().CheckBoxAffApEnreg->isChecked() && QFileInfo::exists(target))
    Fncts::RevealEltFinder(target);
}

bool WinCapt::DdeSauvImgAvQuit() {
  if (!Fncts::DrapMenu) {
    Fncts::BeepNbT(1);
    return true;
  }
  if (!DrapSauverImg)
    return false;
  Fncts::BeepNbT(1);
  const int answer = Fncts::MyDialogBox(Localisation::Txt_ImgNonSauv(), QString(), Localisation::Btn_NePasQuit(),
                                        Localisation::Btn_Quit(), QString(), 0, nullptr, true);
  // Only "Quitter" lets the picture go: a dismissed question keeps it.
  if (answer == 2) {
    DrapSauverImg = false;
    return false;
  }
  DrapSauverImg = true;
  App::get().MngFenetr(QStringLiteral("WinCapt"), 0, true, false);
  return true;
}

