/*
 * Asks the user for a colour through the system picker, while a modal dialog that stays off the
 * screen keeps the caller waiting. GetColor stores the request in the public members, starts a
 * single-shot timer and runs exec(). The timer's handler opens the picker inside that event loop,
 * leaves the answer in TpHexCol and closes the dialog, and GetColor then returns the text.
 * DrapMovableModal is shared by the opening, the closing and the refusal of a close in between.
 */
#include "util/WinModalColor.h"

#include "platform/Services.h"
#include "platform/widgets/WidgetServices.h"
#include "util/CloseAnswer.h"
#include "util/Fncts.h"
#include "util/Guarded.h"
#include "util/OneInstance.h"
#include "util/WindowBoxes.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>
#include <algorithm>

using Instance = OneInstance<WinModalColor>;

// The result of new is not kept: the constructor registers the object through adopt, so existing()
// finds it on the next line.
WinModalColor &WinModalColor::get() {
  if (!Instance::existing())
    new WinModalColor();
  return *Instance::existing();
}

WinModalColor *WinModalColor::existing() {
  return Instance::existing();
}

WinModalColor::WinModalColor() : QDialog(nullptr) {
  Instance::adopt(this);
  setObjectName(QStringLiteral("WinModalColor"));
  WindowBoxes::Apply(*this, Qt::Dialog, {});
  // The window holds the modal state while the picker is open; the desktop
  // never gets it: shown, it stays off the screen, so there is no empty
  // window under the picker to move, resize or close, none in the desktop's
  // list of windows. The picker comes up over the window that asked.
  setAttribute(Qt::WA_DontShowOnScreen);
  setWindowTitle(QString());
  setModal(true);
  setSizeGripEnabled(false);
  resize(8, 8);
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);

  auto *label0 = new QLabel(QStringLiteral("UI"), this);
  label0->setObjectName(QStringLiteral("LabBlockUI"));
  label0->setProperty("qvIndex", 0);
  label0->setGeometry(0, 0, 16, 16);
  label0->setStyleSheet(QStringLiteral("color: red;"));
  label0->setTextInteractionFlags(Qt::NoTextInteraction);
  label0->hide();
  LabBlockUI_ << label0;
  LabBlockUI_Opening(label0);

  TimerCol_ = new QTimer(this);
  TimerCol_->setObjectName(QStringLiteral("TimerCol"));
  TimerCol_->setInterval(10);
  connect(TimerCol_, &QTimer::timeout, this, &WinModalColor::TimerCol_Action);
}

// An index outside the list gives null.
QLabel *WinModalColor::LabBlockUI(int index) const {
  return index >= 0 && index < LabBlockUI_.size() ? LabBlockUI_.at(index) : nullptr;
}

void WinModalColor::LabBlockUI_Opening(QLabel *sender) {
  Fncts::LabBlockUIOpening(this, LabBlockUI_, sender, [this, sender] {
    auto *label1 = new QLabel(sender->text(), this);
    label1->setProperty("qvIndex", 1);
    label1->setStyleSheet(sender->styleSheet());
    label1->setTextInteractionFlags(sender->textInteractionFlags());
    // isHidden tells whether the label itself was hidden; isVisible would be false for any child
    // while the window is not shown.
    label1->setVisible(!sender->isHidden());
    return LabBlockUI_.emplace_back(label1);
  });
}

// The size is cut to the display first, then the position is moved to fit. On 1920 x 1080, a
// request at (1900, 20) of 300 x 200 lands at (1620, 60). Fitting wins over the top limit of 60: a
// height of 1060 gives y = 20.
QRect WinModalColor::PlacementFor(int16_t left, int16_t top, int16_t width, int16_t height, const QSize &display) {
  const int w = std::min<int>(width, display.width());
  const int h = std::min<int>(height, display.height());
  const int x = std::min<int>(std::max<int>(0, left), display.width() - w);
  const int y = std::min<int>(std::max<int>(60, top), display.height() - h);
  return QRect(x, y, w, h);
}

