#include "measure/WinMain.h"

#include "measure/URLConnection.h"
#include "platform/Opener.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

namespace {

WinMain *gInstance = nullptr;

QFont sizedFont(int pointSize) {
  QFont f;
  f.setPointSize(pointSize);
  f.setBold(false);
  f.setItalic(false);
  f.setUnderline(false);
  return f;
}

QLabel *readOutLabel(QWidget *parent, int pointSize) {
  auto *l = new QLabel(QStringLiteral("…"), parent);
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setFont(sizedFont(pointSize));
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, Qt::black);
  l->setPalette(p);
  l->setTextInteractionFlags(Qt::NoTextInteraction);
  l->setWordWrap(false);
  return l;
}

} // namespace

SwatchCanvas::SwatchCanvas(QWidget *parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
}

void SwatchCanvas::paintEvent(QPaintEvent *) {
  QPainter g(this);
  if (WinMain *w = WinMain::existing())
    w->CanvSelColRect_Paint(g);
}

WinMain *WinMain::existing() { return gInstance; }

WinMain &WinMain::getWithoutOpening() {
  if (!gInstance)
    gInstance = new WinMain();
  return *gInstance;
}

WinMain::WinMain() : QMainWindow(nullptr) {
  setObjectName(QStringLiteral("WinMain"));
  setAttribute(Qt::WA_QuitOnClose, false);
  // Always in front of every application's windows; no maximise box.
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("…"));
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("WinMainContent"));
  setCentralWidget(content_);
  CreateControls();
  applyHeightLimits();
  setContentHeight(kUnfoldedHeight);
}

WinMain::~WinMain() {
  if (gInstance == this)
    gInstance = nullptr;
}

