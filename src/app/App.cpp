/*
 * Keeps the one application object and what the rest of the program reaches through it. Requests
 * from windows go on to the shell held in gShell, and do nothing or answer an empty text while
 * there is none. Workers exchange job texts under a mutex and flags through atomics, and hand
 * anything that touches the timer to PostToUi, which runs it on this object's thread. The timer's
 * state is mirrored in an atomic, so that other threads can ask for it without touching the
 * QTimer.
 */
#include "app/App.h"
#include "BuildSettings.h"
#include "util/OneInstance.h"

#include "app/AppShell.h"
#include "app/MenuBar1.h"
#include "text/Localisation.h"
#include "util/Fncts.h"
#include "util/Guarded.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {
AppShell *gShell = nullptr;

QString webHost() {
  return QStringLiteral(QV_WEB_HOST);
}
} // namespace

using Instance = OneInstance<App>;

App &App::get() {
  // The new object is not stored here: its constructor hands itself to Instance::adopt, and the
  // return below reads it back from there.
  if (!Instance::existing())
    new App();
  return *Instance::existing();
}

App *App::existing() {
  return Instance::existing();
}

App::App() : postBox_(new Fncts::UiPostBox(this)) {
  Instance::adopt(this);
  setObjectName(QStringLiteral("App"));
  // Help tags of every window: line ends kept, long lines wrapped.
  Fncts::InstallHelpTagDisplay(this);
  // What is dropped on any window is taken as a copy, never as a move.
  Fncts::InstallDropAnswers(this);
  // The veil is kept in a QPointer, which turns null by itself if the widget is destroyed before
  // the signal is emitted with null.
  connect(this, &App::VeilFullScreenShown, this, [this](QWidget *veil) { fullScreenVeil_ = veil; });
}

QWidget *App::fullScreenVeil() const {
  return fullScreenVeil_.data();
}

App::~App() {
  Instance::forget(this);
}

AppShell *App::shell() {
  return gShell;
}

void App::setShell(AppShell *shell) {
  // Only the pointer is kept; App does not delete the shell. Null makes the forwarders do nothing
  // again.
  gShell = shell;
}

MenuBar1 &App::menuBar() {
  return MenuBar1::get();
}

// ---- What the shell carries out ----

void App::EnableMenuBoutons() {
  if (gShell)
    gShell->EnableMenuBoutons();
}

void App::Event_MenuBarSelected() {
  if (gShell)
    gShell->Event_MenuBarSelected();
}

QString App::MngFenetr(const QString &TpNomFenetr, qint8 TpNoFenetr, bool TpDpAffich, bool TpDpCache) {
  return gShell ? gShell->MngFenetr(TpNomFenetr, TpNoFenetr, TpDpAffich, TpDpCache) : QString();
}

void App::ChgSegButtFront(bool value) {
  if (gShell)
    gShell->ChgSegButtFront(value);
}

void App::VrifDossImg(bool warn) {
  if (gShell)
    gShell->VrifDossImg(warn);
}

void App::QuitRequest() {
  if (gShell)
    gShell->QuitRequest();
}

void App::Event_Deactivated() {
  AppIsFront = false;
}

