#include "keyviewer/WinKey.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "keyviewer/names/KeyNames.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/Services.h"
#include "platform/widgets/WidgetServices.h"
#include "text/Localisation.h"
#include "util/CloseAnswer.h"
#include "util/ControlPlacement.h"
#include "util/Fncts.h"
#include "util/Guarded.h"
#include "util/NamedControls.h"
#include "util/OneInstance.h"
#include "util/WindowBoxes.h"
#include "util/WindowKeeper.h"
#include "util/WindowStacking.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

using Instance = OneInstance<WinKey>;

const QColor kBlack(0, 0, 0);
const QColor kGrey(170, 170, 170);

// Black label text is the system's text colour in dark mode, where black
// on the dark window could not be read.
void setTextColour(QWidget *w, const QColor &c) {
  if (c == kBlack && platform::screens().isDarkMode())
    return;
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::Text, c);
  w->setPalette(p);
}

} // namespace

// ---------------------------------------------------------------------------

KeyTouchArea::KeyTouchArea(QWidget *parent) : QTextEdit(parent) {
  setReadOnly(true);
  setAcceptRichText(false);
  setUndoRedoEnabled(false);
  setTabChangesFocus(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QTextEdit::NoWrap);
  setContextMenuPolicy(Qt::NoContextMenu);
  setAcceptDrops(false);
  setFocusPolicy(Qt::ClickFocus); // not a tab stop
  setFrameShape(QFrame::Box);
  document()->setDocumentMargin(1);
}

bool KeyTouchArea::event(QEvent *e) {
  switch (e->type()) {
  case QEvent::KeyPress: {
    auto *k = static_cast<QKeyEvent *>(e);
    e->accept();
    Fncts::Guarded("WinKey key press", [&] {
      const auto text = keyviewer::keyTextForPress(k->key(), k->text());
      if (text && keyDown)
        keyDown(*text);
    });
    return true; // nothing reaches the text or the focus chain
  }
  case QEvent::KeyRelease:
    e->accept();
    return true;
  case QEvent::ShortcutOverride:
    // Left unaccepted: the menu shortcuts stay in force over the area.
    e->ignore();
    return false;
  default:
    return QTextEdit::event(e);
  }
}

// ---------------------------------------------------------------------------

WinKey &WinKey::get() {
  if (!Instance::existing()) {
    auto *w = new WinKey();
    Instance::adopt(w);
    w->LabBlockUI_Opening(w->LabBlockUI(0));
    w->LabBlockUI_Opening(w->LabBlockUI(1));
    w->Event_Opening();
    w->show();
  }
  return *Instance::existing();
}

WinKey *WinKey::existing() {
  return Instance::existing();
}

void WinKey::Show() {
  if (isMinimized())
    showNormal();
  Fncts::ShowToFront(this);
}

WinKey::WinKey() : QWidget(nullptr) {
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_MacAlwaysShowToolWindow);
  // The key state must be watching before the first key arrives.
  (void)platform::keys();
  Layout();
  CreateControls();
  // Kept in front of the veil while it is shown full screen, as the panel,
  // and let go with it.
  connect(&App::get(), &App::VeilFullScreenShown, this, [this](QWidget *veil) {
    if (isVisible())
      stacking::keepAbove(*this, stacking::behindOnUsersDesktop(veil));
  });
}

WinKey::~WinKey() {
  Instance::forget(this);
}

void WinKey::Layout() {
  setObjectName(QStringLiteral("WinKey"));
  setWindowTitle(Localisation::Menu_WinKey());
  // A floating window above those of every application, with a close box only.
  WindowBoxes::Apply(*this, Qt::Tool, {.close = true, .onTop = true});
  // Its place is the program's or the user's, never one the desktop gave
  // it (i3 puts a floating window's frame where the window was asked to
  // be): the closing stores that one.
  WindowKeeper::of(*this).keepPlace();
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  content_ = new QWidget(this);
  content_->setFixedSize(kWidth, kHeight);
  layout->addWidget(content_);
  // The shared menu bar: inside the window off the Mac, so the content
  // keeps its 260 x 88 below it.
  MenuBar1::get().installOn(this);
}

