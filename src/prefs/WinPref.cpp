#include "prefs/WinPref.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "platform/Services.h"
#include "text/Localisation.h"
#include "util/CloseAnswer.h"
#include "util/ControlPlacement.h"
#include "util/Fncts.h"
#include "util/Guarded.h"
#include "util/NamedControls.h"
#include "util/OneInstance.h"
#include "util/WindowBoxes.h"
#include "util/WindowStacking.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <exception>
#include <initializer_list>

namespace {

using Instance = OneInstance<WinPref>;

// The array index a control of a control array answers to (help-tag keys).
constexpr const char *kIndexProperty = "qvIndex";

void setTextColour(QWidget *w, const QColor &colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, colour);
  p.setColor(QPalette::Text, colour);
  w->setPalette(p);
}

// The window's labels: black text.
QLabel *plainLabel(QWidget *parent, const char *name, const QString &text, Qt::Alignment align) {
  QLabel *l = NamedLabel(parent, name, text, align);
  setTextColour(l, Qt::black);
  return l;
}

QFrame *separator(QWidget *parent, const char *name) {
  auto *f = MakeNamed<QFrame>(name, parent);
  f->setFrameShape(QFrame::HLine);
  f->setFrameShadow(QFrame::Sunken);
  return f;
}

// A setting's control: the member that holds it and the setting's members.
template <class Control, class Value> struct ControlSetting {
  Control *WinPref::*control;
  Value (prefs::Settings::*get)() const;
  void (prefs::Settings::*set)(Value);
  const char *where;
};

// The settings' controls, in the order the preferences reader sets them.
constexpr ControlSetting<QCheckBox, bool> kBoxSettings[] = {
    {&WinPref::CheckBoxAutoUpdt, &prefs::Settings::autoCheckUpdate, &prefs::Settings::setAutoCheckUpdate,
     "WinPref::CheckBoxAutoUpdt_ValueChanged"},
    {&WinPref::CheckBoxUneFenetr, &prefs::Settings::oneMainWindow, &prefs::Settings::setOneMainWindow,
     "WinPref::CheckBoxUneFenetr_ValueChanged"},
    {&WinPref::CheckBoxAffApEnreg, &prefs::Settings::revealAfterSave, &prefs::Settings::setRevealAfterSave,
     "WinPref::CheckBoxAffApEnreg_ValueChanged"},
    {&WinPref::CheckBoxCaptSon, &prefs::Settings::captureSound, &prefs::Settings::setCaptureSound,
     "WinPref::CheckBoxCaptSon_ValueChanged"},
    {&WinPref::CheckBoxCaptPasOmbre, &prefs::Settings::captureWithoutShadow, &prefs::Settings::setCaptureWithoutShadow,
     "WinPref::CheckBoxCaptPasOmbre_ValueChanged"},
    {&WinPref::CheckBoxCaptCurseur, &prefs::Settings::capturePointer, &prefs::Settings::setCapturePointer,
     "WinPref::CheckBoxCaptCurseur_ValueChanged"},
};
constexpr ControlSetting<QComboBox, int> kRowSettings[] = {
    {&WinPref::PopMenuFenetr, &prefs::Settings::startWindowRow, &prefs::Settings::setStartWindowRow,
     "WinPref::PopMenuFenetr_SelectionChanged"},
    {&WinPref::PopMenuDelaiAvCapt, &prefs::Settings::captureDelayRow, &prefs::Settings::setCaptureDelayRow,
     "WinPref::PopMenuDelaiAvCapt_SelectionChanged"},
};

} // namespace

// ---------------------------------------------------------------------------
// Blocking label
// ---------------------------------------------------------------------------

WinPrefLabBlockUI::WinPrefLabBlockUI(QWidget *parent, qint64 index) : QLabel(parent) {
  setProperty(kIndexProperty, index);
  setObjectName(QStringLiteral("LabBlockUI"));
  applyPlacedLook();
}