void WinMain::CreateControls() {
  QWidget *c = content_;

  SegButtFront = new QToolButton(c);
  SegButtFront->setObjectName(QStringLiteral("SegButtFront"));
  SegButtFront->setText(QStringLiteral("⧈"));
  SegButtFront->setCheckable(true);
  SegButtFront->setFocusPolicy(Qt::NoFocus);
  SegButtFront->setGeometry(0, 0, 24, 24);

  PushButtSelColRect = new QPushButton(c);
  PushButtSelColRect->setObjectName(QStringLiteral("PushButtSelColRect"));
  PushButtSelColRect->setGeometry(140, 55, 24, 16);
  PushButtSelColRect->setAutoDefault(false);
  PushButtSelColRect->setDefault(false);

  PushButtImgFd = new QPushButton(QStringLiteral("⎈"), c);
  PushButtImgFd->setObjectName(QStringLiteral("PushButtImgFd"));
  PushButtImgFd->setFont(sizedFont(9));
  PushButtImgFd->setGeometry(24, 1, 24, 20);
  PushButtImgFd->setAutoDefault(false);
  PushButtImgFd->setDefault(false);

  SliderTransp = new QSlider(Qt::Horizontal, c);
  SliderTransp->setObjectName(QStringLiteral("SliderTransp"));
  SliderTransp->setRange(10, 100);
  SliderTransp->setSingleStep(1);
  SliderTransp->setPageStep(20);
  SliderTransp->setTickPosition(QSlider::NoTicks);
  SliderTransp->setTracking(true);
  SliderTransp->setValue(10); // the preferences reader sets the stored value
  SliderTransp->setGeometry(5, 39, 120, 23);

  StTextCoordMouse = readOutLabel(c, 10);
  StTextCoordMouse->setObjectName(QStringLiteral("StTextCoordMouse"));
  StTextCoordMouse->setGeometry(50, 5, 55, 14);

  StTextPCentTransp = readOutLabel(c, 9);
  StTextPCentTransp->setObjectName(QStringLiteral("StTextPCentTransp"));
  StTextPCentTransp->setGeometry(139, 39, 26, 14);

  StTextTaillRect = readOutLabel(c, 10);
  StTextTaillRect->setObjectName(QStringLiteral("StTextTaillRect"));
  StTextTaillRect->setGeometry(110, 5, 55, 14);

  DisclosTriang = new QToolButton(c);
  DisclosTriang->setObjectName(QStringLiteral("DisclosTriang"));
  DisclosTriang->setCheckable(true);
  DisclosTriang->setChecked(true);
  DisclosTriang->setArrowType(Qt::DownArrow);
  DisclosTriang->setAutoRaise(true);
  DisclosTriang->setFocusPolicy(Qt::NoFocus);
  DisclosTriang->setGeometry(2, 21, 18, 14);

  CheckBoxLcLoupe = new QCheckBox(c);
  CheckBoxLcLoupe->setObjectName(QStringLiteral("CheckBoxLcLoupe"));
  CheckBoxLcLoupe->setFont(sizedFont(10));
  CheckBoxLcLoupe->setGeometry(5, 65, 152, 20);

  StTextDiagRect = readOutLabel(c, 10);
  StTextDiagRect->setObjectName(QStringLiteral("StTextDiagRect"));
  StTextDiagRect->setGeometry(110, 19, 55, 14);

  StTextAngRect = readOutLabel(c, 10);
  StTextAngRect->setObjectName(QStringLiteral("StTextAngRect"));
  StTextAngRect->setGeometry(50, 19, 55, 14);

  TimerVerMaJ = new QTimer(this);
  TimerVerMaJ->setObjectName(QStringLiteral("TimerVerMaJ"));
  TimerVerMaJ->setInterval(1);
  TimerVerMaJ->setSingleShot(true);

  CheckBoxQtLoupe = new QCheckBox(c);
  CheckBoxQtLoupe->setObjectName(QStringLiteral("CheckBoxQtLoupe"));
  CheckBoxQtLoupe->setFont(sizedFont(10));
  CheckBoxQtLoupe->setGeometry(18, 85, 139, 20);

  CanvSelColRect = new SwatchCanvas(c);
  CanvSelColRect->setObjectName(QStringLiteral("CanvSelColRect"));
  CanvSelColRect->setGeometry(20, 22, 31, 17);

  TimerQuit = new QTimer(this);
  TimerQuit->setObjectName(QStringLiteral("TimerQuit"));
  TimerQuit->setInterval(10);
  TimerQuit->setSingleShot(true);

  TimerAct = new QTimer(this);
  TimerAct->setObjectName(QStringLiteral("TimerAct"));
  TimerAct->setInterval(10);
  TimerAct->setSingleShot(true);

  auto *block = new QLabel(QStringLiteral("UI"), c);
  block->setObjectName(QStringLiteral("LabBlockUI0"));
  block->setTextFormat(Qt::PlainText);
  block->setAlignment(Qt::AlignCenter);
  QPalette bp = block->palette();
  bp.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
  block->setPalette(bp);
  block->setGeometry(0, 0, 16, 16);
  block->hide();
  LabBlockUI.append(block);

  URLCnctVerMaJ = new URLConnection(this);
  URLCnctVerMaJ->setObjectName(QStringLiteral("URLCnctVerMaJ"));

  // Keyboard focus: slider, launch box, picture button, quit box, colour button.
  setTabOrder(SliderTransp, CheckBoxLcLoupe);
  setTabOrder(CheckBoxLcLoupe, PushButtImgFd);
  setTabOrder(PushButtImgFd, CheckBoxQtLoupe);
  setTabOrder(CheckBoxQtLoupe, PushButtSelColRect);
}

int WinMain::menuBarInsideHeight() const {
  QWidget *bar = menuWidget();
  if (!bar)
    return 0;
  if (auto *mb = qobject_cast<QMenuBar *>(bar); mb && mb->isNativeMenuBar())
    return 0;
  if (bar->isHidden() && bar->testAttribute(Qt::WA_WState_ExplicitShowHide))
    return 0;
  return bar->sizeHint().height();
}

int WinMain::contentHeight() const { return height() - menuBarInsideHeight(); }

void WinMain::setContentHeight(int h) { resize(kWidth, h + menuBarInsideHeight()); }

void WinMain::applyHeightLimits() {
  const int extra = menuBarInsideHeight();
  setMinimumSize(kWidth, kFoldedHeight + extra);
  setMaximumSize(kWidth, kUnfoldedHeight + extra);
}

bool WinMain::LoupeRunning() const { return loupe_ && loupe_->isRunning(); }