// Make, place, connect: the controls are made, then placed from one table
// and connected to their handlers.
void WinKey::CreateControls() {
  MakeControls();
  PlaceControls({
      {StTextNomsTouchs, {20, 46, 111, 20}},
      {StTextCodeAsc, {199, 46, 46, 20}},
      {StTextNotes, {20, 5, 220, 36}},
      {TxtAreaTouch, {143, 48, 44, 34}},
  });
  ConnectControls();
}

void WinKey::MakeControls() {
  // Black labels the mouse cannot select.
  auto label = [this](const char *name, const QString &text, Qt::Alignment align) {
    QLabel *l = NamedLabel(content_, name, text, align);
    setTextColour(l, kBlack);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
  };
  StTextNomsTouchs = label("StTextNomsTouchs", QString(), Qt::AlignLeft);
  StTextNomsTouchs->setToolTip(Localisation::StTxtNomsTouchs_HT());
  StTextCodeAsc = label("StTextCodeAsc", QString(), Qt::AlignRight);
  StTextNotes = label("StTextNotes", Localisation::Txt_NotesKey(), Qt::AlignHCenter);
  StTextNotes->setWordWrap(true);

  TxtAreaTouch = MakeNamed<KeyTouchArea>("TxtAreaTouch", content_);
  {
    QPalette p = TxtAreaTouch->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 255));
    p.setColor(QPalette::Text, kBlack);
    TxtAreaTouch->setPalette(p);
  }

  labBlockUI_.append(Fncts::NewLabBlockUI(content_, -1));
}

void WinKey::ConnectControls() {
  TxtAreaTouch->keyDown = [this](const QString &key) { return TxtAreaTouch_KeyDown(key); };
}

QLabel *WinKey::LabBlockUI(qint64 index) const {
  if (index < 0 || index >= labBlockUI_.size())
    return nullptr;
  return labBlockUI_.at(static_cast<int>(index));
}

// ---------------------------------------------------------------------------
// Key display

bool WinKey::TxtAreaTouch_KeyDown(const QString &key) {
  AffichTouch(key);
  return true;
}

QString WinKey::RetTextTouchAsync(qint16 code) const {
  return keyviewer::keyName(code, platform::keys());
}

void WinKey::AffichTouch(const QString &key) {
  const qint16 code = keyviewer::characterCode(key);
  TxtAreaTouch->setTextColor(kBlack);
  StTextNomsTouchs->setText(RetTextTouchAsync(code));
  if (StTextNomsTouchs->text() == keyviewer::kManyKeys) {
    Fncts::BeepNbT(1);
    StTextCodeAsc->setText(keyviewer::kManyKeys.toString());
    TxtAreaTouch->setPlainText(keyviewer::kManyKeys.toString());
    return;
  }
  StTextCodeAsc->setText(QString::number(code));

  const QString quoted = QLatin1Char('\'') + key + QLatin1Char('\'');
  const int last = keyviewer::characterCount(quoted) - 1;
  if (last != 2)
    Fncts::InternalError(Fncts::InternalErrorText(QStringLiteral("AffichTouch\nTouch = ") + quoted +
                                                  QStringLiteral("\nTouch.Length = ") + QString::number(last + 1)));

  // A control character is shown as its code's name (an empty box
  // otherwise).
  const QString shown = QLatin1Char('\'') + keyviewer::shownKey(key) + QLatin1Char('\'');
  TxtAreaTouch->setPlainText(shown);
  // Positions in the document count UTF-16 units: the closing quote is the
  // text's last unit.
  const int closing = static_cast<int>(shown.size()) - 1;
  QTextCursor c(TxtAreaTouch->document());
  QTextCharFormat grey;
  grey.setForeground(kGrey);
  c.setPosition(0);
  c.setPosition(1, QTextCursor::KeepAnchor);
  c.mergeCharFormat(grey);
  c.setPosition(closing);
  c.setPosition(closing + 1, QTextCursor::KeepAnchor);
  c.mergeCharFormat(grey);

  QTextCursor all(TxtAreaTouch->document());
  all.select(QTextCursor::Document);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  all.mergeBlockFormat(centred);

  QTextCursor caret(TxtAreaTouch->document());
  caret.setPosition(closing);
  TxtAreaTouch->setTextCursor(caret);
}

