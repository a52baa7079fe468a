#pragma once

#include "app/MainWindowBase.h"
#include "gallery/generator/RunSnapshot.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
struct GenRunJob;

// The gallery window: the picture list, the layout and size parameters, and
// the generate button. Main window 2.
class WinGalr final : public MainWindowBase {
  Q_OBJECT
public:
  static WinGalr &get();
  static WinGalr *existing();

  // ---- Controls whose state the shell sets ----
  QTreeWidget *ListBoxFimg = nullptr;
  QPushButton *PushButtPressPapList = nullptr;
  QPushButton *PushButtSauvAlb = nullptr;
  QPushButton *PushButtAddPressPap = nullptr;
  QPushButton *PushButtAddAlb = nullptr;
  QPushButton *PushButtAddDoss = nullptr;
  QPushButton *PushButtAddFich = nullptr;
  QPushButton *PushButtDelElt = nullptr;
  QPushButton *PushButtDelList = nullptr;
  QComboBox *PopMenuTheme = nullptr;
  QLineEdit *TxtFieldTitreGal = nullptr;
  QLineEdit *TxtFieldGrR = nullptr;
  QLineEdit *TxtFieldGrC = nullptr;
  QLineEdit *TxtFieldThbW = nullptr;
  QLineEdit *TxtFieldThbH = nullptr;
  QLineEdit *TxtFieldPctW = nullptr;
  QLineEdit *TxtFieldPctH = nullptr;
  QCheckBox *CheckBoxCdrVariabl = nullptr;
  QComboBox *PopMenuDpiThb = nullptr;
  QComboBox *PopMenuDpiPct = nullptr;
  QComboBox *PopMenuFmNomThb = nullptr;
  QComboBox *PopMenuFmNomPct = nullptr;
  QComboBox *PopMenuFmNomFich = nullptr;
  QCheckBox *CheckBoxImgOrg = nullptr;
  QComboBox *PopMenuDate = nullptr;
  QCheckBox *CheckBoxOuvNav = nullptr;
  QCheckBox *CheckBoxUpdtGal = nullptr;
  QPushButton *PushButtGenerGal = nullptr;
  QLineEdit *TxtFieldDossGal = nullptr;
  QProgressBar *ProgBarGal = nullptr;

  // ---- Properties ----
  QString DerTheme; // text of the last selected theme row
  // Start places of the dialogs, kept from one run to the next (native
  // paths, empty = none): the last gallery folder generated, the last
  // picture or folder added, the last album or path-list file.
  QString DossDestGal;
  QString DerFimgSel;
  QString DerFalbSel;
  QString TxtGtypGal; // layout type of the loaded theme ("GridG", "ListV", "ListH", "#")

  // ---- Operations ----
  // Rebuilds the theme pop-up; the row of that theme text (0 when absent).
  int CreerPopMtheme(const QString &theme);
  void PopMenuTheme_SelectionChanged();
  void ActButtAddDoss();
  void ActButtAddFich();
  void ActButtAddAlb();
  // 4: album file; 0..3: path list of absolute, native, shell, URL paths.
  void ActButtSauvAlb(int mode);

  // Adds one picture file to the list: 0 added, 1 refused (not a picture,
  // or already there), 2 the list is full (999 rows).
  int AddElt(const QString &file);
  // The pictures of the list, absolute paths, in row order.
  QStringList ListPaths() const;
  // The text a list file is written with (mode as ActButtSauvAlb).
  QString ListText(int mode) const;
  // Where the saved gallery models live (empty without preferences folder).
  static QString ModelsFolder();

  // ---- Generation run (WinGalrGenerate.cpp) ----
  gen::ThemeSections GenTheme; // the loaded theme as a run uses it
  QStringList ThTabErr;        // the run's failure list
  QTimer *TimerProgBarTt = nullptr; // 500 ms, moves the progress bar during a run
  QTimer *TimerThr = nullptr;       // 10 ms single shot, ends a run on this thread
  void PushButtGenerGal_Pressed();
  void GenerGalDeb();
  void TimerProgBarTt_Action();
  void TimerThr_Action();
  // The parameter fields' change handlers (kinds of gen::RetNbreCtrl).
  void TxtFieldParam_TextChanged(QLineEdit *field, int8_t kind);
  void TxtFieldDossGal_TextChanged();
  // Whether the generation thread is still running.
  bool GenThreadRunning() const;

  ~WinGalr() override;

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  WinGalr();
  void CreateControls();
  void Event_Opening();
  void layoutControls();
  void reportAdds(int added, int refused, int full, const QString &refusedText);
  void CreateGenerateControls(); // the run's timers and handlers
  std::shared_ptr<GenRunJob> genJob_; // the running or last run

  struct Placed {
    QWidget *w;
    QRect r;
    int edges;
  };
  QList<Placed> places_;
};
