// Under a real window manager (openbox): the program's dialogs come up in
// front of the measuring panel, which the desktop keeps above the other
// windows, and a real Escape closes them.
#include "app/App.h"
#include "capture/WinCapt.h"
#include "measure/WinMain.h"
#include "platform/widgets/QtDialogs.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "util/Fncts.h"
#include "util/plain/FnctsTesting.h"

#include "PictureBuilder.h"
#include "QtPrint.h"
#include "ShellWindowFixture.h"
#include "TestSupport.h"
#include "WindowManagerFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

constexpr unsigned kEscape = 9; // X key code of Escape

class DialogsWmX11 : public testsupport::UnderWindowManager<ShellWindowFixture> {
protected:
  App &app = App::get();
  WinCapt *c = nullptr;
  WinMain *panel = nullptr;
  bool panelShown = true; // false: the editor is the only window, as when it is the start window

  void SetUp() override {
    UnderWindowManager::SetUp();
    if (HasFatalFailure())
      return;
    app.DossImg = dir.path();
    WinPref::get().CheckBoxAffApEnreg->setChecked(false);
    panel = &WinMain::get();
    if (panelShown) {
      panel->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, testsupport::kDesktopMs));
    }
    c = &WinCapt::get();
    c->Img.markClean();
    c->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c, testsupport::kDesktopMs));
    ASSERT_TRUE(testsupport::waitUntil([&] { return (!panelShown || stackIndex(panel) >= 0) && stackIndex(c) >= 0; },
                                       testsupport::kDesktopMs));
  }
  void TearDown() override {
    if (!c) { // the set-up stopped before the windows were made
      ShellWindowFixture::TearDown();
      return;
    }
    Fncts::testing::SetWriteRefusal(nullptr);
    app.MailboxIdle();
    Fncts::DrapMenu = true;
    c->Img.markClean();
    c->Img.resetSize();
    c->DebutCapt(QString(), false, false);
    c->hide();
    panel->hide();
    QTest::qWait(50);
    ShellWindowFixture::TearDown();
  }

  qsizetype stackIndex(const QWidget *w) { return x.stacking().indexOf(w->winId()); }
  // A window shown at its own size, where Qt has it: a dialog just mapped
  // can be active and stacked before its size reaches Qt.
  bool laidOut(QWidget *w) {
    const QSize least = w->minimumSizeHint();
    return w->width() >= least.width() && w->height() >= least.height() &&
           x.origin(w->winId()) == w->mapToGlobal(QPoint(0, 0));
  }

  struct Seen {
    bool shown = false;
    qsizetype box = -1, panel = -1, editor = -1;
    unsigned long transientFor = 0; // the window the box belongs to, for the window manager
    bool closedByEscape = false;
    bool overTheEditor = false;
    std::string where;
  };
  // Runs the user's act with the desktop's real dialogs; once its dialog
  // (of the class named) is open, managed and active, notes where the
  // window manager stacks it, then presses Escape. Whatever happens, no
  // dialog is left open beyond a bound.
  Seen whileOpen(const char *kind, const std::function<void()> &act) {
    platform::QtDialogs real;
    platform::ScopedOverrides dialogs({.dialogs = &real});
    Seen seen;
    QElapsedTimer clock;
    clock.start();
    qint64 unfocusedSince = -1;
    bool settling = false;
    bool clicked = false;
    QWidget *activeBefore = nullptr;
    bool forced = false;
    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
      QWidget *box = QApplication::activeModalWidget();
      const bool open = box && box->inherits(kind);
      if (!seen.shown && open && box->isVisible() && box->isActiveWindow() && stackIndex(box) >= 0 && laidOut(box)) {
        // After the window manager's own raise, and the program's answer
        // to it.
        if (!settling) {
          settling = true;
          const bool caughtUp = x.windowManagerCaughtUp() && x.windowManagerCaughtUp();
          settling = false;
          QWidget *still = QApplication::activeModalWidget();
          if (caughtUp && still == box && box->isVisible()) {
            seen.shown = true;
            seen.box = stackIndex(box);
            seen.panel = stackIndex(panel);
            seen.editor = stackIndex(c);
            seen.transientFor = x.longs(box->winId(), "WM_TRANSIENT_FOR").value(0);
            seen.overTheEditor = c->frameGeometry().contains(box->frameGeometry().center());
            const QRect b = box->frameGeometry(), e = c->frameGeometry();
            seen.where =
                QStringLiteral("box %1, editor %2, active %3")
                    .arg(shownRect(b), shownRect(e), activeBefore ? activeBefore->metaObject()->className() : "none")
                    .toStdString();
            x.tap(kEscape);
          }
        }
        return;
      }
      // A box shown and stacked that the window manager has not focused
      // after a second gets the click a user would give it.
      if (open && box->isVisible() && stackIndex(box) >= 0 && !box->isActiveWindow()) {
        if (unfocusedSince < 0)
          unfocusedSince = clock.elapsed();
        else if (clock.elapsed() - unfocusedSince > 1000 && !clicked) {
          clicked = true;
          box->activateWindow();
        }
      }
      // Never a dialog left open beyond the bound, whichever window is the
      // modal one (a colour picker's host refuses to close by itself).
      if (clock.elapsed() > 2 * testsupport::kDesktopMs) {
        forced = true;
        for (QWidget *w : QApplication::topLevelWidgets())
          if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            d->reject();
      }
    });
    c->activateWindow(); // the user works in the editor
    testsupport::waitUntil([&] { return c->isActiveWindow(); }, testsupport::kDesktopMs);
    activeBefore = QApplication::activeWindow();
    tick.start();
    act(); // returns when its dialog has closed
    tick.stop();
    seen.closedByEscape = seen.shown && !forced;
    return seen;
  }
};

} // namespace

