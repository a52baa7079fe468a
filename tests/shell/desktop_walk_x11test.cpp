// Under each window manager: a seeded random walk of what users and their
// desktops do to the program's windows (the program's own commands by real
// clicks on its panel, title-bar drags, the window manager's own keys, the
// requests of pagers and task bars), with every invariant of the windows
// checked after each step: the panel in front and clickable (a real click
// reaches it), no state held that a window refuses, the veil's full screen
// as the program says it and its windowed rectangle where the user left
// it, a blocking window and its owner on the user's workspace and shown,
// the workspace where the user put it; at the end, the quit writes the
// windowed rectangle. The walks here are short, on fixed seeds;
// scripts/walk runs long ones on fresh seeds.
#include "about/WinInfos.h"
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/KeyState.h"
#include "platform/widgets/QtDialogs.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "util/Fncts.h"
#include "util/WindowBoxes.h"

#include "../measure/panel_wm_fixture.h"
#include "DesktopWalk.h"
#include "I3Floating.h"
#include "QtPrint.h"
#include "TestSupport.h"
#include "WindowManagerKeys.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::DesktopX;
using testsupport::Walk;
using testsupport::WindowManager;

// The worlds whose window managers still break the windows' state in ways
// the program does not mend yet: their walks are skipped, named here with
// what breaks. Each line goes once its world's walks hold.
// (QV_WALK_UNMENDED=1 runs them all the same, as scripts/walk does;
// QV_WALK_LOG=1 prints the steps of the walks that hold too.)
const std::map<std::string, const char *> kNotMendedYet = {};

struct World {
  WindowManager wm;
  const char *name;
  std::vector<std::uint32_t> seeds; // the fixed seeds of the short walks
  // The window manager itself takes the user to the workspace a pager or
  // its own send keys send a window that blocks the program, or its owner,
  // to: it hides the window there (the owner's modal window goes with the
  // owner), gives the keyboard back to the owner, and shows the owner's
  // modal window wherever it is, which switches workspaces before the
  // program has answered (fluxbox, with any program's modal window). The
  // workspace it goes to is then the user's.
  bool followsModalWindow = false;
  // The window manager keeps no window above the others (the README says
  // so of i3): a windowed veil shown, or clicked on, comes in front of the
  // panel. The panel is kept in front of the full-screen veil only; a click
  // must reach it always.
  bool keepsNoWindowAbove = false;
  // The window manager takes the full screen away from the veil while a
  // window that blocks the program is up, which it gives the keyboard to
  // (the README says so of i3): the veil shows at its windowed rectangle
  // until that window is closed.
  bool fullScreenYieldsToBlocking = false;
  // The window manager itself takes the user to a window of another
  // workspace that a pager makes full screen (IceWM, with any program's
  // window; KWin, with a minimised one, which it shows again). The
  // workspace it goes to is then the user's.
  bool followsFullScreen = false;
  // Where a title bar is clicked or grabbed: this many pixels above the
  // window's top, below the boxes the window manager draws (0: the title
  // bar's middle). KWin's title bars (Breeze, as installed) have boxes down
  // the middle of the whole bar of a narrow window: the window menu and "on
  // all desktops" on the left, minimise, maximise and close on the right. A
  // click there is a box's: "on all desktops" neither activates the window
  // nor starts a drag, and a key of the window manager then acts on the
  // window that was active before (the panel, minimised by the key pressed
  // "on" the key viewer).
  int titleGrabAboveClient = 0;
};

// Each trait by its name: a trait added to World shifts no other.
const World kWorlds[] = {
    {.wm = WindowManager::Openbox, .name = "Openbox", .seeds = {1, 2}},
    {.wm = WindowManager::IceWm, .name = "IceWm", .seeds = {1, 2}, .followsFullScreen = true},
    {.wm = WindowManager::Xfwm4, .name = "Xfwm4", .seeds = {1, 2}},
    {.wm = WindowManager::Fluxbox, .name = "Fluxbox", .seeds = {1, 2}, .followsModalWindow = true},
    {.wm = WindowManager::Metacity, .name = "Metacity", .seeds = {1, 2}},
    {.wm = WindowManager::Mutter, .name = "Mutter", .seeds = {1, 2}},
    {.wm = WindowManager::KWin, .name = "KWin", .seeds = {1, 2}, .followsFullScreen = true, .titleGrabAboveClient = 3},
    {.wm = WindowManager::I3,
     .name = "I3",
     .seeds = {1, 2},
     .keepsNoWindowAbove = true,
     .fullScreenYieldsToBlocking = true},
};
constexpr int kShortWalk = 14; // steps of each short walk
// How long a window manager's own note over the screen may stay.
constexpr int kNoteMs = 3000;
// How long a window manager's key may take through a daemon of its session.
constexpr int kKeyDaemonMs = 1000;
// Longer than a double click's time.
constexpr int kClickGapMs = 700;

// X key codes, as a keyboard sends them.
constexpr unsigned kEscape = 9, kReturn = 36, kControl = 37, kShift = 50, kAlt = 64, kSuper = 133;

// The window manager's own keys the walk presses (WindowManagerKeys.h),
// and whether the user may end on another workspace. Its close is left
// out: on the panel it quits the program.
// Where a key sends the window, the user staying.
enum class Sends { Nowhere, ToNext, ToSecond };
struct WmKey {
  const char *what;
  const char *testsupport::WindowManagerKeys::*chord;
  bool movesTheUser;
  Sends sends = Sends::Nowhere;
};
const WmKey kWmKeys[] = {
    {"next workspace", &testsupport::WindowManagerKeys::nextWorkspace, true},
    {"previous workspace", &testsupport::WindowManagerKeys::previousWorkspace, true},
    {"second workspace", &testsupport::WindowManagerKeys::secondWorkspace, true},
    {"first workspace", &testsupport::WindowManagerKeys::firstWorkspace, true},
    {"to the next workspace, with the window", &testsupport::WindowManagerKeys::takeToNext, true},
    {"send to the next workspace", &testsupport::WindowManagerKeys::sendToNext, false, Sends::ToNext},
    {"send to the second workspace", &testsupport::WindowManagerKeys::sendToSecond, false, Sends::ToSecond},
    {"full screen", &testsupport::WindowManagerKeys::fullScreen, false},
    {"maximise", &testsupport::WindowManagerKeys::maximise, false},
    {"minimise", &testsupport::WindowManagerKeys::minimise, false},
    {"quick tile left", &testsupport::WindowManagerKeys::quickTileLeft, false},
};

