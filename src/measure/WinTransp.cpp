#include "measure/WinTransp.h"

#include "app/App.h"
#include "app/FrameColourButton.h"
#include "app/MenuBar1.h"
#include "app/SharedResources.h"
#include "measure/WinMain.h"
#include "platform/Services.h"
#include "util/CloseAnswer.h"
#include "util/Fncts.h"
#include "util/Guarded.h"
#include "util/OneInstance.h"
#include "util/WindowBoxes.h"
#include "util/WindowKeeper.h"
#include "util/WindowStacking.h"
#include "util/plain/PictureLimits.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <stdexcept>

namespace {

using Instance = OneInstance<WinTransp>;

// Internal inconsistencies: the internal-error box, and the program goes on.
void internalMessage(const QString &where) {
  Fncts::InternalError(Fncts::InternalErrorText(where));
}

qint16 coord(int v) {
  return static_cast<qint16>(v);
}

} // namespace

WinTransp &WinTransp::get() {
  if (!Instance::existing()) {
    // The instance is known before its opening runs, so that whatever the
    // opening reaches and calls back finds this one veil.
    auto *veil = new WinTransp;
    Instance::adopt(veil);
    veil->Event_Opening();
  }
  return *Instance::existing();
}

WinTransp *WinTransp::existing() {
  return Instance::existing();
}

WinTransp::WinTransp() : QWidget(nullptr), shape_(*this) {
  // An ordinary window with a title bar and no box at all.
  WindowBoxes::Apply(*this, Qt::Window, {});
  setWindowTitle(QString());
  resize(300, 200);
  setMinimumSize(72, 64);
  setMaximumSize(32000, 32000);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Only the quit sequence ends the program, never the veil's own closing.
  setAttribute(Qt::WA_QuitOnClose, false);
  // No menu bar here, but the menu commands' shortcuts work while the veil
  // is the active window; its own keys (arrows, space, Escape, Backspace)
  // are none of theirs.
  MenuBar1::get().carryShortcutsOn(this);

  TimerDrapWinT = new QTimer(this);
  TimerDrapWinT->setSingleShot(true);
  TimerDrapWinT->setInterval(1);
  connect(TimerDrapWinT, &QTimer::timeout, this, [this] { TimerDrapWinT_Action(); });

  LabBlockUI0 = new QLabel(this);
  LabBlockUI0->setObjectName(QStringLiteral("LabBlockUI"));
  LabBlockUI0->setProperty("qvIndex", 0);
  LabBlockUI0->setTextFormat(Qt::PlainText);
  LabBlockUI0->setText(QStringLiteral("UI"));
  LabBlockUI0->setStyleSheet(QStringLiteral("color: red;"));
  LabBlockUI0->setGeometry(0, 0, 16, 16);
  LabBlockUI0->hide();
  LabBlockUI_Opening();

  TimerKeyDown = new QTimer(this);
  TimerKeyDown->setSingleShot(true);
  TimerKeyDown->setInterval(200);
  connect(TimerKeyDown, &QTimer::timeout, this, [this] { TimerKeyDown_Action(); });
  // Its windowed rectangle is kept by its keeper: the program's or the
  // user's, never one the desktop imposed.
  WindowKeeper::of(*this).keepPlace();
}

void WinTransp::LabBlockUI_Opening() {
  if (LabBlockUI1)
    return;
  LabBlockUI1 = new QLabel(this);
  LabBlockUI1->setTextFormat(Qt::PlainText);
  LabBlockUI1->setStyleSheet(LabBlockUI0->styleSheet());
  LabBlockUI1->setProperty("qvIndex", 1);
  LabBlockUI1->hide();
  Fncts::CmLabBlockUI(0, this, LabBlockUI0, LabBlockUI1);
}

void WinTransp::Event_Opening() {
  auto &s = shape_.state();
  s.MouseDwn = false;
  s.DrapDess = false;
  s.MemX = -1;
  s.MemY = -1;
  s.ActWinImg = false;
  shape_.erase();
}

void WinTransp::bringForward() {
  if (windowState().testFlag(Qt::WindowMinimized))
    setWindowState(windowState() & ~Qt::WindowMinimized);
  Fncts::ShowToFront(this);
}

