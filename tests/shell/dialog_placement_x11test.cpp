// Every command that opens a dialog or a box, from each window that can
// start it, under each window manager, with the desktop's real dialogs and
// real X input: the dialog comes up centred, on the size it is shown at,
// over the window it concerns (kept on the screen), in front of the panel
// the desktop keeps above the other windows, with the keyboard; the colour
// picker comes alone, with no empty window of the desktop's beside it.
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "capture/WinCapt.h"
#include "gallery/window/WinGalr.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "measure/update/VersionCheck.h"
#include "platform/KeyState.h"
#include "platform/widgets/QtDialogs.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "text/Localisation.h"
#include "util/Fncts.h"
#include "util/WinModalColor.h"

#include "../measure/panel_wm_fixture.h"
#include "DesktopWalk.h"
#include "DragSource.h"
#include "I3Floating.h"
#include "QtPrint.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <functional>
#include <optional>

namespace {

using testsupport::WindowManager;

// X key codes, as a keyboard sends them.
constexpr unsigned kControl = 37, kShift = 50, kAlt = 64, kLetterO = 32, kLetterS = 39, kLetterI = 31;

enum class Win { Panel, Editor, Gallery, Veil, Prefs };

const char *nameOf(Win w) {
  switch (w) {
  case Win::Panel:
    return "the panel";
  case Win::Editor:
    return "the editor";
  case Win::Gallery:
    return "the gallery window";
  case Win::Veil:
    return "the veil";
  case Win::Prefs:
    return "the preferences";
  }
  return "?";
}

class DialogPlacementX11 : public PanelUnderWindowManager<>, public ::testing::WithParamInterface<WindowManager> {
protected:
  DialogPlacementX11() : PanelUnderWindowManager(GetParam()) {}

  testsupport::DesktopX desktop;
  platform::QtDialogs realDialogs;
  platform::QtKeyState realKeys; // the modifiers the X input holds
  std::optional<platform::ScopedOverrides> real;
  QTemporaryDir dir;
  WinMain *panel = nullptr;
  WinCapt *editor = nullptr;
  QString shown, notes;
  QTimer stray;
  bool looking = false; // a row looks at the dialogs that come