QString WinModalColor::GetColor(const QColor &colour, const QString &prompt, bool alpha, int16_t left, int16_t top,
                                int16_t width, int16_t height) {
  if (isVisible())
    return QString(); // already asking: one picker at a time
  const QRect display = platform::screens().primaryGeometry();
  // PlacementFor counts from the display's own corner, so its result is shifted to the display's
  // origin.
  const QRect r = PlacementFor(left, top, width, height, display.size()).translated(display.topLeft());
  setGeometry(QRect(r.topLeft(), QSize(std::max(64, r.width()), std::max(64, r.height()))));
  TpColG = colour;
  TpTxtPromptG = prompt;
  TpDrapAlphaG = alpha;
  // Emptied first, so that a close without a choice returns "" and not the previous colour.
  TpHexCol.clear();
  TimerCol_->setSingleShot(true);
  TimerCol_->setInterval(10);
  // Started before exec(), whose event loop delivers the timeout.
  TimerCol_->start();
  exec();
  // If the loop ended before the timeout, the picker must not open later with no caller waiting.
  TimerCol_->stop();
  // Whatever closed the window, the program is not left busy.
  DrapMovableModal = false;
  modalHold_.Release();
  return TpHexCol;
}

void WinModalColor::TimerCol_Action() {
  if (!Fncts::Guarded("WinModalColor::TimerCol_Action", [&] {
        const auto chosen = platform::dialogs().pickColor(TpColG, TpTxtPromptG, TpDrapAlphaG);
        if (chosen) {
          TpColG = *chosen;
          TpHexCol = ColorValueText(TpColG);
        } else {
          TpHexCol.clear();
        }
      })) {
    TpHexCol.clear();
  }
  // Outside the guarded part, so exec() can return after a choice, a cancel or a failure alike.
  FermeFentr();
}

void WinModalColor::FermeFentr() {
  // Must come before close(), which Event_CancelClosing would otherwise refuse.
  DrapMovableModal = false;
  close();
}

void WinModalColor::Event_Opening() {
  DrapMovableModal = true;
  IndWinModal = modalHold_.Take();
}

bool WinModalColor::Event_CancelClosing() {
  if (DrapMovableModal) {
    Fncts::BeepNbT(1);
    return true;
  }
  modalHold_.Release();
  return false;
}

void WinModalColor::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, not from an opening, and must not take the
  // modal hold again.
  if (!event->spontaneous())
    Event_Opening();
}

void WinModalColor::closeEvent(QCloseEvent *event) {
  // QDialog::closeEvent rejects the dialog, which leads to done(): one ordinary close runs
  // Event_CancelClosing twice.
  if (Fncts::AnswerClose(event, "WinModalColor::Event_CancelClosing", [this] { return Event_CancelClosing(); }))
    QDialog::closeEvent(event);
}

void WinModalColor::done(int result) {
  // Escape and the application's quit come here without a close event.
  if (Fncts::GuardedValue("WinModalColor::Event_CancelClosing", true, [this] { return Event_CancelClosing(); }))
    return;
  QDialog::done(result);
}

QString WinModalColor::ColorValueText(const QColor &colour) {
  const QColor c = colour.toRgb();
  // Red 255, green 128, blue 0 with Qt alpha 127 gives the top byte 255 - 127 = 128, so the text
  // is "&h80FF8000".
  const quint32 word = (static_cast<quint32>(255 - c.alpha()) << 24) | (static_cast<quint32>(c.red()) << 16) |
                       (static_cast<quint32>(c.green()) << 8) | static_cast<quint32>(c.blue());
  return QStringLiteral("&h") + QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<QColor> WinModalColor::ColorFromValueText(const QString &text) {
  // One to eight digits after the prefix, which fit 32 bits. Missing leading digits count as zero:
  // "&hFF" is opaque blue.
  if (!text.startsWith(QLatin1String("&h"), Qt::CaseInsensitive) || text.size() < 3 || text.size() > 10)
    return std::nullopt;
  bool ok = false;
  const quint32 word = QStringView(text).mid(2).toUInt(&ok, 16);
  if (!ok)
    return std::nullopt;
  return QColor(static_cast<int>((word >> 16) & 0xFF), static_cast<int>((word >> 8) & 0xFF),
                static_cast<int>(word & 0xFF), 255 - static_cast<int>(word >> 24));
}
