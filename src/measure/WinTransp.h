#pragma once

#include "measure/veil/VeilShape.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <optional>
#include <utility>

// The veil: a translucent window that the user lays over the screen to draw
// one measuring rectangle or oval on it. The measuring panel drives it; the
// veil writes the pointer coordinates and the shape's size, diagonal and
// angle into the panel's labels.
//
// One instance, created hidden on first use. It is shown and hidden while
// the program runs, never closed before the program quits.
class WinTransp final : public QWidget, private veil::ShapeHost {
  Q_OBJECT
public:
  static WinTransp &get();
  static WinTransp *existing();

  // --- Called by the panel, the application and the preferences ---

  // Shows the veil (no parent window), brings it to the front and activates it.
  void bringForward();
  // Full screen or window; applied at once, or when next shown while hidden.
  // The state read back is the one set, whatever the desktop has carried
  // out so far.
  void setFullScreenState(bool fullScreen);
  bool fullScreenState() const;
  // The veil's rectangle in a window, whatever it shows now: in full screen,
  // minimised or on its way back to the window, the last one it had there.
  QRect windowedRect() const;
  // On the way back from full screen: the windowed place is given again
  // until the desktop keeps it.
  bool returningToWindow() const;
  // Keeps the panel and the key viewer in front of the veil while the veil
  // is shown full screen, where the desktop would put the active veil above
  // them.
  void keepPanelInFront();

  // Minimum and maximum size. While the veil goes full screen, limits that
  // would force a resize wait until the desktop has made it full screen.
  void setSizeLimits(QSize minimum, QSize maximum);

  // Opacity from a percentage 0..100 (outside: three beeps, a message, 50).
  void TranspWin(qint16 PrCentTransp);
  // The window alpha in force (0..255), computed in whole numbers.
  int opacityAlpha() const { return alpha_; }

  // Backdrop picture from a file; `item` is a native path, empty for none.
  // With `remember`, the panel's WinMain::ImgFondElt takes the file.
  void AjouImgDeFond(const QString &item, bool remember);
  // Removes the backdrop; WinMain::ImgFondElt moves to the file's folder.
  void EffImgDeFond();
  bool hasBackdrop() const { return !backdrop_.isNull(); }

  // Every change of the shape: stores the current point and the five flags,
  // then repaints at once. Erasing is (20, 20, false, false, false, false, true).
  void EffDessForm(qint16 x, qint16 y, bool centre, bool square, bool oval, bool moveOnly, bool eraseOnly);

  // Writes the pointer coordinates into the panel's label.
  void EcrireCoord(qint16 x, qint16 y);

  // Cursor code: 0 standard pointer, 9 all-directions arrow (move mode).
  void SelMouseCurs(qint8 code);

  // State read by the application's menu enabling.
  bool MouseDwn() const { return shape_.state().MouseDwn; }
  bool DrapDess() const { return shape_.state().DrapDess; }

  // The activation guard: single-shot 1 ms timer; active while armed.
  QTimer *TimerDrapWinT = nullptr;
  // Ends a pending activation guard at once, as its timer would: the
  // quit sequence, run while the guard holds Fncts::AinitProg cleared,
  // still finds start-up finished, and the timer cannot set the flag again
  // once the quit has cleared it.
  void endActivationGuard();
  // Move-mode watch: single-shot 200 ms timer.
  QTimer *TimerKeyDown = nullptr;
  // Blocking labels (hidden red "UI" at the top-left corner).
  QLabel *LabBlockUI0 = nullptr;
  QLabel *LabBlockUI1 = nullptr;

  // The closing rule: true refuses the close. A close that the user asks
  // of the desktop (its close command or shortcut) is the user's quit, no
  // fault: it starts the quit without the internal-error box.
  bool Event_CancelClosing(bool appQuitting, bool askedByUser = false);

  // The shape's editing state and painter (tests look at it).
  veil::ShapeEditor &shape() { return shape_; }
  const veil::ShapeEditor &shape() const { return shape_; }

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  bool event(QEvent *event) override;
  bool focusNextPrevChild(bool next) override;

private:
  WinTransp();
  void Event_Opening();
  void Event_Activated();
  void LabBlockUI_Opening();
  void TimerDrapWinT_Action();
  void TimerKeyDown_Action();
  void applyFullScreenState();

  // veil::ShapeHost
  void shapeRepaint(const veil::Frame &previous, const veil::Frame &current) override;
  void writeReadouts(const veil::Readouts &readouts) override;
  void writeCoord(const QString &text) override;
  void setCursorCode(int code) override;
  void playTic() override;
  bool veilButtonSelected() const override;
  bool keyTimerSingle() const override;
  void keyTimerSingleShot() override;
  void keyTimerOff() override;

  veil::ShapeEditor shape_;
  // The last frame repainted and its region: a drag step's previous frame
  // is the last step's current one.
  veil::Frame repainted_;
  QRegion repaintedRegion_;
  QPixmap backdrop_;
  int alpha_ = 255;
  qint8 NoMouseCurs = 0;
  bool fullScreen_ = false;
  std::optional<std::pair<QSize, QSize>> pendingLimits_; // minimum, maximum
};
