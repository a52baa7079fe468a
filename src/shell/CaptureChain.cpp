// The screen-capture chain, where the command-line capture tool exists.
#include "app/Alert.h"
#include "app/App.h"
#include "app/JobPoller.h"
#include "app/SharedResources.h"
#include "capture/CaptWidgets.h"
#include "capture/WinCapt.h"
#include "capture/plain/CaptureTool.h"
#include "gallery/window/WinGalr.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/Os.h"
#include "platform/ScreenshotPortal.h"
#include "platform/Services.h"
#include "shell/Shell.h"
#include "shell/ShellInternal.h"
#include "text/Localisation.h"
#include "util/Fncts.h"
#include "util/plain/Guarded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {
QString childOf(const QString &folder, const QString &name) {
  return QDir(folder).absoluteFilePath(name);
}

// The program's window a capture's portal dialogs go over: the panel, or
// the gallery window when the panel is hidden (the veil and the editor are
// hidden while a capture is taken).
QString captureParent() {
  for (QWidget *w : {static_cast<QWidget *>(WinMain::existing()), static_cast<QWidget *>(WinGalr::existing())})
    if (w && w->isVisible())
      return platform::portal::parentWindow(w->windowHandle());
  return {};
}

// The capture's fields of the job mailbox, written here alone: the start
// posts its state word, name, letters and flags; the set command its file,
// command, options and delay, with the countdown's word or the tool's; the
// countdown its count, then the tool's word; the end puts the mailbox back
// to idle.
enum class CaptureReport { Started, CommandSet, Counted, CountedDown, Ended };

struct CaptureFields {
  QString base{};    // Started: the capture's name
  QString options{}; // Started: the menu's letters; CommandSet: the tool's options
  bool veil = false;
  bool keep = false;
  QString file{};    // CommandSet: the picture the tool writes
  QString command{}; // CommandSet: the command as it will run
  qint16 count = 0;  // CommandSet: the delay in seconds; Counted: the countdown's count
};

void reportCapture(CaptureReport step, const CaptureFields &f = {}) {
  App &app = App::get();
  switch (step) {
  case CaptureReport::Started:
    app.setThrPt1(WinCapt::kMilieuCdeShellSCapt);
    app.setThrPt2(f.base);
    app.setThrPt3(f.options);
    app.setThrPd1(f.veil);
    app.setThrPd2(f.keep);
    app.setThrPf1(QString());
    break;
  case CaptureReport::CommandSet:
    app.setThrPf1(f.file);
    app.setThrPn1(f.count);
    app.setThrPt3(f.options);
    app.setThrPt2(f.command);
    app.setThrPt1(f.count != 0 ? WinCapt::kBeepCdeShellSCapt : WinCapt::kFinCdeShellSCapt);
    break;
  case CaptureReport::Counted:
    app.setThrPn1(f.count);
    break;
  case CaptureReport::CountedDown:
    app.setThrPt1(WinCapt::kFinCdeShellSCapt);
    break;
  case CaptureReport::Ended:
    app.MailboxIdle();
    break;
  }
}

// One firing of the countdown before the capture: a tick each firing while
// the sound is on, in bursts of the seconds left, one second apart; then,
// one second after the last burst, the tool's step. The count in the
// mailbox is the seconds left, made negative once its burst has begun; the
// poller's countdown, negated, the ticks of the burst so far.
void countdownStep(JobPoller &poller, const QString &word) {
  App &app = App::get();
  const qint16 n = app.ThrPn1();
  if (app.settings().captureSound())
    Fncts::PlayT(Tic(), false);
  int period = 50;
  if (n > 10) {
    poller.stopAndReport(word, QStringLiteral("\nApp.ThrPn1 = ") + QString::number(n));
    reportCapture(CaptureReport::Counted, {.count = 3});
  } else if (n >= 2) {
    poller.markStep();
    reportCapture(CaptureReport::Counted, {.count = qint16(-n)});
    poller.setCountdown(-2);
  } else if (n == 1) {
    poller.markStep();
    poller.setCountdown(0);
    reportCapture(CaptureReport::CountedDown);
    period = poller.msToASecondAfterLastStep();
  } else if (n < poller.countdown()) {
    poller.setCountdown(qint16(poller.countdown() - 1));
  } else {
    reportCapture(CaptureReport::Counted, {.count = qint16(-n - 1)});
    poller.setCountdown(0);
    period = poller.msToASecondAfterLastStep();
  }
  poller.armSingle(period);
}

