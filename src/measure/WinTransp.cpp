#include "measure/WinTransp.h"

#include "platform/Services.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace {
WinTransp *g_instance = nullptr;
} // namespace

WinTransp &WinTransp::get() {
  if (!g_instance) {
    // The instance is known before its opening runs, so that whatever the
    // opening reaches and calls back finds this one veil.
    g_instance = new WinTransp;
    g_instance->Event_Opening();
  }
  return *g_instance;
}

WinTransp *WinTransp::existing() { return g_instance; }

WinTransp::WinTransp() : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), shape_(*this) {
  setWindowTitle(QString());
  resize(300, 200);
  setMinimumSize(72, 64);
  setMaximumSize(32000, 32000);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);

  TimerDrapWinT = new QTimer(this);
  TimerDrapWinT->setSingleShot(true);
  TimerDrapWinT->setInterval(1);
  connect(TimerDrapWinT, &QTimer::timeout, this, [this] { TimerDrapWinT_Action(); });

  LabBlockUI0 = new QLabel(this);
  LabBlockUI0->setObjectName(QStringLiteral("LabBlockUI"));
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
}

void WinTransp::LabBlockUI_Opening() {
  if (!LabBlockUI1) {
    LabBlockUI1 = new QLabel(this);
    LabBlockUI1->setObjectName(QStringLiteral("LabBlockUI1"));
    LabBlockUI1->setTextFormat(Qt::PlainText);
    LabBlockUI1->setStyleSheet(QStringLiteral("color: red;"));
    LabBlockUI1->setGeometry(LabBlockUI0->geometry());
    LabBlockUI1->hide();
    LabBlockUI0->setText(QStringLiteral(" "));
    LabBlockUI1->setText(QStringLiteral(" "));
  }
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
  show();
  raise();
  activateWindow();
}

void WinTransp::setFullScreenState(bool fullScreen) {
  if (fullScreen == fullScreenState())
    return;
  if (fullScreen)
    setWindowState(windowState() | Qt::WindowFullScreen);
  else
    setWindowState(windowState() & ~Qt::WindowFullScreen);
}

bool WinTransp::fullScreenState() const { return windowState().testFlag(Qt::WindowFullScreen); }

void WinTransp::TranspWin(qint16 PrCentTransp) {
  int percent = PrCentTransp;
  if (percent < 0 || percent > 100)
    percent = 50;
  alpha_ = veil::alphaFromPercent(percent);
  setWindowOpacity(alpha_ / 255.0);
}

void WinTransp::AjouImgDeFond(const QString &item, bool remember) {
  Q_UNUSED(remember);
  if (item.isEmpty() || !QFileInfo::exists(item) || QFileInfo(item).isDir())
    return;
  QImageReader reader(item);
  const QImage image = reader.read();
  if (image.isNull())
    return;
  backdrop_ = QPixmap::fromImage(image);
  update();
}

void WinTransp::EffImgDeFond() {
  backdrop_ = QPixmap();
  update();
}

void WinTransp::EffDessForm(qint16 x, qint16 y, bool centre, bool square, bool oval, bool moveOnly, bool eraseOnly) {
  shape_.EffDessForm(x, y, centre, square, oval, moveOnly, eraseOnly);
}

void WinTransp::EcrireCoord(qint16 x, qint16 y) { shape_.EcrireCoord(x, y); }

void WinTransp::SelMouseCurs(qint8 code) {
  if (code == NoMouseCurs)
    return;
  NoMouseCurs = code;
  if (code == 9)
    setCursor(Qt::SizeAllCursor);
  else
    setCursor(Qt::ArrowCursor);
}

bool WinTransp::Event_CancelClosing(bool appQuitting) {
  Q_UNUSED(appQuitting);
  return true;
}

void WinTransp::Event_Activated() {}

void WinTransp::TimerDrapWinT_Action() {}

void WinTransp::TimerKeyDown_Action() { shape_.TimerKeyDown_Action(); }

// ---------------------------------------------------------------- Qt events

void WinTransp::paintEvent(QPaintEvent *event) {
  QPainter p(this);
  const QColor window = palette().window().color();
  for (const QRect &r : event->region()) {
    p.fillRect(r, window);
    if (!backdrop_.isNull())
      p.drawPixmap(r.topLeft(), backdrop_, r);
  }
  veil::paintFrame(p, shape_.frame(), QColor(0x7F, 0x00, 0x7F));
}

void WinTransp::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  const QPoint pos = event->position().toPoint();
  shape_.Event_MouseDown(static_cast<qint16>(pos.x()), static_cast<qint16>(pos.y()));
  event->accept();
}

void WinTransp::mouseMoveEvent(QMouseEvent *event) {
  const QPoint pos = event->position().toPoint();
  if (shape_.state().MouseDwn)
    shape_.Event_MouseDrag(static_cast<qint16>(pos.x()), static_cast<qint16>(pos.y()));
  else
    shape_.Event_MouseMove(static_cast<qint16>(pos.x()), static_cast<qint16>(pos.y()));
  event->accept();
}

void WinTransp::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton || !shape_.state().MouseDwn) {
    event->ignore();
    return;
  }
  const QPoint pos = event->position().toPoint();
  shape_.Event_MouseUp(static_cast<qint16>(pos.x()), static_cast<qint16>(pos.y()));
  event->accept();
}

void WinTransp::leaveEvent(QEvent *event) {
  shape_.Event_MouseExit();
  QWidget::leaveEvent(event);
}

void WinTransp::keyPressEvent(QKeyEvent *event) {
  shape_.Event_KeyDown(event->text());
  event->accept();
}

void WinTransp::closeEvent(QCloseEvent *event) {
  if (Event_CancelClosing(!event->spontaneous()))
    event->ignore();
  else
    event->accept();
}

bool WinTransp::event(QEvent *event) {
  if (event->type() == QEvent::WindowActivate)
    Event_Activated();
  return QWidget::event(event);
}

bool WinTransp::focusNextPrevChild(bool) { return false; }

// ---------------------------------------------------------------- ShapeHost

void WinTransp::shapeRepaint(const veil::Frame &previous, const veil::Frame &current) {
  if (!isVisible())
    return;
  repaint(veil::frameRegion(previous) + veil::frameRegion(current));
}

void WinTransp::writeReadouts(const veil::Readouts &) {}

void WinTransp::writeCoord(const QString &) {}

void WinTransp::setCursorCode(int code) { SelMouseCurs(static_cast<qint8>(code)); }

void WinTransp::playTic() {}

bool WinTransp::veilButtonSelected() const { return true; }

bool WinTransp::keyTimerSingle() const { return TimerKeyDown->isActive(); }

void WinTransp::keyTimerSingleShot() { TimerKeyDown->start(); }

void WinTransp::keyTimerOff() { TimerKeyDown->stop(); }
