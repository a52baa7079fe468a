// The 28 menu commands. Each acts only when its item is enabled and always
// reports the command handled.
#include "about/WinInfos.h"
#include "app/App.h"
#include "app/MenuBar1.h"
#include "shell/AppInternal.h"
#include "capture/WinCapt.h"
#include "gallery/window/WinGalr.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "measure/update/URLConnection.h"
#include "platform/Services.h"
#include "prefs/WinPref.h"
#include "text/Localisation.h"
#include "util/Fncts.h"
#include "util/Guarded.h"

#include <QAction>
#include <QCheckBox>
#include <QToolButton>
#include <QUrl>

namespace {
// A null item counts as disabled, so a command whose item does not exist does nothing.
bool enabled(QAction *item) {
  return item && item->isEnabled();
}
} // namespace

// Makes no enabled test of its own: AppleVMaJ_Action tests its item first, and another caller
// sends the request unconditionally.
void App::SendUpdateRequest() {
  WinMain::get().URLCnctVerMaJ->send(QStringLiteral("Get"), UpdateCheckUrl(), 10);
}

void App::AddMenuHandlers() {
  // A second run would connect the items again, and one click would then run its command twice.
  if (!handlers_.isEmpty())
    return;
  // Each name serves twice, as the key of the handler and as the name asked of the menu bar, so it
  // must match the bar's spelling. The order of the rows is the order RegisteredHandlerNames
  // gives.
  const std::pair<const char *, bool (App::*)()> table[] = {
      {"EditClear", &App::EditClear_Action},
      {"CoordChoixLoupe", &App::CoordChoixLoupe_Action},
      {"ApplePrefs", &App::ApplePrefs_Action},
      {"FichWinKey", &App::FichWinKey_Action},
      {"CaptFenetr", &App::CaptFenetr_Action},
      {"CaptTtEcr", &App::CaptTtEcr_Action},
      {"CaptTtEcrDiff", &App::CaptTtEcrDiff_Action},
      {"CaptSelect", &App::CaptSelect_Action},
      {"CaptWinTransp", &App::CaptWinTransp_Action},
      {"CaptChoiFich", &App::CaptChoiFich_Action},
      {"CaptEnreg", &App::CaptEnreg_Action},
      {"WinCapt1erPlan", &App::WinCapt1erPlan_Action},
      {"CaptEnregSs", &App::CaptEnregSs_Action},
      {"AppleApropos", &App::AppleApropos_Action},
      {"AppleVMaJ", &App::AppleVMaJ_Action},
      {"AppleDon", &App::AppleDon_Action},
      {"AideAide", &App::AideAide_Action},
      {"WinFermerFenetr", &App::WinFermerFenetr_Action},
      {"WinGalr1erPlan", &App::WinGalr1erPlan_Action},
      {"GalrChoiDoss", &App::GalrChoiDoss_Action},
      {"GalrChoiFich", &App::GalrChoiFich_Action},
      {"GalrChoiAlb", &App::GalrChoiAlb_Action},
      {"GalrSauvAlb", &App::GalrSauvAlb_Action},
      {"WinCoord1erPlan", &App::WinCoord1erPlan_Action},
      {"GalrSauvLtxtAbs", &App::GalrSauvLtxtAbs_Action},
      {"GalrSauvLtxtNat", &App::GalrSauvLtxtNat_Action},
      {"GalrSauvLtxtShl", &App::GalrSauvLtxtShl_Action},
      {"GalrSauvLtxtUrl", &App::GalrSauvLtxtUrl_Action},
  };
  MenuBar1 &bar = menuBar();
  for (const auto &[name, handler] : table) {
    const QString itemName = QLatin1String(name);
    // The member pointer is copied into the lambda, because the table is a local that is gone when
    // the handler runs.
    handlers_.insert(itemName, [this, action = handler] { return (this->*action)(); });
    handlerOrder_.append(itemName);
    // A name the bar does not have still keeps its handler and can be run through
    // DispatchMenuItem. Clicks take that same route by name, so they get its guard too.
    if (QAction *item = bar.item(itemName))
      connect(item, &QAction::triggered, this, [this, itemName] { DispatchMenuItem(itemName); });
  }
}

// False tells that no handler has this name. A disabled item does not give false, since its
// handler still returns true.
bool App::DispatchMenuItem(const QString &itemName) {
  const auto it = handlers_.constFind(itemName);
  if (it == handlers_.constEnd())
    return false;
  return Fncts::GuardedValue("App::DispatchMenuItem", true, [&]() -> bool { return it.value()(); });
}

QStringList App::RegisteredHandlerNames() const {
  return handlerOrder_;
}