WinPrefLabBlockUI::WinPrefLabBlockUI(WinPref *window) : QLabel(window->content()) {
  setObjectName(QStringLiteral("LabBlockUI"));
  applyPlacedLook();
  if (QLabel *placed = window->LabBlockUIAt(0))
    setGeometry(placed->geometry());
  setProperty(kIndexProperty, static_cast<qint64>(window->LabBlockUI.size()));
  window->LabBlockUI.append(this);
}

void WinPrefLabBlockUI::applyPlacedLook() {
  setTextFormat(Qt::PlainText);
  setText(QStringLiteral("UI"));
  setAlignment(Qt::AlignCenter);
  setTextColour(this, QColor(255, 0, 0));
  setGeometry(0, 0, 16, 16);
  hide();
}

qint64 WinPrefLabBlockUI::index() const {
  return property(kIndexProperty).toLongLong();
}

// ---------------------------------------------------------------------------
// Window
// ---------------------------------------------------------------------------

WinPref &WinPref::get() {
  if (!Instance::existing())
    (new WinPref())->Event_Opening();
  return *Instance::existing();
}

WinPref *WinPref::existing() {
  return Instance::existing();
}

WinPref::WinPref() : QMainWindow(nullptr) {
  Instance::adopt(this); // the blocking labels reach the window while it is built
  Layout();
  CreateControls();
  // The window's size follows its content and never changes.
  setFixedSize(kContentWidth, kContentHeight + (menuWidget() && !menuWidget()->isHidden() &&
                                                        !(qobject_cast<QMenuBar *>(menuWidget()) &&
                                                          qobject_cast<QMenuBar *>(menuWidget())->isNativeMenuBar())
                                                    ? menuWidget()->sizeHint().height()
                                                    : 0));
}

WinPref::~WinPref() {
  Instance::forget(this);
}

void WinPref::Layout() {
  setObjectName(QStringLiteral("WinPref"));
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(Localisation::Menu_Preferences());
  // A floating window: a tool window in front of the program's own windows,
  // a title bar and a close box only.
  WindowBoxes::Apply(*this, Qt::Tool, {.close = true});
  // Window managers keep a tool window with no owner in the layer of the
  // ordinary windows, where the one clicked goes above it: it is kept in
  // front of each ordinary window of the program that becomes active.
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
    Fncts::Guarded("WinPref::keepInFront", [this] {
      QWidget *active = QApplication::activeWindow();
      if (isVisible() && active != this && stacking::isOrdinaryWindow(active))
        stacking::keepAbove(*this, active);
    });
  });
  // And in front of the veil while it is shown full screen, as the panel: a
  // window manager may show no other window over a full-screen one than
  // those transient for it (i3).
  connect(&App::get(), &App::VeilFullScreenShown, this, [this](QWidget *veil) {
    if (const QWidget *here = stacking::behindOnUsersDesktop(veil); isVisible() && here)
      stacking::keepAbove(*this, here);
  });
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("WinPrefContent"));
  content_->setFixedSize(kContentWidth, kContentHeight);
  setCentralWidget(content_);
  MenuBar1::get().installOn(this);
}

