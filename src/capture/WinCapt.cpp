/*
 * Builds the editor's window and keeps its controls placed, enabled and coloured. get() runs the
 * constructor, which makes, connects and lays out the controls, and then Event_Opening, which puts
 * the editing state at rest. From then on the handlers and the picture model's listener drive the
 * window, and each resize goes through layoutControls again. The frame colour is shared by the
 * swatch, the canvas and the picker, so a change to it has to be followed by repaints. The
 * rotation worker must have ended before the window's members go.
 */
#include "capture/WinCapt.h"

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/FrameColourButton.h"
#include "capture/CaptInternal.h"
#include "capture/UpDownArrows.h"
#include "platform/Services.h"
#include "platform/widgets/WidgetServices.h"
#include "text/Localisation.h"
#include "util/ControlPlacement.h"
#include "util/DropOverlay.h"
#include "util/Fncts.h"
#include "util/Guarded.h"
#include "util/NamedControls.h"
#include "util/OneInstance.h"
#include "util/WinModalColor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>

using namespace captinternal;

namespace {
using Instance = OneInstance<WinCapt>;

// The size of the central area that the table in layoutControls is written for; the growth offsets
// are measured from it.
constexpr int kWidth = 710, kHeight = 500;
} // namespace

// ---------------------------------------------------------------- window --

WinCapt &WinCapt::get() {
  // The new pointer is not kept here: the constructor registers the window with Instance, and the
  // return line finds it there. Event_Opening runs only once the constructor is through, since it
  // touches the finished controls.
  if (!Instance::existing())
    (new WinCapt())->Event_Opening();
  return *Instance::existing();
}

// Unlike get() this makes no window, so callers must be ready for null.
WinCapt *WinCapt::existing() {
  return Instance::existing();
}

WinCapt::WinCapt() : MainWindowBase(QStringLiteral("WinCapt"), QSize(kWidth, kHeight)) {
  // Registered before the controls are made, so that code reached while they are being made finds
  // this window through existing() and get() does not start a second one.
  Instance::adopt(this);
  CreateControls();
  // A menu bar that shows inside the window takes its height from the central area, so that height
  // is added to the sizes below; no bar, or a hidden one, adds 0. A bar 22 high gives a minimum
  // height of 322 and a first height of 522.
  const int extra =
      menuWidget() && !static_cast<QWidget *>(menuWidget())->isHidden() ? menuWidget()->sizeHint().height() : 0;
  setMinimumSize(kWidth, 300 + extra);
  setMaximumSize(32000, 32000);
  resize(kWidth, kHeight + extra);
}

WinCapt::~WinCapt() {
  // Raised before the join: the worker may be waiting, and this flag is what makes it stop. The
  // other way round, the join would wait on a worker that nobody has told to let go.
  pivotLetGo_ = true;
  // A std::thread destroyed while still joinable ends the program, and the worker must not outlive
  // the members it uses.
  if (ThreadPivotImg.joinable())
    ThreadPivotImg.join();
  Instance::forget(this);
}

// Make, place, connect: the controls are made, connected to their handlers
// and placed from one table (layoutControls, which follows the window as it
// grows).
void WinCapt::CreateControls() {
  // Must come first: the connections, the tab order and the layout all use the pointers set here.
  MakeControls();
  ConnectControls();

  // The keyboard's order; the arrows, the swatch, the progress bar, the
  // labels and the overlay take no focus.
  const QList<QWidget *> tabOrder = {
      CanvImg,         TxtFieldNomSauv, PopMenuTypImg,  PushButtSaveFich,    TxtFieldEch,
      PushButtEchDef,  TxtFieldCrop,    PushButtCrop,   PushButtEffCadrCrop, TxtFieldDpi,
      PushButtDpiDef,  TxtFieldDim,     PushButtDimDef, PushButtCentrImg,    PushButtSymAxeH,
      PushButtSymAxeV, PushButtRotC,    PushButtRotD,   PushButtRotG,        PushButtSelColRect};
  // setTabOrder links one pair at a time, so the loop stops at the last widget but one.
  for (int i = 0; i + 1 < tabOrder.size(); ++i)
    setTabOrder(tabOrder[i], tabOrder[i + 1]);
  layoutControls();
}

