#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <mutex>

class AppShell;
class MenuBar1;
class QTimer;

// The application object: program-wide state, the job mailbox, the window
// manager, the menu handlers and the enabling rules. One instance, made at
// start-up before any window and kept until the process ends.
//
// The class belongs to the core library (src/app). Members marked "shell"
// are defined by the application shell (src/shell) and may be called
// only from the shell, the executable and their tests; the members the
// windows call whose work is the shell's (EnableMenuBoutons, MngFenetr...)
// are defined here and forward to the shell through AppShell.
//
// File items are held as absolute paths in Qt's form (as Fncts holds them);
// an empty text means none.
//
// Threads: every member is for the user-interface thread, except the job
// mailbox accessors and the TimerAct* functions, which any thread may call.
class App final : public QObject {
  Q_OBJECT
public:
  static App &get();
  // Null before start-up made the object.
  static App *existing();

  // The shell that carries out the windows' requests (AppShell.h); null
  // until the shell put itself in place.
  static AppShell *shell();
  static void setShell(AppShell *shell);

  // ---- Version data (set once, never changed) ----
  static constexpr int MajorVersion = 1;
  static constexpr int MinorVersion = 5;
  static constexpr int BugVersion = 3;
  static constexpr int StageCode = 3; // final release
  static constexpr int NonReleaseVersion = 0;
  static QString ShortVersion(); // "1.5.3"
  static QString LongVersion();  // the maker's notice line
  static QString ProductName();  // "Quorvane"

  // ---- Program-wide state ----
  bool AppIsFront = false;
  bool DrapOkQuit = false;
  bool WKeyAff = false;
  std::array<qint16, 2> WinKeyC{0, 0}; // left, top of the key-code viewer
  QString DossImg;                     // capture folder (absolute path), empty = none
  QString LoupeElt;                    // magnifier program (absolute path), empty = none
  bool DejaDonne = false;
  QDateTime DateDerLaunch; // invalid = none
  QDateTime DateDuJour;    // invalid = none

  // ---- Job mailbox (thread-safe) ----
  QString ThrPt1() const;
  void setThrPt1(const QString &v);
  qint16 ThrPn1() const { return thrPn1_.load(); }
  void setThrPn1(qint16 v) { thrPn1_.store(v); }
  QString ThrPt2() const;
  void setThrPt2(const QString &v);
  QString ThrPt3() const;
  void setThrPt3(const QString &v);
  bool ThrPd1() const { return thrPd1_.load(); }
  void setThrPd1(bool v) { thrPd1_.store(v); }
  bool ThrPd2() const { return thrPd2_.load(); }
  void setThrPd2(bool v) { thrPd2_.store(v); }
  bool ThrPd3() const { return thrPd3_.load(); }
  void setThrPd3(bool v) { thrPd3_.store(v); }
  QString ThrPf1() const; // target file of the capture job, empty = none
  void setThrPf1(const QString &v);
  bool GalEnCours() const { return galEnCours_.load(); }
  void setGalEnCours(bool v) { galEnCours_.store(v); }
  // Texts empty, flags False, ThrPn1 -1, ThrPf1 none (GalEnCours untouched).
  void MailboxIdle();

  // ---- The poller timer WinMain::TimerAct, from any thread ----
  // Arms it with the period (ms), single shot or repeating. Called from a
  // worker, the change is queued to the user-interface thread in call order.
  void TimerActArm(int periodMs, bool multiple);
  void TimerActOff();
  // Runs the function on the user-interface thread (queued when called from
  // another thread, at once otherwise). For a worker's hand-over that must
  // change the mailbox and the timer in one step.
  void PostToUi(std::function<void()> fn);
  // Whether TimerAct is on; safe from any thread.
  bool TimerActIsOn() const { return timerActOn_.load(); }
  // Kept current by the user-interface thread whenever TimerAct changes.
  void NoteTimerActState();

  // ---- Application events ----
  void Event_MenuBarSelected();
  void Event_Opening();   // shell
  void Event_Activated(); // shell
  void Event_Deactivated();

