/*
 * Runs the one About dialog from construction to deletion. get() builds it, records it as the
 * instance and runs the opening steps, which set DrapMovableModal and take the modal hold;
 * ShowModal() then runs the modal loop. A close request reaches closeEvent, which asks
 * Event_CancelClosing and is refused while the flag is set, so the buttons go through FermeFentr,
 * which clears it first. Mouse events of the labels and the logo come in through eventFilter,
 * which hands them to the MouseDown and MouseUp handlers. References to the window must not be
 * used after ShowModal() returns.
 */
#include "about/WinInfos.h"

#include "about/AboutTexts.h"
#include "app/App.h"
#include "app/SharedResources.h"
#include "platform/Services.h"
#include "platform/widgets/QtDialogs.h"
#include "platform/widgets/WidgetServices.h"
#include "text/Localisation.h"
#include "util/CloseAnswer.h"
#include "util/ControlPlacement.h"
#include "util/Fncts.h"
#include "util/Guarded.h"
#include "util/NamedControls.h"
#include "util/OneInstance.h"
#include "util/WindowBoxes.h"

#include <QCloseEvent>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

namespace {

using Instance = OneInstance<WinInfos>;
// While empty, ShowModal uses exec(); a runner once set stays in force for later windows until it
// is replaced.
std::function<void(WinInfos &)> gModalRunner;
// The help-tag store, shared by every About window of the run.
QStringList &helpTagStore() {
  // Static, so the tags outlive each window and are still there when get() builds the next one.
  static QStringList store;
  return store;
}

const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kWhite(255, 255, 255);

void setTextColourAsIs(QWidget *w, const QColor &c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::Text, c);
  p.setColor(QPalette::ButtonText, c);
  w->setPalette(p);
}

// Black text is the system's text colour in dark mode (black on a dark
// window cannot be read), and the link blue is lightened there.
void setTextColour(QWidget *w, const QColor &c) {
  // Colours are compared by value, so any colour other than these two passes through unchanged
  // even in dark mode.
  if (platform::screens().isDarkMode()) {
    if (c == kBlack)
      return;
    if (c == kBlue) {
      setTextColourAsIs(w, QColor(0x6C, 0xA8, 0xFF));
      return;
    }
  }
  setTextColourAsIs(w, c);
}

QFont systemFont(qreal pointSize, bool bold = false, bool underline = false) {
  QFont f = QGuiApplication::font();
  // Zero or less keeps the application font's own size, since Qt accepts only positive point
  // sizes.
  if (pointSize > 0)
    f.setPointSizeF(pointSize);
  f.setBold(bold);
  f.setUnderline(underline);
  return f;
}

QLabel *newLabel(QWidget *parent, const char *name, const QString &text, Qt::Alignment align, const QFont &font,
                 const QColor &colour) {
  QLabel *l = NamedLabel(parent, name, text, align);
  setTextColour(l, colour);
  l->setFont(font);
  l->setTextInteractionFlags(Qt::NoTextInteraction);
  l->setWordWrap(false);
  return l;
}

// Draws the icon's 1x picture (or the best one for the screen) at 0, 0 at
// its own size; nothing when the picture is missing.
void drawAtOwnSize(QPainter &g, const QIcon &icon, qreal dpr) {
  if (icon.isNull())
    return;
  const QList<QSize> sizes = icon.availableSizes();
  if (sizes.isEmpty())
    return;
  // The smallest area is taken as the 1x size: with 128 x 128 and 256 x 256 available, the icon is
  // laid out at 128 x 128.
  QSize own = sizes.first();
  for (const QSize &s : sizes)
    if (s.width() * s.height() < own.width() * own.height())
      own = s;
  const QPixmap pm = icon.pixmap(own, dpr);
  // The target rectangle is in logical pixels, so a denser pixmap sharpens the picture without
  // enlarging it.
  g.drawPixmap(QRect(QPoint(0, 0), own), pm);
}

} // namespace

// ---------------------------------------------------------------------------

BevelButton::BevelButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {
  // Push buttons in a dialog are auto-default unless told otherwise; switching that off leaves
  // Return to BoutonOk.
  setFocusPolicy(Qt::NoFocus);
  setAutoDefault(false);
  setDefault(false);
  setCheckable(false);
}

