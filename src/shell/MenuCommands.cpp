// The 28 menu commands. Each acts only when its item is enabled and always
// reports the command handled.
#include "about/WinInfos.h"
#include "app/App.h"
#include "app/MenuBar1.h"
#include "capture/WinCapt.h"
#include "gallery/window/WinGalr.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "measure/update/URLConnection.h"
#include "platform/Services.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "shell/ShellInternal.h"
#include "text/Localisation.h"
#include "util/Fncts.h"
#include "util/Guarded.h"

#include <QAction>
#include <QCheckBox>
#include <QToolButton>
#include <QUrl>

namespace {
// A missing item counts as disabled. The handlers ask this themselves because DispatchMenuItem can
// run them by name, without the click that Qt refuses on a disabled action.
bool enabled(QAction *item) {
  return item && item->isEnabled();
}
} // namespace

// Sends without looking at any menu item; AppleVMaJ_Action checks its own item before calling
// this.
void Shell::SendUpdateRequest() {
  WinMain::get().URLCnctVerMaJ->send(QStringLiteral("Get"), App::UpdateCheckUrl(), 10);
}

void Shell::AddMenuHandlers() {
  // A second call must do nothing: connecting the actions again would run each command twice per
  // click, and handlerOrder_ would hold every name twice.
  if (!handlers_.isEmpty())
    return;
  // The names must match those MenuBar1::item knows, or the click is not connected. The order of
  // the rows is the order RegisteredHandlerNames returns.
  const std::pair<const char *, bool (Shell::*)()> table[] = {
      {"EditClear", &Shell::EditClear_Action},
      {"CoordChoixLoupe", &Shell::CoordChoixLoupe_Action},
      {"ApplePrefs", &Shell::ApplePrefs_Action},
      {"FichWinKey", &Shell::FichWinKey_Action},
      {"CaptFenetr", &Shell::CaptFenetr_Action},
      {"CaptTtEcr", &Shell::CaptTtEcr_Action},
      {"CaptTtEcrDiff", &Shell::CaptTtEcrDiff_Action},
      {"CaptSelect", &Shell::CaptSelect_Action},
      {"CaptWinTransp", &Shell::CaptWinTransp_Action},
      {"CaptChoiFich", &Shell::CaptChoiFich_Action},
      {"CaptEnreg", &Shell::CaptEnreg_Action},
      {"WinCapt1erPlan", &Shell::WinCapt1erPlan_Action},
      {"CaptEnregSs", &Shell::CaptEnregSs_Action},
      {"AppleApropos", &Shell::AppleApropos_Action},
      {"AppleVMaJ", &Shell::AppleVMaJ_Action},
      {"AppleDon", &Shell::AppleDon_Action},
      {"AideAide", &Shell::AideAide_Action},
      {"WinFermerFenetr", &Shell::WinFermerFenetr_Action},
      {"WinGalr1erPlan", &Shell::WinGalr1erPlan_Action},
      {"GalrChoiDoss", &Shell::GalrChoiDoss_Action},
      {"GalrChoiFich", &Shell::GalrChoiFich_Action},
      {"GalrChoiAlb", &Shell::GalrChoiAlb_Action},
      {"GalrSauvAlb", &Shell::GalrSauvAlb_Action},
      {"WinCoord1erPlan", &Shell::WinCoord1erPlan_Action},
      {"GalrSauvLtxtAbs", &Shell::GalrSauvLtxtAbs_Action},
      {"GalrSauvLtxtNat", &Shell::GalrSauvLtxtNat_Action},
      {"GalrSauvLtxtShl", &Shell::GalrSauvLtxtShl_Action},
      {"GalrSauvLtxtUrl", &Shell::GalrSauvLtxtUrl_Action},
  };
  MenuBar1 &bar = App::get().menuBar();
  for (const auto &[name, handler] : table) {
    const QString itemName = QLatin1String(name);
    // The init capture copies the member pointer, since C++17 does not let a lambda capture a
    // structured binding directly.
    handlers_.insert(itemName, [this, action = handler] { return (this->*action)(); });
    handlerOrder_.append(itemName);
    // A name without an item in the bar is still registered and can be dispatched by name. The
    // click goes through DispatchMenuItem too, so both ways run the same guarded path. The lambda
    // holds this, so the Shell must outlive the connection.
    if (QAction *item = bar.item(itemName))
      QObject::connect(item, &QAction::triggered, &App::get(), [this, itemName] { DispatchMenuItem(itemName); });
  }
}

