// Under a real window manager (openbox), with the desktop's real dialogs:
// a dialog of the editor comes up over the editor, in front of the panel
// the desktop keeps above the other windows, whichever window the user
// asked from (the panel's menu, a drag from another window), and the
// colour picker comes alone, with no empty window of its own beside it.
#include "app/App.h"
#include "capture/WinCapt.h"
#include "measure/WinMain.h"
#include "platform/widgets/QtDialogs.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "text/Localisation.h"
#include "util/Fncts.h"
#include "util/WinModalColor.h"

#include "DragSource.h"
#include "QtPrint.h"
#include "ShellWindowFixture.h"
#include "TestSupport.h"
#include "WindowManagerFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>

namespace {

class DialogOwnerX11 : public testsupport::UnderWindowManager<ShellWindowFixture> {
protected:
  WinCapt *c = nullptr;
  WinMain *panel = nullptr;

  void SetUp() override {
    UnderWindowManager::SetUp();
    if (HasFatalFailure())
      return;
    App::get().DossImg = dir.path();
    WinPref::get().CheckBoxAffApEnreg->setChecked(false);
    panel = &WinMain::get();
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    c = &WinCapt::get();
    c->DrapSauverImg = false;
    c->DebutCapt(QString(), false, false);
    c->move(200, 300);
    c->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c));
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return stackIndex(panel) >= 0 && stackIndex(c) >= 0; }, testsupport::kDesktopMs));
  }
  void TearDown() override {
    Fncts::DrapMenu = true;
    if (!c || !panel)
      return ShellWindowFixture::TearDown();
    c->DrapSauverImg = false;
    c->DebutCapt(QString(), false, false);
    c->hide();
    panel->hide();
    ShellWindowFixture::TearDown();
  }

  qsizetype stackIndex(const QWidget *w) { return x.stacking().indexOf(w->winId()); }
  // The server has the window where Qt has it: a point Qt gives is on it.
  bool whereQtHasIt(QWidget *w) { return x.origin(w->winId()) == w->mapToGlobal(QPoint(0, 0)); }

  struct Seen {
    bool shown = false;       // a dialog of the kind came up
    bool placed = false;      // over the editor and above the panel
    bool hostManaged = false; // the colour picker's host was a window of the desktop's
    std::string where;
  };
  // Runs the user's act with the desktop's real dialogs. Once a dialog of
  // the class named is up and managed, waits (bounded) for it to lie over
  // the editor, above the panel in the desktop's stacking, then closes it.
  Seen whileOpen(const char *kind, const std::function<void()> &act) {
    platform::QtDialogs real;
    platform::ScopedOverrides dialogs({.dialogs = &real});
    Seen seen;
    bool done = false;
    QElapsedTimer since;
    QTimer tick;
    tick.setInterval(20);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      if (done)
        return;
      QWidget *box = QApplication::activeModalWidget();
      if (!box || !box->inherits(kind) || !box->isVisible() || stackIndex(box) < 0) {
        // Never a dialog left open beyond the bound.
        if (since.isValid() && since.elapsed() > 2 * testsupport::kDesktopMs)
          for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible() && d != WinModalColor::existing())
              d->reject();
        return;
      }
      if (!seen.shown) {
        seen.shown = true;
        since.restart();
      }
      const QRect b = box->frameGeometry(), e = c->frameGeometry();
      const bool over = e.contains(b.center());
      const bool above = stackIndex(box) > stackIndex(panel);
      const WinModalColor *host = WinModalColor::existing();
      seen.hostManaged =
          seen.hostManaged || (host && host->internalWinId() && x.stacking().contains(host->internalWinId()));
      seen.where = QStringLiteral("dialog %1, editor %2, stacked %3, the panel %4")
                       .arg(shownRect(b), shownRect(e))
                       .arg(stackIndex(box))
                       .arg(stackIndex(panel))
                       .toStdString();
      if ((over && above) || since.elapsed() > testsupport::kDesktopMs) {
        seen.placed = over && above;
        done = true;
        static_cast<QDialog *>(box)->reject();
      }
    });
    since.start();
    tick.start();
    act();
    testsupport::waitUntil([&] { return done; },
                           3 * testsupport::kDesktopMs); // a dialog that comes once the act is over
    tick.stop();
    return seen;
  }
  void workInThePanel() {
    panel->activateWindow();
    testsupport::waitUntil([&] { return panel->isActiveWindow(); }, testsupport::kDesktopMs);
  }
};

TEST_F(DialogOwnerX11, TheEditorsDialogsComeUpOverTheEditorInFrontOfThePanel) {
  const QString notes = dir.filePath("notes.txt");
  {
    QFile f(notes);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  const struct {
    const char *what;
    const char *kind;
    std::function<void()> act;
  } acts[] = {
      {"opening a picture from the panel's menu", "QFileDialog",
       [&] {
         workInThePanel();
         App::get().EnableMenuBoutons();
         Shell::get().CaptChoiFich_Action();
       }},
      {"opening a picture over an unsaved one, once the user has clicked through the question", "QFileDialog",
       [&] {
         c->DrapSauverImg = true;
         QTimer answer;
         answer.setInterval(20);
         bool clicking = false;
         QObject::connect(&answer, &QTimer::timeout, [&] {
           auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
           if (clicking || !box || !box->isVisible() || stackIndex(box) < 0 || !whereQtHasIt(box))
             return;
           for (QAbstractButton *b : box->buttons())
             if (b->text() == Localisation::Btn_Remplacer() && b->isVisible()) {
               // The box is in place: the click lands on the button. One
               // that the button has not had once the click's events are
               // the program's (a box moved meanwhile) is given again.
               const QPointer<QAbstractButton> button(b);
               bool received = false;
               const QMetaObject::Connection seen =
                   QObject::connect(b, &QAbstractButton::pressed, &answer, [&received] { received = true; });
               clicking = true;
               x.click(b->mapToGlobal(b->rect().center()));
               x.windowManagerCaughtUp();
               clicking = false;
               QObject::disconnect(seen);
               if (received || !button)
                 answer.stop();
               return;
             }
         });
         answer.start();
         c->ActOuvrF(QString());
       }},
      {"a drop of a file that is no picture, dragged from another window", "QMessageBox",
       [&] {
         testsupport::dragAndDrop(
             x,
             [notes] {
               auto *m = new QMimeData;
               m->setUrls({QUrl::fromLocalFile(notes)});
               return m;
             },
             c->CanvImg->mapToGlobal(c->CanvImg->rect().center()));
       }},
      {"choosing the frame colour with the editor's button", "QColorDialog",
       [&] {
         c->activateWindow(); // the user clicks in the editor
         testsupport::waitUntil([&] { return c->isActiveWindow(); }, testsupport::kDesktopMs);
         c->PushButtSelColRect_Pressed();
       }},
  };
  for (const auto &a : acts) {
    const Seen seen = whileOpen(a.kind, a.act);
    EXPECT_TRUE(seen.shown) << a.what;
    EXPECT_TRUE(seen.placed) << a.what << ": " << seen.where;
    EXPECT_FALSE(seen.hostManaged) << a.what << ": an empty window of the desktop's under the picker";
  }
}

} // namespace