  // ---- Menu handlers (shell; each returns True: handled) ----
  bool EditClear_Action();
  bool CoordChoixLoupe_Action();
  bool ApplePrefs_Action();
  bool FichWinKey_Action();
  bool CaptFenetr_Action();
  bool CaptTtEcr_Action();
  bool CaptTtEcrDiff_Action();
  bool CaptSelect_Action();
  bool CaptWinTransp_Action();
  bool CaptChoiFich_Action();
  bool CaptEnreg_Action();
  bool WinCapt1erPlan_Action();
  bool CaptEnregSs_Action();
  bool AppleApropos_Action();
  bool AppleVMaJ_Action();
  bool AppleDon_Action();
  bool AideAide_Action();
  bool WinFermerFenetr_Action();
  bool WinGalr1erPlan_Action();
  bool GalrChoiDoss_Action();
  bool GalrChoiFich_Action();
  bool GalrChoiAlb_Action();
  bool GalrSauvAlb_Action();
  bool WinCoord1erPlan_Action();
  bool GalrSauvLtxtAbs_Action();
  bool GalrSauvLtxtNat_Action();
  bool GalrSauvLtxtShl_Action();
  bool GalrSauvLtxtUrl_Action();

  // Shell: registers the 28 handlers under their item names and connects
  // the items.
  void AddMenuHandlers();
  // Shell: runs the handler registered under the item's name; False when
  // none.
  bool DispatchMenuItem(const QString &itemName);
  QStringList RegisteredHandlerNames() const; // shell

  // ---- Operations ----
  void ChgSegButtFront(bool value);
  void EnableMenuBoutons();
  // Shell: the preferences file read into the windows' controls (True: it
  // was the first run) and written from them.
  bool PrefsCharger();
  void PrefsSauver();
  void VrifDossImg(bool warn);
  void CmdShellCaptEcrB(); // shell
  void CmdShellCaptEcrC(); // shell
  qint16 DefVolSon(qint16 volume, bool apply);
  QString MngFenetr(const QString &TpNomFenetr, qint8 TpNoFenetr, bool TpDpAffich, bool TpDpCache);

  void CmdShellCaptEcrA(const QString &options, bool veil); // shell
  qint8 RetNoFenetr(const QString &name);                   // shell

  // ---- Menu bar ----
  MenuBar1 &menuBar();

  // ---- Quit ----
  // The platform's quit command (the quit item, a system request): asks the
  // panel to close with appQuitting True, which defers to the quit sequence.
  void QuitRequest();
  // True while the application asks its windows to close as it quits: every
  // window's closeEvent passes it to its Event_CancelClosing as appQuitting.
  bool AppQuitting() const { return appQuitting_; }
  void setAppQuitting(bool v) { appQuitting_ = v; }
  // Shell: ends the event loop: code 0 after the quit sequence, 1 when
  // start-up failed.
  void QuitApplication();
  // Start-up failed (screen too small, no preferences folder).
  bool StartupFailed = false;
  int ExitCode() const { return StartupFailed ? 1 : 0; }

  // The update-check address (HTTPS, maker's host, version file path).
  static QString UpdateCheckUrl();
  static QString HelpPageUrl();
  static QString DonationPageUrl();
  // The build stamp: date, no-break space, time, no-break space, zone.
  static QString BuildStamp();
  // The help message of the help command.
  static QString HelpMessage();
  // Shell: the daily rule: the UTC day number of this launch is past that
  // of the previous one (an unknown date never asks).
  static bool DailyCheckDue(const QDateTime &today, const QDateTime &lastLaunch);
  // Shell: sends the update-check request on the panel's connection.
  void SendUpdateRequest();

  // Shell: puts the shell in place behind the windows' requests, then
  // connects the application's activation, deactivation and the system's
  // quit requests to the application object. Once, at start-up.
  void InstallPlatformHooks();
  // Shell: the late start-up: the default window, made if the opening did
  // not.
  void MakeDefaultView();

  // Shell, tests only: forget the window-manager state between cases.
  void resetForTests();

  App();
  ~App() override;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  mutable std::mutex mailboxMutex_;
  QString thrPt1_, thrPt2_, thrPt3_, thrPf1_;
  std::atomic<qint16> thrPn1_{0};
  std::atomic<bool> thrPd1_{false}, thrPd2_{false}, thrPd3_{false};
  std::atomic<bool> galEnCours_{false};
  std::atomic<bool> timerActOn_{false};

  qint16 volSon_ = 0;
  bool appQuitting_ = false;
  QHash<QString, std::function<bool()>> handlers_;
  QStringList handlerOrder_;
};
