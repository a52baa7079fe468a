// The panel's magnifier controls and the magnifier's launch.
#include "measure/WinMain.h"

#include "BuildSettings.h"
#include "app/App.h"
#include "app/FileTypes.h"
#include "platform/Opener.h"
#include "platform/Os.h"
#include "platform/Services.h"
#include "text/Localisation.h"
#include "util/Fncts.h"

#include <QCheckBox>
#include <QDir>
#include <QToolButton>

namespace {

// Starts an outside magnifier program and keeps the panel's check box in step with whether that
// worked. A click reaches CheckBoxLcLoupe_ValueChanged, which calls LaunchQuitLoupe; that settles
// which program App's LoupeElt names, with a file dialog if needed, and hands it to StartLoupe.
// VerifCheckLoupe takes the same path for a program already remembered. loupe_ and loupeProgram_
// record the last copy started, which is how a second start is avoided.
QString applicationsFolder() {
  if (platform::isMac())
    return QStringLiteral("/Applications");
  if (platform::isWindows()) {
    const QString programs = QDir::fromNativeSeparators(QStringLiteral("C:/Program Files"));
    return QDir(programs).exists() ? programs : QString();
  }
  return QStringLiteral("/usr/bin");
}

} // namespace

bool WinMain::StartLoupe(const QString &program) {
  // Each activation of the veil asks for the magnifier: the copy this panel
  // started is not started again while it runs.
  if (loupe_ && loupe_->isRunning() && loupeProgram_ == program)
    return true;
  // Dropped before the new start, so that a failed one leaves loupe_ null and LoupeRunning()
  // false. loupeProgram_ may then hold an old name, but it is read only after loupe_ has been
  // tested.
  loupe_.reset();
  const QString native = QDir::toNativeSeparators(program);
  std::shared_ptr<platform::RunningProgram> started;
  if (platform::isMac())
    started = platform::opener().start(QStringLiteral("open"), {QStringLiteral("-a"), native});
  else
    started = platform::opener().start(native, {});
  if (!started)
    return false;
  loupe_ = std::move(started);
  loupeProgram_ = program;
  return true;
}

bool WinMain::LaunchQuitLoupe(bool launch, bool choose) {
  App &app = App::get();
  bool remembered = Fncts::PasNil_Existe_Alias(app.LoupeElt, true);
  if (!remembered)
    choose = false;
  // Unticking leaves a running magnifier and loupe_ alone, so a later tick finds that copy still
  // running.
  if (!launch)
    return false;
  if (!remembered || choose) {
    // Programs on Linux carry no extension: any file may be chosen there.
    const FileTypes::FileType *apps = FileTypes::QueApp();
    const QString filter = apps && !platform::isLinux() ? apps->name : QString();
    const QString chosen =
        Fncts::MyDialogLoad(applicationsFolder(), Localisation::Txt_SelectApplic(), filter, this, true);
    if (!chosen.isEmpty()) {
      const QString again = Fncts::GetItemMoT_f(chosen, false);
      // LoupeElt is not yet touched here, so the earlier choice survives this failure.
      if (again.isEmpty()) {
        Fncts::BeepNbT(1);
        return false;
      }
      app.LoupeElt = again;
      remembered = true;
    } else if (remembered) {
      // A cancelled dialog with a program remembered: answer 2 forgets it and the box goes off.
      // Another answer returns true without starting anything, so the box stays ticked.
      const int16_t r = Fncts::MyDialogBox(Localisation::Txt_OubliAppLoupe(), QString(), Localisation::Btn_Conserv(),
                                           Localisation::Btn_Oubli(), QString(), 0, this, true);
      if (r == 2) {
        app.LoupeElt.clear();
        return false;
      }
      return true;
    } else {
      const int16_t r = Fncts::MyDialogBox(Localisation::Txt_PgWebLoupe(), QString(), Localisation::Btn_SiteWeb(),
                                           Localisation::Btn_Annuler(), QString(), 0, this, true);
      if (r == 1)
        platform::opener().openUrl(QUrl(QStringLiteral("https://" QV_WEB_HOST "/Brenlow/Others/DivAutresApps.html")));
      return false;
    }
  }
  // Read before StartLoupe, after which a fresh copy would look the same as an old one; only a
  // fresh start gets the pauses.
  const bool alreadyRunning = LoupeRunning() && loupeProgram_ == app.LoupeElt;
  if (!StartLoupe(app.LoupeElt)) {
    // The program could not be started: nothing runs, the box goes off.
    Fncts::BeepNbT(1);
    return false;
  }
  if (!alreadyRunning) {
    Fncts::Pause(20, false);
    Fncts::Pause(30, false);
  }
  return true;
}

void WinMain::CheckBoxLcLoupe_ValueChanged() {
  if (!Fncts::AinitProg)
    return;
  // With the veil button off the tick is merely kept: the veil's next activation calls
  // VerifCheckLoupe, which launches the magnifier then.
  if (!SegButtFront->isChecked())
    return;
  const bool value = CheckBoxLcLoupe->isChecked();
  const bool choose = Fncts::KbAsyncShCutKey();
  const bool launched = LaunchQuitLoupe(value, choose);
  CheckBoxLcLoupe->setChecked(value && launched);
}

// The veil calls this on activation with AinitProg cleared, so unticking the box here cannot get
// past the first test of CheckBoxLcLoupe_ValueChanged.
void WinMain::VerifCheckLoupe(bool atStart) {
  const bool usable = Fncts::PasNil_Existe_Alias(App::get().LoupeElt, true);
  if (usable) {
    if (CheckBoxLcLoupe->isChecked()) {
      if (LaunchQuitLoupe(true, false))
        Fncts::Pause(10, false);
      else
        CheckBoxLcLoupe->setChecked(false);
    }
  } else if (CheckBoxLcLoupe->isChecked()) {
    CheckBoxLcLoupe->setChecked(false);
  }
  if (atStart)
    CheckBoxQtLoupe->setEnabled(false);
}

bool WinMain::LoupeRunning() const {
  return loupe_ && loupe_->isRunning();
}