bool App::eventFilter(QObject *watched, QEvent *event) {
  // The system's quit command (the Dock, the application menu) takes the
  // same road as the quit item.
  if (watched == qApp && event->type() == QEvent::Quit && !DrapOkQuit) {
    // Until DrapOkQuit is set the quit event is swallowed here and becomes a request; once it is
    // set, the event passes and Qt can end the program.
    QuitRequest();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

// ---- The poller timer ----

void App::NoteTimerActState() {
  // No shell, or a shell without a panel, counts as a timer that is off.
  QTimer *t = gShell ? gShell->PollerTimer() : nullptr;
  timerActOn_ = t && t->isActive();
}

void App::TimerActArm(int periodMs, bool multiple) {
  if (QThread::currentThread() == thread())
    timerActOn_ = true; // at once: a caller on this thread may ask right after
  // For a worker, both the timer and timerActOn_ change only when the queued function runs, as a
  // QTimer must be started and stopped on its own thread.
  PostToUi([this, periodMs, multiple] {
    if (QTimer *t = gShell ? gShell->PollerTimer() : nullptr) {
      t->setInterval(periodMs);
      t->setSingleShot(!multiple);
      // start() on a timer already running begins the period anew.
      t->start();
    }
    // Reads the real state back: if there was no timer to start, the early true set above returns
    // to false.
    NoteTimerActState();
  });
}

void App::TimerActOff() {
  PostToUi([this] {
    if (QTimer *t = gShell ? gShell->PollerTimer() : nullptr)
      t->stop();
    NoteTimerActState();
  });
}

// ---- Version data and addresses ----

QString App::ShortVersion() {
  return QStringLiteral(QV_VERSION);
}
QString App::LongVersion() {
  return QStringLiteral("Quorvane " QV_VERSION " © 2012-2026 Brenlow");
}
QString App::ProductName() {
  return QStringLiteral("Quorvane");
}

QString App::ThrPt1() const {
  // The returned copy is made while the lock is held, so a worker writing at the same moment
  // cannot disturb it. The other text accessors follow the same pattern.
  std::lock_guard lock(mailboxMutex_);
  return thrPt1_;
}
void App::setThrPt1(const QString &v) {
  std::lock_guard lock(mailboxMutex_);
  thrPt1_ = v;
}
QString App::ThrPt2() const {
  std::lock_guard lock(mailboxMutex_);
  return thrPt2_;
}
void App::setThrPt2(const QString &v) {
  std::lock_guard lock(mailboxMutex_);
  thrPt2_ = v;
}
QString App::ThrPt3() const {
  std::lock_guard lock(mailboxMutex_);
  return thrPt3_;
}
void App::setThrPt3(const QString &v) {
  std::lock_guard lock(mailboxMutex_);
  thrPt3_ = v;
}
QString App::ThrPf1() const {
  std::lock_guard lock(mailboxMutex_);
  return thrPf1_;
}
void App::setThrPf1(const QString &v) {
  std::lock_guard lock(mailboxMutex_);
  thrPf1_ = v;
}

void App::MailboxIdle() {
  {
    // One lock covers the four texts. The fields are cleared directly because the setters take
    // this same mutex, which a thread cannot lock twice. The atomics below need no lock.
    std::lock_guard lock(mailboxMutex_);
    thrPt1_.clear();
    thrPt2_.clear();
    thrPt3_.clear();
    thrPf1_.clear();
  }
  thrPd1_ = false;
  thrPd2_ = false;
  thrPd3_ = false;
  thrPn1_ = -1;
}

bool App::PostToUi(std::function<void()> fn) {
  if (QThread::currentThread() == thread()) {
    // Running at once means that a call from this thread goes ahead of workers' functions still
    // waiting in the queue.
    fn();
    return true;
  }
  return postBox_->post("App::PostToUi", std::move(fn));
}

QString App::UpdateCheckUrl() {
  return QStringLiteral("https://") + webHost() + QStringLiteral("/Brenlow/NtVers/Quorvane_V.txt");
}
QString App::HelpPageUrl() {
  return QStringLiteral("https://") + webHost() + QStringLiteral("/Brenlow/PgAide/Quorvane_FAQ.html");
}
QString App::DonationPageUrl() {
  return QStringLiteral("https://") + webHost() + QStringLiteral("/site/PayPage.html?Quorvane");
}

QString App::BuildStamp() {
  // No-break spaces keep date, time and zone together where the text is wrapped.
  const QChar nbsp(0x00A0);
  return QStringLiteral(QV_BUILD_DATE) + nbsp + QStringLiteral(QV_BUILD_TIME) + nbsp + QStringLiteral(QV_BUILD_ZONE);
}

QString App::HelpMessage() {
  // The translated text is cut into pieces 1 to 6, with the product name, a menu text and the
  // build stamp set between them; piece 4 goes through TypeCompil. A translation must keep this
  // order, since values are placed by position.
  const QString t = Localisation::Txt_AideNonDispo();
  return Fncts::FracTexte(t, 1) + ProductName() + Fncts::FracTexte(t, 2) + Localisation::Menu_AppleApropos() +
         Fncts::FracTexte(t, 3) + Fncts::TypeCompil(Fncts::FracTexte(t, 4)) + Fncts::FracTexte(t, 5) + BuildStamp() +
         Fncts::FracTexte(t, 6);
}
