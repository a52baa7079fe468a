// The panel: its making and its layout. Its veil controls, window events,
// magnifier and update check are in WinMainVeil.cpp, WinMainEvents.cpp,
// WinMainLoupe.cpp and WinMainUpdate.cpp.
#include "measure/WinMain.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "measure/ReadOutLabel.h"
#include "measure/update/URLConnection.h"
#include "text/Localisation.h"
#include "util/ControlPlacement.h"
#include "util/Fncts.h"
#include "util/Guarded.h"
#include "util/NamedControls.h"
#include "util/OneInstance.h"
#include "util/WindowBoxes.h"
#include "util/WindowKeeper.h"

#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

namespace {

using Instance = OneInstance<WinMain>;

// Pixels kept free on the left of each measurement read-out.
constexpr int kReadOutGap = 3;

// The panel's sizes fit its 14-pixel read-outs: the given size is taken in
// pixels (one more than the size, for legibility at 96 dpi), so that the
// texts fit as they do where a point is a pixel.
QFont sizedFont(int size) {
  QFont f;
  f.setPixelSize(size + 1);
  f.setBold(false);
  f.setItalic(false);
  f.setUnderline(false);
  return f;
}

// A read-out: right-aligned, always whole. `gap` keeps that many pixels
// free on its left, where another read-out ends.
QLabel *readOutLabel(QWidget *parent, const char *name, int pointSize, int gap) {
  auto *l = MakeNamed<ReadOutLabel>(name, QStringLiteral("…"), gap, parent);
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setFont(sizedFont(pointSize));
  // Black text; a disabled read-out keeps the desktop's greyed text.
  QPalette p = l->palette();
  p.setColor(QPalette::Active, QPalette::WindowText, Qt::black);
  p.setColor(QPalette::Inactive, QPalette::WindowText, Qt::black);
  l->setPalette(p);
  l->setTextInteractionFlags(Qt::NoTextInteraction);
  l->setWordWrap(false);
  return l;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption) {
  QCheckBox *b = NamedCheckBox(parent, name, caption, false);
  b->setFont(sizedFont(10));
  return b;
}

// "⧈": a square in a square.
QIcon squaredSquareIcon() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter g(&pm);
  g.setRenderHint(QPainter::Antialiasing, false);
  g.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
  g.drawRect(5, 5, 22, 22);
  g.fillRect(12, 12, 9, 9, QColor(0x30, 0x30, 0x30));
  return QIcon(pm);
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

WinMain *WinMain::existing() {
  return Instance::existing();
}

WinMain &WinMain::getWithoutOpening() {
  if (!Instance::existing())
    new WinMain();
  return *Instance::existing();
}

WinMain::WinMain() : QMainWindow(nullptr) {
  // Reachable from here on: what the controls' making calls may ask for it.
  Instance::adopt(this);
  setObjectName(QStringLiteral("WinMain"));
  setAttribute(Qt::WA_QuitOnClose, false);
  // Always in front of every application's windows; no maximise box.
  WindowBoxes::Apply(*this, Qt::Window, {.close = true, .minimise = true, .onTop = true});
  // Its place is the program's or the user's, never one the desktop gave
  // it; the quit writes that one.
  WindowKeeper::of(*this).keepPlace();
  setWindowTitle(QStringLiteral("…"));
  content_ = new QWidget(this);
  setCentralWidget(content_);
  CreateControls();
  Fncts::Guarded("WinMain menu bar", [this] { MenuBar1::get().installOn(this); });
  applyHeightLimits();
  setContentHeight(kUnfoldedHeight);
  // What the preferences window tells the panel.
  connect(&App::get(), &App::HelpTagsShownChanged, this, [this] { AffMasqHelpTag(QString(), QString()); });
  connect(&App::get(), &App::PanelFoldBackAsked, this, [this] {
    if (DisclosTriang->isChecked())
      DisclosTriang->setChecked(false); // its handler folds the panel and clears the flag
  });
}

WinMain::~WinMain() {
  Instance::forget(this);
}

// Make, place, connect: the controls are made, then placed from one table
// and connected to their handlers.
void WinMain::CreateControls() {
  MakeControls();
  // The four measurements stand two by two in two rows: each keeps a few
  // pixels free on its left, so that two whole texts never run together.
  PlaceControls({
      {SegButtFront, {0, 0, 24, 24}},
      {PushButtImgFd, {24, 1, 24, 20}},
      {StTextCoordMouse, {50, 5, 55, 14}},
      {StTextTaillRect, {110, 5, 55, 14}},
      {StTextAngRect, {50, 19, 55, 14}},
      {StTextDiagRect, {110, 19, 55, 14}},
      {DisclosTriang, {2, 21, 18, 14}},
      {CanvSelColRect, {20, 22, 31, 17}},
      {SliderTransp, {5, 39, 120, 23}},
      {StTextPCentTransp, {139, 39, 26, 14}},
      {PushButtSelColRect, {140, 55, 24, 16}},
      {CheckBoxLcLoupe, {5, 65, 152, 20}},
      {CheckBoxQtLoupe, {18, 85, 139, 20}},
  });
  ConnectControls();

  // Keyboard focus: slider, launch box, picture button, quit box, colour button.
  setTabOrder(SliderTransp, CheckBoxLcLoupe);
  setTabOrder(CheckBoxLcLoupe, PushButtImgFd);
  setTabOrder(PushButtImgFd, CheckBoxQtLoupe);
  setTabOrder(CheckBoxQtLoupe, PushButtSelColRect);

  Fncts::Guarded("LabBlockUI_Opening", [this] { LabBlockUI_Opening(LabBlockUI.at(0)); });
}

void WinMain::MakeControls() {
  QWidget *c = content_;

  SegButtFront = MakeNamed<QToolButton>("SegButtFront", c);
  SegButtFront->setText(QStringLiteral("⧈"));
  SegButtFront->setCheckable(true);
  SegButtFront->setProperty(Fncts::KindProperty, QStringLiteral("SegmentedButton"));
  SegButtFront->setFocusPolicy(Qt::NoFocus);
  if (!QFontMetrics(SegButtFront->font()).inFontUcs4(0x29C8)) {
    // No font of this desktop draws the caption: the same figure, drawn.
    SegButtFront->setIcon(squaredSquareIcon());
    SegButtFront->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }

  PushButtSelColRect = NamedButton(c, "PushButtSelColRect", QString());

  PushButtImgFd = NamedButton(c, "PushButtImgFd", QStringLiteral("⎈"));
  PushButtImgFd->setFont(sizedFont(9));

  SliderTransp = MakeNamed<QSlider>("SliderTransp", Qt::Horizontal, c);
  SliderTransp->setRange(10, 100);
  SliderTransp->setSingleStep(1);
  SliderTransp->setPageStep(20);
  SliderTransp->setTickPosition(QSlider::NoTicks);
  SliderTransp->setTracking(true);
  SliderTransp->setValue(10); // the preferences reader sets the stored value

  StTextCoordMouse = readOutLabel(c, "StTextCoordMouse", 10, kReadOutGap);
  StTextPCentTransp = readOutLabel(c, "StTextPCentTransp", 9, 0);
  StTextTaillRect = readOutLabel(c, "StTextTaillRect", 10, kReadOutGap);

  DisclosTriang = MakeNamed<QToolButton>("DisclosTriang", c);
  DisclosTriang->setCheckable(true);
  DisclosTriang->setChecked(true);
  DisclosTriang->setArrowType(Qt::DownArrow);
  DisclosTriang->setAutoRaise(true);
  // A triangle, not a button: no frame, open or closed.
  DisclosTriang->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
  DisclosTriang->setFocusPolicy(Qt::NoFocus);

  CheckBoxLcLoupe = checkBox(c, "CheckBoxLcLoupe", Localisation::ChBoxLcLoupe());
  StTextDiagRect = readOutLabel(c, "StTextDiagRect", 10, kReadOutGap);
  StTextAngRect = readOutLabel(c, "StTextAngRect", 10, kReadOutGap);
  TimerVerMaJ = NamedTimer(this, "TimerVerMaJ", 1, true);
  CheckBoxQtLoupe = checkBox(c, "CheckBoxQtLoupe", Localisation::ChBoxQtLoupe());

  CanvSelColRect = MakeNamed<SwatchCanvas>("CanvSelColRect", c);

  TimerQuit = NamedTimer(this, "TimerQuit", 10, true);
  TimerAct = NamedTimer(this, "TimerAct", 10, true);

  LabBlockUI.append(Fncts::NewLabBlockUI(c, 0));

  URLCnctVerMaJ = MakeNamed<URLConnection>("URLCnctVerMaJ", this);

  // Help tags.
  SegButtFront->setToolTip(Localisation::Btn_AppFront_HT());
  PushButtSelColRect->setToolTip(Localisation::Btn_SelCoul_HT());
  PushButtImgFd->setToolTip(Localisation::Btn_ImgFond_HT());
  SliderTransp->setToolTip(Localisation::SliderTransp_HT());
  StTextTaillRect->setToolTip(Localisation::StTxtTaillRect_HT());
  CheckBoxLcLoupe->setToolTip(Localisation::ChBoxLcLoupe_HT());
  StTextDiagRect->setToolTip(Localisation::StTxtDiagRect_HT());
  StTextAngRect->setToolTip(Localisation::StTxtAngRect_HT());
  CheckBoxQtLoupe->setToolTip(Localisation::ChBoxQtLoupe_HT());
}

void WinMain::ConnectControls() {
  Fncts::ConnectGuarded(this, SegButtFront, &QToolButton::clicked, "SegButtFront_Pressed",
                        &WinMain::SegButtFront_Pressed);
  Fncts::ConnectGuarded(this, PushButtSelColRect, &QPushButton::clicked, "PushButtSelColRect_Pressed",
                        &WinMain::PushButtSelColRect_Pressed);
  Fncts::ConnectGuarded(this, PushButtImgFd, &QPushButton::clicked, "PushButtImgFd_Pressed",
                        &WinMain::PushButtImgFd_Pressed);
  Fncts::ConnectGuarded(this, SliderTransp, &QSlider::valueChanged, "SliderTransp_ValueChanged",
                        &WinMain::SliderTransp_ValueChanged);
  for (QLabel *l : {StTextTaillRect, StTextDiagRect, StTextAngRect})
    l->installEventFilter(this);
  Fncts::ConnectGuarded(this, DisclosTriang, &QToolButton::toggled, "DisclosTriang_ValueChanged",
                        &WinMain::DisclosTriang_ValueChanged);
  Fncts::ConnectGuarded(this, CheckBoxLcLoupe, &QCheckBox::toggled, "CheckBoxLcLoupe_ValueChanged",
                        &WinMain::CheckBoxLcLoupe_ValueChanged);
  // TimerQuit and TimerAct are bound to their actions by the opening.
  Fncts::ConnectGuarded(this, TimerVerMaJ, &QTimer::timeout, "TimerVerMaJ_Action", &WinMain::TimerVerMaJ_Action);
  connect(URLCnctVerMaJ, &URLConnection::contentReceived, this,
          [this](const QString &url, qint64 status, const QByteArray &content) {
            Fncts::Guarded("URLCnctVerMaJ_ContentReceived",
                           [&] { URLCnctVerMaJ_ContentReceived(url, status, content); });
          });
  connect(URLCnctVerMaJ, &URLConnection::failed, this, [this](qint64 number, const QString &message) {
    Fncts::Guarded("URLCnctVerMaJ_Error", [&] { URLCnctVerMaJ_Error(number, message); });
  });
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

int WinMain::contentHeight() const {
  return height() - menuBarInsideHeight();
}

void WinMain::setContentHeight(int h) {
  resize(kWidth, h + menuBarInsideHeight());
}

void WinMain::applyHeightLimits() {
  const int extra = menuBarInsideHeight();
  limitsBarHeight_ = extra;
  setMinimumSize(kWidth, kFoldedHeight + extra);
  setMaximumSize(kWidth, kUnfoldedHeight + extra);
}