void WinTransp::setFullScreenState(bool fullScreen) {
  // The way back to the window goes to the windowed rectangle its keeper
  // holds, never to Qt's normal geometry, which a resize or a minimise in
  // full screen can overwrite (WindowKeeper::beforeStateChange).
  fullScreen_ = fullScreen;
  // The panel stops being kept in front before the veil leaves full screen:
  // a window manager may carry a change of a window out on the windows
  // transient for it (fluxbox leaves them minimised with a veil on another
  // workspace).
  if (!fullScreen)
    keepPanelInFront();
  applyFullScreenState();
  if (fullScreen)
    keepPanelInFront();
}

void WinTransp::keepPanelInFront() {
  const bool fullScreenShown = isVisible() && fullScreen_;
  WinMain *panel = WinMain::existing();
  if (panel && panel->isVisible())
    stacking::keepAbove(*panel, fullScreenShown ? this : nullptr);
  if (App *app = App::existing())
    emit app->VeilFullScreenShown(fullScreenShown ? this : nullptr);
}

void WinTransp::applyFullScreenState() {
  const Qt::WindowStates state = windowState();
  const Qt::WindowStates next = fullScreen_ ? state | Qt::WindowFullScreen : state & ~Qt::WindowFullScreen;
  // The keeper hears the program's word even when Qt's state has it already
  // (a desktop's answer on its way).
  const bool differs = state.testFlag(Qt::WindowFullScreen) != fullScreen_;
  if (differs || WindowKeeper::of(*this).wanted().fullScreen != fullScreen_)
    WindowBoxes::BeforeStateChange(*this, next);
  // Without a minimise Qt reads from a window left iconic on another
  // desktop (rules::statesToShow).
  if (differs)
    setWindowState(rules::statesToShow(WindowKeeper::of(*this).wanted(), next));
}

bool WinTransp::fullScreenState() const {
  return fullScreen_;
}

QRect WinTransp::windowedRect() const {
  return WindowKeeper::of(const_cast<WinTransp &>(*this)).windowedRect();
}

bool WinTransp::returningToWindow() const {
  return WindowKeeper::of(const_cast<WinTransp &>(*this)).bringingBack();
}

void WinTransp::setSizeLimits(QSize minimum, QSize maximum) {
  pendingLimits_.reset();
  // Qt takes a resize that the program makes for the end of full screen:
  // the widget drops the state without a word and remembers the forced size
  // as its windowed one. While the desktop takes the window to full screen,
  // limits that the window does not meet yet wait for it to get there.
  const QSize now = size();
  if (fullScreen_ && now.expandedTo(minimum).boundedTo(maximum) != now) {
    pendingLimits_ = std::make_pair(minimum, maximum);
    return;
  }
  setMaximumSize(maximum);
  setMinimumSize(minimum);
}

void WinTransp::TranspWin(qint16 PrCentTransp) {
  int percent = PrCentTransp;
  if (percent < 0 || percent > 100) {
    Fncts::BeepNbT(3);
    internalMessage(QStringLiteral("TranspWin, PrCentTransp should be ≥ 0 and ≤ 100 !"));
    percent = 50;
  }
  if (App::get().AppIsFront && isVisible())
    App::get().ChgSegButtFront(true);
  if (WinMain *panel = WinMain::existing())
    panel->StTextPCentTransp->setText(QString::number(percent) + QStringLiteral("%"));
  alpha_ = veil::alphaFromPercent(percent);
  // The alpha is taken in whole numbers; the window's opacity is that byte.
  WindowExtensions::Opacity_f(this, static_cast<float>(percent) / 100.0f);
}

void WinTransp::AjouImgDeFond(const QString &item, bool remember) {
  // No item, a missing one, a broken alias or a folder: ignored silently
  // (after a removal the panel remembers the folder on purpose).
  if (!Fncts::PasNil_Existe_Alias(item, true) || QFileInfo(item).isDir())
    return;
  try {
    const QString file = Fncts::IsAlias_f(item) ? Fncts::GetItemMoT_f(item, true) : item;
    const QImage image = Fncts::ReadPictureWithin(file, Fncts::PictureByteLimit());
    if (image.isNull())
      throw std::runtime_error("not a readable picture");
    QPixmap picture = QPixmap::fromImage(image);
    if (picture.isNull())
      throw std::runtime_error("picture could not be made");
    QString remembered;
    if (remember) {
      remembered = Fncts::GetItemMoT_f(item, false);
      if (remembered.isEmpty())
        throw std::runtime_error("item lost");
    }
    backdrop_ = std::move(picture);
    if (remember)
      if (WinMain *panel = WinMain::existing())
        panel->ImgFondElt = remembered;
    update();
  } catch (...) {
    Fncts::BeepNbT(1); // the backdrop and the remembered item stay as they were
  }
}