  void SetUp() override {
    PanelUnderWindowManager::SetUp();
    if (HasFatalFailure())
      return;
    real.emplace(platform::Overrides{.keys = &realKeys, .dialogs = &realDialogs});
    // As the program's main and opening have it.
    FileTypes::Initialize();
    Fncts::SetFilterTranslator(&FileTypes::QtNameFilters);
    Shell::get().AddMenuHandlers();
    panel = &WinMain::get();
    // Under i3 the program's windows float as the README's i3 user has them
    // (tiled, the editor would change its size under a dialog whenever a
    // window comes or goes beside it).
    if (GetParam() == WindowManager::I3) {
      const std::string wrong = testsupport::floatTheProgramUnderI3(x, *panel);
      ASSERT_TRUE(wrong.empty()) << wrong;
    }
    App::get().DossImg = dir.path();
    WinPref::get().CheckBoxAffApEnreg->setChecked(false);
    shown = dir.filePath(QStringLiteral("vue.png"));
    QImage p(40, 30, QImage::Format_RGB32);
    p.fill(Qt::yellow);
    ASSERT_TRUE(p.save(shown));
    notes = dir.filePath(QStringLiteral("notes.txt"));
    QFile f(notes);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    editor = &WinCapt::get();
    editor->Img.markClean();
    editor->ActOuvrF(shown);
    // The editor at the screen's left, the panel at its top right, the
    // gallery window where the window manager puts it: far apart.
    editor->move(60, 90);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor, testsupport::kDesktopMs));
    // A dialog that comes after the one a row looks at (a second box of
    // the same act) is closed at once: none is ever left waiting.
    stray.setInterval(50);
    QObject::connect(&stray, &QTimer::timeout, &stray, [this] {
      if (!looking)
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()); d && d->isVisible())
          d->reject();
    });
    stray.start();
  }
  void TearDown() override {
    stray.stop();
    releaseModifiers();
    if (editor)
      editor->Img.markClean();
    Fncts::DrapMenu = true;
    real.reset();
    PanelUnderWindowManager::TearDown();
  }

  void releaseModifiers() {
    for (unsigned k : {kControl, kShift, kAlt})
      x.key(k, false);
  }
  qsizetype stackIndex(const QWidget *w) { return x.stacking().indexOf(w->winId()); }
  // The window with its frame, as the server and the window manager have
  // it (a window manager's frame can leave Qt with another idea of the
  // place); none while the window manager has not framed it. A window
  // manager that does not publish its frames (i3 lists no
  // _NET_FRAME_EXTENTS among what it supports) has them as the server does:
  // the root's child that holds the window.
  std::optional<QRect> frameOnScreen(const QWidget *w) {
    if (!x.longs(x.root(), "_NET_SUPPORTED").contains(x.atom("_NET_FRAME_EXTENTS"))) {
      const unsigned long frame = desktop.frameOf(w->winId());
      if (!frame || frame == w->winId())
        return std::nullopt;
      return desktop.rect(frame);
    }
    const QList<unsigned long> e = x.longs(w->winId(), "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    if (e.size() != 4)
      return std::nullopt;
    const QRect inside(x.origin(w->winId()), w->size());
    return inside.adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
  }
  QWidget *window(Win w) {
    switch (w) {
    case Win::Panel:
      return panel;
    case Win::Editor:
      return editor;
    case Win::Gallery:
      return &WinGalr::get();
    case Win::Veil:
      return &WinTransp::get();
    case Win::Prefs:
      return &WinPref::get();
    }
    return nullptr;
  }
  // The user works in that window: shown, in front, active.
  void workIn(Win w) {
    if (w == Win::Veil) {
      if (!panel->SegButtFront->isChecked())
        x.click(panel->SegButtFront->mapToGlobal(panel->SegButtFront->rect().center()));
      ASSERT_TRUE(testsupport::waitUntil([&] { return WinTransp::existing() && WinTransp::get().isVisible(); },
                                         testsupport::kDesktopMs));
    }
    QWidget *target = window(w);
    Fncts::ShowToFront(target);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(target, testsupport::kDesktopMs));
    // Active for Qt and for the window manager, which gives the keyboard:
    // Qt takes the window under a modal dialog for active again as soon as
    // the dialog closes, while the window manager may still have the closed
    // dialog for active a while, the keys typed meanwhile going nowhere
    // (mutter).
    QElapsedTimer asked;
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
          const bool active = target->isActiveWindow() && x.longs(x.root(), "_NET_ACTIVE_WINDOW").value(0) ==
                                                              static_cast<unsigned long>(target->winId());
          if (!active && (!asked.isValid() || asked.elapsed() > 250)) {
            asked.start();
            target->activateWindow();
          }
          return active && stackIndex(target) >= 0;
        },
        testsupport::kDesktopMs))
        << "working in " << nameOf(w) << ", the window manager's active window "
        << x.longs(x.root(), "_NET_ACTIVE_WINDOW").value(0);
  }
  void shortcut(std::initializer_list<unsigned> modifiers, unsigned key) {
    for (unsigned m : modifiers)
      x.key(m, true);
    x.tap(key);
    for (unsigned m : modifiers)
      x.key(m, false);
  }
  // A click on a control where the server has it, once the window manager
  // has placed its window: Qt may not have heard yet where the window
  // manager put a window just shown (KWin centres the preferences while Qt
  // still has them at 0,0), and a user clicks on what they see.
  void click(QWidget *w) {
    QWidget *top = w->window();
    if (!x.windowManagerCaughtUp())
      ADD_FAILURE() << "no answer from the window manager before a click on " << qPrintable(w->objectName());
    x.click(x.origin(top->winId()) + w->mapTo(top, w->rect().center()));
  }
  // A click with a modifier held until the dialog it opens is up.
  void clickHolding(unsigned modifier, QWidget *w) {
    x.key(modifier, true);
    click(w);
  }
  // A menu's item chosen with the mouse in that window's menu bar.
  void menuItem(Win w, const char *menuName, const char *itemName) {
    auto *bar = window(w)->findChild<QMenuBar *>(QStringLiteral("MenuBar1"));
    ASSERT_NE(bar, nullptr);
    QMenu *menu = App::get().menuBar().menu(QLatin1String(menuName));
    QAction *item = App::get().menuBar().item(QLatin1String(itemName));
    ASSERT_TRUE(menu && item);
    x.click(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center()));
    ASSERT_TRUE(testsupport::waitUntil([&] { return menu->isVisible(); }, testsupport::kDesktopMs));
    ASSERT_TRUE(x.windowManagerCaughtUp()); // the menu where the server has it
    x.click(menu->mapToGlobal(menu->actionGeometry(item).center()));
  }

  struct Seen {
    bool shown = false;  // a dialog of the kind came up
    bool placed = false; // centred over the window, in front of the panel
    bool hostManaged = false;
    bool keyboard = false;   // the dialog has the keyboard
    unsigned long focus = 0; // the window that has it
    std::string where;
  };
  // Where a dialog of that size comes up over that window's frame: centred,
  // kept on the screen.
  static QRect expectedPlace(const QRect &owner, QSize size, const QRect &area) {
    QRect place(QPoint(), size);
    place.moveCenter(owner.center());
    place.moveLeft(std::max(area.left(), std::min(place.left(), area.right() + 1 - place.width())));
    place.moveTop(std::max(area.top(), std::min(place.top(), area.bottom() + 1 - place.height())));
    return place;
  }
  // Runs the act; once a dialog of the class named is up, managed and laid
  // out where the server has it, and has stayed there a moment, notes
  // where it is against the window it concerns, then closes it. A box
  // whose button `through` names comes first and gets the user's click.
  Seen whileOpen(const char *kind, Win over, const std::function<void()> &act, const QString &through = {}) {
    Seen seen;
    bool done = false, passed = through.isEmpty();
    QElapsedTimer clock;
    clock.start();
    QRect last;
    qint64 stillSince = -1, clickedAt = -1;
    QTimer tick;
    tick.setInterval(25);
    QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
      if (done)
        return;
      QWidget *box = QApplication::activeModalWidget();
      if (clock.elapsed() > testsupport::kDesktopMs) { // never a dialog left open beyond the bound
        for (QWidget *w : QApplication::topLevelWidgets())
          if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible() && d != WinModalColor::existing())
            d->reject();
        done = true;
        looking = false;
        return;
      }
      auto *question = qobject_cast<QMessageBox *>(box);
      if (!passed && clickedAt >= 0 && !question)
        passed = true; // the question is answered
      if (!passed) {
        if (!question || !question->isVisible() || stackIndex(question) < 0 || !frameOnScreen(question))
          return;
        // Clicked where the server has the button, once the box is framed;
        // again after a while when the click came before the box was ready.
        if (clickedAt >= 0 && clock.elapsed() - clickedAt < 1000)
          return;
        for (QAbstractButton *b : question->buttons())
          if (b->text() == through && b->isVisible()) {
            clickedAt = clock.elapsed();
            x.click(x.origin(question->winId()) + b->mapTo(question, b->rect().center()));
          }
        return;
      }
      if (!box || !box->inherits(kind) || !box->isVisible() || stackIndex(box) < 0)
        return;
      const std::optional<QRect> framed = frameOnScreen(box);
      if (!framed)
        return;
      releaseModifiers();
      seen.shown = true;
      const QRect b = *framed;
      if (b != last) {
        last = b;
        stillSince = clock.elapsed();
        return;
      }
      if (clock.elapsed() - stillSince < 250)
        return;
      // The keyboard with the dialog, as the user types into it: given by
      // the window manager within a while of the dialog's coming.
      seen.focus = x.inputFocus();
      seen.keyboard = seen.focus == static_cast<unsigned long>(box->winId());
      if (!seen.keyboard && clock.elapsed() - stillSince < 2000)
        return;
      QWidget *owner = window(over);
      const QRect o = frameOnScreen(owner).value_or(owner->frameGeometry());
      const QRect area = owner->screen()->availableGeometry();
      const QPoint expected = expectedPlace(o, b.size(), area).center();
      const QPoint off = b.center() - expected;
      // Within a few pixels: the frame a window manager gives the dialog can
      // differ a little from the one of the window it comes over; half a
      // title bar is a dialog placed by its size without its frame.
      const bool centred = std::abs(off.x()) <= 8 && std::abs(off.y()) <= 8;
      const bool inFront = stackIndex(box) > stackIndex(panel);
      const WinModalColor *host = WinModalColor::existing();
      seen.hostManaged = host && host->internalWinId() && x.stacking().contains(host->internalWinId());
      seen.placed = centred && inFront;
      seen.where = QStringLiteral("dialog %1, %2 %3, off its place by (%4,%5), stacked %6, the panel %7")
                       .arg(shownRect(b), QLatin1String(nameOf(over)), shownRect(o))
                       .arg(off.x())
                       .arg(off.y())
                       .arg(stackIndex(box))
                       .arg(stackIndex(panel))
                       .toStdString();
      done = true;
      looking = false; // what comes next is closed as it comes
      static_cast<QDialog *>(box)->reject();
    });
    tick.start();
    looking = true;
    act();
    testsupport::waitUntil([&] { return done; }, 12000);
    tick.stop();
    looking = false;
    testsupport::waitUntil([] { return !QApplication::activeModalWidget(); }, testsupport::kDesktopMs);
    releaseModifiers();
    return seen;
  }
};

