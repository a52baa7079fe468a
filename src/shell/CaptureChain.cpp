// The screen-capture chain, where the command-line capture tool exists.
#include "app/Alert.h"
#include "app/App.h"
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

// The shell path of a file: one argument for the process runner.
QString shellPath(const QString &file) {
  return QDir::toNativeSeparators(file);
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
  app.MailboxIdle();
}

} // namespace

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
  app.setThrPt1(QStringLiteral("MilieuCdeShellSCapt"));
  app.setThrPt2(base);
  app.setThrPt3(options);
  app.setThrPd1(veil);
  app.setThrPd2(keep);
  app.setThrPf1(QString());
  app.TimerActArm(100, false);
}

void Shell::CmdShellCaptEcrB() {
  App &app = App::get();
  WinCapt &c = WinCapt::get();
  const QString base = app.ThrPt2();
  c.NameCapture(base);
  app.setThrPf1(childOf(app.DossImg, base + ".png"));
  app.setThrPt2(shellPath(app.ThrPf1()));
  QString options = app.ThrPt3();
  if (options == QLatin1String("CT") || options == QLatin1String("T")) {
    options = options == QLatin1String("CT") ? QStringLiteral("C") : QString();
    app.setThrPn1(qint16(app.settings().captureDelaySeconds()));
  } else {
    app.setThrPn1(0);
  }
  if (!app.settings().captureSound())
    options += QLatin1Char('x');
  if (!options.isEmpty())
    options = QStringLiteral(" -") + options;
  app.setThrPt3(options);
  // The command, as it will run: the Mac's tool takes the letters as they
  // are; another desktop's tool gets them mapped to its own options, or the
  // desktop's portal takes the capture.
  app.setThrPt2(capturetool::commandText(capturetool::lettersOf(options), app.ThrPf1()));
  app.AppIsFront = false;
  app.setThrPt1(app.ThrPn1() != 0 ? QStringLiteral("BeepCdeShellSCapt") : QStringLiteral("FinCdeShellSCapt"));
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