// Counts the mouse presses each window's widgets receive.
class PressCounter : public QObject {
public:
  PressCounter() { qApp->installEventFilter(this); }
  ~PressCounter() override { qApp->removeEventFilter(this); }
  int on(const QWidget *window) const { return presses_.value(window, 0); }
  int all() const { return all_; }
  // The window of the last press, the press's widget's class.
  const QWidget *lastWindow() const { return lastWindow_; }
  const char *lastKind() const { return lastKind_; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    // A second click at the same place soon after comes as a double click.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press && watched->isWidgetType()) {
      auto *widget = static_cast<QWidget *>(watched);
      ++presses_[widget->window()];
      ++all_;
      lastWindow_ = widget->window();
      lastKind_ = widget->metaObject()->className();
    }
    return false;
  }

private:
  QHash<const QWidget *, int> presses_;
  int all_ = 0;
  QPointer<const QWidget> lastWindow_;
  const char *lastKind_ = "";
};

std::string text(const QString &s) {
  return s.toStdString();
}
std::string text(const QRect &r) {
  return text(shownRect(r));
}
std::string text(QPoint p) {
  return std::to_string(p.x()) + "," + std::to_string(p.y());
}

class DesktopWalkX11 : public PanelUnderWindowManager<::testing::TestWithParam<World>> {
protected:
  DesktopWalkX11() : PanelUnderWindowManager(GetParam().wm) {}

  platform::QtDialogs realDialogs;
  platform::QtKeyState realKeys; // the modifiers the X input holds
  std::optional<platform::ScopedOverrides> real;
  DesktopX desk;
  PressCounter presses;
  WinMain *panel = nullptr;
  const Walk *walk_ = nullptr; // the walk going on
  QElapsedTimer lastClick_;

  // What the user chose: the workspace they are on, the veil's windowed
  // rectangle.
  long userDesktop = 0;
  QRect veilRect;