void BevelButton::paintEvent(QPaintEvent *) {
  QPainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  opt.text.clear();
  opt.icon = QIcon();
  // The style draws the frame alone; the picture goes over it and the caption last, so the picture
  // never hides the text.
  style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
  if (!iconPicture_.isNull()) {
    const QSize s = iconPicture_.size();
    p.drawImage(QPoint((width() - s.width()) / 2 + iconDx_, (height() - s.height()) / 2 + iconDy_), iconPicture_);
  }
  p.setPen(palette().color(QPalette::ButtonText));
  p.setFont(font());
  p.drawText(rect(), Qt::AlignCenter, text());
}

Canvas::Canvas(QWidget *parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
  setFocusPolicy(Qt::NoFocus);
}

void Canvas::paintEvent(QPaintEvent *) {
  QPainter g(this);
  Fncts::Guarded("WinInfos logo paint", [&] {
    // A canvas with no callback yet simply stays transparent.
    if (paint)
      paint(g);
  });
}

// ---------------------------------------------------------------------------

WinInfos &WinInfos::get() {
  if (!Instance::existing()) {
    auto *w = new WinInfos();
    // Adopted before the opening steps, so that existing() already answers with this window while
    // they run.
    Instance::adopt(w);
    // MakeControls leaves only label 0 in the list. Label 1 must be looked up after this call,
    // whose callback can append it; until then LabBlockUI(1) is null.
    w->LabBlockUI_Opening(w->LabBlockUI(0));
    w->LabBlockUI_Opening(w->LabBlockUI(1));
    w->Event_Opening();
  }
  return *Instance::existing();
}

WinInfos *WinInfos::existing() {
  return Instance::existing();
}

void WinInfos::setModalRunnerForTests(std::function<void(WinInfos &)> runner) {
  gModalRunner = std::move(runner);
}

WinInfos::WinInfos() : QDialog(nullptr) {
  // The window frees itself after an accepted close, so it has to live on the heap and nobody else
  // may delete it.
  setAttribute(Qt::WA_DeleteOnClose);
  Layout();
  CreateControls();
}

WinInfos::~WinInfos() {
  // After an ordinary close this repeats what closeEvent did; it matters when the window is
  // destroyed without one.
  Instance::forget(this);
  // Whatever ended the window, the user interface is given back.
  modalHold_.Release();
}

void WinInfos::Layout() {
  setObjectName(QStringLiteral("WinInfos"));
  setWindowTitle(Localisation::Menu_AppleApropos());
  // A movable dialog with a title bar and no box at all.
  WindowBoxes::Apply(*this, Qt::Dialog, {});
  setModal(true);
  // The placement table holds absolute coordinates, so it only fits this one size.
  setFixedSize(kWidth, kHeight);
  setSizeGripEnabled(false);
}

// Make, place, connect: the controls are made in the tab order, then placed
// from one table and connected to their handlers.
void WinInfos::CreateControls() {
  MakeControls();
  // Each entry is x, y, width, height and needs its control already made. The layout keeps margins
  // of 20: TexteInfo ends at 20 + 390 = 410 and BoutonOk at 336 + 74 = 410, in a width of 430.
  // CanvIcon is centred: (430 - 128) / 2 = 151.
  PlaceControls({
      {StaticTextVersion, {310, 151, 100, 16}},
      {StTextCopRight, {20, 179, 390, 16}},
      {TexteInfo, {20, 205, 390, 162}},
      {BoutonOk, {336, 440, 74, 20}},
      {StaticTextNomProg, {111, 139, 208, 36}},
      {Web2, {20, 375, 190, 12}},
      {Web1, {20, 390, 190, 12}},
      {Email2, {250, 375, 160, 12}},
      {Email1, {250, 390, 160, 12}},
      {BevButtDon, {302, 411, 108, 20}},
      {BevButtDejDon, {20, 411, 166, 20}},
      {CanvDevLogo, {20, 439, 148, 22}},
      {CanvIcon, {151, 14, 128, 128}},
  });
  ConnectControls();

  // The tab order is the creation order.
  QWidget *previous = nullptr;
  // Keep this list in step with MakeControls when a control is added or moved.
  for (QWidget *w :
       std::initializer_list<QWidget *>{StaticTextVersion, StTextCopRight, TexteInfo, BoutonOk, StaticTextNomProg, Web2,
                                        Web1, Email2, Email1, BevButtDon, BevButtDejDon, CanvDevLogo, CanvIcon}) {
    if (previous)
      setTabOrder(previous, w);
    previous = w;
  }
}