// Make, place, connect: the controls are made, then placed from one table
// and connected to their handlers.
void WinPref::CreateControls() {
  MakeControls();
  PlaceControls({
      {LabelDemarApp, {20, 20, 240, 20}},
      {PopMenuFenetr, {266, 20, 134, 20}},
      {CheckBoxUneFenetr, {20, 52, 380, 20}},
      {Separator1, {20, 84, 380, 20}},
      {StTextPathDossBtn, {20, 116, 150, 20}},
      {PushButt_ChoiDossCapt, {162, 116, 130, 20}},
      {StTextCaptDossPath, {28, 142, 372, 52}},
      {CheckBoxAffApEnreg, {20, 201, 360, 20}},
      {LabelDelaiAvCapt, {20, 233, 304, 20}},
      {PopMenuDelaiAvCapt, {330, 233, 50, 20}},
      {CheckBoxCaptPasOmbre, {20, 265, 360, 20}},
      {CheckBoxCaptCurseur, {20, 297, 360, 20}},
      {CheckBoxCaptSon, {20, 329, 360, 20}},
      {Separator2, {20, 361, 380, 20}},
      {StTextVolume, {120, 393, 130, 20}},
      {SliderVol, {260, 393, 140, 23}},
      {CheckBoxAffHlpTg, {20, 425, 380, 20}},
      {CheckBoxAutoUpdt, {20, 457, 380, 20}},
  });
  ConnectControls();

  // Focus in creation order.
  const QList<QWidget *> order{CheckBoxCaptSon,  CheckBoxCaptPasOmbre,  CheckBoxCaptCurseur, CheckBoxAutoUpdt,
                               CheckBoxAffHlpTg, PushButt_ChoiDossCapt, PopMenuDelaiAvCapt,  CheckBoxAffApEnreg,
                               SliderVol,        PopMenuFenetr,         CheckBoxUneFenetr};
  for (int i = 1; i < order.size(); ++i)
    setTabOrder(order[i - 1], order[i]);

  // The placed blocking label opens with the window.
  LabBlockUI_Opening(LabBlockUI.front());
}

void WinPref::MakeControls() {
  QWidget *c = content_;
  const auto left = Qt::AlignLeft;
  const auto right = Qt::AlignRight;

  StTextPathDossBtn = plainLabel(c, "StTextPathDossBtn", Localisation::StTxtPathDossCapt(), left);

  StTextCaptDossPath =
      plainLabel(c, "StTextCaptDossPath", QStringLiteral("Dossier capture\nDossier capture\nDossier capture"), left);
  StTextCaptDossPath->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  StTextCaptDossPath->setWordWrap(true);
  {
    // Size 12 against the 13 of the system font the layout was drawn with:
    // a little smaller than the other texts, and three lines of path fit in
    // the label's height whatever the desktop's own font size.
    QFont f = StTextCaptDossPath->font();
    if (f.pointSizeF() > 0)
      f.setPointSizeF(f.pointSizeF() * 12.0 / 13.0);
    while (f.pointSizeF() > 6 && QFontMetrics(f).lineSpacing() * 3 > 52)
      f.setPointSizeF(f.pointSizeF() - 0.5);
    StTextCaptDossPath->setFont(f);
  }

  CheckBoxCaptSon = NamedCheckBox(c, "CheckBoxCaptSon", Localisation::ChBoxCaptSon(), true);
  CheckBoxCaptPasOmbre = NamedCheckBox(c, "CheckBoxCaptPasOmbre", Localisation::ChBoxCaptPasOmbre(), false);
  CheckBoxCaptCurseur = NamedCheckBox(c, "CheckBoxCaptCurseur", Localisation::ChBoxCaptCurseur(), false);
  CheckBoxAutoUpdt = NamedCheckBox(c, "CheckBoxAutoUpdt", Localisation::Pref_ChBoxAutoUpdt(), false);
  CheckBoxAffHlpTg = NamedCheckBox(c, "CheckBoxAffHlpTg", Localisation::ChBoxAffHlpTg(), false);

  PushButt_ChoiDossCapt = NamedButton(c, "PushButt_ChoiDossCapt", Localisation::Btn_ChoisirDoss());

  LabBlockUI.append(new WinPrefLabBlockUI(c, 0));

  LabelDelaiAvCapt = plainLabel(c, "LabelDelaiAvCapt", Localisation::StTxtDelaiAvCapt(), right);

  PopMenuDelaiAvCapt = MakeNamed<QComboBox>("PopMenuDelaiAvCapt", c);
  PopMenuDelaiAvCapt->addItems({"8", "7", "6", "5", "4", "3", "2", "1"});
  PopMenuDelaiAvCapt->setCurrentIndex(5);

  CheckBoxAffApEnreg = NamedCheckBox(c, "CheckBoxAffApEnreg", Localisation::ChBoxAffApEnreg(), true);

  StTextVolume = plainLabel(c, "StTextVolume", Localisation::StText_VolSfx(), right);

  SliderVol = MakeNamed<QSlider>("SliderVol", Qt::Horizontal, c);
  SliderVol->setRange(0, 100);
  SliderVol->setValue(80);
  SliderVol->setSingleStep(1);
  SliderVol->setPageStep(20);
  SliderVol->setTickPosition(QSlider::NoTicks);
  SliderVol->setTracking(true);
  SliderVol->setToolTip(QStringLiteral("80"));

  LabelDemarApp = plainLabel(c, "LabelDemarApp", Localisation::StText_DemarApp(), right);

  PopMenuFenetr = MakeNamed<QComboBox>("PopMenuFenetr", c);
  PopMenuFenetr->addItem(Localisation::Txt_DerUtilisee());
  PopMenuFenetr->setCurrentIndex(0);

  CheckBoxUneFenetr = NamedCheckBox(c, "CheckBoxUneFenetr", Localisation::ChBoxUneFenetr(), false);

  Separator2 = separator(c, "Separator2");
  Separator1 = separator(c, "Separator1");
}