TEST_P(DialogPlacementX11, EachDialogComesUpCentredOverTheWindowItConcerns) {
  const auto galleryClosed = [] {
    if (WinGalr *g = WinGalr::existing())
      g->hide();
  };
  const auto veilOff = [&] {
    if (panel->SegButtFront->isChecked())
      click(panel->SegButtFront);
    testsupport::waitUntil([] { return !WinTransp::existing() || !WinTransp::get().isVisible(); },
                           testsupport::kDesktopMs);
  };
  const auto unsaved = [&] { editor->Img.markChanged(); };
  const struct Row {
    const char *what;
    const char *kind;
    Win from, over;
    std::function<void()> before; // the state the act starts from
    std::function<void()> act;
    QString through = {}; // a question's button clicked first
  } rows[] = {
      // The editor's commands.
      {"Ctrl+Shift+I, opening a picture",
       "QFileDialog",
       Win::Panel,
       Win::Editor,
       {},
       [&] {
         shortcut({kControl, kShift}, kLetterI);
       }},
      {"Ctrl+Shift+I, opening a picture",
       "QFileDialog",
       Win::Editor,
       Win::Editor,
       {},
       [&] {
         shortcut({kControl, kShift}, kLetterI);
       }},
      {"Ctrl+Shift+I, opening a picture",
       "QFileDialog",
       Win::Gallery,
       Win::Editor,
       {},
       [&] {
         shortcut({kControl, kShift}, kLetterI);
       }},
      {"Ctrl+Shift+I over an unsaved picture, once the question is answered", "QFileDialog", Win::Panel, Win::Editor,
       unsaved,
       [&] {
         shortcut({kControl, kShift}, kLetterI);
       },
       Localisation::Btn_Remplacer()},
      {"Ctrl+Shift+I over an unsaved picture: the question", "QMessageBox", Win::Panel, Win::Editor, unsaved,
       [&] {
         shortcut({kControl, kShift}, kLetterI);
       }},
      {"Ctrl+Shift+S, saving under a name",
       "QFileDialog",
       Win::Panel,
       Win::Editor,
       {},
       [&] {
         shortcut({kControl, kShift}, kLetterS);
       }},
      {"Ctrl+Shift+S, saving under a name",
       "QFileDialog",
       Win::Editor,
       Win::Editor,
       {},
       [&] {
         shortcut({kControl, kShift}, kLetterS);
       }},
      {"Shift + \"Enregistrer…\"",
       "QFileDialog",
       Win::Editor,
       Win::Editor,
       {},
       [&] { clickHolding(kShift, editor->PushButtSaveFich); }},
      {"Shift + \"Enregistrer…\", clicked while the panel is active",
       "QFileDialog",
       Win::Panel,
       Win::Editor,
       {},
       [&] { clickHolding(kShift, editor->PushButtSaveFich); }},
      {"Ctrl + \"Enregistrer…\"",
       "QFileDialog",
       Win::Editor,
       Win::Editor,
       {},
       [&] { clickHolding(kControl, editor->PushButtSaveFich); }},
      {"Ctrl+S onto a folder (the refusal)", "QMessageBox", Win::Panel, Win::Editor,
       [&] {
         editor->TxtFieldNomSauv->setText(QStringLiteral("Dossier"));
         QDir(dir.path()).mkdir(QStringLiteral("Dossier.png"));
       },
       [&] { shortcut({kControl}, kLetterS); }},
      {"a drop of a file that is no picture, dragged from another window",
       "QMessageBox",
       Win::Panel,
       Win::Editor,
       {},
       [&] {
         testsupport::dragAndDrop(
             x,
             [this] {
               auto *m = new QMimeData;
               m->setUrls({QUrl::fromLocalFile(notes)});
               return m;
             },
             editor->CanvImg->mapToGlobal(editor->CanvImg->rect().center()));
       }},
      {"the frame colour button",
       "QColorDialog",
       Win::Editor,
       Win::Editor,
       {},
       [&] { click(editor->PushButtSelColRect); }},
      {"\"Fichier › Quitter\" with an unsaved picture", "QMessageBox", Win::Panel, Win::Editor, unsaved,
       [&] { menuItem(Win::Panel, "FichMenu", "FichierQuitter"); }},
      {"\"Fichier › Quitter\" with an unsaved picture", "QMessageBox", Win::Editor, Win::Editor, unsaved,
       [&] { menuItem(Win::Editor, "FichMenu", "FichierQuitter"); }},
      {"the panel closed from the desktop with an unsaved picture", "QMessageBox", Win::Panel, Win::Editor, unsaved,
       [&] {
         testsupport::runTool(QStringLiteral("wmctrl"),
                              {QStringLiteral("-i"), QStringLiteral("-c"), QString::number(panel->winId())});
       }},
      // The gallery's commands, the first from a closed gallery window.
      {"Ctrl+O, \"Ajouter Fichier…\", the gallery window closed", "QFileDialog", Win::Editor, Win::Gallery,
       galleryClosed, [&] { shortcut({kControl}, kLetterO); }},
      {"Ctrl+O, \"Ajouter Fichier…\", the gallery window closed", "QFileDialog", Win::Veil, Win::Gallery, galleryClosed,
       [&] { shortcut({kControl}, kLetterO); }},
      {"Ctrl+O, \"Ajouter Fichier…\"", "QFileDialog", Win::Panel, Win::Gallery, veilOff,
       [&] { shortcut({kControl}, kLetterO); }},
      {"Ctrl+O, \"Ajouter Fichier…\"",
       "QFileDialog",
       Win::Gallery,
       Win::Gallery,
       {},
       [&] { shortcut({kControl}, kLetterO); }},
      {"Ctrl+Shift+O, \"Ajouter Dossier…\", the gallery window closed", "QFileDialog", Win::Editor, Win::Gallery,
       galleryClosed,
       [&] {
         shortcut({kControl, kShift}, kLetterO);
       }},
      {"\"Ajouter Album…\" from the menu",
       "QFileDialog",
       Win::Editor,
       Win::Gallery,
       {},
       [&] { menuItem(Win::Editor, "GalrMenu", "GalrChoiAlb"); }},
      {"the add-album button",
       "QFileDialog",
       Win::Gallery,
       Win::Gallery,
       {},
       [&] { click(WinGalr::get().PushButtAddAlb); }},
      {"a clipboard of no picture (the list's two-line box)", "QMessageBox", Win::Gallery, Win::Gallery,
       [&] { QGuiApplication::clipboard()->setText(notes); }, [&] { click(WinGalr::get().PushButtAddPressPap); }},
      // The panel's.
      {"the veil's background picture button",
       "QFileDialog",
       Win::Panel,
       Win::Panel,
       {},
       [&] { click(panel->PushButtImgFd); }},
      {"the shape colour button", "QColorDialog", Win::Panel, Win::Panel, veilOff,
       [&] { click(panel->PushButtSelColRect); }},
      {"the update check's answer",
       "QMessageBox",
       Win::Editor,
       Win::Panel,
       {},
       [&] {
         Fncts::AlertVerAjour = true;
         panel->URLCnctVerMaJ_Error(-1, QStringLiteral("Host not found"));
       }},
      // The preferences'.
      {"choosing the capture folder",
       "QFileDialog",
       Win::Prefs,
       Win::Prefs,
       {},
       [&] { click(WinPref::get().PushButt_ChoiDossCapt); }},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(std::string(r.what) + ", from " + nameOf(r.from));
    if (r.before)
      r.before();
    workIn(r.from);
    if (HasFatalFailure())
      return;
    const Seen seen = whileOpen(r.kind, r.over, r.act, r.through);
    EXPECT_TRUE(seen.shown) << "no " << r.kind;
    EXPECT_TRUE(seen.placed) << "not centred over " << nameOf(r.over) << ": " << seen.where;
    EXPECT_FALSE(seen.hostManaged) << "an empty window of the desktop's under the picker";
    EXPECT_TRUE(!seen.shown || seen.keyboard)
        << "the dialog came up without the keyboard, which is with " << seen.focus << ": " << seen.where;
    editor->Img.markClean();
    if (WinPref *prefs = WinPref::existing())
      prefs->hide();
  }
  veilOff();
}

