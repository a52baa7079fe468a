// The panel's opening: the rest of the program's start.
#include "about/WinInfos.h"
#include "app/App.h"
#include "app/FrameColourButton.h"
#include "app/SharedResources.h"
#include "capture/WinCapt.h"
#include "gallery/window/WinGalr.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/Os.h"
#include "platform/Services.h"
#include "platform/widgets/WidgetServices.h"
#include "shell/Shell.h"
#include "shell/ShellInternal.h"
#include "text/Localisation.h"
#include "util/Fncts.h"
#include "util/Guarded.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

void setProgramIcon() {
  const QIcon icon = IconApp_128();
  if (!icon.isNull())
    QApplication::setWindowIcon(icon);
}

bool startupFails(WinMain &panel, const QString &reason) {
  setProgramIcon();
  const QString message = Fncts::InternalErrorText(QStringLiteral(" \n") + reason);
  Fncts::BeepNbT(1);
  Fncts::MyDialogBox(message, QString(), Localisation::Btn_Quit(), QString(), QString(), 3, nullptr, true);
  Fncts::DrapMenu = true;
  Fncts::DossierPref.clear();
  App::get().StartupFailed = true;
  panel.close(); // the quit sequence; the program ends with a failure code
  return false;
}

// The steps of the panel's opening, in their order.

// 1. Layout and title.
void layOutPanel(WinMain &panel) {
  Fncts::DecPosCtrl(&panel);
  panel.SliderTransp->move(panel.SliderTransp->x(), panel.SliderTransp->y() - 4);
  panel.setWindowTitle(QStringLiteral("Quorvane-") + Localisation::TitreWinMain());
}

// 2. Shared state and the idle mailbox; the poller stays off.
void resetSharedState(WinMain &panel, App &app) {
  app.DrapOkQuit = false;
  app.DateDuJour = platform::clock().nowUtc().toLocalTime();
  app.DateDuJour = Fncts::MemeDate(app.DateDuJour).value_or(QDateTime());
  panel.CanvSelColRect->setToolTip(Localisation::Btn_SelCoul_HT());
  app.setGalEnCours(false);
  QObject::connect(panel.TimerAct, &QTimer::timeout, &panel, &WinMain::TimerAct_Action, Qt::UniqueConnection);
  QObject::connect(panel.TimerQuit, &QTimer::timeout, &panel, &WinMain::TimerQuit_Action, Qt::UniqueConnection);
  panel.TimerAct->setInterval(10);
  app.MailboxIdle();
  app.NoteTimerActState();
}

// 3. The colour swatch over its button.
void placeColourSwatch(WinMain &panel) {
  const QRect b = panel.PushButtSelColRect->geometry();
  panel.CanvSelColRect->setGeometry(b.left() + 2, b.top(), b.width() - 4, b.height() - 3);
}

// 4. Display test, 5. preferences folder. False: start-up failed.
bool screenAndFolderUsable(WinMain &panel) {
  const QSize screen = platform::screens().primarySize();
  if (screen.width() - 60 < WinMain::kWidth || screen.height() - 60 < WinMain::kFoldedHeight)
    return startupFails(panel, QStringLiteral("The screen size is too small."));
  if (!Fncts::DefDossAppDataPref())
    return startupFails(panel, QStringLiteral("Impossible to create the Preferences folder."));
  return true;
}

// 7. Preferences, then the panel's help tags and its rectangle colour.
// True: it is the first run. What reads them into the preferences window,
// the editor and the gallery window, when they can wait for the panel, goes
// to later.
bool readPreferences(Shell &shell, WinMain &panel, std::function<void()> &later) {
  const bool first = shell.PrefsCharger(&later);
  panel.AffMasqHelpTag(QString(), QString());
  panel.WT_RectColor = kDefaultFrameColour;
  Fncts::ColConvLire(panel.WT_RectColor, panel.StTextCoordMouse->text());
  if (panel.WT_RectColor.alpha() != 255) {
    Fncts::InternalError(QStringLiteral("Error ! Please contact the authors, WinMain.Open - PrefsCharger\n"
                                        "Can't select a color with transparency."));
    panel.WT_RectColor.setAlpha(255);
  }
  panel.StTextCoordMouse->setText(Localisation::Txt_Attente());
  return first;
}