  void SetUp() override {
    const auto skipped = kNotMendedYet.find(GetParam().name);
    if (skipped != kNotMendedYet.end() && qgetenv("QV_WALK_UNMENDED") != "1")
      GTEST_SKIP() << GetParam().name << " is not mended yet: " << skipped->second;
    PanelUnderWindowManager::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_TRUE(desk.isOpen());
    real.emplace(platform::Overrides{.keys = &realKeys, .dialogs = &realDialogs});
    FileTypes::Initialize();
    Shell::get().AddMenuHandlers();
    // The program as main() starts it: its coming back to the front brings
    // its visible windows forward.
    Shell::get().InstallPlatformHooks();
    panel = &WinMain::get();
    ASSERT_TRUE(x.windowManagerCaughtUp());
    if (GetParam().wm == WindowManager::I3) {
      ASSERT_NO_FATAL_FAILURE(floatAsTheReadmeSays());
    }
    // The veil shown, as the user starts.
    // The panel still where the program has it, as the user sees it before
    // clicking (a window manager that takes a window in hand anew may move
    // it, and its keeper move it back).
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return managed(*panel) && settled() && desk.rect(panel->winId()) == panel->geometry(); },
        testsupport::kDesktopMs))
        << "the panel at " << text(desk.rect(panel->winId())) << ", Qt " << text(panel->geometry());
    clickOn(*panel->SegButtFront);
    ASSERT_TRUE(testsupport::waitUntil([&] { return WinTransp::existing() && managed(WinTransp::get()); },
                                       testsupport::kDesktopMs))
        << "the veil " << (WinTransp::existing() ? shownText(WinTransp::get()) : std::string("never made"))
        << "; the last press on " << nameOf(presses.lastWindow());
    ASSERT_TRUE(settled());
    veilRect = WinTransp::get().windowedRect();
    userDesktop = currentDesktop();
  }
  void TearDown() override {
    for (unsigned k : {kControl, kShift, kAlt, kSuper})
      x.key(k, false);
    x.button(1, false);
    real.reset();
    PanelUnderWindowManager::TearDown();
  }

  // Under i3 the walk runs as the README's i3 user has it, with the line
  // that floats every window of the program.
  void floatAsTheReadmeSays() {
    const std::string wrong = testsupport::floatTheProgramUnderI3(x, *panel);
    ASSERT_TRUE(wrong.empty()) << wrong;
  }

  // --- What the server and the window manager have ---

  // How far a window is shown: Qt's word, ICCCM's and the window manager's.
  std::string shownText(const QWidget &w) {
    const QList<unsigned long> state = x.longs(w.winId(), "WM_STATE");
    return "visible " + std::to_string(w.isVisible()) + ", Qt state " + std::to_string(int(w.windowState())) +
           ", WM_STATE " + (state.isEmpty() ? std::string("none") : std::to_string(state.first())) +
           (x.hasWmState(w.winId(), "_NET_WM_STATE_HIDDEN") ? ", hidden" : "") + ", on workspace " +
           std::to_string(desktopOf(w));
  }
  bool managed(const QWidget &w) {
    const QList<unsigned long> state = x.longs(w.winId(), "WM_STATE");
    return w.isVisible() && !state.isEmpty() && state.first() == 1;
  }
  // The window manager done with what came before, and the screen showing
  // the windows on the user's workspace where the server has them, as a
  // user looks before going on: mutter draws a window it maps growing and
  // fading in for a moment, and leaves it so, all but unseen and taking a
  // click only in its middle, when the user's workspace changes meanwhile
  // (the window of any program). A window the screen never shows (a note
  // over it) is left as it is.
  bool settled() {
    if (!x.windowManagerCaughtUp() || !x.windowManagerCaughtUp())
      return false;
    for (QWidget *w : shownWindows())
      if (managed(*w) && onUsersDesktop(*w))
        if (const std::optional<QPoint> at = shownPoint(*w))
          x.waitUntilShown(*at, testsupport::XSession::kShownMs, w->windowOpacity());
    return true;
  }
  long desktops() {
    const QList<unsigned long> n = x.longs(x.root(), "_NET_NUMBER_OF_DESKTOPS");
    return n.isEmpty() ? 1 : static_cast<long>(n.first());
  }
  long currentDesktop() {
    const QList<unsigned long> d = x.longs(x.root(), "_NET_CURRENT_DESKTOP");
    return d.isEmpty() ? 0 : static_cast<long>(d.first());
  }
  // The window's workspace; -1 on every workspace.
  long desktopOf(const QWidget &w) {
    const QList<unsigned long> d = x.longs(w.winId(), "_NET_WM_DESKTOP");
    if (d.isEmpty())
      return userDesktop;
    return d.first() == 0xFFFFFFFFul ? -1 : static_cast<long>(d.first());
  }
  bool onUsersDesktop(const QWidget &w) {
    const long d = desktopOf(w);
    return d == -1 || d == userDesktop || desktops() < 2;
  }
  QRect screen() { return QGuiApplication::primaryScreen()->geometry(); }
  // The window with its frame, where the server has it.
  QRect frame(const QWidget &w) {
    const QRect inside = desk.rect(w.winId());
    const QList<unsigned long> e = x.longs(w.winId(), "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    return e.size() == 4 ? inside.adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3])) : inside;
  }
  int titleHeight(const QWidget &w) {
    const QList<unsigned long> e = x.longs(w.winId(), "_NET_FRAME_EXTENTS");
    return e.size() == 4 ? int(e[2]) : 0;
  }
  // Where the server has a point of a widget.
  QPoint onScreen(const QWidget &w, QPoint local) {
    return desk.rect(w.window()->winId()).topLeft() + w.mapTo(w.window(), local);
  }
  // The program's window the server shows at that point, if any.
  QWidget *windowAt(QPoint p) {
    const DesktopX::Window top = desk.frameAt(p);
    for (QWidget *w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->internalWinId() && desk.frameOf(w->winId()) == top)
        return w;
    return nullptr;
  }
  // --- The program's windows ---

  QColorDialog *colourDialog() {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *d = qobject_cast<QColorDialog *>(w); d && d->isVisible())
        return d;
    return nullptr;
  }
  WinInfos *about() {
    WinInfos *a = WinInfos::existing();
    return a && a->isVisible() ? a : nullptr;
  }
  // The window that blocks the program, shown and managed: About or the
  // colour picker.
  QWidget *blocking() {
    if (QWidget *c = colourDialog())
      return c;
    return about();
  }
  bool blockingUp() {
    QWidget *b = blocking();
    return b && managed(*b);
  }
  // The window a blocking window belongs to (WM_TRANSIENT_FOR); the panel
  // when it names none of the windows shown.
  QWidget *ownerOf(const QWidget &b) {
    const QList<unsigned long> t = x.longs(b.winId(), "WM_TRANSIENT_FOR");
    for (QWidget *w : shownWindows())
      if (!t.isEmpty() && w->winId() == t.first())
        return w;
    return panel;
  }
  // Whether a window manager that follows a blocking window (World) may
  // take the user along when `w` is sent to another workspace.
  bool followsWhenSent(const QWidget *w) {
    QWidget *b = blocking();
    return GetParam().followsModalWindow && b && w && (w == b || w == ownerOf(*b));
  }
  // Once the window manager is done: when it took the user to workspace
  // `to` on its own (as the world says it does), that is the user's
  // workspace.
  std::string followedTo(long to) {
    if (!settled())
      return "!no answer from the window manager";
    if (currentDesktop() != to || to == userDesktop)
      return {};
    userDesktop = to;
    return ", the window manager took the user there";
  }
  std::vector<QWidget *> shownWindows() {
    std::vector<QWidget *> out;
    for (QWidget *w : {static_cast<QWidget *>(panel), static_cast<QWidget *>(WinTransp::existing()),
                       static_cast<QWidget *>(WinPref::existing()), static_cast<QWidget *>(WinKey::existing()),
                       static_cast<QWidget *>(about()), static_cast<QWidget *>(colourDialog())})
      if (w && w->isVisible())
        out.push_back(w);
    return out;
  }
  std::string nameOf(const QWidget *w) {
    if (!w)
      return "none";
    if (w == panel)
      return "the panel";
    if (w == WinTransp::existing())
      return "the veil";
    if (w == WinPref::existing())
      return "the preferences";
    if (w == WinKey::existing())
      return "the key viewer";
    if (w && w == WinInfos::existing())
      return "About";
    if (qobject_cast<const QColorDialog *>(w))
      return "the colour dialog";
    return std::string(w->metaObject()->className()) + " " + text(w->objectName());
  }
  // The boxes of the window: what states it may hold.
  WindowBoxes::Boxes boxesOf(const QWidget &w) {
    if (qobject_cast<const QColorDialog *>(&w))
      return {.close = true};
    return WindowBoxes::BoxesOf(w);
  }
  bool panelMayBeReached() { return !blocking() && panel->isVisible() && onUsersDesktop(*panel) && managed(*panel); }
  QWidget *pick(std::mt19937 &random, const std::vector<QWidget *> &from) {
    return from.empty() ? nullptr : from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  }
  template <class Pred> std::vector<QWidget *> shownWhere(Pred pred) {
    std::vector<QWidget *> out;
    for (QWidget *w : shownWindows())
      if (pred(w))
        out.push_back(w);
    return out;
  }

  // The windows on the user's workspace whose title bar the user may take
  // (while a window blocks the program, that one only).
  std::vector<QWidget *> withTitleBar() {
    return shownWhere([&](QWidget *v) {
      return managed(*v) && onUsersDesktop(*v) && titleHeight(*v) > 0 &&
             !x.hasWmState(v->winId(), "_NET_WM_STATE_FULLSCREEN") && (!blocking() || v == blocking());
    });
  }
  // A point of the window's title bar, away from its boxes, where the
  // server shows it on top.
  std::optional<QPoint> titleBarPoint(QWidget &w) {
    const QRect f = frame(w);
    const int above = GetParam().titleGrabAboveClient;
    const QPoint at(f.left() + std::min(40, f.width() / 3),
                    above ? f.top() + titleHeight(w) - above : f.top() + titleHeight(w) / 2);
    return windowAt(at) == &w ? std::optional<QPoint>(at) : std::nullopt;
  }
  // The middle of the window, where the server has it on top there (its
  // own pixels: a window manager's title bar may be the compositor's
  // drawing, KWin's).
  std::optional<QPoint> shownPoint(QWidget &w) {
    const QPoint middle = desk.rect(w.winId()).center();
    return windowAt(middle) == &w ? std::optional<QPoint>(middle) : std::nullopt;
  }
  // A place drawn in the rectangle (its top-left when it is empty).
  static QPoint anywhereIn(std::mt19937 &r, const QRect &room) {
    return {std::uniform_int_distribution<int>(room.left(), std::max(room.left(), room.right()))(r),
            std::uniform_int_distribution<int>(room.top(), std::max(room.top(), room.bottom()))(r)};
  }

  // --- Input ---

  // A user's click: after the one before by more than a double click's
  // time (a window manager that takes a second click on a title bar for a
  // double click holds the pointer until that time is over), on what the
  // screen shows: a compositing window manager may draw a window away from
  // where the server has it for a moment, and take no click on it
  // meanwhile (mutter, as it slides in the windows of the workspace the
  // user switches to: the click is lost, and one once the windows are in
  // place reaches them).
  void click(QPoint at) {
    press(at);
    x.button(1, false);
  }
  void press(QPoint at) {
    if (lastClick_.isValid() && !lastClick_.hasExpired(kClickGapMs))
      QTest::qWait(int(kClickGapMs - lastClick_.elapsed()));
    const QWidget *top = windowAt(at);
    x.waitUntilShown(at, testsupport::XSession::kShownMs, top ? top->windowOpacity() : 1.0);
    x.moveTo(at);
    x.button(1, true);
    lastClick_.start();
  }
  void clickOn(const QWidget &w) { click(onScreen(w, w.rect().center())); }
  // A point of the window a click may reach without doing anything: its
  // background or a caption, away from every control and from the edges
  // (where a window manager's frame may lay its own handles over the
  // window), the nearest to the middle first.
  std::optional<QPoint> harmlessPoint(QWidget &w) {
    constexpr int kMargin = 12;
    std::vector<QPoint> points;
    for (int yy = kMargin; yy < w.height() - kMargin; yy += 5)
      for (int xx = kMargin; xx < w.width() - kMargin; xx += 5)
        points.emplace_back(xx, yy);
    const QPoint middle = w.rect().center();
    std::ranges::sort(points, {}, [&](QPoint p) { return (p - middle).manhattanLength(); });
    for (const QPoint local : points) {
      QWidget *child = w.childAt(local);
      if (child) {
        const QByteArray kind = child->metaObject()->className();
        const bool caption = kind == "QLabel" && !child->objectName().startsWith(QLatin1String("StText"));
        if (kind != "QWidget" && kind != "QFrame" && !caption)
          continue;
        if (qobject_cast<QMenuBar *>(child->parentWidget()))
          continue;
      }
      const QPoint at = onScreen(w, local);
      if (screen().contains(at) && windowAt(at) == &w)
        return at;
    }
    return std::nullopt;
  }
  // A real click on the window, where the server shows it on top, reaches
  // its widgets; else what is wrong.
  std::string clickReaches(QWidget &w) {
    std::optional<QPoint> at;
    // A window manager's own note over the screen goes by itself.
    testsupport::waitUntil([&] { return (at = harmlessPoint(w)).has_value(); }, kNoteMs);
    if (!at) {
      // Who is on top of it, at its middle.
      const QPoint middle = frame(w).center();
      QWidget *over = windowAt(middle);
      return "no point of " + nameOf(&w) + " is on top on the server (frame " + text(frame(w)) + ", on top at " +
             text(middle) + ": " + nameOf(over) + "); " + stackingText();
    }
    const int before = presses.on(&w), beforeAll = presses.all();
    click(*at);
    if (!testsupport::waitUntil([&] { return presses.on(&w) > before; }, testsupport::kDesktopMs))
      return "a click at " + text(*at) + " did not reach " + nameOf(&w) + " (" +
             (presses.all() > beforeAll ? "it reached " + nameOf(presses.lastWindow()) + ", a " + presses.lastKind()
                                        : std::string("no window of the program had it")) +
             "; at " + text(desk.rect(w.winId())) + ", Qt " + text(w.geometry()) + ", under " +
             (QApplication::widgetAt(*at) ? text(QApplication::widgetAt(*at)->objectName()) + " " +
                                                QApplication::widgetAt(*at)->metaObject()->className()
                                          : std::string("none")) +
             ", the active window " + nameOf(QApplication::activeWindow()) + "); " + stackingText();
    return {};
  }
  // What covers the window, where it is covered, is only the tool windows
  // the program keeps in front of the others (the preferences, the key
  // viewer), where the user or a pager put one (a title bar dragged, a
  // pager's move): the user moves or closes it to reach the window. A point
  // under any other window, or none of the program's, is not; nor is a
  // window with no point on the screen.
  bool coveredOnlyByToolWindows(const QWidget &w) {
    const QRect inside = desk.rect(w.winId());
    bool covered = false;
    for (int yy = inside.top(); yy <= inside.bottom(); yy += 8)
      for (int xx = inside.left(); xx <= inside.right(); xx += 8)
        if (const QPoint at(xx, yy); screen().contains(at)) {
          const QWidget *top = windowAt(at);
          if (top != &w && (!top || (top != WinPref::existing() && top != WinKey::existing())))
            return false;
          covered = covered || top != &w;
        }
    return covered;
  }
  std::string stackingText() {
    std::string out = "server stacking (bottom first):";
    const QList<DesktopX::Window> stack = desk.serverStacking();
    for (QWidget *w : shownWindows())
      out += " " + nameOf(w) + " " + std::to_string(stack.indexOf(desk.frameOf(w->winId())));
    out += "; the window manager's list:";
    for (QWidget *w : shownWindows())
      out += " " + nameOf(w) + " " + std::to_string(x.stacking().indexOf(w->winId()));
    return out;
  }
  void holding(const std::vector<unsigned> &keys, const std::function<void()> &act) {
    for (unsigned k : keys)
      x.key(k, true);
    act();
    for (auto k = keys.rbegin(); k != keys.rend(); ++k)
      x.key(*k, false);
  }
  // Whether a point of the panel can be clicked: empty when the panel is
  // on top there; else a text for the log when a window the user may have
  // in front of the panel covers it, or a fault when the veil does.
  std::string coveredOnPanel(QPoint at) {
    QToolTip::hideText(); // a help tag the pointer left over the panel
    testsupport::waitUntil([] { return !QToolTip::isVisible(); }, testsupport::kDesktopMs);
    // A window manager's own note over the screen (openbox names the
    // workspace a moment after a switch) goes by itself.
    testsupport::waitUntil([&] { return windowAt(at) != nullptr; }, kNoteMs);
    QWidget *top = windowAt(at);
    if (top == panel)
      return {};
    if (top == WinTransp::existing() || !top)
      return "!the panel (" + text(frame(*panel)) + ") is covered at " + text(at) + " by " +
             (top ? nameOf(top) : std::string("no window of ours")) + "; " + stackingText();
    return "the panel is covered at " + text(at) + " by " + nameOf(top) + ", not clicked";
  }
  // A menu's item chosen with the mouse in the panel's menu bar; empty, or
  // what went wrong.
  std::string menuItem(const char *menuName, const char *itemName) {
    auto *bar = panel->findChild<QMenuBar *>(QStringLiteral("MenuBar1"));
    QMenu *menu = App::get().menuBar().menu(QLatin1String(menuName));
    QAction *item = App::get().menuBar().item(QLatin1String(itemName));
    if (!bar || !menu || !item)
      return "!no menu " + std::string(menuName);
    // A menu the narrow bar has no room for is under its extension button.
    const QRect inBar = bar->actionGeometry(menu->menuAction());
    auto *extension = bar->findChild<QWidget *>(QStringLiteral("qt_menubar_ext_button"));
    const bool shown = bar->rect().contains(inBar);
    if (!shown && !(extension && extension->isVisible()))
      return "!the menu " + std::string(menuName) + " is not in the panel's menu bar";
    const QPoint title = shown ? onScreen(*bar, inBar.center()) : onScreen(*extension, extension->rect().center());
    if (std::string covered = coveredOnPanel(title); !covered.empty())
      return covered;
    click(title);
    // The menus are followed from a timer of their own: the extension's
    // menu runs a loop of its own, under which the waits here do not run.
    std::string wrong;
    int stage = shown ? 1 : 0; // 0: the extension's menu, 1: the menu, 2: the item clicked
    QElapsedTimer since;
    since.start();
    QTimer follow;
    follow.setInterval(25);
    QObject::connect(&follow, &QTimer::timeout, &follow, [&] {
      if (stage == 2)
        return;
      if (since.hasExpired(testsupport::kDesktopMs)) {
        wrong = std::string("!a click on ") +
                (stage == 0 ? "the menu bar's extension" : "the menu " + std::string(menuName)) + " did not open it; " +
                stackingText();
        stage = 2;
        while (QWidget *popup = QApplication::activePopupWidget())
          popup->close();
        return;
      }
      auto *open = qobject_cast<QMenu *>(QApplication::activePopupWidget());
      if (stage == 0 && open && open->isVisible() && open->actions().contains(menu->menuAction()) &&
          x.windowManagerCaughtUp()) {
        stage = 1;
        click(open->mapToGlobal(open->actionGeometry(menu->menuAction()).center()));
      } else if (stage == 1 && menu->isVisible() && x.windowManagerCaughtUp()) {
        stage = 2;
        click(menu->mapToGlobal(menu->actionGeometry(item).center()));
      }
    });
    follow.start();
    testsupport::waitUntil([&] { return stage == 2; }, testsupport::kDesktopMs + 5000);
    return wrong;
  }
  // A real click on the veil button; what it did, or what went wrong.
  std::string veilButton(bool shift) {
    if (!testsupport::waitUntil([] { return Fncts::AinitProg && !WinTransp::get().TimerDrapWinT->isActive(); },
                                testsupport::kDesktopMs))
      return "!the veil's activation guard did not end";
    int clicks = 0;
    const QObject counting;
    // counting, declared after clicks, ends the connection first.
    QObject::connect(panel->SegButtFront, &QToolButton::clicked, &counting,
                     [&] { ++clicks; }); // clazy:exclude=lambda-in-connect
    WinTransp &veil = WinTransp::get();
    const bool wasShown = veil.isVisible(), wasFull = veil.fullScreenState();
    const QPoint at = onScreen(*panel->SegButtFront, panel->SegButtFront->rect().center());
    QWidget *top = windowAt(at);
    if (std::string covered = coveredOnPanel(at); !covered.empty())
      return covered;
    holding(shift ? std::vector<unsigned>{kShift} : std::vector<unsigned>{}, [&] {
      click(at);
      testsupport::waitUntil([&] { return clicks > 0; }, testsupport::kDesktopMs);
    });
    if (clicks == 0)
      return "!the click at " + text(at) + " did not reach the panel's veil button (on top there: " + nameOf(top) +
             "); " + stackingText();
    const std::string did =
        "veil " + std::string(wasShown ? "shown" : "hidden") + (wasFull ? " full screen" : "") + " -> ";
    if (!testsupport::waitUntil(
            [&] {
              return shift && wasShown ? veil.fullScreenState() != wasFull && veil.isVisible()
                                       : shift || veil.isVisible() != wasShown;
            },
            testsupport::kDesktopMs))
      return "!" + did + "the click did nothing (shown " + std::to_string(veil.isVisible()) + ", full screen " +
             std::to_string(veil.fullScreenState()) + ")";
    return did + (veil.isVisible() ? "shown" : "hidden") + (veil.fullScreenState() ? " full screen" : "");
  }
  // Waits for the blocking window the last act opens; the steps taken
  // inside its loop have run when this wait ends (or, the walk over, the
  // walk has closed it).
  // (`before`: the steps done when the act began.)
  std::string opensBlocking(const char *what, const std::function<bool()> &seen, int before) {
    bool up = false;
    testsupport::waitUntil(
        [&] {
          up = up || seen() || walk_->stepsDone() != before || walk_->closedAtEnd();
          return up;
        },
        testsupport::kDesktopMs);
    return up ? std::string("opened ") + what : std::string("!") + what + " did not come up";
  }
  // What a step did to the window, and, when the window allows a minimise
  // and is minimised now, the user bringing it back from the task bar; or
  // the fault met on the way. (`fromTaskBar`: the user minimised it from a
  // task bar, which lists the windows of every workspace.)
  std::string backFromTaskBar(QWidget &w, std::string did, bool fromTaskBar = false) {
    if (!boxesOf(w).minimise)
      return did;
    const std::string restored = restoredFromTaskBar(w, fromTaskBar);
    return !restored.empty() && restored.front() == '!' ? restored : did + restored;
  }
  // The window manager may have minimised a window that allows it: the
  // user brings it back from the task bar. One the user minimised from the
  // task bar is brought back from there wherever it is: left minimised on
  // another workspace, it would be found so on the user's way back there.
  std::string restoredFromTaskBar(QWidget &w, bool fromTaskBar) {
    if (!settled())
      return "!no answer from the window manager";
    // A window manager that draws the minimise takes a moment over it.
    const auto minimised = [&] {
      const QList<unsigned long> state = x.longs(w.winId(), "WM_STATE");
      return x.hasWmState(w.winId(), "_NET_WM_STATE_HIDDEN") || (!state.isEmpty() && state.first() == 3);
    };
    // A window on another workspace may read as minimised (mutter has it
    // so): the user does not see it, nor brings it back from there.
    if (!onUsersDesktop(w) && !fromTaskBar)
      return {};
    testsupport::waitUntil(minimised, kNoteMs);
    if (!minimised())
      return {};
    desk.activate(w.winId());
    if (!testsupport::waitUntil([&] { return managed(w) && !minimised(); }, testsupport::kDesktopMs))
      return "!" + nameOf(&w) + " did not come back from the task bar";
    userDesktop = currentDesktop(); // the task bar takes the user to it
    return ", restored from the task bar";
  }

  // --- The walk ---

  void addCommands(Walk &walk) {
    // The program's own commands, by real clicks on the panel.
    walk.add(
        {"the veil button", [&] { return panelMayBeReached(); }, [&](std::mt19937 &) { return veilButton(false); }, 3});
    walk.add({"Shift + the veil button", [&] { return panelMayBeReached(); },
              [&](std::mt19937 &) { return veilButton(true); }, 3});
    walk.add({"About, from the Aide menu", [&] { return panelMayBeReached(); },
              [&](std::mt19937 &) {
                const int before = walk_->stepsDone();
                const std::string wrong = menuItem("AideMenu", "AppleApropos");
                return wrong.empty() ? opensBlocking(
                                           "About", [&] { return about() != nullptr; }, before)
                                     : wrong;
              }});
    walk.add({"the colour dialog, from the shape colour button", [&] { return panelMayBeReached(); },
              [&](std::mt19937 &) {
                const QPoint at = onScreen(*panel->PushButtSelColRect, panel->PushButtSelColRect->rect().center());
                if (std::string covered = coveredOnPanel(at); !covered.empty())
                  return covered;
                const int before = walk_->stepsDone();
                click(at);
                return opensBlocking(
                    "the colour dialog", [&] { return colourDialog() != nullptr; }, before);
              }});
    walk.add({"the preferences, from the menu", [&] { return panelMayBeReached(); },
              [&](std::mt19937 &) -> std::string {
                const std::string wrong = menuItem("EditMenu", "ApplePrefs");
                if (!wrong.empty())
                  return wrong;
                if (!testsupport::waitUntil([] { return WinPref::existing() && WinPref::existing()->isVisible(); },
                                            testsupport::kDesktopMs))
                  return "!the preferences did not come up";
                return {};
              }});
    walk.add(
        {"the key viewer, from the menu (shown or closed)", [&] { return panelMayBeReached(); },
         [&](std::mt19937 &) -> std::string {
           const bool was = WinKey::existing() && WinKey::existing()->isVisible();
           const std::string wrong = menuItem("FichMenu", "FichWinKey");
           if (!wrong.empty())
             return wrong;
           if (!testsupport::waitUntil([&] { return (WinKey::existing() && WinKey::existing()->isVisible()) != was; },
                                       testsupport::kDesktopMs))
             return "!the key viewer was not " + std::string(was ? "closed" : "shown");
           return was ? "closed" : "shown";
         }});
    walk.add({"the blocking window closed by its key (Return on About, Escape on the colour dialog)",
              [&] { return blockingUp(); },
              [&](std::mt19937 &) -> std::string {
                QPointer<QWidget> b = blocking();
                const std::string name = nameOf(b);
                // The user types once the window has the keyboard: a window
                // manager may give a window it shows the keyboard a moment
                // later (mutter), and a key before then goes to the window
                // that had it (the panel, which the blocking window blocks).
                // One that never gets the keyboard still fails.
                testsupport::waitUntil(
                    [&] { return !b || (x.inputFocus() == b->winId() && QApplication::activeWindow() == b); },
                    testsupport::kDesktopMs);
                x.tap(b == about() ? kReturn : kEscape); // About's Escape is bound to no button
                if (!testsupport::waitUntil([&] { return !b || !b->isVisible(); }, testsupport::kDesktopMs))
                  return "!" + name + " is still open: the key did not reach it (the keyboard on " +
                         nameOf(QApplication::focusWidget() ? QApplication::focusWidget()->window() : nullptr) + ")";
                return name + " closed";
              },
              3});
    // A task bar's and a pager's requests.
    walk.add({"the desktop closes a window (task bar)",
              // Not while a window blocks the program: Qt lets no close through
              // to a window that a modal one blocks.
              [&] {
                return !blocking() && !shownWhere([&](QWidget *w) {
                                         return w == WinPref::existing() || w == WinKey::existing();
                                       }).empty();
              },
              [&](std::mt19937 &r) -> std::string {
                // The key viewer is deleted as it closes.
                QPointer<QWidget> w = pick(
                    r, shownWhere([&](QWidget *v) { return v == WinPref::existing() || v == WinKey::existing(); }));
                const std::string name = nameOf(w);
                desk.close(w->winId());
                if (!testsupport::waitUntil([&] { return !w || !w->isVisible(); }, testsupport::kDesktopMs))
                  return "!" + name + " did not close";
                return name;
              }});
    walk.add({"a state asked by a pager or a key (_NET_WM_STATE)", [&] { return !blocking() || blockingUp(); },
              [&](std::mt19937 &r) {
                QWidget *w = pick(r, shownWhere([&](QWidget *v) { return managed(*v) || v == panel; }));
                if (!w)
                  return std::string("nothing shown");
                static const char *const kinds[][2] = {{"_NET_WM_STATE_MAXIMIZED_VERT", nullptr},
                                                       {"_NET_WM_STATE_MAXIMIZED_HORZ", nullptr},
                                                       {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"},
                                                       {"_NET_WM_STATE_FULLSCREEN", nullptr}};
                static const char *const actions[] = {"remove", "add", "toggle"};
                const int kind = std::uniform_int_distribution<int>(0, 3)(r);
                const int action = std::uniform_int_distribution<int>(0, 2)(r);
                const long was = desktopOf(*w);
                const bool awayMadeFullScreen = kind == 3 && action != DesktopX::Remove && !onUsersDesktop(*w);
                desk.state(w->winId(), DesktopX::StateAction(action), kinds[kind][0], kinds[kind][1]);
                const std::string out = std::string(actions[action]) + " " + kinds[kind][0] +
                                        (kinds[kind][1] ? " + HORZ" : "") + " on " + nameOf(w);
                if (!GetParam().followsFullScreen || !awayMadeFullScreen)
                  return out;
                const std::string followed = followedTo(was);
                return !followed.empty() && followed.front() == '!' ? followed : out + followed;
              },
              4});
    walk.add({"minimise from the task bar (WM_CHANGE_STATE)", [&] { return !blocking() || blockingUp(); },
              [&](std::mt19937 &r) {
                QWidget *w = pick(r, shownWhere([&](QWidget *v) { return managed(*v); }));
                if (!w)
                  return std::string("nothing managed");
                desk.iconify(w->winId());
                return backFromTaskBar(*w, nameOf(w), true);
              },
              2});
    walk.add({"a window activated from the task bar (_NET_ACTIVE_WINDOW)", [&] { return !blocking() || blockingUp(); },
              [&](std::mt19937 &r) -> std::string {
                QWidget *w = pick(r, shownWindows());
                if (!w)
                  return std::string("nothing shown");
                desk.activate(w->winId());
                if (!settled())
                  return "!no answer from the window manager";
                userDesktop = currentDesktop(); // the task bar takes the user to the window
                return nameOf(w) + ", the user on workspace " + std::to_string(userDesktop);
              },
              2});
    walk.add({"a window moved to another workspace by a pager (_NET_WM_DESKTOP)",
              [&] { return desktops() > 1 && (!blocking() || blockingUp()); },
              [&](std::mt19937 &r) {
                QWidget *w = pick(r, shownWindows());
                if (!w)
                  return std::string("nothing shown");
                const long to = (userDesktop + std::uniform_int_distribution<long>(1, desktops() - 1)(r)) % desktops();
                desk.toDesktop(w->winId(), to);
                const std::string out = nameOf(w) + " to workspace " + std::to_string(to);
                if (!followsWhenSent(w))
                  return out;
                const std::string followed = followedTo(to);
                return !followed.empty() && followed.front() == '!' ? followed : out + followed;
              },
              2});
    walk.add({"a workspace switch by a pager (_NET_CURRENT_DESKTOP)",
              [&] { return desktops() > 1 && (!blocking() || blockingUp()); },
              [&](std::mt19937 &r) {
                long to = (userDesktop + std::uniform_int_distribution<long>(1, desktops() - 1)(r)) % desktops();
                // Half of the time back where the panel is.
                if (const long p = desktopOf(*panel);
                    p >= 0 && p != userDesktop && std::uniform_int_distribution<int>(0, 1)(r))
                  to = p;
                desk.switchTo(to);
                userDesktop = to;
                return "to workspace " + std::to_string(to);
              },
              3});
    walk.add({"a window moved by a pager (_NET_MOVERESIZE_WINDOW)", [&] { return !blocking() || blockingUp(); },
              [&](std::mt19937 &r) {
                // The windowed veil's place is the user's to choose: a pager
                // moves it only while it is full screen.
                QWidget *w = pick(r, shownWhere([&](QWidget *v) {
                                    return v != WinTransp::existing() || WinTransp::get().fullScreenState();
                                  }));
                if (!w)
                  return std::string("nothing shown");
                const QSize size = w == WinTransp::existing() ? veilRect.size() : w->size();
                const QPoint to = anywhereIn(r, screen().adjusted(60, 60, -60 - size.width(), -60 - size.height()));
                desk.moveResize(w->winId(), QRect(to, size));
                return nameOf(w) + " to " + text(QRect(to, size));
              }});
    // The user's own hand: a title bar dragged.
    walk.add({"a title bar dragged", [&] { return !blocking() || blockingUp(); },
              [&](std::mt19937 &r) -> std::string {
                QWidget *w = pick(r, withTitleBar());
                if (!w)
                  return "no title bar to drag";
                const std::optional<QPoint> grab = titleBarPoint(*w);
                if (!grab)
                  return "the title bar of " + nameOf(w) + " is covered";
                const QRect f = frame(*w);
                const QPoint by =
                    anywhereIn(r, screen().adjusted(40, 40, -40 - f.width(), -40 - f.height())) - f.topLeft();
                press(*grab);
                for (int i = 1; i <= 6; ++i) {
                  x.moveTo(*grab + by * i / 6);
                  QTest::qWait(15);
                }
                x.button(1, false);
                if (!settled())
                  return "!no answer from the window manager";
                if (w == WinTransp::existing() && !WinTransp::get().fullScreenState())
                  veilRect.moveTopLeft(desk.rect(w->winId()).topLeft()); // where the user left it
                return nameOf(w) + " by " + text(by);
              },
              3});
    // The window manager's own keys, on the window the user clicked last.
    const testsupport::WindowManagerKeys *keys = testsupport::keysOf(GetParam().wm);
    for (const WmKey &key : kWmKeys) {
      const char *chord = keys ? keys->*key.chord : "";
      if (!chord || !*chord)
        continue;
      walk.add({std::string("the window manager's key ") + chord + " (" + key.what + ")",
                [&] { return !blocking() || blockingUp(); },
                [&, &key = key, chord](std::mt19937 &r) -> std::string {
                  QWidget *w = pick(r, withTitleBar());
                  if (!w)
                    return "no window to press it on";
                  const std::optional<QPoint> title = titleBarPoint(*w);
                  if (!title)
                    return "the title bar of " + nameOf(w) + " is covered";
                  click(*title);
                  if (!settled())
                    return "!no answer from the window manager";
                  testsupport::pressChord(x, chord);
                  std::string out = "on " + nameOf(w);
                  if (key.movesTheUser) {
                    // A window manager whose keys come through a daemon of
                    // its session (KWin's) switches a moment later.
                    const long before = currentDesktop();
                    testsupport::waitUntil([&] { return currentDesktop() != before; }, kKeyDaemonMs);
                    if (!settled())
                      return "!no answer from the window manager";
                    userDesktop = currentDesktop();
                    out += ", the user on workspace " + std::to_string(userDesktop);
                  } else if (key.sends != Sends::Nowhere && followsWhenSent(w)) {
                    const long to = key.sends == Sends::ToSecond ? 1 : (userDesktop + 1) % desktops();
                    const std::string followed = followedTo(to);
                    if (!followed.empty() && followed.front() == '!')
                      return followed;
                    out += followed;
                  }
                  return backFromTaskBar(*w, out);
                },
                2});
    }
  }

  void addInvariants(Walk &walk) {
    walk.check({"the user stays on the workspace they chose", [&]() -> std::string {
                  if (desktops() < 2 || currentDesktop() == userDesktop)
                    return {};
                  return "the user is on workspace " + std::to_string(currentDesktop()) + ", not " +
                         std::to_string(userDesktop);
                }});
    walk.check({"a blocking window and its owner on the user's workspace and shown", [&]() -> std::string {
                  QWidget *b = blocking();
                  if (!b)
                    return {};
                  QWidget *owner = ownerOf(*b);
                  for (QWidget *w : {b, owner}) {
                    if (!w->isVisible() || !managed(*w) || x.hasWmState(w->winId(), "_NET_WM_STATE_HIDDEN"))
                      return nameOf(w) + " is not shown (" + shownText(*w) + ")";
                    if (!onUsersDesktop(*w))
                      return nameOf(w) + " is on workspace " + std::to_string(desktopOf(*w)) + ", the user on " +
                             std::to_string(userDesktop);
                  }
                  if (desk.serverIndex(b->winId()) < desk.serverIndex(owner->winId()))
                    return nameOf(b) + " is behind " + nameOf(owner) + "; " + stackingText();
                  return {};
                }});
    walk.check({"no state held that a window refuses", [&]() -> std::string {
                  for (QWidget *w : shownWindows()) {
                    const WindowBoxes::Boxes boxes = boxesOf(*w);
                    const bool fullScreenAsked = w == WinTransp::existing() && WinTransp::get().fullScreenState();
                    if (!boxes.maximise && (x.hasWmState(w->winId(), "_NET_WM_STATE_MAXIMIZED_VERT") ||
                                            x.hasWmState(w->winId(), "_NET_WM_STATE_MAXIMIZED_HORZ")))
                      return nameOf(w) + " is maximised at " + text(desk.rect(w->winId()));
                    if (!fullScreenAsked && x.hasWmState(w->winId(), "_NET_WM_STATE_FULLSCREEN"))
                      return nameOf(w) + " is full screen, which the program did not ask for";
                    if (!boxes.minimise && onUsersDesktop(*w) &&
                        (x.hasWmState(w->winId(), "_NET_WM_STATE_HIDDEN") || !managed(*w)))
                      return nameOf(w) + " is minimised or not shown (" + shownText(*w) + ")";
                  }
                  return {};
                }});
    walk.check({"the veil as the program says: full screen, or at its windowed rectangle", [&]() -> std::string {
                  WinTransp &veil = WinTransp::get();
                  if (veil.windowedRect() != veilRect)
                    return "the program keeps " + text(veil.windowedRect()) + " for the windowed rectangle, the user " +
                           "left it at " + text(veilRect);
                  if (!veil.isVisible())
                    return {};
                  const QRect onServer = desk.rect(veil.winId());
                  const bool fullOnScreen = x.hasWmState(veil.winId(), "_NET_WM_STATE_FULLSCREEN");
                  const bool yielded =
                      GetParam().fullScreenYieldsToBlocking && blocking() && !fullOnScreen && onServer == veilRect;
                  if (veil.fullScreenState() && (!fullOnScreen || onServer != screen()) && !yielded)
                    return "the program says full screen, the screen shows the veil at " + text(onServer) +
                           (fullOnScreen ? " (full screen)" : " (not full screen)");
                  if (!veil.fullScreenState() && (fullOnScreen || onServer != veilRect))
                    return "the program says windowed at " + text(veilRect) + ", the screen shows it at " +
                           text(onServer) + (fullOnScreen ? " (full screen)" : "");
                  return {};
                }});
    // A state the program brings back, in a round trip or two (a window
    // manager may minimise the panel with the veil it is kept in front of);
    // what a click reaches is looked at once it is shown.
    walk.check({"the panel shown, where the user has it", [&]() -> std::string {
                  if (blocking() || !onUsersDesktop(*panel))
                    return {};
                  if (!managed(*panel) || x.hasWmState(panel->winId(), "_NET_WM_STATE_HIDDEN"))
                    return "the panel is not shown (" + shownText(*panel) + ")";
                  return {};
                }});
    walk.check({"the panel, or the window that blocks it, in front and clickable",
                [&]() -> std::string {
                  QWidget *b = blocking();
                  if (b)
                    return clickReaches(*b);
                  if (!onUsersDesktop(*panel))
                    return {}; // the panel is on another workspace, where the user put it
                  if (!managed(*panel) || x.hasWmState(panel->winId(), "_NET_WM_STATE_HIDDEN"))
                    return "the panel is not shown (" + shownText(*panel) + ")";
                  WinTransp &veil = WinTransp::get();
                  if (veil.isVisible() && onUsersDesktop(veil) &&
                      (veil.fullScreenState() || !GetParam().keepsNoWindowAbove) &&
                      desk.serverIndex(panel->winId()) < desk.serverIndex(veil.winId()))
                    return "the panel is behind the veil; " + stackingText();
                  if (!harmlessPoint(*panel) && coveredOnlyByToolWindows(*panel))
                    return {};
                  return clickReaches(*panel);
                },
                false});
  }

  // What the quit writes.
  QString written() {
    Shell::get().PrefsSauver();
    QFile file(QDir(Fncts::DossierPref).filePath(QStringLiteral("Quorvane Prefs.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  // A walk of that length from that seed, then the quit's writing.
  void walkFrom(std::uint32_t seed, int steps) {
    Walk walk(text(wm.name()), seed, steps);
    walk_ = &walk;
    walk.settleWith([&] { return settled(); });
    walk.blockingWith([&] { return blockingUp(); },
                      [&] {
                        if (QColorDialog *c = colourDialog())
                          c->reject();
                        else if (WinInfos *a = about())
                          a->FermeFentr();
                      });
    addCommands(walk);
    addInvariants(walk);
    const bool held = walk.run(steps * 25000);
    EXPECT_TRUE(held) << walk.report();
    if (!held)
      return;
    // The quit, once the desktop is done with the last step.
    ASSERT_TRUE(settled());
    const bool fullScreen = WinTransp::get().fullScreenState();
    const QString prefs = written();
    const QString rectLine = QStringLiteral("Fenetre WinTransp :@: %1,%2,%3,%4\n")
                                 .arg(veilRect.x())
                                 .arg(veilRect.y())
                                 .arg(veilRect.width())
                                 .arg(veilRect.height());
    EXPECT_TRUE(prefs.contains(rectLine))
        << "the quit did not write " << qPrintable(rectLine) << qPrintable(prefs) << walk.report();
    EXPECT_TRUE(prefs.contains(QStringLiteral("WinTransp PleinEcran :@: ") +
                               (fullScreen ? QStringLiteral("True") : QStringLiteral("False"))))
        << walk.report();
    std::cout << "[ walk     ] " << text(wm.name()) << ", seed " << seed << ": " << walk.stepsDone()
              << " steps, every invariant held\n";
    if (qgetenv("QV_WALK_LOG") == "1") // the steps of a walk that held too
      std::cout << walk.report();
  }
};

} // namespace

TEST_P(DesktopWalkX11, EveryInvariantHoldsAlongTheWalk) {
  const std::vector<std::uint32_t> &seeds = GetParam().seeds;
  if (!qEnvironmentVariableIsEmpty("QV_WALK_SEED")) {
    walkFrom(testsupport::walkSeed(0), testsupport::walkSteps(kShortWalk));
    return;
  }
  // Each fixed seed from the same start: the program as it starts.
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    if (i > 0) {
      TearDown();
      SetUp();
      if (HasFatalFailure() || IsSkipped())
        return;
    }
    walkFrom(seeds[i], testsupport::walkSteps(kShortWalk));
    if (HasFailure())
      return;
  }
}

INSTANTIATE_TEST_SUITE_P(, DesktopWalkX11, ::testing::ValuesIn(kWorlds),
                         [](const ::testing::TestParamInfo<World> &info) { return std::string(info.param.name); });