void WinPref::ConnectControls() {
  Fncts::ConnectGuarded(this, CheckBoxAffHlpTg, &QCheckBox::toggled, "WinPref::CheckBoxAffHlpTg_ValueChanged",
                        &WinPref::CheckBoxAffHlpTg_ValueChanged);
  Fncts::ConnectGuarded(this, PushButt_ChoiDossCapt, &QPushButton::clicked, "WinPref::PushButt_ChoiDossCapt_Pressed",
                        &WinPref::PushButt_ChoiDossCapt_Pressed);
  Fncts::ConnectGuarded(this, SliderVol, &QSlider::valueChanged, "WinPref::SliderVol_ValueChanged",
                        &WinPref::SliderVol_ValueChanged);
  // A setting's control is the setting as the user sees it: every change,
  // during start-up too, is the setting's at once.
  for (const auto &s : kBoxSettings)
    connect(this->*s.control, &QCheckBox::toggled, this,
            [s](bool on) { Fncts::Guarded(s.where, [&] { (App::get().settings().*s.set)(on); }); });
  for (const auto &s : kRowSettings)
    connect(this->*s.control, &QComboBox::currentIndexChanged, this,
            [s](int row) { Fncts::Guarded(s.where, [&] { (App::get().settings().*s.set)(row); }); });
}

QLabel *WinPref::LabBlockUIAt(int index) const {
  return index >= 0 && index < LabBlockUI.size() ? LabBlockUI[index] : nullptr;
}

// ---------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------

void WinPref::CheckBoxAffHlpTg_ValueChanged() {
  if (!Fncts::AinitProg)
    return;
  Fncts::AffHelpTag = CheckBoxAffHlpTg->isChecked();
  AffMasqHelpTag(QString(), QString());
  // The main windows' tags follow.
  emit App::get().HelpTagsShownChanged();
}

void WinPref::PushButt_ChoiDossCapt_Pressed() {
  App &app = App::get();
  const QString chosen = Fncts::MyDialogFolder(app.DossImg, Localisation::Txt_ChoisirUnDoss(), nullptr);
  if (chosen.isEmpty())
    return; // cancelled
  const QString folder = Fncts::GetItemMoT_f(chosen, false);
  if (folder.isEmpty())
    return; // gone since it was chosen: the current folder stays
  app.DossImg = QDir::toNativeSeparators(folder);
  StTextCaptDossPath->setText(Fncts::PathTextOrNative(app.DossImg, true));
}

void WinPref::SliderVol_ValueChanged() {
  SliderVol->setToolTip(QString::number(SliderVol->value()));
  if (Fncts::AinitProg)
    App::get().DefVolSon(static_cast<qint16>(SliderVol->value()), true);
}

