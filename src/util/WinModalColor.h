#pragma once

#include <QColor>
#include <QDialog>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

#include "util/Fncts.h"

class QLabel;
class QTimer;

// The modal window that hosts the system colour picker for the control that
// asked for a colour. While it is open the modal state is pushed
// (Fncts::DrapMenu cleared) and the window refuses to close. It is never
// put on the screen: the user sees the picker alone.
class WinModalColor final : public QDialog {
  Q_OBJECT
public:
  static WinModalColor &get();
  static WinModalColor *existing();

  // Places the window over the screen rectangle (kept on the first display,
  // top at least 60), opens the picker 10 ms later and returns once the
  // window has closed: "" when the user cancelled, else the chosen colour
  // as colour value text (ColorValueText).
  QString GetColor(const QColor &colour, const QString &prompt, bool alpha, int16_t left, int16_t top, int16_t width,
                   int16_t height);
  // Clears DrapMovableModal, then closes the window.
  void FermeFentr();

  // Colour value text: "&h" and eight upper-case hexadecimal digits of the
  // 32-bit colour word, alpha byte first (alpha 0 opaque, that is 255 minus
  // Qt's alpha), then red, green, blue.
  static QString ColorValueText(const QColor &colour);
  // The colour of a colour value text; none when it is not one.
  static std::optional<QColor> ColorFromValueText(const QString &text);
  // The window's rectangle for a requested one on a display of that size.
  static QRect PlacementFor(int16_t left, int16_t top, int16_t width, int16_t height, const QSize &display);

  // Controls.
  QLabel *LabBlockUI(int index) const;
  QTimer *TimerCol() const { return TimerCol_; }

  // Properties.
  bool DrapMovableModal = false;
  QString TpHexCol;
  QColor TpColG;
  QString TpTxtPromptG;
  bool TpDrapAlphaG = false;
  int16_t IndWinModal = -1;

  void LabBlockUI_Opening(QLabel *sender);
  void TimerCol_Action();
  void Event_Opening();
  // True when closing is refused.
  bool Event_CancelClosing();

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void done(int result) override;

private:
  WinModalColor();

  QList<QLabel *> LabBlockUI_;
  QTimer *TimerCol_ = nullptr;
  Fncts::ModalHold modalHold_; // taken at the opening, released at the close
};
