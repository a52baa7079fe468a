// The panel's opening: the rest of the program's start.
#include "about/WinInfos.h"
#include "app/App.h"
#include "app/AppInternal.h"
#include "capture/WinCapt.h"
#include "gallery/window/WinGalr.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/Services.h"
#include "prefs/WinPref.h"
#include "text/Localisation.h"
#include "util/Fncts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

namespace {

bool startupFails(WinMain &panel, const QString &reason) {
  const QString message = QStringLiteral("Error ! Please contact the authors.\n \n") + reason;
  Fncts::BeepNbT(1);
  Fncts::MyDialogBox(message, QString(), Localisation::Btn_Quit(), QString(), QString(), 3, nullptr, true);
  Fncts::DrapMenu = true;
  Fncts::DossierPref.clear();
  App::get().StartupFailed = true;
  panel.close(); // the quit sequence; the program ends with a failure code
  return false;
}

} // namespace

bool App::DailyCheckDue(const QDateTime &today, const QDateTime &lastLaunch) {
  if (!today.isValid() || !lastLaunch.isValid())
    return false;
  return platform::utcDayNumber(today) - platform::utcDayNumber(lastLaunch) > 0;
}

void WinMain::Event_Opening() {
  App &app = App::get();
  try {
    // 1. Layout and title.
    Fncts::DecPosCtrl(this);
    SliderTransp->move(SliderTransp->x(), SliderTransp->y() - 4);
    setWindowTitle(QStringLiteral("Quorvane-") + Localisation::TitreWinMain());

    // 2. Shared state and the idle mailbox; the poller stays off.
    app.DrapOkQuit = false;
    app.DateDuJour = platform::clock().nowUtc().toLocalTime();
    app.DateDuJour = Fncts::MemeDate(app.DateDuJour).value_or(QDateTime());
    CanvSelColRect->setToolTip(Localisation::Btn_SelCoul_HT());
    app.setGalEnCours(false);
    connect(TimerAct, &QTimer::timeout, this, &WinMain::TimerAct_Action, Qt::UniqueConnection);
    connect(TimerQuit, &QTimer::timeout, this, &WinMain::TimerQuit_Action, Qt::UniqueConnection);
    TimerAct->setInterval(10);
    app.MailboxIdle();
    app.NoteTimerActState();

    // 3. The colour swatch over its button.
    const QRect b = PushButtSelColRect->geometry();
    CanvSelColRect->setGeometry(b.left() + 2, b.top(), b.width() - 4, b.height() - 3);

    // 4. Display test, 5. preferences folder.
    const QSize screen = platform::screens().primarySize();
    if (screen.width() - 60 < kWidth || screen.height() - 60 < kFoldedHeight) {
      startupFails(*this, QStringLiteral("The screen size is too small."));
      return;
    }
    if (!Fncts::DefDossAppDataPref()) {
      startupFails(*this, QStringLiteral("Impossible to create the Preferences folder."));
      return;
    }

    // 7. Preferences.
    const bool first = app.PrefsCharger();
    AffMasqHelpTag(QString(), QString());
    WT_RectColor = QColor(0x7F, 0x00, 0x7F);
    Fncts::ColConvLire(WT_RectColor, StTextCoordMouse->text());
    if (WT_RectColor.alpha() != 255) {
      appinternal::plainMessage(QStringLiteral("Error ! Please contact the authors, WinMain.Open - PrefsCharger\n"
                                               "Can't select a color with transparency."));
      WT_RectColor.setAlpha(255);
    }
    StTextCoordMouse->setText(Localisation::Txt_Attente());

    // 8. Veil picture.
    WinTransp::get().AjouImgDeFond(ImgFondElt, false);
    repaint();

    // 9. Start window.
    app.MngFenetr(QString(), -128, true, false);

    // 10. About window on the first run, else the donation reminder.
    if (first) {
      WinInfos::get().ShowModal();
    } else if (!app.DejaDonne) {
      WinInfos &about = WinInfos::get();
      about.PrepRappelDon();
      about.ShowModal();
    }

    // 11. Veil restore; then the user interface is free.
    const bool seg = SegButtFront->isChecked();
    if (seg)
      VerifCheckLoupe(true);
    ChgtPleinEcr(WinTransp::get().fullScreenState());
    if (seg) {
      if (app.MngFenetr(QString(), -128, false, false) != QLatin1String("WinMain"))
        app.MngFenetr(QStringLiteral("WinMain"), 0, true, false);
      WinTransp::get().show();
      SegButtFront->setChecked(true);
    }
    Fncts::DrapMenu = true;

    // 12. Theme list; start-up is finished.
    WinGalr &galr = WinGalr::get();
    const int idx = galr.CreerPopMtheme(galr.DerTheme);
    Fncts::AinitProg = true;
    if (galr.PopMenuTheme->currentIndex() == idx)
      galr.PopMenuTheme_SelectionChanged(); // selecting the same row again runs the handler too
    else
      galr.PopMenuTheme->setCurrentIndex(idx);
    if (!galr.PushButtPressPapList->isEnabled()) {
      app.EnableMenuBoutons();
      appinternal::plainMessage(QStringLiteral("Error ! Please contact the authors.\n \n"
                                               "EnableMenuBoutons should habeen execute in "
                                               "PopMenuTheme.SelectionChanged."));
    }

    // 13. Key-code viewer.
    if (app.WKeyAff)
      WinKey::get().Show();

    // 14. Capture folder.
    app.VrifDossImg(!first);

    // 15. Daily update check.
    if (WinPref::get().CheckBoxAutoUpdt->isChecked() && App::DailyCheckDue(app.DateDuJour, app.DateDerLaunch)) {
      Fncts::AlertVerAjour = false;
      app.SendUpdateRequest();
    } else {
      Fncts::AlertVerAjour = true;
    }
  } catch (...) {
    // A failure inside the start leaves a usable program behind.
    Fncts::DrapMenu = true;
  }
}
