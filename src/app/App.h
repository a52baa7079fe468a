#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include "prefs/file/Settings.h"
#include "util/plain/UiPostBox.h"

#include <array>
#include <atomic>
#include <functional>
#include <mutex>

class AppShell;
class MenuBar1;
class QTimer;
class QWidget;

// The application object: program-wide state, the job mailbox, the
// forwarders to the shell and the notifications between windows. One
// instance, made at start-up before any window and kept until the process
// ends.
//
// The class belongs to the core library (src/app) and is defined there
// whole. The members the windows call whose work is the shell's
// (EnableMenuBoutons, MngFenetr...) forward to the shell through AppShell;
// the shell's own work (menu handlers, start-up, quit, the capture chain,
// the preferences glue) is the class Shell (src/shell).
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

  // ---- The preferences window's settings ----
  // What the preferences window shows and edits, asked by name everywhere
  // else (settings().captureSound()); user-interface thread only.
  prefs::Settings &settings() { return settings_; }
  const prefs::Settings &settings() const { return settings_; }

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
  // another thread, in call order; at once otherwise). For a worker's
  // hand-over that must change the mailbox and the timer in one step. False
  // when it could not be queued.
  bool PostToUi(std::function<void()> fn);
  // Whether TimerAct is on; safe from any thread.
  bool TimerActIsOn() const { return timerActOn_.load(); }
  // Kept current by the user-interface thread whenever TimerAct changes.
  void NoteTimerActState();

  // ---- Application events ----
  void Event_MenuBarSelected();
  void Event_Deactivated();

  // ---- Operations ----
  void ChgSegButtFront(bool value);
  void EnableMenuBoutons();
  void VrifDossImg(bool warn);
  qint16 DefVolSon(qint16 volume, bool apply);
  QString MngFenetr(const QString &TpNomFenetr, qint8 TpNoFenetr, bool TpDpAffich, bool TpDpCache);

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

  App();
  ~App() override;

signals:
  // ---- Notifications between windows ----
  // A window that must tell the windows above it something emits one of
  // these; the windows it concerns connect to it when they are made, so
  // the window below never names them (docs/ARCHITECTURE.md).
  //
  // The help-tag setting changed: every main window shows or clears its
  // help tags again.
  void HelpTagsShownChanged();
  // The preferences window that unfolded the panel closed: the panel folds
  // back.
  void PanelFoldBackAsked();
  // The veil, shown full screen, has put the panel in front of it: the
  // other windows kept in front of it (the key viewer) follow. Null once
  // the veil is hidden or windowed, which lets them go as it lets the panel
  // go: a window manager may hide a tool window transient for a window
  // that is not the active one (KWin hides utility windows of inactive
  // windows).
  void VeilFullScreenShown(QWidget *veil);

public:
  // The veil as VeilFullScreenShown last told of it: shown full screen, or
  // null. A window kept in front of it that is shown later asks here.
  QWidget *fullScreenVeil() const;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  Fncts::UiPostBox *postBox_; // the workers' hand-overs, a child of this
  QPointer<QWidget> fullScreenVeil_;
  mutable std::mutex mailboxMutex_;
  QString thrPt1_, thrPt2_, thrPt3_, thrPf1_;
  std::atomic<qint16> thrPn1_{0};
  std::atomic<bool> thrPd1_{false}, thrPd2_{false}, thrPd3_{false};
  std::atomic<bool> galEnCours_{false};
  std::atomic<bool> timerActOn_{false};

  prefs::Settings settings_;
  qint16 volSon_ = 0;
  bool appQuitting_ = false;
};
