// The panel's magnifier check and its help-tag entry, which the veil's
// activation and the start-up call.
#include "app/App.h"
#include "measure/WinMain.h"
#include "util/Fncts.h"

#include <QCheckBox>
#include <QStringList>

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

void WinMain::AffMasqHelpTag(const QString &key, const QString &tag) {
  // The panel's help tags as recorded at the first call, then their keys.
  static QStringList MemRctCtrlNomHlpTgTxt;
  MemRctCtrlNomHlpTgTxt = Fncts::CmAffMasqHelpTag(this, MemRctCtrlNomHlpTgTxt, key, tag);
}