// False means that no handler has this name. A disabled item still gives true, because the
// handlers return true whether or not they acted.
bool Shell::DispatchMenuItem(const QString &itemName) {
  const auto it = handlers_.constFind(itemName);
  if (it == handlers_.constEnd())
    return false;
  // The iterator points into handlers_ while the handler runs, so a handler must not add or remove
  // entries there.
  return Fncts::GuardedValue("Shell::DispatchMenuItem", true, [&]() -> bool { return it.value()(); });
}

QStringList Shell::RegisteredHandlerNames() const {
  return handlerOrder_;
}

bool Shell::EditClear_Action() {
  if (enabled(::EditClear()))
    WinTransp::get().EffDessForm(20, 20, false, false, false, false, true);
  return true;
}

bool Shell::CoordChoixLoupe_Action() {
  if (!enabled(::CoordChoixLoupe()))
    return true;
  WinMain &m = WinMain::get();
  const bool chosen = m.LaunchQuitLoupe(true, true);
  // The box is ticked only when LaunchQuitLoupe reports true. setChecked emits its signals before
  // it returns, so AinitProg is lowered around it to let a handler tell this tick from the user's.
  // The flag is then set to true, not to its earlier value.
  if (chosen && !m.CheckBoxLcLoupe->isChecked()) {
    Fncts::AinitProg = false;
    m.CheckBoxLcLoupe->setChecked(true);
    Fncts::AinitProg = true;
  }
  return true;
}

bool Shell::ApplePrefs_Action() {
  if (!enabled(::ApplePrefs()))
    return true;
  platform::KeyState &keys = platform::keys();
  // With Shift and Alt or Super held, the command opens the preferences folder and not the window.
  // If the folder is not there it beeps once, and the window stays closed in that case too.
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
  // The panel is unfolded first if it was folded, and DpRabaissDisclosTriang records that this
  // command did it. A panel the user had already unfolded leaves the mark alone.
  if (!m.DisclosTriang->isChecked()) {
    m.DisclosTriang->setChecked(true); // its change handler grows the panel
    p.DpRabaissDisclosTriang = true;
  }
  // Placed only when hidden, so a window already on screen stays where the user put it. existing()
  // avoids making an editor just for its position; without one an empty rectangle is passed.
  if (!p.isVisible()) {
    WinCapt *editor = WinCapt::existing();
    p.RePosWin(editor ? editor->geometry() : QRect());
  }
  Fncts::ShowToFront(&p);
  return true;
}

bool Shell::FichWinKey_Action() {
  if (!enabled(::FichWinKey()))
    return true;
  // One item both shows and closes the window, and WKeyAff tells which is due.
  if (App::get().WKeyAff)
    WinKey::get().close();
  else
    WinKey::get().Show();
  return true;
}

bool Shell::CaptFenetr_Action() {
  if (enabled(::CaptFenetr())) {
    // The shadow setting only adds the "o": "iow" with it on, "iw" with it off.
    const bool noShadow = App::get().settings().captureWithoutShadow();
    CmdShellCaptEcrA(noShadow ? QStringLiteral("iow") : QStringLiteral("iw"), false);
  }
  return true;
}

bool Shell::CaptTtEcr_Action() {
  if (enabled(::CaptTtEcr()))
    CmdShellCaptEcrA(App::get().settings().capturePointer() ? QStringLiteral("C") : QString(), false);
  return true;
}

bool Shell::CaptTtEcrDiff_Action() {
  // The "T" sets this apart from CaptTtEcr_Action; the pointer setting adds "C" in both. With the
  // pointer on this passes "CT", with it off "T".
  if (enabled(::CaptTtEcrDiff()))
    CmdShellCaptEcrA(App::get().settings().capturePointer() ? QStringLiteral("CT") : QStringLiteral("T"), false);
  return true;
}

bool Shell::CaptSelect_Action() {
  if (enabled(::CaptSelect()))
    CmdShellCaptEcrA(QStringLiteral("s"), false);
  return true;
}

bool Shell::CaptWinTransp_Action() {
  // The only capture command to pass true, and it gives no option letters; the other four pass
  // false.
  if (enabled(::CaptWinTransp()))
    CmdShellCaptEcrA(QString(), true);
  return true;
}

bool Shell::CaptChoiFich_Action() {
  if (enabled(::CaptChoiFich())) {
    // The same call as WinCapt1erPlan_Action, made before the open action so that the editor is
    // the window dealt with first. The two save commands follow the same order.
    App::get().MngFenetr(QStringLiteral("WinCapt"), 0, true, false);
    WinCapt::get().ActOuvrF(QString());
  }
  return true;
}

bool Shell::CaptEnreg_Action() {
  if (enabled(::CaptEnreg())) {
    App::get().MngFenetr(QStringLiteral("WinCapt"), 0, true, false);
    WinCapt::get().ActSauvF(false);
  }
  return true;
}

