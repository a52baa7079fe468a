#pragma once

#include "app/AppShell.h"

// The application shell: carries out what the windows ask through AppShell.
// Plain object (no Qt object inside): one instance, put in place by
// Shell::Install() before the first window is made.
class Shell final : public AppShell {
public:
  // Puts the shell behind App (App::setShell); calling it again changes
  // nothing.
  static void Install();
  static Shell &get();

  void EnableMenuBoutons() override;     // AppEnabling.cpp
  void Event_MenuBarSelected() override; // AppEnabling.cpp
  QString MngFenetr(const QString &TpNomFenetr, qint8 TpNoFenetr, bool TpDpAffich,
                    bool TpDpCache) override;         // AppWindows.cpp
  void ChgSegButtFront(bool value) override;          // AppWindows.cpp
  void VrifDossImg(bool warn) override;               // CaptureFolder.cpp
  void QuitRequest() override;                        // QuitSequence.cpp
  void PanelOpening() override;                       // WinMainStartup.cpp
  bool PanelCancelClosing(bool appQuitting) override; // QuitSequence.cpp
  void PollJobs() override;                           // JobPoller.cpp
  void QuitTimer() override;                          // QuitSequence.cpp
  QTimer *PollerTimer() override;                     // JobPoller.cpp
  bool MainWindowKeyDown(const QString &text) override;
  void ClosePanel() override;
  void RefreshHelpTags() override;
  void FoldPanel() override;
  QRect EditorGeometry() override;
  QWidget *KeyViewerWindow() override;

  // The window manager's current main window: 0 panel, 1 editor, 2 gallery.
  qint8 memNoFenetr = 0;
};