// A window placed by the server before the program has read the report of
// it, as a window manager places a window it has just shown and tells the
// place after it has mapped the frame (fluxbox): a dialog opened over it at
// once comes up over where the screen shows the window. With no window
// manager, a move that another client asks is the server's at once.
using DialogOverAWindowJustPlaced = testsupport::WithoutWindowManager<>;

TEST_F(DialogOverAWindowJustPlaced, ComesUpOverWhereTheScreenShowsIt) {
  platform::QtDialogs realDialogs;
  const platform::ScopedOverrides real(platform::Overrides{.dialogs = &realDialogs});
  QWidget owner;
  owner.setGeometry(100, 100, 400, 300);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner, testsupport::kDesktopMs));
  ASSERT_TRUE(testsupport::waitUntil([&] { return owner.geometry().topLeft() == x.origin(owner.winId()); },
                                     testsupport::kDesktopMs));
  const QRect placed(900, 500, 400, 300);
  x.moveWindow(owner.winId(), placed.topLeft());
  std::optional<QRect> dialogAt;
  QElapsedTimer clock;
  clock.start();
  QTimer look;
  look.setInterval(25);
  QObject::connect(&look, &QTimer::timeout, &look, [&] {
    auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!d || !d->isVisible())
      return;
    if (d->windowHandle() && d->windowHandle()->isExposed())
      dialogAt = QRect(x.origin(d->winId()), d->size());
    if (dialogAt || clock.elapsed() > testsupport::kDesktopMs) // never a dialog left open beyond the bound
      d->reject();
  });
  look.start();
  Fncts::MyDialogLoad(QString(), QStringLiteral("Choisir"), QString(), &owner);
  look.stop();
  ASSERT_TRUE(dialogAt.has_value()) << "no dialog";
  const QPoint off = dialogAt->center() - placed.center();
  EXPECT_LE(off.manhattanLength(), 2) << "dialog " << qPrintable(shownRect(*dialogAt))
                                      << ", the window where the screen shows it " << qPrintable(shownRect(placed));
}

INSTANTIATE_TEST_SUITE_P(, DialogPlacementX11, ::testing::ValuesIn(testsupport::everyWindowManager()),
                         [](const ::testing::TestParamInfo<WindowManager> &info) {
                           return std::string(testsupport::worldOf(info.param)->name);
                         });

} // namespace