void WinCapt::MakeControls() {
  QWidget *c = centralWidget();
  auto button = [c](const char *name, const QString &caption) { return NamedButton(c, name, caption); };
  // The editor's fields: black on white.
  auto field = [c](const char *name, bool readOnly, Qt::Alignment align) {
    QLineEdit *f = NamedField(c, name);
    f->setReadOnly(readOnly);
    f->setAlignment(align);
    // Changed as a copy, so that the other colours, such as the selection's, stay those of the
    // desktop. Base and Text are set together, because a dark theme's light text could not be read
    // on white.
    QPalette p = f->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    f->setPalette(p);
    return f;
  };
  auto arrows = [c](const char *name) { return MakeNamed<UpDownArrows>(name, c); };
  UpDownArowDpi = arrows("UpDownArowDpi");
  UpDownArowDim = arrows("UpDownArowDim");
  TxtFieldEch = field("TxtFieldEch", false, Qt::AlignRight);
  UpDownArowEch = arrows("UpDownArowEch");
  PushButtCentrImg = button("PushButtCentrImg", QStringLiteral("⚀"));
  TxtFieldCrop = field("TxtFieldCrop", true, Qt::AlignRight);
  PushButtSaveFich = button("PushButtSaveFich", Localisation::Menu_CaptEnreg());
  PopMenuTypImg = MakeNamed<QComboBox>("PopMenuTypImg", c);
  // The row number is what SavedTypeRow gives out and TakeSavedSettings takes back, so another
  // order here would change what a saved number selects.
  PopMenuTypImg->addItems({QStringLiteral("Png"), QStringLiteral("Jpeg"), QStringLiteral("Bmp")});
  PopMenuTypImg->setCurrentIndex(0);
  TxtFieldNomSauv = field("TxtFieldNomSauv", false, Qt::AlignLeft);
  PushButtEffCadrCrop = button("PushButtEffCadrCrop", QStringLiteral("∅"));
  PushButtEchDef = button("PushButtEchDef", QStringLiteral("1"));
  PushButtDpiDef = button("PushButtDpiDef", QStringLiteral("⊗"));
  PushButtDimDef = button("PushButtDimDef", QStringLiteral("1"));
  TxtFieldDpi = field("TxtFieldDpi", true, Qt::AlignRight);
  TxtFieldDim = field("TxtFieldDim", true, Qt::AlignRight);
  PushButtSymAxeH = button("PushButtSymAxeH", QStringLiteral("—"));
  PushButtSymAxeV = button("PushButtSymAxeV", QStringLiteral("I"));
  auto glyphButton = [c](const char *name, const QString &caption) {
    return NamedButton<CaptGlyphButton>(c, name, caption);
  };
  // The scissors drawn as large and dark as the arrows: the font's own ✄ is
  // a few pixels of grey at the button's size, which reads as disabled.
  PushButtCrop = glyphButton("PushButtCrop", QStringLiteral("✄"));
  PushButtRotC = glyphButton("PushButtRotC", QStringLiteral("⤸"));
  PushButtRotD = glyphButton("PushButtRotD", QStringLiteral("⤼"));
  PushButtRotG = glyphButton("PushButtRotG", QStringLiteral("⤽"));
  PushButtSelColRect = button("PushButtSelColRect", QString());
  CanvSelColRect = new CaptSwatch(this, c);
  ProgBarCalcul = MakeNamed<QProgressBar>("ProgBarCalcul", c);
  ProgBarCalcul->setRange(0, 100);
  ProgBarCalcul->setValue(50);
  ProgBarCalcul->setTextVisible(false);
  ProgBarCalcul->hide();
  CanvImg = new CaptCanvas(this, c);
  // Holds element 0 alone until LabBlockUI_Opening appends element 1.
  LabBlockUIs = {Fncts::NewLabBlockUI(c, 0)};
  BtnDebug = button("BtnDebug", QStringLiteral("ButDebug"));
  BtnDebug->hide();
  CanvDrag = new DropOverlay(c);
  CanvDrag->setGeometry(0, 18, 16, 16);
  TimerKeyDown = NamedTimer(this, "TimerKeyDown", 200, true);

  PushButtCentrImg->setToolTip(Localisation::Btn_CentrImg_HT());
  PushButtCrop->setToolTip(Localisation::Btn_Crop_HT());
  PushButtSaveFich->setToolTip(Localisation::Btn_SaveFich_HT());
  PushButtEffCadrCrop->setToolTip(Localisation::Btn_EffCadrCrop_HT());
  PushButtEchDef->setToolTip(Localisation::Btn_EchDef_HT());
  PushButtDpiDef->setToolTip(Localisation::Btn_DpiDef_HT());
  PushButtDimDef->setToolTip(Localisation::Btn_DimDef_HT());
  PushButtSymAxeH->setToolTip(Localisation::Btn_SymAxeVH_HT());
  PushButtSymAxeV->setToolTip(Localisation::Btn_SymAxeVH_HT());
  for (QPushButton *b : {PushButtRotC, PushButtRotD, PushButtRotG})
    b->setToolTip(Localisation::Btn_RotatImg_HT());
  PushButtSelColRect->setToolTip(Localisation::Btn_SelCoul_HT());
}