void WinTransp::EffImgDeFond() {
  backdrop_ = QPixmap();
  update();
  WinMain *panel = WinMain::existing();
  if (!panel)
    return;
  const QString item = panel->ImgFondElt;
  if (Fncts::PasNil_Existe_Alias(item, true) && !QFileInfo(item).isDir())
    panel->ImgFondElt = QFileInfo(item).absolutePath();
}

void WinTransp::EffDessForm(qint16 x, qint16 y, bool centre, bool square, bool oval, bool moveOnly, bool eraseOnly) {
  shape_.EffDessForm(x, y, centre, square, oval, moveOnly, eraseOnly);
}

void WinTransp::EcrireCoord(qint16 x, qint16 y) {
  shape_.EcrireCoord(x, y);
}

void WinTransp::SelMouseCurs(qint8 code) {
  if (code == NoMouseCurs)
    return;
  NoMouseCurs = code;
  if (code == 9)
    setCursor(Qt::SizeAllCursor);
  else
    setCursor(Qt::ArrowCursor);
}

bool WinTransp::Event_CancelClosing(bool appQuitting, bool askedByUser) {
  if (!appQuitting && !askedByUser)
    internalMessage(QStringLiteral("WinTransp.Close : appQuitting should be True !"));
  if (App::get().DrapOkQuit)
    return false;
  // Every close before the confirmed quit becomes the panel's quit.
  if (WinMain *panel = WinMain::existing())
    panel->TimerQuit->start();
  return true;
}

void WinTransp::Event_Activated() {
  if (!Fncts::CmLabBlockUI(2, this, nullptr, nullptr))
    return;
  if (!Fncts::AinitProg)
    return; // start-up, the quit, or the program changing controls itself
  App::get().MngFenetr(QStringLiteral("WinMain"), 0, false, false);
  Fncts::AinitProg = false;
  // The guard ends on every way out, so that the controls come back even
  // when a step below fails.
  struct EndOfGuard {
    QTimer *timer;
    ~EndOfGuard() { timer->start(); }
  } endOfGuard{TimerDrapWinT};
  App::get().ChgSegButtFront(true);
  WinMain::get().VerifCheckLoupe(false);
}

void WinTransp::TimerDrapWinT_Action() {
  Fncts::AinitProg = true;
}

void WinTransp::endActivationGuard() {
  if (!TimerDrapWinT->isActive())
    return;
  TimerDrapWinT->stop();
  TimerDrapWinT_Action();
}

void WinTransp::TimerKeyDown_Action() {
  Fncts::Guarded("WinTransp::TimerKeyDown_Action", [&] { shape_.TimerKeyDown_Action(); });
}

// ---------------------------------------------------------------- Qt events

void WinTransp::paintEvent(QPaintEvent *event) {
  Fncts::Guarded("WinTransp::paintEvent", [&] {
    QPainter p(this);
    const QColor window = palette().window().color();
    // The backdrop at its own size from the top-left corner, the window's
    // background around it; only the parts asked for.
    const QRect picture(QPoint(0, 0), backdrop_.deviceIndependentSize().toSize());
    for (const QRect &r : event->region()) {
      if (backdrop_.isNull() || !picture.contains(r))
        p.fillRect(r, window);
      if (!backdrop_.isNull())
        p.drawPixmap(r.topLeft(), backdrop_, r);
    }
    const WinMain *panel = WinMain::existing();
    veil::paintFrame(p, shape_.frame(), panel ? panel->WT_RectColor : kDefaultFrameColour);
  });
}

void WinTransp::mousePressEvent(QMouseEvent *event) {
  WindowKeeper::of(*this).endBringingBack(); // the user's from here on
  if (event->button() != Qt::LeftButton || shape_.state().MouseDwn) {
    event->ignore();
    return;
  }
  const QPoint pos = event->position().toPoint();
  Fncts::Guarded("WinTransp::Event_MouseDown", [&] { shape_.Event_MouseDown(coord(pos.x()), coord(pos.y())); });
  event->accept();
}