void WinKey::LabBlockUI_Opening(QLabel *label) {
  Fncts::LabBlockUIOpening(this, labBlockUI_, label,
                           [this] { return labBlockUI_.emplace_back(Fncts::NewLabBlockUI(content_, -1)); });
}

// ---------------------------------------------------------------------------
// Window events

void WinKey::Event_Opening() {
  App &app = App::get();
  app.WKeyAff = true;

  QRect panel(0, 0, WinMain::kWidth, WinMain::kUnfoldedHeight);
  int panelMaxHeight = WinMain::kUnfoldedHeight;
  if (WinMain *m = WinMain::existing()) {
    panel = m->geometry();
    panelMaxHeight = m->maximumHeight();
  }
  const QSize own = frameSizeForPlacement();
  const QPoint place = keyviewer::openingPlace(QPoint(app.WinKeyC[0], app.WinKeyC[1]), own,
                                               platform::screens().primarySize(), panel, panelMaxHeight);
  app.WinKeyC = {static_cast<qint16>(place.x()), static_cast<qint16>(place.y())};
  setGeometry(QRect(QPoint(app.WinKeyC[0], app.WinKeyC[1]), own));

  AffichTouch(QStringLiteral("\n"));
  TxtAreaTouch->setFocus(Qt::OtherFocusReason);
}

bool WinKey::Event_CancelClosing(bool) {
  App &app = App::get();
  app.WKeyAff = false;
  // The windowed place, whatever the window shows now: a minimised window is
  // not shown again to be read (on another desktop, a window manager may
  // answer that by going there: KWin).
  const QRect g = WindowKeeper::of(*this).windowedRect();
  app.WinKeyC = {static_cast<qint16>(g.x()), static_cast<qint16>(g.y())};
  Fncts::WAcrashWinClose(this);
  return false;
}

void WinKey::Event_Activated() {
  Fncts::CmLabBlockUI(2, this, nullptr, nullptr);
}

bool WinKey::IsEventImplemented(const QString &eventName) {
  return eventName == QLatin1String("Opening") || eventName == QLatin1String("CancelClosing") ||
         eventName == QLatin1String("Activated");
}

QSize WinKey::frameSizeForPlacement() const {
  // The window's own size: the content, plus the menu bar where it sits
  // inside the window.
  return QSize(kWidth, kHeight + (layout() && layout()->menuBar() ? layout()->menuBar()->sizeHint().height() : 0));
}

void WinKey::closeEvent(QCloseEvent *e) {
  const App *app = App::existing();
  Fncts::AnswerClose(e, "WinKey::Event_CancelClosing", [&] { return Event_CancelClosing(app && app->AppQuitting()); });
}

void WinKey::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  // Mapped transient for the full-screen veil, as the preferences are
  // (WinPref::event).
  if (QWindow *handle = windowHandle()) {
    const QWidget *veil = stacking::behindOnUsersDesktop(App::get().fullScreenVeil());
    handle->setTransientParent(veil ? veil->windowHandle() : nullptr);
  }
  // Shown anew, the viewer is no longer kept above a full-screen veil: asked
  // again once the window system has it.
  QTimer::singleShot(0, this, [] {
    Fncts::Guarded("WinKey::showEvent", [] {
      if (WinTransp *veil = WinTransp::existing())
        veil->keepPanelInFront();
    });
  });
}

void WinKey::changeEvent(QEvent *e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
    Fncts::Guarded("WinKey::Event_Activated", [this] { Event_Activated(); });
  }
}