void WinCapt::ConnectControls() {
  // Every change of the picture is shown again, whoever made it: the
  // model's one listener, set here once.
  Img.setListener([this](captpicture::Picture::Change change) { ShowPicture(change); });
  // Handlers: every one is a user-interface boundary.
  auto on = [this](auto *sender, auto signal, const char *where, void (WinCapt::*handler)()) {
    // The handlers take no arguments, so what a signal carries, such as the new text of
    // textChanged, does not reach them; they have to read the control themselves.
    Fncts::ConnectGuarded(this, sender, signal, where, handler);
  };
  on(PushButtSymAxeH, &QPushButton::clicked, "PushButtSymAxeH_Pressed", &WinCapt::PushButtSymAxeH_Pressed);
  on(PushButtSymAxeV, &QPushButton::clicked, "PushButtSymAxeV_Pressed", &WinCapt::PushButtSymAxeV_Pressed);
  on(PushButtRotG, &QPushButton::clicked, "PushButtRotG_Pressed", &WinCapt::PushButtRotG_Pressed);
  on(PushButtRotC, &QPushButton::clicked, "PushButtRotC_Pressed", &WinCapt::PushButtRotC_Pressed);
  on(PushButtRotD, &QPushButton::clicked, "PushButtRotD_Pressed", &WinCapt::PushButtRotD_Pressed);
  on(PushButtSaveFich, &QPushButton::clicked, "PushButtSaveFich_Pressed", &WinCapt::PushButtSaveFich_Pressed);
  on(PushButtEchDef, &QPushButton::clicked, "PushButtEchDef_Pressed", &WinCapt::PushButtEchDef_Pressed);
  on(PushButtDpiDef, &QPushButton::clicked, "PushButtDpiDef_Pressed", &WinCapt::PushButtDpiDef_Pressed);
  on(PushButtDimDef, &QPushButton::clicked, "PushButtDimDef_Pressed", &WinCapt::PushButtDimDef_Pressed);
  on(PushButtCentrImg, &QPushButton::clicked, "PushButtCentrImg_Pressed", &WinCapt::PushButtCentrImg_Pressed);
  on(PushButtEffCadrCrop, &QPushButton::clicked, "PushButtEffCadrCrop_Pressed", &WinCapt::PushButtEffCadrCrop_Pressed);
  on(PushButtCrop, &QPushButton::clicked, "PushButtCrop_Pressed", &WinCapt::PushButtCrop_Pressed);
  on(PushButtSelColRect, &QPushButton::clicked, "PushButtSelColRect_Pressed", &WinCapt::PushButtSelColRect_Pressed);
  on(UpDownArowEch, &UpDownArrows::upPressed, "UpDownArowEch_UpPressed", &WinCapt::UpDownArowEch_UpPressed);
  on(UpDownArowEch, &UpDownArrows::downPressed, "UpDownArowEch_DownPressed", &WinCapt::UpDownArowEch_DownPressed);
  on(UpDownArowDpi, &UpDownArrows::upPressed, "UpDownArowDpi_UpPressed", &WinCapt::UpDownArowDpi_UpPressed);
  on(UpDownArowDpi, &UpDownArrows::downPressed, "UpDownArowDpi_DownPressed", &WinCapt::UpDownArowDpi_DownPressed);
  on(UpDownArowDim, &UpDownArrows::upPressed, "UpDownArowDim_UpPressed", &WinCapt::UpDownArowDim_UpPressed);
  on(UpDownArowDim, &UpDownArrows::downPressed, "UpDownArowDim_DownPressed", &WinCapt::UpDownArowDim_DownPressed);
  on(TxtFieldEch, &QLineEdit::textChanged, "TxtFieldEch_TextChanged", &WinCapt::TxtFieldEch_TextChanged);
  on(TxtFieldEch, &QLineEdit::editingFinished, "TxtFieldEch_EditingFinished", &WinCapt::TxtFieldEch_EditingFinished);
  on(BtnDebug, &QPushButton::clicked, "BtnDebug_Pressed", &WinCapt::BtnDebug_Pressed);
  on(TxtFieldNomSauv, &QLineEdit::textChanged, "TxtFieldNomSauv_TextChanged", &WinCapt::TxtFieldNomSauv_TextChanged);
  on(TimerKeyDown, &QTimer::timeout, "TimerKeyDown_Action", &WinCapt::TimerKeyDown_Action);
}