void WinInfos::MakeControls() {
  // The version shown here is a placeholder that Event_Opening replaces.
  StaticTextVersion =
      newLabel(this, "StaticTextVersion", QStringLiteral("v.0.0.0"), Qt::AlignRight, systemFont(10, true), kBlack);
  StTextCopRight =
      newLabel(this, "StTextCopRight", Localisation::Infos_StTextCopRight(), Qt::AlignHCenter, systemFont(10), kBlack);

  TexteInfo = MakeNamed<QTextEdit>("TexteInfo", this);
  {
    QPalette p = TexteInfo->palette();
    // Base and text are set as a pair, so the text stays black on white in dark mode too.
    p.setColor(QPalette::Base, kWhite);
    p.setColor(QPalette::Text, kBlack);
    TexteInfo->setPalette(p);
  }
  TexteInfo->setFont(systemFont(11));
  TexteInfo->setReadOnly(true);
  TexteInfo->setAcceptRichText(true);
  TexteInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TexteInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TexteInfo->setLineWrapMode(QTextEdit::WidgetWidth);
  // Without this the text area could take Tab for itself and stop the keyboard from moving on to
  // the next control.
  TexteInfo->setTabChangesFocus(true);
  TexteInfo->setAttribute(Qt::WA_MacShowFocusRect, false);
  TexteInfo->setPlainText(Localisation::Infos_Texte());

  // The window's default button: Return presses it.
  BoutonOk = MakeNamed<QPushButton>("BoutonOk", Localisation::Btn_Ok(), this);
  BoutonOk->setDefault(true);
  BoutonOk->setAutoDefault(true);

  StaticTextNomProg =
      newLabel(this, "StaticTextNomProg", QStringLiteral("Quorvane"), Qt::AlignHCenter, systemFont(16, true), kBlack);

  const QFont linkFont = systemFont(10, false, true);
  Web2 = newLabel(this, "Web2", about::makerSite(), Qt::AlignLeft, linkFont, kBlue);
  Web1 = newLabel(this, "Web1", about::authorSite(), Qt::AlignLeft, linkFont, kBlue);
  // Hidden but placed and connected like Web2, so showing it is enough to make it work.
  Web1->hide();
  Email2 = newLabel(this, "Email2", about::contactEmail(), Qt::AlignRight, linkFont, kBlue);
  Email1 = newLabel(this, "Email1", about::authorEmail(), Qt::AlignRight, linkFont, kBlue);
  Email1->hide();

  BevButtDon = MakeNamed<BevelButton>("BevButtDon", Localisation::Btn_FaireDon(), this);
  BevButtDon->setFont(systemFont(10));
  // Not adapted to dark mode, because the caption lies on the pale picture from bevelIcon in both
  // modes.
  setTextColourAsIs(BevButtDon, kBlack);

  BevButtDejDon = MakeNamed<BevelButton>("BevButtDejDon", Localisation::Btn_DejDon(), this);
  BevButtDejDon->setFont(systemFont(10));
  setTextColourAsIs(BevButtDejDon, kBlack);
  // Shown only by PrepRappelDon.
  BevButtDejDon->hide();

  CanvDevLogo = MakeNamed<Canvas>("CanvDevLogo", this);

  CanvIcon = MakeNamed<Canvas>("CanvIcon", this);

  labBlockUI_.append(Fncts::NewLabBlockUI(this, 0));
}

void WinInfos::ConnectControls() {
  // The version, the links, the donation button and the logo answer the
  // mouse through the window's event filter.
  for (QWidget *w :
       std::initializer_list<QWidget *>{StaticTextVersion, Web2, Web1, Email2, Email1, BevButtDon, CanvDevLogo})
    w->installEventFilter(this);
  Fncts::ConnectGuarded(this, BoutonOk, &QPushButton::clicked, "WinInfos::BoutonOk_Pressed",
                        &WinInfos::BoutonOk_Pressed);
  // The event filter serves this button for the cursor only; it leaves presses and releases
  // unclaimed, so clicked is still emitted.
  Fncts::ConnectGuarded(this, BevButtDon, &QPushButton::clicked, "WinInfos::BevButtDon_Pressed",
                        &WinInfos::BevButtDon_Pressed);
  Fncts::ConnectGuarded(this, BevButtDejDon, &QPushButton::clicked, "WinInfos::BevButtDejDon_Pressed",
                        &WinInfos::BevButtDejDon_Pressed);
  CanvDevLogo->paint = [this](QPainter &g) { CanvDevLogo_Paint(g); };
  CanvIcon->paint = [this](QPainter &g) { CanvIcon_Paint(g); };
}