// The capture whose tool or portal has not yet told its end: its token
// lives as long as the call that will tell it (a run dropped untold frees it).
std::weak_ptr<int> &runningCapture() {
  static std::weak_ptr<int> token;
  return token;
}

// The end of a capture's run: the picture taken into `file` opened in the
// editor.
void captureEnded(const QString &file, bool tookOne) {
  App &app = App::get();
  const bool captured = tookOne && Fncts::PasNil_Existe_Alias(file, true) && QFileInfo(file).size() > 0;
  Fncts::DrapMenu = true;
  app.EnableMenuBoutons();
  WinCapt &c = WinCapt::get();
  if (captured) {
    c.Img.markChanged();
    c.DebutCapt(file, app.ThrPd1(), true);
    if (!app.ThrPd2() && Fncts::RemoveFileOrFolder(file, false))
      Fncts::BeepNbT(1);
  }
  // The Mac brings the application forward; elsewhere showing the editor
  // is enough (the call has no other implementation).
  if (platform::isMac())
    Fncts::AppliAuPplan();
  app.MngFenetr(QStringLiteral("WinCapt"), 0, true, false);
  c.AskSaveName();
  reportCapture(CaptureReport::Ended);
}

} // namespace

void shellinternal::registerCaptureWords(JobPoller &poller) {
  poller.registerWords({WinCapt::kMilieuCdeShellSCapt}, [](JobPoller &p, const QString &) {
    p.markStep();
    Shell::get().CmdShellCaptEcrB();
  });
  poller.registerWords({WinCapt::kBeepCdeShellSCapt}, countdownStep);
  poller.registerWords({WinCapt::kFinCdeShellSCapt},
                       [](JobPoller &, const QString &) { Shell::get().CmdShellCaptEcrC(); });
}