void WinCapt::layoutControls() {
  QWidget *c = centralWidget();
  // Passes over a resize that comes before the controls exist. CanvImg stands for them, being made
  // near the end of MakeControls; CanvDrag is made later still and has its own null tests below.
  if (!c || !CanvImg)
    return;
  // A central area of 810 x 600 gives 100 and 100. Both may also be negative: at the window's
  // minimum height the area is 300 high and dh is -200.
  const int dw = c->width() - kWidth, dh = c->height() - kHeight;
  // Where each control sits in the 710 x 500 design, and how it follows a
  // larger window.
  PlaceControls(
      {
          {UpDownArowDpi, {286, 427, 13, 23}, ControlPlace::Bottom},
          {UpDownArowDim, {471, 427, 13, 23}, ControlPlace::Bottom},
          {TxtFieldEch, {20, 427, 48, 22}, ControlPlace::Bottom},
          {UpDownArowEch, {71, 427, 13, 23}, ControlPlace::Bottom},
          {PushButtCentrImg, {115, 428, 26, 20}, ControlPlace::Bottom},
          {PushButtCrop, {133, 460, 33, 20}, ControlPlace::Bottom},
          {TxtFieldCrop, {20, 459, 110, 22}, ControlPlace::Bottom},
          {PushButtSaveFich, {580, 460, 110, 20}, ControlPlace::BottomRight},
          {PopMenuTypImg, {507, 460, 70, 20}, ControlPlace::BottomRight},
          {TxtFieldNomSauv, {304, 459, 200, 22}, ControlPlace::BottomRight},
          {PushButtEffCadrCrop, {169, 460, 26, 20}, ControlPlace::Bottom},
          {PushButtEchDef, {87, 428, 25, 20}, ControlPlace::Bottom},
          {PushButtDpiDef, {302, 428, 26, 20}, ControlPlace::Bottom},
          {PushButtDimDef, {487, 428, 26, 20}, ControlPlace::Bottom},
          {TxtFieldDpi, {157, 427, 126, 22}, ControlPlace::Bottom},
          {TxtFieldDim, {342, 427, 126, 22}, ControlPlace::Bottom},
          {PushButtSymAxeH, {556, 428, 26, 20}, ControlPlace::Bottom},
          {PushButtSymAxeV, {527, 428, 26, 20}, ControlPlace::Bottom},
          {PushButtRotC, {614, 428, 26, 20}, ControlPlace::Bottom},
          {PushButtRotD, {643, 428, 26, 20}, ControlPlace::Bottom},
          {PushButtRotG, {585, 428, 26, 20}, ControlPlace::Bottom},
          {PushButtSelColRect, {209, 460, 36, 20}, ControlPlace::Bottom},
          {ProgBarCalcul, {193, 411, 324, 20}, ControlPlace::Bottom},
          {CanvImg, {20, 20, 670, 394}, ControlPlace::Stretch},
          {BtnDebug, {133, 481, 80, 19}, ControlPlace::Bottom},
      },
      QSize(dw, dh));
  // Read back only after PlaceControls has moved the button. A button of 36 x 20 gives a swatch of
  // 28 x 14, which leaves 4 points free at the left, right and top and 2 at the bottom.
  const QRect b = PushButtSelColRect->geometry();
  CanvSelColRect->setGeometry(b.left() + 4, b.top() + 4, b.width() - 8, b.height() - 6);
  // The swatch is the button's sibling, not its child, so it has to lie above the button to be
  // seen.
  CanvSelColRect->raise();
  // The overlay follows the canvas while it shows.
  if (CanvDrag && CanvDrag->isVisible())
    CanvDrag->setGeometry(CanvImg->geometry());
  // Raised last, so that a shown overlay covers the swatch as well.
  if (CanvDrag)
    CanvDrag->raise();
}