TEST_F(DialogsWmX11, EveryKindOfBoxComesUpInFrontOfThePanel) {
  const struct {
    const char *what;
    const char *kind;
    std::function<void()> act;
  } acts[] = {
      {"a capture into a folder that cannot be written", "QMessageBox",
       [&] {
         Fncts::testing::SetWriteRefusal([](const QString &) { return true; });
         Shell::get().CmdShellCaptEcrA(QString(), false);
         Fncts::testing::SetWriteRefusal(nullptr);
       }},
      {"a quick save that fails (the internal-error box)", "QMessageBox",
       [&] {
         QImage p(1, 1, QImage::Format_RGB32);
         p.fill(Qt::red);
         ASSERT_TRUE(p.save(dir.filePath("tiny.png")));
         c->ActOuvrF(dir.filePath("tiny.png"));
         testsupport::PictureBuilder(c->Img).sizeCoefficient(-3); // a third of one pixel: nothing to write
         c->ActSauvF(false);
       }},
      {"a save through the dialog", "QFileDialog", [&] { c->ActSauvF(true); }},
      {"choosing the capture folder", "QFileDialog", [&] { WinPref::get().PushButt_ChoiDossCapt_Pressed(); }},
      {"choosing the frame colour", "QColorDialog", [&] { c->PushButtSelColRect_Pressed(); }},
  };
  for (const auto &a : acts) {
    const Seen seen = whileOpen(a.kind, a.act);
    EXPECT_TRUE(seen.shown) << a.what;
    EXPECT_GT(seen.box, seen.panel) << a.what << ": stacked at " << seen.box << ", the panel at " << seen.panel
                                    << " (bottom first)";
    EXPECT_TRUE(seen.overTheEditor) << a.what << ": placed where the user works, " << seen.where;
    EXPECT_TRUE(seen.closedByEscape) << a.what;
  }
}

// The editor alone on the screen (it is the start window; the panel was
// never shown): a box about it belongs to it, so that the window manager
// keeps it in front of the editor whatever raises the editor.
class DialogsWmX11EditorAlone : public DialogsWmX11 {
protected:
  DialogsWmX11EditorAlone() { panelShown = false; }
};

TEST_F(DialogsWmX11EditorAlone, ABoxAboutTheEditorBelongsToItAndComesUpInFrontOfIt) {
  const Seen seen = whileOpen("QMessageBox", [&] {
    c->CanvImg_DropRefused();          // a drag of two files let go over the canvas
    QCoreApplication::processEvents(); // the box comes once the drag is over
  });
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(seen.transientFor, c->winId());
  EXPECT_GT(seen.box, seen.editor) << "stacked at " << seen.box << ", the editor at " << seen.editor
                                   << " (bottom first)";
  EXPECT_TRUE(seen.overTheEditor) << seen.where;
  EXPECT_TRUE(seen.closedByEscape);
}
