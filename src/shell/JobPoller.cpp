// The job poller: on the user-interface thread, reads the state word of the
// running job and runs its next step. The editor's rotation gets its words
// through its one member, WinCapt::PivotImgEtat: the poller never touches a
// control of the editor.
#include "app/App.h"
#include "app/SharedResources.h"
#include "capture/WinCapt.h"
#include "measure/WinMain.h"
#include "platform/Services.h"
#include "shell/Shell.h"
#include "shell/ShellInternal.h"
#include "util/Fncts.h"
#include "util/Guarded.h"

#include <QCheckBox>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace {
qint16 iNbre = 0;
qint64 TpDerTicks = 0;

void armSingle(QTimer *t, int periodMs) {
  t->setInterval(periodMs);
  t->setSingleShot(true);
  t->start();
}
} // namespace

QTimer *Shell::PollerTimer() {
  WinMain *m = WinMain::existing();
  return m ? m->TimerAct : nullptr;
}

void Shell::PollJobs() {
  WinMain *panel = WinMain::existing();
  if (!panel)
    return;
  QTimer *TimerAct = panel->TimerAct;
  App &app = App::get();
  if (!Fncts::Guarded("WinMain::TimerAct_Action", [&] {
        app.NoteTimerActState();
        const qint64 now = platform::ticks().now();
        const QString word = app.ThrPt1();
        if (word == WinCapt::kPivotImgEncours || word == WinCapt::kPivotImgFin) {
          // The rotation's words go to the editor, with the steps done; a
          // turn's end is run even on an editor made anew, so that the menus
          // come back.
          TpDerTicks = now;
          WinCapt *editor = word == WinCapt::kPivotImgFin ? &WinCapt::get() : WinCapt::existing();
          if (editor)
            editor->PivotImgEtat(word, Fncts::FnctsPivImgNbre.load());
        } else if (word == QLatin1String("MilieuCdeShellSCapt")) {
          TpDerTicks = now;
          CmdShellCaptEcrB();
        } else if (word == QLatin1String("BeepCdeShellSCapt")) {
          const qint16 n = app.ThrPn1();
          if (app.settings().captureSound())
            Fncts::PlayT(Tic(), false);
          auto wait = [] {
            const qint64 left = (TpDerTicks + 60 - platform::ticks().now()) * 1000 / 60;
            return int(std::max<qint64>(10, left));
          };
          int period = 50;
          if (n > 10) {
            // The timer is off while the message is up, so nothing fires under it.
            TimerAct->stop();
            app.NoteTimerActState();
            Fncts::InternalError(QStringLiteral("Please contact the authors.\nTimerAct\nApp.ThrPt1 = '") + word +
                                 QStringLiteral("'\nApp.ThrPn1 = ") + QString::number(n));
            app.setThrPn1(3);
            period = 50;
          } else if (n >= 2) {
            TpDerTicks = now;
            app.setThrPn1(qint16(-n));
            iNbre = -2;
            period = 50;
          } else if (n == 1) {
            TpDerTicks = now;
            iNbre = 0;
            app.setThrPt1(QStringLiteral("FinCdeShellSCapt"));
            period = wait();
          } else if (n < iNbre) {
            iNbre = qint16(iNbre - 1);
            period = 50;
          } else {
            app.setThrPn1(qint16(-n - 1));
            iNbre = 0;
            period = wait();
          }
          armSingle(TimerAct, period);
        } else if (word == QLatin1String("FinCdeShellSCapt")) {
          CmdShellCaptEcrC();
        } else {
          // An unknown word: the timer is stopped first, so that a repeating
          // timer cannot pile message boxes up behind this one.
          TimerAct->stop();
          app.NoteTimerActState();
          Fncts::InternalError(QStringLiteral("Please contact the authors.\nTimerAct\nApp.ThrPt1 = '") + word +
                               QStringLiteral("'"));
        }
        app.NoteTimerActState();
      })) {
    TimerAct->stop();
    app.NoteTimerActState();
  }
}