void WinCapt::resizeEvent(QResizeEvent *event) {
  MainWindowBase::resizeEvent(event);
  layoutControls();
}

// Clears the save name together with its remembered default, drops the unsaved mark so that an
// empty editor asks nothing at the quit, and puts the canvas's action, cursor and frame flags back
// to their resting values.
void WinCapt::Event_Opening() {
  CanvSelColRect->setToolTip(Localisation::Btn_SelCoul_HT());
  setWindowTitle(QStringLiteral("Quorvane-") + Localisation::TitreWinCapt());
  TxtFieldNomSauv->clear();
  MemDefNomSauv.clear();
  Img.markClean();
  Frame.ActCanvImg = 0;
  SelMouseCurs(0);
  Frame.DrapHitImgDest = false;
  Frame.NoHitRect = 0;
  // Element 0 of the blocking labels opens: it makes element 1.
  LabBlockUI_Opening(LabBlockUI(0));
  layoutControls();
  AffMasqHelpTag(QString(), QString());
}

void WinCapt::LabBlockUI_Opening(QLabel *label) {
  // The making of element 1 is handed over as a callback. The new label is appended before it is
  // returned, so LabBlockUI(1) already finds it when the helper goes on.
  Fncts::LabBlockUIOpening(this, LabBlockUIs, label, [this] {
    QLabel *second = Fncts::NewLabBlockUI(centralWidget(), 1);
    LabBlockUIs.append(second);
    return second;
  });
}

void WinCapt::BtnDebug_Pressed() {
  // The probes cover a value on the lower bound (324 in 324 to 326), just above the range (324
  // over 323), well above it (324 over 300) and below it (4 under 10).
  const struct {
    bool centre;
    int64_t v, low, high;
  } probes[] = {{true, 324, 324, 326}, {true, 324, 321, 323}, {false, 324, 10, 300}, {false, 4, 10, 300}};
  for (const auto &p : probes) {
    // Made anew in each pass, so the modal state is held for one box at a time.
    Fncts::ModalStateGuard modal;
    platform::dialogs().plainBox(QString::number(Fncts::RetDsInterval(p.centre, p.v, p.low, p.high)));
  }
}

// ---------------------------------------------------------- glyph button --

CaptGlyphButton::CaptGlyphButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {}