bool App::EditClear_Action() {
  if (enabled(::EditClear()))
    WinTransp::get().EffDessForm(20, 20, false, false, false, false, true);
  return true;
}

bool App::CoordChoixLoupe_Action() {
  if (!enabled(::CoordChoixLoupe()))
    return true;
  WinMain &m = WinMain::get();
  const bool chosen = m.LaunchQuitLoupe(true, true);
  // The box is ticked only after a choice was made, so a choice given up leaves it as it was.
  // AinitProg is lowered before setChecked because the toggle signal goes out during that call,
  // and code reacting to it can see that the program made the change. It must be raised again
  // afterwards.
  if (chosen && !m.CheckBoxLcLoupe->isChecked()) {
    Fncts::AinitProg = false;
    m.CheckBoxLcLoupe->setChecked(true);
    Fncts::AinitProg = true;
  }
  return true;
}

bool App::ApplePrefs_Action() {
  if (!enabled(::ApplePrefs()))
    return true;
  platform::KeyState &keys = platform::keys();
  // Shift held with Alt or Super opens the preferences folder instead of the window, or beeps when
  // the folder is not there.
  const bool folderPath = keys.shift() && keys.altOrSuper();
  if (folderPath) {
    if (Fncts::PasNil_Existe_Alias(Fncts::DossierPref, true))
      platform::opener().openPath(Fncts::DossierPref);
    else
      Fncts::BeepNbT(1);
    return true;
  }
  WinMain &m = WinMain::get();
  WinPref &p = WinPref::get();
  // DpRabaissDisclosTriang is set only when this command opened the triangle itself. A panel that
  // was already unfolded is therefore not marked.
  if (!m.DisclosTriang->isChecked()) {
    m.DisclosTriang->setChecked(true); // its change handler grows the panel
    p.DpRabaissDisclosTriang = true;
  }
  // Placed only while hidden, so a window already on the screen stays where the user moved it.
  if (!p.isVisible())
    p.RePosWin();
  Fncts::ShowToFront(&p);
  return true;
}

bool App::FichWinKey_Action() {
  if (!enabled(::FichWinKey()))
    return true;
  // The command is a toggle, and WKeyAff decides which way it goes; nothing here changes the flag.
  if (WKeyAff)
    WinKey::get().close();
  else
    WinKey::get().Show();
  return true;
}

bool App::CaptFenetr_Action() {
  if (enabled(::CaptFenetr())) {
    // The "o" is the whole difference between the two option texts and stands for the ticked
    // no-shadow box. The box is read now, while the sound setting is read later, in
    // CmdShellCaptEcrB.
    const bool noShadow = WinPref::get().CheckBoxCaptPasOmbre->isChecked();
    CmdShellCaptEcrA(noShadow ? QStringLiteral("iow") : QStringLiteral("iw"), false);
  }
  return true;
}

bool App::CaptTtEcr_Action() {
  if (enabled(::CaptTtEcr()))
    CmdShellCaptEcrA(WinPref::get().CheckBoxCaptCurseur->isChecked() ? QStringLiteral("C") : QString(), false);
  return true;
}

bool App::CaptTtEcrDiff_Action() {
  // The "T" asks for the delay and never reaches the tool. CmdShellCaptEcrB compares the whole
  // text with "CT" and "T", so the order of the letters matters. For example, "CT" with delay row
  // 5 becomes "C" and a wait of 3 seconds.
  if (enabled(::CaptTtEcrDiff()))
    CmdShellCaptEcrA(WinPref::get().CheckBoxCaptCurseur->isChecked() ? QStringLiteral("CT") : QStringLiteral("T"),
                     false);
  return true;
}

bool App::CaptSelect_Action() {
  // The pointer box is not consulted here, unlike in the two full-screen commands.
  if (enabled(::CaptSelect()))
    CmdShellCaptEcrA(QStringLiteral("s"), false);
  return true;
}

bool App::CaptWinTransp_Action() {
  // The true marks a capture made from the veil. The chain hides the veil before the tool runs, so
  // this flag is what still tells the editor, through DebutCapt, where the picture came from.
  if (enabled(::CaptWinTransp()))
    CmdShellCaptEcrA(QString(), true);
  return true;
}

bool App::CaptChoiFich_Action() {
  if (enabled(::CaptChoiFich())) {
    // The editor window is brought up first, so that the opening takes place with it already in
    // view. The save commands and the gallery's commands keep the same order.
    MngFenetr(QStringLiteral("WinCapt"), 0, true, false);
    WinCapt::get().ActOuvrF(QString());
  }
  return true;
}

