#pragma once

#include <QMainWindow>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;

// The gallery window: the picture list, the layout and size parameters, and
// the generate button. Main window 2.
class WinGalr final : public QMainWindow {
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
  QString DerTheme;   // text of the last selected theme row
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
  // The close box; True refuses the close.
  bool Event_CancelClosing(bool appQuitting);
  void Event_Activated();

  ~WinGalr() override;

protected:
  void closeEvent(QCloseEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  WinGalr();
  void CreateControls();
  void Event_Opening();
};