bool Shell::WinCapt1erPlan_Action() {
  if (enabled(::WinCapt1erPlan()))
    App::get().MngFenetr(QStringLiteral("WinCapt"), 0, true, false);
  return true;
}

bool Shell::CaptEnregSs_Action() {
  if (enabled(::CaptEnregSs())) {
    App::get().MngFenetr(QStringLiteral("WinCapt"), 0, true, false);
    // The true argument is the only difference from CaptEnreg_Action, apart from the item checked.
    WinCapt::get().ActSauvF(true);
  }
  return true;
}

bool Shell::AppleApropos_Action() {
  if (enabled(::AppleApropos()))
    WinInfos::get().ShowModal();
  return true;
}

bool Shell::AppleVMaJ_Action() {
  if (enabled(::AppleVMaJ()))
    SendUpdateRequest();
  return true;
}

bool Shell::AppleDon_Action() {
  if (enabled(::AppleDon())) {
    // Set before the page is opened and whatever comes of it. The preferences store this flag, so
    // it carries over to the next run.
    App::get().DejaDonne = true;
    platform::opener().openUrl(QUrl(App::DonationPageUrl()));
  }
  return true;
}

bool Shell::AideAide_Action() {
  if (!enabled(::AideAide()))
    return true;
  const int answer = Fncts::MyDialogBox(App::HelpMessage(), QString(), Localisation::Btn_LireAbout(),
                                        Localisation::Btn_Fermer(), Localisation::Btn_FAQ(), 0, nullptr, true);
  // Answers follow the order of the buttons passed above: 1 is Btn_LireAbout and 3 is Btn_FAQ.
  // Btn_Fermer, the second, matches neither test and nothing more happens.
  if (answer == 1)
    WinInfos::get().ShowModal();
  else if (answer == 3)
    platform::opener().openUrl(QUrl(App::HelpPageUrl()));
  return true;
}

bool Shell::WinFermerFenetr_Action() {
  // The last two flags are the reverse of those in the commands that bring a window forward, and
  // no window is named.
  if (enabled(::WinFermerFenetr()))
    App::get().MngFenetr(QString(), 0, false, true);
  return true;
}

bool Shell::WinGalr1erPlan_Action() {
  if (enabled(::WinGalr1erPlan()))
    App::get().MngFenetr(QStringLiteral("WinGalr"), 0, true, false);
  return true;
}

bool Shell::GalrChoiDoss_Action() {
  if (enabled(::GalrChoiDoss())) {
    App::get().MngFenetr(QStringLiteral("WinGalr"), 0, true, false);
    WinGalr::get().ActButtAddDoss();
  }
  return true;
}

bool Shell::GalrChoiFich_Action() {
  if (enabled(::GalrChoiFich())) {
    App::get().MngFenetr(QStringLiteral("WinGalr"), 0, true, false);
    WinGalr::get().ActButtAddFich();
  }
  return true;
}

bool Shell::GalrChoiAlb_Action() {
  if (enabled(::GalrChoiAlb())) {
    App::get().MngFenetr(QStringLiteral("WinGalr"), 0, true, false);
    WinGalr::get().ActButtAddAlb();
  }
  return true;
}

namespace {
// Shared by the five list-saving commands: GalrSauvAlb passes mode 4, and the GalrSauvLtxt
// commands pass 0 to 3 for Abs, Nat, Shl and Url. ActButtSauvAlb receives the number as it is, so
// a change of numbering must be made there as well.
bool saveList(QAction *item, int mode) {
  if (enabled(item)) {
    App::get().MngFenetr(QStringLiteral("WinGalr"), 0, true, false);
    WinGalr::get().ActButtSauvAlb(mode);
  }
  return true;
}
} // namespace

bool Shell::GalrSauvAlb_Action() {
  return saveList(::GalrSauvAlb(), 4);
}

// The window behind this item is named "WinMain", the same name Event_MenuBarSelected compares
// with to turn the item off.
bool Shell::WinCoord1erPlan_Action() {
  if (enabled(::WinCoord1erPlan()))
    App::get().MngFenetr(QStringLiteral("WinMain"), 0, true, false);
  return true;
}

bool Shell::GalrSauvLtxtAbs_Action() {
  return saveList(::GalrSauvLtxtAbs(), 0);
}
bool Shell::GalrSauvLtxtNat_Action() {
  return saveList(::GalrSauvLtxtNat(), 1);
}
bool Shell::GalrSauvLtxtShl_Action() {
  return saveList(::GalrSauvLtxtShl(), 2);
}
bool Shell::GalrSauvLtxtUrl_Action() {
  return saveList(::GalrSauvLtxtUrl(), 3);
}