bool App::CaptEnreg_Action() {
  if (enabled(::CaptEnreg())) {
    MngFenetr(QStringLiteral("WinCapt"), 0, true, false);
    // This false is all that separates the command from CaptEnregSs_Action, which passes true.
    WinCapt::get().ActSauvF(false);
  }
  return true;
}

bool App::WinCapt1erPlan_Action() {
  if (enabled(::WinCapt1erPlan()))
    MngFenetr(QStringLiteral("WinCapt"), 0, true, false);
  return true;
}

bool App::CaptEnregSs_Action() {
  if (enabled(::CaptEnregSs())) {
    MngFenetr(QStringLiteral("WinCapt"), 0, true, false);
    WinCapt::get().ActSauvF(true);
  }
  return true;
}

bool App::AppleApropos_Action() {
  if (enabled(::AppleApropos()))
    WinInfos::get().ShowModal();
  return true;
}

bool App::AppleVMaJ_Action() {
  // The automatic-check setting is not looked at: choosing the item sends the request at once.
  if (enabled(::AppleVMaJ()))
    SendUpdateRequest();
  return true;
}

bool App::AppleDon_Action() {
  if (enabled(::AppleDon())) {
    // Set before the page is opened and whatever comes of it, so it records that the command was
    // used, not that a gift was made.
    DejaDonne = true;
    platform::opener().openUrl(QUrl(DonationPageUrl()));
  }
  return true;
}

bool App::AideAide_Action() {
  if (!enabled(::AideAide()))
    return true;
  const int answer = Fncts::MyDialogBox(HelpMessage(), QString(), Localisation::Btn_LireAbout(),
                                        Localisation::Btn_Fermer(), Localisation::Btn_FAQ(), 0, nullptr, true);
  // Answers follow the order of the buttons: 1 opens the about window and 3 the help page. The
  // close button, 2, does nothing more.
  if (answer == 1)
    WinInfos::get().ShowModal();
  else if (answer == 3)
    platform::opener().openUrl(QUrl(HelpPageUrl()));
  return true;
}

bool App::WinFermerFenetr_Action() {
  // The empty name and the swapped last two flags set this call apart from those that bring a
  // named window up.
  if (enabled(::WinFermerFenetr()))
    MngFenetr(QString(), 0, false, true);
  return true;
}

bool App::WinGalr1erPlan_Action() {
  if (enabled(::WinGalr1erPlan()))
    MngFenetr(QStringLiteral("WinGalr"), 0, true, false);
  return true;
}

bool App::GalrChoiDoss_Action() {
  if (enabled(::GalrChoiDoss())) {
    MngFenetr(QStringLiteral("WinGalr"), 0, true, false);
    WinGalr::get().ActButtAddDoss();
  }
  return true;
}

bool App::GalrChoiFich_Action() {
  if (enabled(::GalrChoiFich())) {
    MngFenetr(QStringLiteral("WinGalr"), 0, true, false);
    WinGalr::get().ActButtAddFich();
  }
  return true;
}

bool App::GalrChoiAlb_Action() {
  if (enabled(::GalrChoiAlb())) {
    MngFenetr(QStringLiteral("WinGalr"), 0, true, false);
    WinGalr::get().ActButtAddAlb();
  }
  return true;
}

namespace {
// Shared by the five gallery save commands, which differ only in their item and mode. As a free
// function it has no App object of its own, hence App::get().
bool saveList(QAction *item, int mode) {
  if (enabled(item)) {
    App::get().MngFenetr(QStringLiteral("WinGalr"), 0, true, false);
    WinGalr::get().ActButtSauvAlb(mode);
  }
  return true;
}
} // namespace

bool App::GalrSauvAlb_Action() {
  return saveList(::GalrSauvAlb(), 4);
}

bool App::WinCoord1erPlan_Action() {
  if (enabled(::WinCoord1erPlan()))
    MngFenetr(QStringLiteral("WinMain"), 0, true, false);
  return true;
}

// The four list commands pass modes 0 to 3 and the album command passes 4. The compiler cannot
// notice two swapped numbers, so each must agree with what ActButtSauvAlb expects.
bool App::GalrSauvLtxtAbs_Action() {
  return saveList(::GalrSauvLtxtAbs(), 0);
}
bool App::GalrSauvLtxtNat_Action() {
  return saveList(::GalrSauvLtxtNat(), 1);
}
bool App::GalrSauvLtxtShl_Action() {
  return saveList(::GalrSauvLtxtShl(), 2);
}
bool App::GalrSauvLtxtUrl_Action() {
  return saveList(::GalrSauvLtxtUrl(), 3);
}