void WinPref::LabBlockUI_Opening(QLabel *label) {
  // The new element adds itself to the list.
  Fncts::LabBlockUIOpening(this, LabBlockUI, label, [this] { return new WinPrefLabBlockUI(this); });
}

// ---------------------------------------------------------------------------
// Window events and methods
// ---------------------------------------------------------------------------

void WinPref::Event_Opening() {
  PopMenuFenetr->addItem(Localisation::TitreWinMain());
  PopMenuFenetr->addItem(Localisation::TitreWinCapt());
  PopMenuFenetr->addItem(Localisation::TitreWinGalr());
  DpRabaissDisclosTriang = false;
  ShowSettings(); // the start window's rows are all there now
}

void WinPref::Event_Activated() {
  Fncts::CmLabBlockUI(2, this, nullptr, nullptr);
}

bool WinPref::Event_CancelClosing(bool appQuitting) {
  if (appQuitting)
    return false;
  if (DpRabaissDisclosTriang)
    emit App::get().PanelFoldBackAsked(); // the panel's handler clears the flag
  hide();
  return true;
}

void WinPref::ShowSettings() {
  const prefs::Settings &settings = App::get().settings();
  for (const auto &s : kBoxSettings)
    (this->*s.control)->setChecked((settings.*s.get)());
  for (const auto &s : kRowSettings)
    (this->*s.control)->setCurrentIndex((settings.*s.get)());
}

void WinPref::ShowReadPreferences() {
  ShowSettings();
  CheckBoxAffHlpTg->setChecked(Fncts::AffHelpTag);
  SliderVol->setValue(App::get().DefVolSon(-1, false));
}

void WinPref::ShowCaptureFolder(const QString &text) {
  StTextCaptDossPath->setText(text);
}

void WinPref::EnableControls(bool free) {
  for (QWidget *w :
       std::initializer_list<QWidget *>{PushButt_ChoiDossCapt, CheckBoxAffApEnreg, PopMenuDelaiAvCapt, CheckBoxCaptSon,
                                        CheckBoxCaptPasOmbre, CheckBoxCaptCurseur, CheckBoxAffHlpTg, CheckBoxAutoUpdt})
    w->setEnabled(free);
}

void WinPref::RePosWin(const QRect &editor) {
  if (editor.isNull())
    return; // no editor to stand by
  setGeometry(QRect(editor.left() + 60, editor.top() + 20, width(), height()));
}

void WinPref::AffMasqHelpTag(const QString &key, const QString &tag) {
  helpTagStore_ = Fncts::CmAffMasqHelpTag(this, helpTagStore_, key, tag);
}

bool WinPref::event(QEvent *e) {
  if (e->type() == QEvent::WindowActivate)
    Fncts::Guarded("WinPref::Event_Activated", [this] { Event_Activated(); });
  const bool done = QMainWindow::event(e);
  if (e->type() == QEvent::Show && windowHandle()) {
    // Mapped transient for the full-screen veil, the window is one of the
    // veil's own from the start: a window manager that shows no other
    // window over a full-screen one takes it for one (i3, which would take
    // the full screen away as the window is activated, and give the veil
    // the keyboard as it asks for it again).
    const QWidget *veil = stacking::behindOnUsersDesktop(App::get().fullScreenVeil());
    windowHandle()->setTransientParent(veil ? veil->windowHandle() : nullptr);
    // Showing the window drops its stacking over the full-screen veil:
    // asked again once the window system has it.
    QTimer::singleShot(0, this, [this] {
      Fncts::Guarded("WinPref::keepInFrontOfTheVeil", [this] {
        if (const QWidget *veil = stacking::behindOnUsersDesktop(App::get().fullScreenVeil()); veil && isVisible())
          stacking::keepAbove(*this, veil);
      });
    });
  }
  return done;
}

void WinPref::closeEvent(QCloseEvent *e) {
  const App *app = App::existing();
  Fncts::AnswerClose(e, "WinPref::Event_CancelClosing", [&] { return Event_CancelClosing(app && app->AppQuitting()); });
}
