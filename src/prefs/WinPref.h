#pragma once

#include "prefs/file/Settings.h"

#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class QSlider;
class WinPref;

// The preferences window's blocking label: a hidden red "UI" in the top
// left corner. Element 0 is placed with the window; element 1 is made at
// run time as a copy of it when element 0 opens.
class WinPrefLabBlockUI final : public QLabel {
  Q_OBJECT
public:
  // Element 1: a copy of the placed element, added to the window's array.
  explicit WinPrefLabBlockUI(WinPref *window);
  // The placed element with its array index.
  WinPrefLabBlockUI(QWidget *parent, qint64 index);
  qint64 index() const;

private:
  void applyPlacedLook();
};

// The preferences window. It shows the program's settings (App::settings(),
// prefs::Settings) and writes each change of a setting's control back into
// them at once, whoever makes it; the rest of the program asks the
// settings, never these controls. Beside them it shows the help-tag flag,
// the sound volume and the capture folder, which its handlers set.
// One instance, made hidden on first use and never closed before the
// program quits: its close box only hides it.
class WinPref final : public QMainWindow {
  Q_OBJECT
public:
  static WinPref &get();
  static WinPref *existing();

  static constexpr int kContentWidth = 420;
  static constexpr int kContentHeight = 497;

  // --- Controls, in creation (and focus) order --------------------------
  QLabel *StTextPathDossBtn = nullptr;       // "Dossier Capture"
  QLabel *StTextCaptDossPath = nullptr;      // the capture folder's path text
  QCheckBox *CheckBoxCaptSon = nullptr;      // sounds while capturing
  QCheckBox *CheckBoxCaptPasOmbre = nullptr; // window capture without shadow
  QCheckBox *CheckBoxCaptCurseur = nullptr;  // pointer in full-screen captures
  QCheckBox *CheckBoxAutoUpdt = nullptr;     // daily update check at start
  QCheckBox *CheckBoxAffHlpTg = nullptr;     // help tags shown
  QPushButton *PushButt_ChoiDossCapt = nullptr;
  QList<QLabel *> LabBlockUI; // blocking labels 0 and 1
  QLabel *LabelDelaiAvCapt = nullptr;
  QComboBox *PopMenuDelaiAvCapt = nullptr; // rows "8" .. "1"
  QCheckBox *CheckBoxAffApEnreg = nullptr; // reveal the file after saving
  QLabel *StTextVolume = nullptr;
  QSlider *SliderVol = nullptr; // sound volume 0..100
  QLabel *LabelDemarApp = nullptr;
  QComboBox *PopMenuFenetr = nullptr; // start window: last used, panel, editor, gallery
  static constexpr int kStartWindowRows = prefs::Settings::kStartWindowRows; // PopMenuFenetr's rows once made
  QCheckBox *CheckBoxUneFenetr = nullptr;                                    // one main window at a time
  QFrame *Separator2 = nullptr;
  QFrame *Separator1 = nullptr;

  // The preferences command unfolded the panel to show this window, and
  // the panel's triangle has not changed since.
  bool DpRabaissDisclosTriang = false;

  // The content area that holds the controls (below an inside menu bar).
  QWidget *content() const { return content_; }
  // Element `index` of the blocking-label array, or null.
  QLabel *LabBlockUIAt(int index) const;

  // --- Control handlers ---------------------------------------------------
  void CheckBoxAffHlpTg_ValueChanged();
  void PushButt_ChoiDossCapt_Pressed();
  void SliderVol_ValueChanged();
  void LabBlockUI_Opening(QLabel *label);

  // --- Window events --------------------------------------------------------
  void Event_Opening();
  void Event_Activated();
  // True refuses the close (the window hides instead).
  bool Event_CancelClosing(bool appQuitting);

  // --- Methods --------------------------------------------------------------
  // The settings in their controls: as the window opens, and after the
  // preferences reader.
  void ShowSettings();
  // After the preferences reader: the settings, the help-tag flag and the
  // volume in their controls.
  void ShowReadPreferences();
  // The capture folder's path text (or a waiting text) under its button.
  void ShowCaptureFolder(const QString &text);
  // The controls that follow the free user interface (Fncts::DrapMenu): the
  // folder button, the capture options, the help tags and the update check.
  void EnableControls(bool free);
  // Places the window 60 right of and 20 below the capture editor's corner
  // (its frame, given by the caller; empty when there is no editor).
  void RePosWin(const QRect &editor);
  // Help tags: with an empty key, shows or clears all the recorded ones
  // according to Fncts::AffHelpTag; the first call records them.
  void AffMasqHelpTag(const QString &key, const QString &tag);

  ~WinPref() override;

protected:
  bool event(QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  WinPref();
  void Layout();
  void CreateControls();
  void MakeControls();
  void ConnectControls();

  QWidget *content_ = nullptr;
  QStringList helpTagStore_;
};