void CaptGlyphButton::paintEvent(QPaintEvent *) {
  Fncts::Guarded("CaptGlyphButton_Paint", [&] {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only this paint's option loses its text: the style draws the bare button, and text() still
    // gives the caption for the outline below.
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    // The caption's outline (fallback fonts included), scaled so that what it
    // inks fills the face, and centred on that ink.
    QFont large = font();
    // The size does not show in the result, since the scale is worked out from this same outline.
    large.setPixelSize(64);
    QPainterPath glyph;
    glyph.addText(0, 0, large, text());
    const QRectF ink = glyph.boundingRect();
    const QRectF face =
        QRectF(style()->subElementRect(QStyle::SE_PushButtonContents, &option, this)).adjusted(2, 1, -2, -1);
    // A caption without ink, such as a blank, would make the scale divide by zero; the bare button
    // is then all that is drawn.
    if (ink.isEmpty() || face.isEmpty())
      return;
    // The smaller ratio keeps the glyph's proportions and keeps it inside the face: ink of 40 x 20
    // on a face of 20 x 14 gives 0.5 and 0.7, so it is drawn at 0.5, as 20 x 10.
    const qreal scale = std::min(face.width() / ink.width(), face.height() / ink.height());
    p.setRenderHint(QPainter::Antialiasing, true);
    // The painter applies these steps to the outline in reverse: the ink's centre goes to the
    // origin, is scaled there, and then moves to the face's centre. In another order the scale
    // would shift the glyph as well.
    p.translate(face.center());
    p.scale(scale, scale);
    p.translate(-ink.center());
    // The Active group is named outright, so an enabled glyph keeps its full colour while another
    // window is in front.
    p.fillPath(glyph, palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  });
}

// ---------------------------------------------------------------- colour --

void WinCapt::InitCoulCapt() {
  // Set first, so that the colour has a known value before the text is read into it.
  WC_RectColor = kDefaultFrameColour;
  Fncts::ColConvLire(WC_RectColor, TxtFieldDim->text());
  // The frame colour has to be opaque: a text with an alpha of 128, say, is reported, and then its
  // red, green and blue are kept with alpha 255.
  if (WC_RectColor.alpha() != 255) {
    Fncts::InternalError(QStringLiteral("Error ! Please contact the authors, WinMain.Open - PrefsCharger\n"
                                        "Can't select a color with transparency."));
    WC_RectColor.setAlpha(255);
  }
  CanvSelColRect->update();
  // Loads no picture, which empties the editor, so this method suits the start and not a change of
  // colour while a picture is open.
  DebutCapt(QString(), false, false);
}

int WinCapt::SavedTypeRow() const {
  return PopMenuTypImg->currentIndex();
}

void WinCapt::TakeSavedSettings(const QString &frameColourText, int typeRow) {
  // Has to come before InitCoulCapt, which reads the colour's text out of this field.
  TxtFieldDim->setText(frameColourText);
  InitCoulCapt();
  // With three rows, 0 to 2 are accepted; a saved -1 or 3 leaves the present choice as it is.
  if (typeRow >= 0 && typeRow < PopMenuTypImg->count())
    PopMenuTypImg->setCurrentIndex(typeRow);
}

void WinCapt::EnableControls(bool free) {
  // The save button needs a picture to show as well as the free flag, and the three crop controls
  // need a frame. With a picture but no frame, saving is possible and cropping is not.
  const bool pictureReady = free && !ImgDest.isNull();
  // An origin of -1 in either direction counts as no crop frame.
  const bool cropReady = free && Frame.OrgX != -1 && Frame.OrgY != -1;
  for (QWidget *w : std::initializer_list<QWidget *>{
           CanvImg, TxtFieldEch, UpDownArowEch, PushButtEchDef, TxtFieldDpi, UpDownArowDpi, PushButtDpiDef, TxtFieldDim,
           UpDownArowDim, PushButtDimDef, PushButtCentrImg, PushButtSymAxeV, PushButtSymAxeH, PushButtRotG,
           PushButtRotC, PushButtRotD, PushButtSelColRect, TxtFieldNomSauv, PopMenuTypImg})
    w->setEnabled(free);
  for (QWidget *w : std::initializer_list<QWidget *>{TxtFieldCrop, PushButtCrop, PushButtEffCadrCrop})
    w->setEnabled(cropReady);
  // The swatch is a widget of its own above the button, so it is hidden, or it would stay in full
  // colour over a disabled button.
  CanvSelColRect->setVisible(free);
  PushButtSaveFich->setEnabled(pictureReady);
}

bool WinCapt::CanSave() const {
  // The answer is read from the button, so it is as fresh as the last EnableControls call: a
  // picture that has come or gone since then does not count yet. A disabled parent makes it false
  // too.
  return PushButtSaveFich->isEnabled();
}

void WinCapt::KeepFocusDuringCapture() {
  CanvImg->setFocus();
}

void WinCapt::NameCapture(const QString &name) {
  // setText emits textChanged at once when the text differs, so that signal goes out while
  // MemDefNomSauv still holds the former name.
  TxtFieldNomSauv->setText(name);
  MemDefNomSauv = name;
}

void WinCapt::AskSaveName() {
  TxtFieldNomSauv->setFocus();
}

void WinCapt::PushButtSelColRect_Pressed() {
  // The picker is passed as a callback, so FrameColourPressed decides whether it opens; an empty
  // result leaves the colour and both widgets as they were.
  const std::optional<QColor> chosen = FrameColourPressed(WC_RectColor, [this] {
    // The picker opens over the swatch, in screen coordinates.
    const QRect b = PushButtSelColRect->geometry();
    // The button's geometry is given in the central widget's coordinates, so that widget does the
    // mapping.
    const QPoint origin = centralWidget()->mapToGlobal(b.topLeft());
    // The insets 4, 4, 8 and 6 are those layoutControls gives the swatch; they must change
    // together, or the picker no longer lies exactly over it.
    return WinModalColor::get().GetColor(WC_RectColor, Localisation::Txt_SelectCoul(), false, int16_t(origin.x() + 4),
                                         int16_t(origin.y() + 4), int16_t(b.width() - 8), int16_t(b.height() - 6));
  });
  if (!chosen)
    return;
  WC_RectColor = *chosen;
  // The swatch and the canvas's crop frame both use this colour, so both are asked to repaint once
  // it is stored.
  CanvSelColRect->update();
  CanvImg->update();
}