QLabel *WinInfos::LabBlockUI(qint64 index) const {
  // An index out of range, negative included, gives null rather than an assertion from the list.
  if (index < 0 || index >= labBlockUI_.size())
    return nullptr;
  return labBlockUI_.at(static_cast<int>(index));
}

// ---------------------------------------------------------------------------
// Showing and closing

void WinInfos::ShowModal() {
  // Becomes null when the window is deleted during the loop, so the check after it never touches a
  // dead object. If the window survived without an accepted close, that check closes it.
  QPointer<WinInfos> self(this);
  const QRect screen = platform::screens().primaryGeometry();
  // On a 1920 x 1080 screen at 0, 0 the centre is 959, 539 and the window goes to 744, 299.
  // Without a valid screen the position is left alone.
  if (screen.isValid())
    move(screen.center() - QPoint(width() / 2, height() / 2));
  // It blocks the panel, which the desktop keeps above the other windows:
  // it stays in front of it, dragged over it or not.
  platform::KeepInFrontOfWindowKeptOnTop(*this);
  Fncts::Guarded("WinInfos::ShowModal", [this] {
    if (gModalRunner) {
      show();
      gModalRunner(*this);
    } else {
      exec();
    }
  });
  // However the modal loop ended, the window does not outlive it.
  if (self && !self->closeAccepted_)
    self->FermeFentr();
}

void WinInfos::FermeFentr() {
  // Must come before close(): with the flag still set, Event_CancelClosing would beep and refuse.
  DrapMovableModal = false;
  close();
}

// The argument is unused: the answer depends on DrapMovableModal alone, whether or not the program
// is quitting.
bool WinInfos::Event_CancelClosing(bool) {
  if (DrapMovableModal) {
    Fncts::BeepNbT(1);
    return true;
  }
  // Reached only when the close is granted, so a refused request keeps the modal hold.
  modalHold_.Release();
  Fncts::WAcrashWinClose(this);
  return false;
}

void WinInfos::closeEvent(QCloseEvent *e) {
  // May be null; the request then counts as one made while the program is not quitting.
  const App *app = App::existing();
  if (!Fncts::AnswerClose(e, "WinInfos::Event_CancelClosing",
                          [&] { return Event_CancelClosing(app && app->AppQuitting()); }))
    return;
  // Lets done() through to QDialog and tells ShowModal that no further close is needed.
  closeAccepted_ = true;
  // Done now rather than at destruction, which comes later, so a get() in between builds a fresh
  // window instead of returning this one.
  Instance::forget(this);
  e->accept();
}

void WinInfos::keyPressEvent(QKeyEvent *e) {
  // Escape is bound to no button.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    // Taken here, or QDialog would turn the key into reject(), which ends in the refusal beep.
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void WinInfos::reject() {
  // Goes through closeEvent, so Event_CancelClosing decides here as well.
  close();
}

void WinInfos::done(int r) {
  // Only an accepted close ends the window; this path is a close request.
  if (!closeAccepted_) {
    // The result code is dropped on this path.
    close();
    return;
  }
  QDialog::done(r);
}

void WinInfos::changeEvent(QEvent *e) {
  QDialog::changeEvent(e);
  // The event also comes when the window loses activation; only gaining it counts.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
    Fncts::Guarded("WinInfos::Event_Activated", [this] { Event_Activated(); });
  }
}

// ---------------------------------------------------------------------------
// Opening

void WinInfos::Event_Opening() {
  Fncts::DecPosCtrl(this);
  // From here on, close requests are refused until FermeFentr clears the flag.
  DrapMovableModal = true;
  IndWinModal = modalHold_.Take();

  TexteInfo->setPlainText(Localisation::Infos_Texte() + about::kNoticeSeparator.toString() + about::licenceNotice());
  StaticTextVersion->setText(QStringLiteral("v.") + App::ShortVersion());
  // The tooltip starts with the same build line that a click with the modifier key hands to
  // PressPapTxt.
  StaticTextVersion->setToolTip(about::buildLine() + Localisation::Infos_StTextVersion());
  StTextCopRight->setText(App::LongVersion() + Localisation::Infos_StTextCopRight());

  for (BevelButton *b : {BevButtDon, BevButtDejDon}) {
    // Needs the sizes set by PlaceControls. BevButtDon is 108 x 20, so its picture is 106 x 18;
    // centring gives x = 1 and the offset of -1 moves it to 0.
    b->setIconPicture(about::bevelIcon(b->size()));
    b->setIconOffset(-1, 0);
  }

  AffMasqHelpTag(QString(), QString());
}

