#pragma once

#include "app/AppShell.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

// The application shell: carries out what the windows ask through AppShell,
// and holds the program's own work above every window: the menu handlers,
// the application's events, start-up and quit, the capture chain and the
// preferences glue. App keeps the state and the mailbox they work on.
// Plain object (no QObject inside): one instance, put in place by
// Shell::Install() before the first window is made.
//
// Every member is for the user-interface thread.
class Shell final : public AppShell {
public:
  // Puts the shell behind App (App::setShell) and, the first time, the
  // jobs of the panel's timer into the job poller (the editor's rotation,
  // the capture chain); calling it again changes nothing.
  static void Install();
  static Shell &get();

  // ---- What the windows ask (AppShell) ----
  void EnableMenuBoutons() override;     // Enabling.cpp
  void Event_MenuBarSelected() override; // Enabling.cpp
  QString MngFenetr(const QString &TpNomFenetr, qint8 TpNoFenetr, bool TpDpAffich,
                    bool TpDpCache) override;         // WindowsAndEvents.cpp
  void ChgSegButtFront(bool value) override;          // WindowsAndEvents.cpp
  void VrifDossImg(bool warn) override;               // CaptureFolder.cpp
  void QuitRequest() override;                        // QuitSequence.cpp
  void PanelOpening() override;                       // Startup.cpp
  bool PanelCancelClosing(bool appQuitting) override; // QuitSequence.cpp
  void PollJobs() override;                           // JobPoller.cpp
  void QuitTimer() override;                          // QuitSequence.cpp
  QTimer *PollerTimer() override;                     // JobPoller.cpp
  bool MainWindowKeyDown(const QString &text) override;
  void ClosePanel() override;

  // ---- Application events (WindowsAndEvents.cpp) ----
  void Event_Opening();
  void Event_Activated();
  // Puts the shell in place behind the windows' requests, then connects the
  // application's activation, deactivation and the system's quit requests
  // to the application object. Once, at start-up.
  void InstallPlatformHooks();
  // The late start-up: the default window, made if the opening did not.
  void MakeDefaultView();

  // ---- Menu handlers (MenuCommands.cpp; each returns True: handled) ----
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

  // Registers the 28 handlers under their item names and connects the
  // items; calling it again changes nothing.
  void AddMenuHandlers();
  // Runs the handler registered under the item's name; False when none.
  bool DispatchMenuItem(const QString &itemName);
  QStringList RegisteredHandlerNames() const;
  // Sends the update-check request on the panel's connection.
  void SendUpdateRequest();

  // ---- Start-up and quit ----
  // The daily rule: the UTC day number of this launch is past that of the
  // previous one (an unknown date never asks). Startup.cpp.
  static bool DailyCheckDue(const QDateTime &today, const QDateTime &lastLaunch);
  // The preferences file read into the windows' controls (True: it was the
  // first run) and written from them. PrefsStore.cpp. With later, the
  // preferences window, the editor and the gallery window are left alone
  // when the panel is the window shown first: later is then set to what
  // makes them and reads their settings in, for the start-up to run once
  // the panel is up.
  bool PrefsCharger(std::function<void()> *later = nullptr);
  void PrefsSauver();
  // Ends the event loop: code 0 after the quit sequence, 1 when start-up
  // failed. QuitSequence.cpp.
  void QuitApplication();

  // ---- The capture chain (CaptureChain.cpp) ----
  void CmdShellCaptEcrA(const QString &options, bool veil);
  void CmdShellCaptEcrB();
  void CmdShellCaptEcrC();

  // ---- The window manager (WindowsAndEvents.cpp) ----
  qint8 RetNoFenetr(const QString &name);
  // The window manager's current main window: 0 panel, 1 editor, 2 gallery.
  qint8 memNoFenetr = 0;

  // Tests only: forget the window-manager state between cases.
  void resetForTests();

private:
  QHash<QString, std::function<bool()>> handlers_;
  QStringList handlerOrder_;
};