// 8. Veil picture.
void loadVeilPicture(WinMain &panel) {
  WinTransp::get().AjouImgDeFond(panel.ImgFondElt, false);
  panel.repaint();
}

// 9b. Once the start window is up: the program's icon (three sizes decoded
// and handed to the window system with each window), then the preferences
// window, the editor and the gallery window with their settings when they
// were left for now.
void afterStartWindow(const std::function<void()> &later) {
  setProgramIcon();
  if (later)
    later();
}

// 10. About window on the first run, else the donation reminder.
void showAboutWindow(bool first, const App &app) {
  if (first) {
    WinInfos::get().ShowModal();
  } else if (!app.DejaDonne) {
    WinInfos &about = WinInfos::get();
    about.PrepRappelDon();
    about.ShowModal();
  }
}

// 11. Veil restore; then the user interface is free.
void restoreVeil(WinMain &panel, App &app) {
  const bool seg = panel.SegButtFront->isChecked();
  if (seg)
    panel.VerifCheckLoupe(true);
  panel.ChgtPleinEcr(WinTransp::get().fullScreenState());
  if (seg) {
    if (app.MngFenetr(QString(), -128, false, false) != QLatin1String("WinMain"))
      app.MngFenetr(QStringLiteral("WinMain"), 0, true, false);
    WinTransp::get().show();
    panel.SegButtFront->setChecked(true);
  }
  Fncts::DrapMenu = true;
}

// 12. Theme list; start-up is finished.
void fillThemeList(App &app) {
  WinGalr &galr = WinGalr::get();
  const int idx = galr.CreerPopMtheme(galr.DerTheme);
  Fncts::AinitProg = true;
  if (galr.PopMenuTheme->currentIndex() == idx)
    galr.PopMenuTheme_SelectionChanged(); // selecting the same row again runs the handler too
  else
    galr.PopMenuTheme->setCurrentIndex(idx);
  if (!galr.PushButtPressPapList->isEnabled()) {
    app.EnableMenuBoutons();
    Fncts::InternalError(Fncts::InternalErrorText(QStringLiteral(" \n"
                                                                 "EnableMenuBoutons should habeen execute in "
                                                                 "PopMenuTheme.SelectionChanged.")));
  }
}

// On Wayland itself (no XWayland), what the desktop will not allow, said
// once.
void tellWhatWaylandForbids() {
  if (platform::runsNativelyOnWayland())
    Fncts::MyDialogBox(Localisation::Txt_WaylandSansXWayland(), QString(), Localisation::Btn_Ok(), QString(), QString(),
                       1, nullptr, true);
}

// 15. Daily update check.
void dailyUpdateCheck(Shell &shell, const App &app) {
  if (app.settings().autoCheckUpdate() && Shell::DailyCheckDue(app.DateDuJour, app.DateDerLaunch)) {
    Fncts::AlertVerAjour = false;
    shell.SendUpdateRequest();
  } else {
    Fncts::AlertVerAjour = true;
  }
}

} // namespace

bool Shell::DailyCheckDue(const QDateTime &today, const QDateTime &lastLaunch) {
  if (!today.isValid() || !lastLaunch.isValid())
    return false;
  return platform::utcDayNumber(today) - platform::utcDayNumber(lastLaunch) > 0;
}

void Shell::PanelOpening() {
  WinMain *self = WinMain::existing(); // the panel asks
  if (!self)
    return;
  WinMain &panel = *self;
  App &app = App::get();
  if (!Fncts::Guarded("WinMain::Event_Opening", [&] {
        layOutPanel(panel);
        resetSharedState(panel, app);
        placeColourSwatch(panel);
        if (!screenAndFolderUsable(panel))
          return;
        std::function<void()> later;
        const bool first = readPreferences(*this, panel, later);
        loadVeilPicture(panel);
        app.MngFenetr(QString(), -128, true, false); // 9. Start window.
        afterStartWindow(later);
        showAboutWindow(first, app);
        restoreVeil(panel, app);
        fillThemeList(app);
        if (app.WKeyAff)
          WinKey::get().Show();  // 13. Key-code viewer.
        app.VrifDossImg(!first); // 14. Capture folder.
        tellWhatWaylandForbids();
        dailyUpdateCheck(*this, app);
      })) {
    // A failure inside the start leaves a usable program behind.
    setProgramIcon();
    Fncts::DrapMenu = true;
  }
}