void WinInfos::PrepRappelDon() {
  const QString caption = Localisation::Btn_FaireDon();
  // Replaces the whole text set by Event_Opening, licence notice included, so this must run after
  // get().
  TexteInfo->setPlainText(caption + QStringLiteral("\n\n") + Localisation::Infos_Text_Don());
  QTextCursor c(TexteInfo->document());
  c.setPosition(0);
  // Selects from 0 to the caption's length, leaving the line ends and the reminder text plain.
  c.setPosition(static_cast<int>(caption.size()), QTextCursor::KeepAnchor);
  QTextCharFormat f;
  f.setFontWeight(QFont::Bold);
  f.setFontUnderline(true);
  // The text font is 11 points, so the caption becomes 13.
  f.setFontPointSize(TexteInfo->font().pointSizeF() + 2);
  c.mergeCharFormat(f);
  c.clearSelection();
  // The view takes over this cursor, so it returns to the start, with no selection left to show as
  // highlighted.
  c.setPosition(0);
  TexteInfo->setTextCursor(c);
  BevButtDejDon->setVisible(true);
}

void WinInfos::LabBlockUI_Opening(QLabel *label) {
  Fncts::LabBlockUIOpening(this, labBlockUI_, label,
                           [this] { return labBlockUI_.emplace_back(Fncts::NewLabBlockUI(this, 1)); });
}

void WinInfos::Event_Activated() {
  Fncts::CmLabBlockUI(2, this, nullptr, nullptr);
}

void WinInfos::AffMasqHelpTag(const QString &key, const QString &newTag) {
  QStringList &store = helpTagStore();
  // The helper's result is written back to the shared store, so later windows see the change.
  store = Fncts::CmAffMasqHelpTag(this, store, key, newTag);
}

bool WinInfos::IsEventImplemented(const QString &eventName) {
  // The match is exact and leaves out the Event_ prefix; another name gives false.
  return eventName == QLatin1String("Opening") || eventName == QLatin1String("CancelClosing") ||
         eventName == QLatin1String("Activated");
}

// ---------------------------------------------------------------------------
// Links and buttons

bool WinInfos::StaticTextVersion_MouseDown(int, int) {
  // True makes eventFilter accept the press and stop it there.
  return true;
}

void WinInfos::StaticTextVersion_MouseUp(int x, int y) {
  // The label pressed keeps the mouse until the release, which may therefore lie outside it;
  // dragging off cancels the click. On a 100 x 16 label, 100, 16 still counts and 101, 5 does not.
  if (!about::inside(x, y, StaticTextVersion->width(), StaticTextVersion->height()))
    return;
  // The key is checked at the release, so one let go earlier does not count and a plain click does
  // nothing.
  if (!platform::keys().altOrSuper())
    return;
  Fncts::PlayT(Bip(), false);
  Fncts::PressPapTxt(about::buildLine());
}

void WinInfos::BoutonOk_Pressed() {
  FermeFentr();
}

bool WinInfos::Web_MouseDown(QLabel *, int, int) {
  return true;
}

void WinInfos::Web_MouseUp(QLabel *label, int x, int y) {
  // Comes before the bounds test, so the hand cursor is also dropped when the release falls
  // outside.
  label->setCursor(Qt::ArrowCursor);
  if (about::inside(x, y, label->width(), label->height()))
    platform::opener().openUrl(QUrl(label->text()));
}

bool WinInfos::Email_MouseDown(QLabel *, int, int) {
  return true;
}

void WinInfos::Email_MouseUp(QLabel *label, int x, int y) {
  label->setCursor(Qt::ArrowCursor);
  if (!about::inside(x, y, label->width(), label->height()))
    return;
  // The label's text is itself the address, so changing the text changes where the mail goes.
  const QString link = about::emailLink(label->text(), about::emailSubject());
  // The link is already percent-encoded and pure ASCII, so toLatin1 loses nothing, and it is
  // parsed as encoded text to avoid a second round of encoding.
  platform::opener().openUrl(QUrl::fromEncoded(link.toLatin1(), QUrl::StrictMode));
}