void WinTransp::mouseMoveEvent(QMouseEvent *event) {
  const QPoint pos = event->position().toPoint();
  Fncts::Guarded("WinTransp::Event_MouseMove", [&] {
    if (shape_.state().MouseDwn)
      shape_.Event_MouseDrag(coord(pos.x()), coord(pos.y()));
    else
      shape_.Event_MouseMove(coord(pos.x()), coord(pos.y()));
  });
  event->accept();
}

void WinTransp::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton || !shape_.state().MouseDwn) {
    event->ignore();
    return;
  }
  const QPoint pos = event->position().toPoint();
  Fncts::Guarded("WinTransp::Event_MouseUp", [&] { shape_.Event_MouseUp(coord(pos.x()), coord(pos.y())); });
  event->accept();
}

void WinTransp::leaveEvent(QEvent *event) {
  Fncts::Guarded("WinTransp::Event_MouseExit", [&] { shape_.Event_MouseExit(); });
  QWidget::leaveEvent(event);
}

void WinTransp::keyPressEvent(QKeyEvent *event) {
  event->accept();
  // A modifier alone is no key event here: it neither ends a mode nor
  // restarts the space bar's quiet time.
  // A modifier alone is no key event of the veil: it ends no mode and
  // leaves the debounce clock alone.
  if (platform::isModifierKey(event->key()))
    return;
  Fncts::Guarded("WinTransp::Event_KeyDown",
                 [&] { shape_.Event_KeyDown(veil::keyTextFor(event->key(), event->text())); });
}

void WinTransp::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  if (pendingLimits_) {
    const auto [minimum, maximum] = *pendingLimits_;
    if (size().expandedTo(minimum).boundedTo(maximum) == size())
      setSizeLimits(minimum, maximum);
  }
}

void WinTransp::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // After the window system has the window.
  QTimer::singleShot(0, this, [this] { Fncts::Guarded("WinTransp::keepPanelInFront", [&] { keepPanelInFront(); }); });
}

void WinTransp::hideEvent(QHideEvent *event) {
  QWidget::hideEvent(event);
  Fncts::Guarded("WinTransp::keepPanelInFront", [&] { keepPanelInFront(); });
}

void WinTransp::closeEvent(QCloseEvent *event) {
  // A close that the program sends (the application quitting and closing
  // its windows) counts as a quit; one from the window system does not.
  const App *app = App::existing();
  const bool appQuitting = (app && app->AppQuitting()) || !event->spontaneous();
  const bool fromDesktop = event->spontaneous();
  Fncts::AnswerClose(event, "WinTransp::Event_CancelClosing",
                     [&] { return Event_CancelClosing(appQuitting, fromDesktop); });
}

bool WinTransp::event(QEvent *event) {
  if (event->type() == QEvent::WindowActivate)
    Fncts::Guarded("WinTransp::Event_Activated", [&] { Event_Activated(); });
  return QWidget::event(event);
}

bool WinTransp::focusNextPrevChild(bool) {
  return false;
}

// ---------------------------------------------------------------- ShapeHost

void WinTransp::shapeRepaint(const veil::Frame &previous, const veil::Frame &current) {
  if (!isVisible())
    return;
  const QRegion before = previous == repainted_ ? repaintedRegion_ : veil::frameRegion(previous);
  repainted_ = current;
  repaintedRegion_ = veil::frameRegion(current);
  repaint(before + repaintedRegion_);
}

void WinTransp::writeReadouts(const veil::Readouts &r) {
  WinMain *panel = WinMain::existing();
  if (!panel)
    return;
  panel->StTextTaillRect->setText(r.taille);
  panel->StTextDiagRect->setText(r.diag);
  panel->StTextAngRect->setText(r.angle);
}

void WinTransp::writeCoord(const QString &text) {
  if (WinMain *panel = WinMain::existing())
    panel->StTextCoordMouse->setText(text);
}

void WinTransp::setCursorCode(int code) {
  SelMouseCurs(static_cast<qint8>(code));
}

void WinTransp::playTic() {
  Fncts::PlayT(Tic(), false);
}

bool WinTransp::veilButtonSelected() const {
  const WinMain *panel = WinMain::existing();
  return panel && panel->SegButtFront->isChecked();
}

bool WinTransp::keyTimerSingle() const {
  return TimerKeyDown->isActive();
}

void WinTransp::keyTimerSingleShot() {
  TimerKeyDown->start();
}

void WinTransp::keyTimerOff() {
  TimerKeyDown->stop();
}
