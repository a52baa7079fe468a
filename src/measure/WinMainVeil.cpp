// The panel's veil controls: the veil button, the backdrop button, the
// opacity slider and the frame colour.
#include "measure/WinMain.h"

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/FrameColourButton.h"
#include "app/SharedResources.h"
#include "measure/WinTransp.h"
#include "platform/Services.h"
#include "text/Localisation.h"
#include "util/Fncts.h"
#include "util/Guarded.h"
#include "util/WinModalColor.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QToolButton>

// Ties the panel's controls to the veil: showing and hiding it, full screen, opacity, backdrop and
// frame colour, and clicks on the read-out labels. The button, backdrop and slider handlers act on
// the veil only while Fncts::AinitProg is set, and reach it through WinTransp::get(), which
// creates it on first use. The colour is kept in WT_RectColor, which the veil reads when it
// paints. Label clicks arrive through eventFilter, which pairs each press with its release.
void WinMain::SegButtFront_Pressed() {
  platform::KeyState &k = platform::keys();
  if (Fncts::AinitProg) {
    // The button's state is taken as the wish: on shows the veil, off hides it unless a modifier
    // key asks for something else.
    if (SegButtFront->isChecked()) {
      AffWinTransp(k.shift());
    } else if (k.altOrSuper()) {
      WinTransp::get().bringForward();
    } else if (k.shift()) {
      ChgtPleinEcr(!WinTransp::get().fullScreenState());
      // The button is off in this branch, so the negation asks for it to be on again: Shift
      // switches full screen without hiding the veil.
      App::get().ChgSegButtFront(!SegButtFront->isChecked());
    } else {
      WinTransp::get().hide();
      if (CheckBoxQtLoupe->isChecked() && CheckBoxQtLoupe->isEnabled())
        LaunchQuitLoupe(false, false);
    }
  }
  Fncts::WrkArrSegButBugF(this);
}

void WinMain::AffWinTransp(bool shift) {
  if (shift)
    App::get().ChgSegButtFront(false);
  else
    WinTransp::get().bringForward();
}

void WinMain::ChgtPleinEcr(bool fullScreen) {
  WinTransp &v = WinTransp::get();
  // Back in a window, the limits are wide before the desktop gives the veil
  // its windowed size again.
  if (!fullScreen)
    v.setSizeLimits(QSize(72, 64), QSize(32000, 32000));
  // Must come before the full-screen limits below, because setSizeLimits holds limits back only
  // once the veil's full-screen state is set.
  if (v.fullScreenState() != fullScreen)
    v.setFullScreenState(fullScreen);
  if (fullScreen) {
    // The full-screen size is the screen's. Read from the veil, it could
    // still be the window size: a hidden veil goes full screen when shown,
    // and the desktop carries a switch out after this call returns.
    QSize size = v.size();
    if (QScreen *screen = v.screen() ? v.screen() : QGuiApplication::primaryScreen())
      size = screen->geometry().size();
    // Equal limits pin the size. For a 300 x 200 veil bound for a 1920 x 1080 screen they are held
    // back, and the veil's resizeEvent applies them when it reaches that size.
    v.setSizeLimits(size, size);
  }
}

void WinMain::PushButtSelColRect_Pressed() {
  const std::optional<QColor> chosen = FrameColourPressed(WT_RectColor, [this] { return PickShapeColour(); });
  if (!chosen)
    return;
  WT_RectColor = *chosen;
  CanvSelColRect->update();
  // existing() rather than get(): picking a colour must not create the veil.
  if (WinTransp *v = WinTransp::existing())
    v->repaint();
}

QString WinMain::PickShapeColour() {
  // The picker opens over the swatch, in screen coordinates.
  const QPoint origin = content_->mapToGlobal(PushButtSelColRect->pos());
  // Two pixels stay free on the left and right: a swatch 60 wide at x = 100 gives a box from 102,
  // 56 wide.
  return WinModalColor::get().GetColor(WT_RectColor, Localisation::Txt_SelectCoul(), false,
                                       static_cast<int16_t>(origin.x() + 2), static_cast<int16_t>(origin.y()),
                                       static_cast<int16_t>(PushButtSelColRect->width() - 4),
                                       static_cast<int16_t>(PushButtSelColRect->height() - 3));
}

void WinMain::CanvSelColRect_Paint(QPainter &g) {
  const QRect r(0, 0, CanvSelColRect->width(), CanvSelColRect->height());
  g.setRenderHint(QPainter::Antialiasing, false);
  g.fillRect(r, WT_RectColor);
  g.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
  g.setBrush(Qt::NoBrush);
  // A one-pixel outline extends one pixel past the rectangle's width and height. Without the -1
  // the right and bottom edges would fall outside the canvas.
  g.drawRect(r.adjusted(0, 0, -1, -1));
}

void WinMain::PushButtImgFd_Pressed() {
  if (!Fncts::AinitProg)
    return;
  // The veil is brought up first, so that a backdrop set or removed below can be seen.
  if (!SegButtFront->isChecked())
    AffWinTransp(false);
  if (platform::keys().shift()) {
    WinTransp::get().EffImgDeFond();
    return;
  }
  const FileTypes::FileType *images = FileTypes::Images();
  // ImgFondElt is the starting point: the last picture or, after a removal, its folder.
  const QString chosen =
      Fncts::MyDialogLoad(ImgFondElt, Localisation::Txt_SelectFichImg(), images ? images->name : QString(), this, true);
  // A cancelled dialog needs no test here, since AjouImgDeFond ignores an empty path and keeps the
  // present backdrop.
  WinTransp::get().AjouImgDeFond(chosen, true);
}

void WinMain::SliderTransp_ValueChanged() {
  if (Fncts::AinitProg)
    WinTransp::get().TranspWin(static_cast<qint16>(SliderTransp->value()));
}

bool WinMain::StTextTaillRect_MouseDown(QLabel *) {
  // True claims the press; on false, eventFilter would not act on the release.
  return true;
}

void WinMain::StTextTaillRect_MouseUp(QLabel *label, int x, int y) {
  // Qt keeps sending mouse events to the pressed label even outside it, so letting go elsewhere
  // cancels the click. The edges count as inside: on a label 80 wide, x = 80 is accepted and 81 is
  // not.
  if (x < 0 || x > label->width() || y < 0 || y > label->height())
    return;
  Fncts::PlayT(Bip(), false);
  Fncts::PressPapTxt(label->text());
}

bool WinMain::eventFilter(QObject *watched, QEvent *event) {
  auto *label = qobject_cast<QLabel *>(watched);
  if (label && (label == StTextTaillRect || label == StTextDiagRect || label == StTextAngRect)) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto *me = static_cast<QMouseEvent *>(event);
      if (me->button() != Qt::LeftButton)
        return false;
      readOutPressed_ =
          Fncts::GuardedValue("StTextTaillRect_MouseDown", false, [&] { return StTextTaillRect_MouseDown(label); });
      return readOutPressed_;
    }
    if (event->type() == QEvent::MouseButtonRelease && readOutPressed_) {
      auto *me = static_cast<QMouseEvent *>(event);
      // Another button's release leaves readOutPressed_ set, so the left button's release still
      // completes the click.
      if (me->button() != Qt::LeftButton)
        return false;
      readOutPressed_ = false;
      const QPoint p = me->position().toPoint();
      Fncts::Guarded("StTextTaillRect_MouseUp", [&] { StTextTaillRect_MouseUp(label, p.x(), p.y()); });
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}