void WinInfos::Link_MouseEnter(QWidget *control) {
  if (control->isEnabled())
    control->setCursor(Qt::PointingHandCursor);
}

void WinInfos::Link_MouseExit(QWidget *control) {
  // Done without asking isEnabled(), so a control disabled under the pointer still loses the hand.
  control->setCursor(Qt::ArrowCursor);
}

void WinInfos::BevButtDon_Pressed() {
  BevButtDon->setCursor(Qt::ArrowCursor);
  // Set before the page is tried, so it stays true even when the opening fails.
  App::get().DejaDonne = true;
  // A page that could not be opened leaves the window open.
  if (!platform::opener().openUrl(QUrl(App::DonationPageUrl())))
    return;
  FermeFentr();
}

void WinInfos::BevButtDejDon_Pressed() {
  App::get().DejaDonne = true;
  // Kept last, because closing leads to the window's deletion.
  FermeFentr();
}

void WinInfos::CanvDevLogo_Paint(QPainter &g) {
  // Chosen at each paint, so a change of mode shows at the next repaint.
  const QIcon logo = platform::screens().isDarkMode() ? Brenlow_Logo_Dm() : Brenlow_Logo_Lm();
  drawAtOwnSize(g, logo, CanvDevLogo->devicePixelRatioF());
}

bool WinInfos::CanvDevLogo_MouseDown(int, int) {
  return true;
}

void WinInfos::CanvDevLogo_MouseUp(int x, int y) {
  CanvDevLogo->setCursor(Qt::ArrowCursor);
  if (about::inside(x, y, CanvDevLogo->width(), CanvDevLogo->height()))
    platform::opener().openUrl(QUrl(about::toolSite()));
}

void WinInfos::CanvIcon_Paint(QPainter &g) {
  drawAtOwnSize(g, IconApp_128(), CanvIcon->devicePixelRatioF());
}

// Routes the mouse events of the labels and canvases to their handlers.
bool WinInfos::eventFilter(QObject *watched, QEvent *event) {
  // True: the event went to its handler, which took it.
  const bool taken = Fncts::GuardedValue("WinInfos::eventFilter", false, [&] {
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
      return false;
    // Null for the button and the canvas; the handlers that receive it are called only for the
    // four link labels.
    auto *label = qobject_cast<QLabel *>(w);
    const bool isWeb = w == Web2 || w == Web1;
    const bool isEmail = w == Email2 || w == Email1;
    // The version label is left out, so it keeps its normal cursor although it answers clicks.
    const bool isLink = isWeb || isEmail || w == BevButtDon || w == CanvDevLogo;
    switch (event->type()) {
    case QEvent::Enter:
      if (isLink)
        Link_MouseEnter(w);
      break;
    case QEvent::Leave:
      if (isLink)
        Link_MouseExit(w);
      break;
    case QEvent::MouseButtonPress: {
      auto *m = static_cast<QMouseEvent *>(event);
      // Other mouse buttons are not handled here and go on to the control.
      if (m->button() != Qt::LeftButton)
        break;
      const QPoint p = m->position().toPoint();
      bool claimed = false;
      if (w == StaticTextVersion)
        claimed = StaticTextVersion_MouseDown(p.x(), p.y());
      else if (isWeb)
        claimed = Web_MouseDown(label, p.x(), p.y());
      else if (isEmail)
        claimed = Email_MouseDown(label, p.x(), p.y());
      else if (w == CanvDevLogo)
        claimed = CanvDevLogo_MouseDown(p.x(), p.y());
      if (claimed) {
        event->accept();
        return true;
      }
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto *m = static_cast<QMouseEvent *>(event);
      if (m->button() != Qt::LeftButton)
        break;
      const QPoint p = m->position().toPoint();
      if (w == StaticTextVersion)
        StaticTextVersion_MouseUp(p.x(), p.y());
      else if (isWeb)
        Web_MouseUp(label, p.x(), p.y());
      else if (isEmail)
        Email_MouseUp(label, p.x(), p.y());
      else if (w == CanvDevLogo)
        CanvDevLogo_MouseUp(p.x(), p.y());
      else
        break;
      event->accept();
      return true;
    }
    default:
      break;
    }
    return false;
  });
  // Enter and Leave events come this way even after the cursor change, so the control still
  // receives them.
  return taken || QDialog::eventFilter(watched, event);
}