void Shell::CmdShellCaptEcrA(const QString &options, bool veil) {
  App &app = App::get();
  platform::KeyState &keys = platform::keys();
  const bool keep = keys.altOrSuper() && Fncts::KbAsyncShCutKey();
  app.VrifDossImg(true);
  if (app.DossImg.isEmpty())
    return;
  // The tool writes its file there: a folder it cannot write would give a
  // capture that does nothing, so the user is told which folder it is.
  if (!Fncts::IsWritableFolder(app.DossImg)) {
    const QString q = Localisation::Txt_DossCaptNonInscr();
    BeepAlert(Fncts::FracTexte(q, 1) + QDir::toNativeSeparators(app.DossImg) + Fncts::FracTexte(q, 2), QString(),
              nullptr, 1);
    return;
  }
  WinCapt &c = WinCapt::get();
  if (c.DrapSauverImg()) {
    Fncts::BeepNbT(1);
    if (Fncts::MyDialogBox(Localisation::Txt_ImgNonSauv(), QString(), Localisation::Btn_Remplacer(),
                           Localisation::Btn_Annuler(), QString(), 0, nullptr, true) != 1)
      return;
  }
  QString base = platform::clock().nowUtc().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  base.replace(QLatin1Char('/'), QLatin1Char('-'));
  base.replace(base.indexOf(QLatin1Char(' ')), 1, QStringLiteral("_"));
  base.replace(QLatin1Char(':'), QLatin1Char('\''));
  base = QStringLiteral("Capt_") + base;
  if (Fncts::PasNil_Existe_Alias(childOf(app.DossImg, base + ".png"), true)) {
    bool found = false;
    for (QChar letter : QLatin1StringView("abcdefghijklmnopqrstuvwxyz")) {
      if (!Fncts::PasNil_Existe_Alias(childOf(app.DossImg, base + letter + ".png"), true)) {
        base += letter;
        found = true;
        break;
      }
    }
    if (!found) {
      Fncts::BeepNbT(1);
      const QString q = Localisation::Txt_NomExisteRempl();
      if (Fncts::MyDialogBox(Fncts::FracTexte(q, 1) + base + Fncts::FracTexte(q, 2), QString(),
                             Localisation::Btn_Remplacer(), Localisation::Btn_Annuler(), QString(), 0, nullptr,
                             true) != 1)
        return;
      // True means the old file is still there: the capture stops, whatever
      // the answer, so no tool is asked to write over what could not go.
      if (Fncts::RemoveFileOrFolder(childOf(app.DossImg, base + ".png"))) {
        BeepAlert(Localisation::Txt_Rempl_Imposs(), QString(), nullptr, 1);
        return;
      }
    }
  }
  c.KeepFocusDuringCapture();
  if (WinTransp *t = WinTransp::existing(); t && t->isVisible())
    t->hide();
  WinMain &m = WinMain::get();
  if (m.SegButtFront->isChecked())
    m.SegButtFront->setChecked(false);
  if (m.CheckBoxQtLoupe->isChecked() && m.CheckBoxQtLoupe->isEnabled())
    (void)m.LaunchQuitLoupe(false, false);
  if (c.isVisible())
    c.hide();
  Fncts::DrapMenu = false;
  app.EnableMenuBoutons();
  reportCapture(CaptureReport::Started, {.base = base, .options = options, .veil = veil, .keep = keep});
  app.TimerActArm(100, false);
}

void Shell::CmdShellCaptEcrB() {
  App &app = App::get();
  WinCapt &c = WinCapt::get();
  const QString base = app.ThrPt2();
  c.NameCapture(base);
  CaptureFields f;
  f.file = childOf(app.DossImg, base + ".png");
  f.options = app.ThrPt3();
  if (f.options == QLatin1String("CT") || f.options == QLatin1String("T")) {
    f.options = f.options == QLatin1String("CT") ? QStringLiteral("C") : QString();
    f.count = qint16(app.settings().captureDelaySeconds());
  }
  if (!app.settings().captureSound())
    f.options += QLatin1Char('x');
  if (!f.options.isEmpty())
    f.options = QStringLiteral(" -") + f.options;
  // The command, as it will run: the Mac's tool takes the letters as they
  // are; another desktop's tool gets them mapped to its own options, or the
  // desktop's portal takes the capture.
  f.command = capturetool::commandText(capturetool::lettersOf(f.options), f.file);
  app.AppIsFront = false;
  reportCapture(CaptureReport::CommandSet, f);
  app.TimerActArm(100, false);
}

void Shell::CmdShellCaptEcrC() {
  App &app = App::get();
  // One capture at a time: the poller that runs this step again while the
  // tool runs starts nothing.
  if (!runningCapture().expired())
    return;
  auto token = std::make_shared<int>(0);
  runningCapture() = token;
  // The tool runs from an argument list, never through a shell, and no
  // longer than a bounded wait; meanwhile the event loop goes on, so the
  // program's windows paint. Whatever its outcome, the interface is freed,
  // the editor shown again and the job cleared.
  const QString file = app.ThrPf1();
  capturetool::capture(capturetool::lettersOf(app.ThrPt3()), file, captureParent(), [file, token](bool tookOne) {
    Fncts::Guarded("CmdShellCaptEcrC", [&] {
      if (runningCapture().lock() == token)
        runningCapture().reset();
      captureEnded(file, tookOne);
    });
  });
}
