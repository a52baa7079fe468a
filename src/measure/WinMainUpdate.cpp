// The panel's update check: the version file fetched and read.
#include "measure/WinMain.h"

#include "app/App.h"
#include "measure/VersionAnswer.h"
#include "measure/update/URLConnection.h"
#include "measure/update/VersionCheck.h"
#include "text/Localisation.h"
#include "util/Fncts.h"

#include <QTimer>

// Turns the outcome of the version request, content or error, into one text in Fncts::TexteVerMaJ,
// which TimerVerMaJ delivers later. Both callbacks go through StoreUpdateAnswer, which counts the
// answer and starts the timer; TimerVerMaJ_Action then calls VrfVerMaJ and tries again while that
// reports busy.
void WinMain::URLCnctVerMaJ_ContentReceived(const QString &url, qint64, const QByteArray &content) {
  StoreUpdateAnswer(versioncheck::answerHandOver(url, content));
}

void WinMain::URLCnctVerMaJ_Error(qint64 errorNumber, const QString &message) {
  StoreUpdateAnswer(versioncheck::failureHandOver(errorNumber, message));
}

void WinMain::StoreUpdateAnswer(const QString &handOver) {
  Fncts::TexteVerMaJ = handOver;
  ++answersStored_;
  TimerVerMaJ->setSingleShot(true);
  TimerVerMaJ->start();
}

void WinMain::TimerVerMaJ_Action() {
  // Noted before VrfVerMaJ runs: if the count is 3 here and 4 afterwards, the newer text still
  // needs a round of its own.
  const quint64 handling = answersStored_;
  const bool busy =
      Fncts::VrfVerMaJ(App::ShortVersion(), Localisation::Txt_Ver_a_jour(), Localisation::Txt_Ver_Nouv(),
                       Localisation::Txt_Ver_MaJ_impo(), Localisation::Btn_Ok(), Localisation::Btn_Historic(),
                       Localisation::Btn_SiteWeb(), Localisation::Btn_Fermer(), isVisible() ? this : nullptr);
  TimerVerMaJ->setSingleShot(true);
  if (busy) {
    if (TimerVerMaJ->interval() != 1000)
      TimerVerMaJ->setInterval(1000);
    TimerVerMaJ->start();
    return;
  }
  if (answersStored_ != handling) {
    // Another answer came while this one was shown: deliver it next.
    TimerVerMaJ->setInterval(1);
    TimerVerMaJ->start();
    return;
  }
  // Busy rounds leave the interval at 1000 ms; back at 1, the next answer is handled without that
  // wait.
  if (TimerVerMaJ->interval() != 1) {
    TimerVerMaJ->setInterval(1);
    TimerVerMaJ->stop();
  }
}
