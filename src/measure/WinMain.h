#pragma once

#include "app/FrameColourButton.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class QCheckBox;
class QMenuBar;
class QPainter;
class QPushButton;
class QSlider;
class QTimer;
class QToolButton;
class URLConnection;

namespace platform {
class RunningProgram;
}

// The swatch laid over the colour button: paints through the panel and lets
// every mouse event through to the button beneath.
class SwatchCanvas final : public QWidget {
  Q_OBJECT
public:
  explicit SwatchCanvas(QWidget *parent);

protected:
  void paintEvent(QPaintEvent *event) override;
};

// The measuring panel: the program's default window, always on top, 170
// wide, folded (34 high: the top row only) or unfolded (112 high). Its
// controls hold the live settings of the veil.
//
// Heights are those of the content; where the menu bar sits inside the
// window (Windows, Linux), the window is taller by the menu bar's height.
class WinMain final : public QMainWindow {
  Q_OBJECT
public:
  // The one panel, made on first use: built hidden, then its opening
  // (Event_Opening, the program's start-up) runs before get() returns.
  static WinMain &get();
  static WinMain *existing();
  // Tests of the panel itself: the panel built without running its
  // opening. Gives the existing panel when there is one.
  static WinMain &getWithoutOpening();

  // Content heights: folded and unfolded.
  static constexpr int kFoldedHeight = 34;
  static constexpr int kUnfoldedHeight = 112;
  static constexpr int kWidth = 170;

  // --- Controls, in the order they are made ---------------------------
  QToolButton *SegButtFront;       // veil button "⧈" (checked = segment 0 selected)
  QPushButton *PushButtSelColRect; // shape colour
  QPushButton *PushButtImgFd;      // veil background picture "⎈"
  QSlider *SliderTransp;           // veil opacity, 10..100
  QLabel *StTextCoordMouse;        // pointer position on the veil
  QLabel *StTextPCentTransp;       // opacity "NN%"
  QLabel *StTextTaillRect;         // shape size "W, H"
  QToolButton *DisclosTriang;      // fold / unfold (checked = unfolded)
  QCheckBox *CheckBoxLcLoupe;      // "Ouvrir Loupe"
  QLabel *StTextDiagRect;          // diagonal
  QLabel *StTextAngRect;           // angle "N°"
  QTimer *TimerVerMaJ;             // update-check delivery, 1 ms, single shot
  QCheckBox *CheckBoxQtLoupe;      // "Quitter Loupe"
  SwatchCanvas *CanvSelColRect;    // colour swatch over PushButtSelColRect
  QTimer *TimerQuit;               // quit timer, 10 ms, single shot
  QTimer *TimerAct;                // job poller, 10 ms
  QList<QLabel *> LabBlockUI;      // blocking labels; element 0 made with the panel
  URLConnection *URLCnctVerMaJ;    // update-check connection

  // --- Shared properties ----------------------------------------------
  // The veil's background picture file (absolute path); after its removal,
  // that file's folder. Empty = none.
  QString ImgFondElt;
  // Colour of the veil's measuring shape, always opaque.
  QColor WT_RectColor = kDefaultFrameColour;

  // Height of the menu bar inside the window (0 when it is native or absent).
  int menuBarInsideHeight() const;
  // The content height (window height less an inside menu bar).
  int contentHeight() const;
  void setContentHeight(int h);

  // --- Control handlers -------------------------------------------------
  void SegButtFront_Pressed();
  void PushButtSelColRect_Pressed();
  void CanvSelColRect_Paint(QPainter &g);
  void PushButtImgFd_Pressed();
  void SliderTransp_ValueChanged();
  // Shared by the three read-outs (size, diagonal, angle).
  bool StTextTaillRect_MouseDown(QLabel *label);
  void StTextTaillRect_MouseUp(QLabel *label, int x, int y);
  void DisclosTriang_ValueChanged();
  void CheckBoxLcLoupe_ValueChanged();
  void TimerVerMaJ_Action();
  void TimerQuit_Action(); // quit sequence: the application shell's (AppShell)
  void TimerAct_Action();  // job poller: the application shell's (AppShell)
  void LabBlockUI_Opening(QLabel *label);
  void URLCnctVerMaJ_ContentReceived(const QString &url, qint64 httpStatus, const QByteArray &content);
  void URLCnctVerMaJ_Error(qint64 errorNumber, const QString &message);

  // --- Window events ------------------------------------------------------
  void Event_Opening(); // start-up sequence: the application shell's (AppShell)
  // Quit sequence, the application shell's (AppShell): true keeps the panel
  // open.
  bool Event_CancelClosing(bool appQuitting);
  void Event_Activated();
  // Key handler shared with the capture editor and the gallery window:
  // true = the key is consumed.
  static bool Event_KeyDown(const QString &key);
  void Event_Minimized();
  void Event_Restored();
  void Event_Resized();

  // --- Methods --------------------------------------------------------------
  bool LaunchQuitLoupe(bool launch, bool choose);
  void ChgtPleinEcr(bool fullScreen);
  void AffWinTransp(bool shift);
  void VerifCheckLoupe(bool atStart);
  void AffMasqHelpTag(const QString &key, const QString &tag);

  // Whether the magnifier this panel started is still running.
  bool LoupeRunning() const;

protected:
  bool event(QEvent *event) override;
  void changeEvent(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  WinMain();
  ~WinMain() override;
  void CreateControls();
  void MakeControls();
  void ConnectControls();
  void applyHeightLimits();
  // The colour picker over the swatch: the colour text, empty when cancelled.
  QString PickShapeColour();
  // Any change of the triangle forgets the preferences window's fold-back.
  void ClearPrefsFoldBack();
  // Starts the magnifier unless the copy started before still runs.
  bool StartLoupe(const QString &program);

  QWidget *content_ = nullptr;
  bool readOutPressed_ = false;
  std::shared_ptr<platform::RunningProgram> loupe_;
  QString loupeProgram_;
  // The menu bar height the height limits were set with.
  int limitsBarHeight_ = 0;
  // Answers stored by the connection's events, counted.
  quint64 answersStored_ = 0;
  // The help tags the panel's controls hold while they are hidden.
  QStringList helpTagStore_;

  // An answer's or a failure's hand-over text kept for the timer's step.
  void StoreUpdateAnswer(const QString &handOver);
};
