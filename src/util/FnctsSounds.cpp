// Sounds, beeps, pauses, the clipboard, text pieces, the build description.
#include "util/Fncts.h"

#include "platform/AppLifetime.h"
#include "platform/Os.h"
#include "platform/Services.h"
#include "platform/widgets/WidgetServices.h"
#include "util/Guarded.h"

#include <QApplication>
#include <QClipboard>
#include <QSysInfo>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace Fncts {
namespace {

constexpr int kBurstLimit = 50;
constexpr qint64 kReleaseTicks = 12;
constexpr qint64 kFailureTicks = 120;
constexpr qint64 kBeepSpacing = 10;

// Burst state of PlayT (user-interface thread only).
int16_t iNbrSon = 0;
qint64 TpDerTicks = 0;
// Clones that are still sounding are kept alive until they finish, or
// until the application's lifetime ends (a sound must not outlive it).
std::vector<std::shared_ptr<platform::Sound>> *gLiveClones = nullptr;

// The list is built on first use and registers its own deletion at the same moment. The pointer
// goes back to null afterwards, which is why ResetPlayTForTests tests it first.
std::vector<std::shared_ptr<platform::Sound>> &liveClones() {
  if (!gLiveClones) {
    gLiveClones = new std::vector<std::shared_ptr<platform::Sound>>;
    platform::AppLifetime::atEnd([] {
      delete gLiveClones;
      gLiveClones = nullptr;
    });
  }
  return *gLiveClones;
}

std::atomic<int> volSon{80};

bool onUiThread() {
  const auto *app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

// Off the user-interface thread the beep is only queued: the call returns before anything sounds.
// Without an application object nothing happens.
void systemBeep() {
  if (onUiThread()) {
    platform::sounds().beep();
  } else if (auto *app = QCoreApplication::instance()) {
    // The platform's beep belongs to the user-interface thread.
    QMetaObject::invokeMethod(
        app, [] { Fncts::Guarded("systemBeep", [] { platform::sounds().beep(); }); }, Qt::QueuedConnection);
  }
}

} // namespace

void SetVolSon(int percent) {
  // Values are clamped, not refused: 150 is stored as 100 and -5 as 0.
  volSon = std::clamp(percent, 0, 100);
}
int VolSon() {
  return volSon;
}

void ResetPlayTForTests() {
  iNbrSon = 0;
  TpDerTicks = 0;
  if (gLiveClones)
    gLiveClones->clear();
}

void PlayT(const std::shared_ptr<platform::Sound> &sound, bool wait) {
  platform::Ticks &ticks = platform::ticks();
  const qint64 now = ticks.now();
  // Each full 12 ticks since the last counted call frees one place in the burst. With the count at
  // 50 and the last call at tick 1000, a call at 1011 frees none and is dropped; one at 1012
  // brings the count to 49 and is let through.
  const qint64 released = now > TpDerTicks ? (now - TpDerTicks) / kReleaseTicks : 0;
  iNbrSon = static_cast<int16_t>(std::max<qint64>(0, iNbrSon - released));
  if (iNbrSon >= kBurstLimit)
    return;
  TpDerTicks = now;
  // Counted before the null test, so a call without a sound also uses up a place.
  ++iNbrSon;
  if (!sound)
    return;
  try {
    // Finished clones are dropped here, on the next PlayT call, not at the moment they end.
    std::erase_if(liveClones(), [](const auto &c) { return !c->isPlaying(); });
    std::shared_ptr<platform::Sound> played = sound;
    // A sound that is already playing is not restarted; a clone plays over it.
    if (sound->isPlaying()) {
      played = sound->clone();
      if (!played) {
        // Moves the last-call time 120 ticks ahead, so a call made before then frees no place in
        // the burst.
        TpDerTicks += kFailureTicks;
        return;
      }
    }
    played->play(VolSon());
    // Only a clone needs keeping: it would otherwise be destroyed on return, while the original is
    // still held by the caller.
    if (played != sound && played->isPlaying())
      liveClones().push_back(played);
    if (wait) {
      // Sleeps tick by tick; the sound's own length (and a little more)
      // bounds the wait, so a device that never reports the end cannot
      // hold the program.
      const qint64 limit = std::max<qint64>(0, played->durationMs()) * platform::kTicksPerSecond / 1000 + 30;
      // An unknown or negative length counts as 0, which leaves a limit of 30 ticks.
      for (qint64 waited = 0; played->isPlaying() && waited < limit; ++waited)
        ticks.sleep(1);
    }
  } catch (...) {
    TpDerTicks += kFailureTicks;
  }
}

// Windowless code beeps through this.
[[maybe_unused]] const bool beepInstalled = [] { // clazy:exclude=non-pod-global-static
  SetBeepHandler(BeepNbT);
  return true;
}();

void BeepNbT(int16_t count) {
  if (count < 1)
    return;
  systemBeep();
  // The pause goes between beeps, not after the last: a count of 3 gives three beeps and two
  // pauses of 10 ticks, during which the calling thread is blocked.
  for (int i = 1; i < count; ++i) {
    Pause(static_cast<uint16_t>(kBeepSpacing), false);
    systemBeep();
  }
}

void Pause(uint16_t ticks, bool pumpEvents) {
  platform::Ticks &clock = platform::ticks();
  const qint64 end = clock.now() + ticks;
  // The clock is read again after each sleep, so a sleep that ends early is followed by another
  // for the remainder. Zero ticks returns at once.
  for (qint64 now = clock.now(); now < end; now = clock.now()) {
    // Pumping works only on the user-interface thread, and each round reports an internal error
    // first. Elsewhere the request is ignored and the thread simply sleeps.
    if (pumpEvents && onUiThread()) {
      InternalError(QStringLiteral("Error ! Please contact the authors, Fncts - Pause should no longer use "
                                   "App.DoEvents !"));
      QCoreApplication::processEvents();
      clock.sleep(1);
    } else {
      clock.sleep(end - now);
    }
  }
}

void PressPapTxt(const QString &text) {
  if (QClipboard *clip = QGuiApplication::clipboard())
    clip->setText(text);
}

QString TypeCompil(const QString &separator) {
  const QString system = platform::isWindows() ? QStringLiteral("Windows")
                         : platform::isMac()   ? QStringLiteral("macOS")
                                               : QStringLiteral("Linux");
  const QString word = QSysInfo::WordSize == 64 ? QStringLiteral(" 64-bit") : QStringLiteral(" 32-bit");
  return system + word + separator + QStringLiteral("Brenlow") + QStringLiteral(QT_VERSION_STR);
}

void AppliAuPplan() {
  // On other systems no window is touched; the call only reports an internal error.
  if (platform::isMac()) {
    for (QWidget *w : QApplication::topLevelWidgets()) {
      if (w->isVisible()) {
        w->raise();
        w->activateWindow();
      }
    }
    return;
  }
  InternalError(InternalErrorText(QStringLiteral("AppliAuPplan is only for TargetMacOS !")));
}

} // namespace Fncts
