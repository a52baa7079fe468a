// The rotation job: started on the user-interface thread, turned on the
// worker, handed back through the job mailbox.
#include "capture/WinCapt.h"

#include "app/App.h"
#include "capture/CaptInternal.h"
#include "capture/CaptureTesting.h"
#include "util/Fncts.h"
#include "util/Guarded.h"

#include <QProgressBar>
#include <chrono>
#include <utility>

using namespace captinternal;

namespace {

std::function<void()> &timerWaitHook() {
  static std::function<void()> hook;
  return hook;
}

std::function<void(const QString &, int)> &etatReceiver() {
  static std::function<void(const QString &, int)> receiver;
  return receiver;
}

// The rotation's fields of the job mailbox, written here alone: the start
// posts its state word and its turn code, the worker's hand-over the end's
// word, the end puts the mailbox back to idle.
enum class TurnReport { Started, Turned, Over };

void reportTurn(TurnReport step, int mode = 0) {
  App &app = App::get();
  switch (step) {
  case TurnReport::Started:
    app.setThrPt1(WinCapt::kPivotImgEncours);
    app.setThrPn1(qint16(mode));
    break;
  case TurnReport::Turned:
    app.setThrPt1(WinCapt::kPivotImgFin);
    break;
  case TurnReport::Over:
    app.MailboxIdle();
    break;
  }
}

} // namespace

namespace captinternal::testing {
void SetTimerWaitHook(std::function<void()> hook) {
  timerWaitHook() = std::move(hook);
}
void SetEtatReceiver(std::function<void(const QString &word, int done)> receiver) {
  etatReceiver() = std::move(receiver);
}
} // namespace captinternal::testing

void WinCapt::PivotImgEtat(const QString &word, int done) {
  if (const auto &receiver = etatReceiver()) {
    receiver(word, done);
    return;
  }
  if (word == kPivotImgEncours)
    ProgBarCalcul->setValue(done);
  else if (word == kPivotImgFin)
    PivotImgB();
}

// ---------------------------------------------------------------- rotation --

void WinCapt::PivotImgA(int mode) {
  if (mode < 1 || mode > 3) {
    Fncts::InternalError(
        QStringLiteral("Error ! Please contact the authors, PivotImgA\nCetRotat should be 1, 2 or 3 and is ") +
        QString::number(mode) + QStringLiteral(" !"));
    return;
  }
  if (ThreadPivotImg.joinable()) {
    pivotLetGo_ = true;
    ThreadPivotImg.join();
  }
  pivotLetGo_ = false;
  App &app = App::get();
  Fncts::DrapMenu = false;
  Fncts::ArretUrg = false;
  app.EnableMenuBoutons();
  ProgBarCalcul->setMaximum(mode == 2 ? ImgC_H() : ImgC_W());
  ProgBarCalcul->setValue(0);
  ProgBarCalcul->show();
  reportTurn(TurnReport::Started, mode);
  ThreadPivotImg = std::thread(&WinCapt::ThreadPivotImg_Run, this, Img.ImgCapt(), mode);
}

void WinCapt::ThreadPivotImg_Run(QImage source, int mode) {
  // Everything the worker does, the hand-over included, is inside its guard.
  bool turned = false;
  const bool done = Fncts::Guarded("ThreadPivotImg_Run", [&] {
    App &app = App::get();
    QImage result;
    Fncts::Guarded("ThreadPivotImg_Run PivotImg", [&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      // The timer may still serve another step: wait until it is off.
      for (int i = 0; i < 3000 && app.TimerActIsOn() && !pivotLetGo_; ++i) {
        if (const std::function<void()> &hook = timerWaitHook())
          hook();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      app.TimerActArm(100, true);
      result = captpicture::Picture::turned(source, mode);
    });
    turned = postRotationEnd(result) && !result.isNull();
  });
  if (!done) { // the turn or its hand-over failed: the job ends as a stopped one
    turned = false;
    Fncts::Guarded("ThreadPivotImg_Run stopped end", [this] { postRotationEnd(QImage()); });
  }
  // The picture from before the turn is freed here, off the user-interface
  // thread (a large one takes tens of milliseconds to give back): the worker
  // keeps it until the editor has shown the new one and let it go.
  Fncts::Guarded("ThreadPivotImg_Run release", [&] {
    for (int i = 0; turned && i < 1000 && !source.isDetached() && !pivotLetGo_; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    source = QImage();
  });
}

bool WinCapt::postRotationEnd(const QImage &result) {
  // The hand-over runs on the user-interface thread in one step: the new
  // picture, the state word and the timer change together. The editor is
  // its box's owner: a window deleted meanwhile drops it.
  return rotationBox_->post("ThreadPivotImg hand-over", [this, result] {
    App &a = App::get();
    // The model takes the turn when it ends, and is shown then.
    turnResult_ = result;
    if (result.isNull())
      Fncts::ArretUrg = true;
    a.TimerActOff();
    reportTurn(TurnReport::Turned);
    a.TimerActArm(10, false);
  });
}

void WinCapt::PivotImgB() {
  // The worker has posted its end; it may still hold the old picture, which
  // it frees once the rebuild below lets it go (joined by the next turn).
  App &app = App::get();
  reportTurn(TurnReport::Over);
  Fncts::ArretUrg = false;
  Fncts::DrapMenu = true;
  app.EnableMenuBoutons();
  ProgBarCalcul->hide();
  // A finished turn is shown as the model takes it (ShowPicture); a stopped
  // one leaves the picture as it was, shown again.
  if (!Img.takeTurn(std::exchange(turnResult_, QImage()))) {
    AffEnCours = true;
    FaireImgDest(true, false);
  }
}
