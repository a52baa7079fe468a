#include "measure/WinMain.h"
#include "BuildSettings.h"

#include "app/App.h"
#include "app/AppShell.h"
#include "app/FileTypes.h"
#include "app/FrameColourButton.h"
#include "app/MenuBar1.h"
#include "app/SharedResources.h"
#include "measure/ReadOutLabel.h"
#include "measure/WinTransp.h"
#include "measure/update/URLConnection.h"
#include "measure/update/VersionCheck.h"
#include "platform/Os.h"
#include "platform/Services.h"
#include "prefs/WinPref.h"
#include "text/Localisation.h"
#include "util/CloseAnswer.h"
#include "util/Fncts.h"
#include "util/Guarded.h"
#include "util/OneInstance.h"
#include "util/ScopedValue.h"
#include "util/WinModalColor.h"
#include "util/WindowBoxes.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStringDecoder>
#include <QTimer>
#include <QToolButton>

namespace {

using Instance = OneInstance<WinMain>;

const QColor kDefaultShapeColour(0x7F, 0x00, 0x7F);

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
QLabel *readOutLabel(QWidget *parent, const char *name, int pointSize, QRect geometry, int gap) {
  auto *l = new ReadOutLabel(QStringLiteral("…"), gap, parent);
  l->setObjectName(QLatin1String(name));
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
  l->setGeometry(geometry);
  return l;
}

QCheckBox *checkBox(QWidget *parent, const char *name, QRect geometry) {
  auto *b = new QCheckBox(parent);
  b->setObjectName(QLatin1String(name));
  b->setFont(sizedFont(10));
  b->setGeometry(geometry);
  return b;
}

QTimer *singleShotTimer(QObject *owner, const char *name, int intervalMs) {
  auto *t = new QTimer(owner);
  t->setObjectName(QLatin1String(name));
  t->setInterval(intervalMs);
  t->setSingleShot(true);
  return t;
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
  setWindowTitle(QStringLiteral("…"));
  content_ = new QWidget(this);
  setCentralWidget(content_);
  CreateControls();
  Fncts::Guarded("WinMain menu bar", [this] { MenuBar1::get().installOn(this); });
  applyHeightLimits();
  setContentHeight(kUnfoldedHeight);
}

WinMain::~WinMain() {
  Instance::forget(this);
}

void WinMain::CreateControls() {
  QWidget *c = content_;

  SegButtFront = new QToolButton(c);
  SegButtFront->setObjectName(QStringLiteral("SegButtFront"));
  SegButtFront->setText(QStringLiteral("⧈"));
  SegButtFront->setCheckable(true);
  SegButtFront->setProperty(Fncts::KindProperty, QStringLiteral("SegmentedButton"));
  SegButtFront->setFocusPolicy(Qt::NoFocus);
  SegButtFront->setGeometry(0, 0, 24, 24);
  if (!QFontMetrics(SegButtFront->font()).inFontUcs4(0x29C8)) {
    // No font of this desktop draws the caption: the same figure, drawn.
    SegButtFront->setIcon(squaredSquareIcon());
    SegButtFront->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }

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

  // The four measurements stand two by two in two rows: each keeps a few
  // pixels free on its left, so that two whole texts never run together.
  StTextCoordMouse = readOutLabel(c, "StTextCoordMouse", 10, QRect(50, 5, 55, 14), kReadOutGap);
  StTextPCentTransp = readOutLabel(c, "StTextPCentTransp", 9, QRect(139, 39, 26, 14), 0);
  StTextTaillRect = readOutLabel(c, "StTextTaillRect", 10, QRect(110, 5, 55, 14), kReadOutGap);

  DisclosTriang = new QToolButton(c);
  DisclosTriang->setObjectName(QStringLiteral("DisclosTriang"));
  DisclosTriang->setCheckable(true);
  DisclosTriang->setChecked(true);
  DisclosTriang->setArrowType(Qt::DownArrow);
  DisclosTriang->setAutoRaise(true);
  // A triangle, not a button: no frame, open or closed.
  DisclosTriang->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
  DisclosTriang->setFocusPolicy(Qt::NoFocus);
  DisclosTriang->setGeometry(2, 21, 18, 14);

  CheckBoxLcLoupe = checkBox(c, "CheckBoxLcLoupe", QRect(5, 65, 152, 20));
  StTextDiagRect = readOutLabel(c, "StTextDiagRect", 10, QRect(110, 19, 55, 14), kReadOutGap);
  StTextAngRect = readOutLabel(c, "StTextAngRect", 10, QRect(50, 19, 55, 14), kReadOutGap);
  TimerVerMaJ = singleShotTimer(this, "TimerVerMaJ", 1);
  CheckBoxQtLoupe = checkBox(c, "CheckBoxQtLoupe", QRect(18, 85, 139, 20));

  CanvSelColRect = new SwatchCanvas(c);
  CanvSelColRect->setObjectName(QStringLiteral("CanvSelColRect"));
  CanvSelColRect->setGeometry(20, 22, 31, 17);

  TimerQuit = singleShotTimer(this, "TimerQuit", 10);
  TimerAct = singleShotTimer(this, "TimerAct", 10);

  LabBlockUI.append(Fncts::NewLabBlockUI(c, 0));

  URLCnctVerMaJ = new URLConnection(this);
  URLCnctVerMaJ->setObjectName(QStringLiteral("URLCnctVerMaJ"));

  // Help tags.
  SegButtFront->setToolTip(Localisation::Btn_AppFront_HT());
  PushButtSelColRect->setToolTip(Localisation::Btn_SelCoul_HT());
  PushButtImgFd->setToolTip(Localisation::Btn_ImgFond_HT());
  SliderTransp->setToolTip(Localisation::SliderTransp_HT());
  StTextTaillRect->setToolTip(Localisation::StTxtTaillRect_HT());
  CheckBoxLcLoupe->setText(Localisation::ChBoxLcLoupe());
  CheckBoxLcLoupe->setToolTip(Localisation::ChBoxLcLoupe_HT());
  StTextDiagRect->setToolTip(Localisation::StTxtDiagRect_HT());
  StTextAngRect->setToolTip(Localisation::StTxtAngRect_HT());
  CheckBoxQtLoupe->setText(Localisation::ChBoxQtLoupe());
  CheckBoxQtLoupe->setToolTip(Localisation::ChBoxQtLoupe_HT());

  // Events.
  connect(SegButtFront, &QToolButton::clicked, this,
          [this] { Fncts::Guarded("SegButtFront_Pressed", [this] { SegButtFront_Pressed(); }); });
  connect(PushButtSelColRect, &QPushButton::clicked, this,
          [this] { Fncts::Guarded("PushButtSelColRect_Pressed", [this] { PushButtSelColRect_Pressed(); }); });
  connect(PushButtImgFd, &QPushButton::clicked, this,
          [this] { Fncts::Guarded("PushButtImgFd_Pressed", [this] { PushButtImgFd_Pressed(); }); });
  connect(SliderTransp, &QSlider::valueChanged, this,
          [this] { Fncts::Guarded("SliderTransp_ValueChanged", [this] { SliderTransp_ValueChanged(); }); });
  for (QLabel *l : {StTextTaillRect, StTextDiagRect, StTextAngRect})
    l->installEventFilter(this);
  connect(DisclosTriang, &QToolButton::toggled, this,
          [this] { Fncts::Guarded("DisclosTriang_ValueChanged", [this] { DisclosTriang_ValueChanged(); }); });
  connect(CheckBoxLcLoupe, &QCheckBox::toggled, this,
          [this] { Fncts::Guarded("CheckBoxLcLoupe_ValueChanged", [this] { CheckBoxLcLoupe_ValueChanged(); }); });
  // TimerQuit and TimerAct are bound to their actions by the opening.
  connect(TimerVerMaJ, &QTimer::timeout, this,
          [this] { Fncts::Guarded("TimerVerMaJ_Action", [this] { TimerVerMaJ_Action(); }); });
  connect(URLCnctVerMaJ, &URLConnection::contentReceived, this,
          [this](const QString &url, qint64 status, const QByteArray &content) {
            Fncts::Guarded("URLCnctVerMaJ_ContentReceived",
                           [&] { URLCnctVerMaJ_ContentReceived(url, status, content); });
          });
  connect(URLCnctVerMaJ, &URLConnection::failed, this, [this](qint64 number, const QString &message) {
    Fncts::Guarded("URLCnctVerMaJ_Error", [&] { URLCnctVerMaJ_Error(number, message); });
  });

  // Keyboard focus: slider, launch box, picture button, quit box, colour button.
  setTabOrder(SliderTransp, CheckBoxLcLoupe);
  setTabOrder(CheckBoxLcLoupe, PushButtImgFd);
  setTabOrder(PushButtImgFd, CheckBoxQtLoupe);
  setTabOrder(CheckBoxQtLoupe, PushButtSelColRect);

  Fncts::Guarded("LabBlockUI_Opening", [this] { LabBlockUI_Opening(LabBlockUI.at(0)); });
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

bool WinMain::LoupeRunning() const {
  return loupe_ && loupe_->isRunning();
}

// ---------------------------------------------------------------------------
// Veil controls
// ---------------------------------------------------------------------------

void WinMain::SegButtFront_Pressed() {
  platform::KeyState &k = platform::keys();
  if (Fncts::AinitProg) {
    if (SegButtFront->isChecked()) {
      AffWinTransp(k.shift());
    } else if (k.altOrSuper()) {
      WinTransp::get().bringForward();
    } else if (k.shift()) {
      ChgtPleinEcr(!WinTransp::get().fullScreenState());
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
  if (v.fullScreenState() != fullScreen)
    v.setFullScreenState(fullScreen);
  if (fullScreen) {
    // The full-screen size is the screen's. Read from the veil, it could
    // still be the window size: a hidden veil goes full screen when shown,
    // and the desktop carries a switch out after this call returns.
    QSize size = v.size();
    if (QScreen *screen = v.screen() ? v.screen() : QGuiApplication::primaryScreen())
      size = screen->geometry().size();
    v.setSizeLimits(size, size);
  }
}

void WinMain::PushButtSelColRect_Pressed() {
  const std::optional<QColor> chosen =
      FrameColourPressed(WT_RectColor, kDefaultShapeColour, [this] { return PickShapeColour(); });
  if (!chosen)
    return;
  WT_RectColor = *chosen;
  CanvSelColRect->update();
  if (WinTransp *v = WinTransp::existing())
    v->repaint();
}

QString WinMain::PickShapeColour() {
  // The picker opens over the swatch, in screen coordinates.
  const QPoint origin = content_->mapToGlobal(PushButtSelColRect->pos());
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
  g.drawRect(r.adjusted(0, 0, -1, -1));
}

void WinMain::PushButtImgFd_Pressed() {
  if (!Fncts::AinitProg)
    return;
  if (!SegButtFront->isChecked())
    AffWinTransp(false);
  if (platform::keys().shift()) {
    WinTransp::get().EffImgDeFond();
    return;
  }
  const FileTypes::FileType *images = FileTypes::Images();
  const QString chosen = Fncts::MyDialogLoad(ImgFondElt, Localisation::Txt_SelectFichImg(),
                                             images ? images->name : QString(), nullptr, true);
  WinTransp::get().AjouImgDeFond(chosen, true);
}

void WinMain::SliderTransp_ValueChanged() {
  if (Fncts::AinitProg)
    WinTransp::get().TranspWin(static_cast<qint16>(SliderTransp->value()));
}

bool WinMain::StTextTaillRect_MouseDown(QLabel *) {
  return true;
}

void WinMain::StTextTaillRect_MouseUp(QLabel *label, int x, int y) {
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

// ---------------------------------------------------------------------------
// Window events
// ---------------------------------------------------------------------------

void WinMain::DisclosTriang_ValueChanged() {
  ScopedValue cleared(Fncts::AinitProg, false);
  const bool unfolded = DisclosTriang->isChecked();
  DisclosTriang->setArrowType(unfolded ? Qt::DownArrow : Qt::RightArrow);
  setContentHeight(unfolded ? kUnfoldedHeight : kFoldedHeight);
  ClearPrefsFoldBack();
}

void WinMain::ClearPrefsFoldBack() {
  WinPref::get().DpRabaissDisclosTriang = false;
}

void WinMain::Event_Resized() {
  if (!Fncts::AinitProg)
    return;
  const double threshold = (kUnfoldedHeight + kFoldedHeight) / 2.0;
  if (contentHeight() > threshold) {
    setContentHeight(kUnfoldedHeight);
    if (!DisclosTriang->isChecked())
      DisclosTriang->setChecked(true);
  } else {
    setContentHeight(kFoldedHeight);
    if (DisclosTriang->isChecked())
      DisclosTriang->setChecked(false);
  }
}

void WinMain::Event_Activated() {
  if (Fncts::CmLabBlockUI(2, this, nullptr, nullptr)) {
    if (Fncts::AinitProg) {
      App::get().MngFenetr(QStringLiteral("WinMain"), 0, false, false);
    } else if (WinTransp *v = WinTransp::existing()) {
      QTimer *guard = v->TimerDrapWinT;
      if (guard && guard->isActive() && guard->isSingleShot() && v->isVisible()) {
        v->bringForward();
        App::get().ChgSegButtFront(true);
      }
    }
  }
  Fncts::WrkArrSegButBugF(this);
}

void WinMain::Event_Minimized() {}

void WinMain::Event_Restored() {
  setMaximumWidth(width());
}

bool WinMain::Event_KeyDown(const QString &key) {
  static const QString escape(QChar(27));
  static const QString tab(QChar(9));
  App *app = App::existing();
  if (app && app->GalEnCours()) {
    if (key == escape && !Fncts::ArretUrg.load()) {
      Fncts::ArretUrg = true;
      Fncts::PlayT(Zoum(), true);
      Fncts::Pause(10, false);
    }
  } else {
    const platform::KeyState &k = platform::keys();
    Fncts::ArretUrg =
        k.keyDown(platform::keynum::Escape) || k.keyDown(platform::keynum::Space) || k.keyDown(platform::keynum::Tab);
  }
  return key != tab;
}

void WinMain::LabBlockUI_Opening(QLabel *label) {
  Fncts::LabBlockUIOpening(
      this, LabBlockUI, label,
      [this] {
        QLabel *first = LabBlockUI.at(0);
        auto *next = new QLabel(first->text(), first->parentWidget());
        next->setTextFormat(Qt::PlainText);
        next->setAlignment(first->alignment());
        next->setPalette(first->palette());
        next->setGeometry(first->geometry());
        next->setProperty("qvIndex", 1);
        next->setVisible(!first->isHidden());
        return LabBlockUI.emplace_back(next);
      },
      versioncheck::lineEnd());
}

bool WinMain::event(QEvent *e) {
  if (e->type() == QEvent::WindowActivate)
    Fncts::Guarded("Event_Activated", [this] { Event_Activated(); });
  const bool done = QMainWindow::event(e);
  if (e->type() == QEvent::Show) {
    // Showing the panel drops its stacking over the veil: asked again once
    // the window system has the panel.
    QTimer::singleShot(0, this, [] {
      Fncts::Guarded("WinMain::keepPanelInFront", [] {
        if (WinTransp *veil = WinTransp::existing())
          veil->keepPanelInFront();
      });
    });
  }
  if (e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest || e->type() == QEvent::StyleChange) {
    // The menu bar's height is known for sure once it is polished: the
    // limits follow it, the content keeps its height.
    const int bar = menuBarInsideHeight();
    if (bar != limitsBarHeight_) {
      const int content = height() - limitsBarHeight_;
      applyHeightLimits();
      setContentHeight(content);
    }
  }
  return done;
}

void WinMain::changeEvent(QEvent *e) {
  if (e->type() == QEvent::WindowStateChange) {
    const auto *sc = static_cast<QWindowStateChangeEvent *>(e);
    if (isMinimized())
      Fncts::Guarded("Event_Minimized", [this] { Event_Minimized(); });
    else if (sc->oldState().testFlag(Qt::WindowMinimized))
      Fncts::Guarded("Event_Restored", [this] { Event_Restored(); });
  }
  QMainWindow::changeEvent(e);
}

void WinMain::resizeEvent(QResizeEvent *e) {
  QMainWindow::resizeEvent(e);
  Fncts::Guarded("Event_Resized", [this] { Event_Resized(); });
}

// The panel's start-up, quit sequence and job poller are the shell's work;
// without a shell (a test of the panel alone) the opening does nothing and
// the panel closes freely.
void WinMain::Event_Opening() {
  if (AppShell *shell = App::shell())
    shell->PanelOpening();
}

bool WinMain::Event_CancelClosing(bool appQuitting) {
  AppShell *shell = App::shell();
  return shell && shell->PanelCancelClosing(appQuitting);
}

void WinMain::TimerAct_Action() {
  if (AppShell *shell = App::shell())
    shell->PollJobs();
}

void WinMain::TimerQuit_Action() {
  if (AppShell *shell = App::shell())
    shell->QuitTimer();
}

void WinMain::closeEvent(QCloseEvent *e) {
  App *app = App::existing();
  const bool appQuitting = app && app->AppQuitting();
  Fncts::AnswerClose(e, "WinMain::Event_CancelClosing", [&] { return Event_CancelClosing(appQuitting); });
}

void WinMain::keyPressEvent(QKeyEvent *e) {
  const bool consumed = Fncts::GuardedValue("Event_KeyDown", true, [&] { return Event_KeyDown(e->text()); });
  if (consumed)
    e->accept();
  else
    QMainWindow::keyPressEvent(e);
}

// ---------------------------------------------------------------------------
// Magnifier
// ---------------------------------------------------------------------------

namespace {

QString applicationsFolder() {
  if (platform::isMac())
    return QStringLiteral("/Applications");
  if (platform::isWindows()) {
    const QString programs = QDir::fromNativeSeparators(QStringLiteral("C:/Program Files"));
    return QDir(programs).exists() ? programs : QString();
  }
  return QStringLiteral("/usr/bin");
}

} // namespace

bool WinMain::StartLoupe(const QString &program) {
  // Each activation of the veil asks for the magnifier: the copy this panel
  // started is not started again while it runs.
  if (loupe_ && loupe_->isRunning() && loupeProgram_ == program)
    return true;
  loupe_.reset();
  const QString native = QDir::toNativeSeparators(program);
  std::shared_ptr<platform::RunningProgram> started;
  if (platform::isMac())
    started = platform::opener().start(QStringLiteral("open"), {QStringLiteral("-a"), native});
  else
    started = platform::opener().start(native, {});
  if (!started)
    return false;
  loupe_ = std::move(started);
  loupeProgram_ = program;
  return true;
}

bool WinMain::LaunchQuitLoupe(bool launch, bool choose) {
  App &app = App::get();
  bool remembered = Fncts::PasNil_Existe_Alias(app.LoupeElt, true);
  if (!remembered)
    choose = false;
  if (!launch)
    return false;
  if (!remembered || choose) {
    // Programs on Linux carry no extension: any file may be chosen there.
    const FileTypes::FileType *apps = FileTypes::QueApp();
    const QString filter = apps && !platform::isLinux() ? apps->name : QString();
    const QString chosen =
        Fncts::MyDialogLoad(applicationsFolder(), Localisation::Txt_SelectApplic(), filter, nullptr, true);
    if (!chosen.isEmpty()) {
      const QString again = Fncts::GetItemMoT_f(chosen, false);
      if (again.isEmpty()) {
        Fncts::BeepNbT(1);
        return false;
      }
      app.LoupeElt = again;
      remembered = true;
    } else if (remembered) {
      const int16_t r = Fncts::MyDialogBox(Localisation::Txt_OubliAppLoupe(), QString(), Localisation::Btn_Conserv(),
                                           Localisation::Btn_Oubli(), QString(), 0, nullptr, true);
      if (r == 2) {
        app.LoupeElt.clear();
        return false;
      }
      return true;
    } else {
      const int16_t r = Fncts::MyDialogBox(Localisation::Txt_PgWebLoupe(), QString(), Localisation::Btn_SiteWeb(),
                                           Localisation::Btn_Annuler(), QString(), 0, nullptr, true);
      if (r == 1)
        platform::opener().openUrl(QUrl(QStringLiteral("https://" QV_WEB_HOST "/Brenlow/Others/DivAutresApps.html")));
      return false;
    }
  }
  const bool alreadyRunning = LoupeRunning() && loupeProgram_ == app.LoupeElt;
  if (!StartLoupe(app.LoupeElt)) {
    // The program could not be started: nothing runs, the box goes off.
    Fncts::BeepNbT(1);
    return false;
  }
  if (!alreadyRunning) {
    Fncts::Pause(20, false);
    Fncts::Pause(30, false);
  }
  return true;
}

void WinMain::CheckBoxLcLoupe_ValueChanged() {
  if (!Fncts::AinitProg)
    return;
  if (!SegButtFront->isChecked())
    return;
  const bool value = CheckBoxLcLoupe->isChecked();
  const bool choose = Fncts::KbAsyncShCutKey();
  const bool launched = LaunchQuitLoupe(value, choose);
  CheckBoxLcLoupe->setChecked(value && launched);
}

void WinMain::VerifCheckLoupe(bool atStart) {
  const bool usable = Fncts::PasNil_Existe_Alias(App::get().LoupeElt, true);
  if (usable) {
    if (CheckBoxLcLoupe->isChecked()) {
      if (LaunchQuitLoupe(true, false))
        Fncts::Pause(10, false);
      else
        CheckBoxLcLoupe->setChecked(false);
    }
  } else if (CheckBoxLcLoupe->isChecked()) {
    CheckBoxLcLoupe->setChecked(false);
  }
  if (atStart)
    CheckBoxQtLoupe->setEnabled(false);
}

void WinMain::AffMasqHelpTag(const QString &key, const QString &tag) {
  static QStringList MemRctCtrlNomHlpTgTxt;
  MemRctCtrlNomHlpTgTxt = Fncts::CmAffMasqHelpTag(this, MemRctCtrlNomHlpTgTxt, key, tag);
}

// ---------------------------------------------------------------------------
// Update check
// ---------------------------------------------------------------------------

void WinMain::URLCnctVerMaJ_ContentReceived(const QString &url, qint64, const QByteArray &content) {
  const QByteArray bytes = url.toUtf8() + versioncheck::lineEnd().toUtf8() + content;
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = decoder(bytes);
  if (decoder.hasError())
    text = Fncts::NettoiBadEncod(bytes, QStringConverter::Utf8);
  Fncts::TexteVerMaJ = text;
  ++answersStored_;
  TimerVerMaJ->setSingleShot(true);
  TimerVerMaJ->start();
}

void WinMain::URLCnctVerMaJ_Error(qint64 errorNumber, const QString &message) {
  QString text = QString::number(errorNumber) + QLatin1Char(' ') + message;
  text.remove(QLatin1Char('\r'));
  text.remove(QLatin1Char('\n'));
  Fncts::TexteVerMaJ = text;
  ++answersStored_;
  TimerVerMaJ->setSingleShot(true);
  TimerVerMaJ->start();
}

void WinMain::TimerVerMaJ_Action() {
  const quint64 handling = answersStored_;
  const bool busy =
      Fncts::VrfVerMaJ(App::ShortVersion(), Localisation::Txt_Ver_a_jour(), Localisation::Txt_Ver_Nouv(),
                       Localisation::Txt_Ver_MaJ_impo(), Localisation::Btn_Ok(), Localisation::Btn_Historic(),
                       Localisation::Btn_SiteWeb(), Localisation::Btn_Fermer());
  TimerVerMaJ->setSingleShot(true);
  if (busy) {
    if (TimerVerMaJ->interval() != 1000)
      TimerVerMaJ->setInterval(1000);
    TimerVerMaJ->start();
    return;
  }
  if (answersStored_ != handling) {
    // Another answer came while this one was shown: deliver it next.
    TimerVerMaJ->setInterval(1);
    TimerVerMaJ->start();
    return;
  }
  if (TimerVerMaJ->interval() != 1) {
    TimerVerMaJ->setInterval(1);
    TimerVerMaJ->stop();
  }
}
