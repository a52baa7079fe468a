// The job poller's timer is the panel's: each of its firings runs one step
// of the running job through the poller (app/JobPoller.h), where each job's
// owner registered its words.
#include "app/JobPoller.h"
#include "measure/WinMain.h"
#include "shell/Shell.h"

#include <QTimer>

QTimer *Shell::PollerTimer() {
  WinMain *m = WinMain::existing();
  return m ? m->TimerAct : nullptr;
}

void Shell::PollJobs() {
  if (WinMain *panel = WinMain::existing())
    JobPoller::get().poll(panel->TimerAct);
}
