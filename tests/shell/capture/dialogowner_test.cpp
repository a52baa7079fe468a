// The editor's dialogs are asked over the editor, whichever window the user
// asked from: the panel's menu holds the editor's commands too, and a drop
// comes while another program is active.
#include "app/App.h"
#include "capture/WinCapt.h"
#include "measure/WinMain.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "util/Fncts.h"

#include "RefusedDrag.h"
#include "ShellWindowFixture.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <functional>

using Kind = platform::fakes::FakeDialogs::Kind;

namespace {

// Sets up the panel and the editor, a way to drop a file on the canvas, and a way to read which
// window a faked dialog was asked over.
class DialogOwner : public ShellWindowFixture {
protected:
  WinCapt *c = nullptr;
  WinMain *panel = nullptr;

  void SetUp() override {
    ShellWindowFixture::SetUp();
    App::get().DossImg = dir.path();
    // Unticked so that saving a picture does not go on to show the file.
    WinPref::get().CheckBoxAffApEnreg->setChecked(false);
    panel = &WinMain::getWithoutOpening();
    c = &WinCapt::get();
    c->Img.markClean();
    c->DebutCapt(QString(), false, false);
  }
  void TearDown() override {
    Fncts::DrapMenu = true;
    // Tests here leave pictures marked as changed; the mark is taken off before the editor is
    // emptied, so that they do not count as unsaved.
    c->Img.markClean();
    c->DebutCapt(QString(), false, false);
    c->hide();
    panel->hide();
    ShellWindowFixture::TearDown();
  }
  // Writes a small picture into the capture folder, in the format its suffix names, and returns
  // its path. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
  // value.
  QString picture(const char *name) {
    const QString path = dir.filePath(QString::fromUtf8(name));
    QImage p(12, 8, QImage::Format_RGB32);
    p.fill(Qt::yellow);
    EXPECT_TRUE(p.save(path));
    return path;
  }
  // Plays a drag as the canvas would receive it: the enter event comes first, and the drop follows
  // only if that was accepted. sendEvent returns after the event has been handled, so the mime
  // data can live on the stack.
  void drop(const QString &path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(c->CanvImg, &enter);
    if (enter.isAccepted()) {
      QDropEvent dropped(QPointF(50, 50), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(c->CanvImg, &dropped);
    } else {
      // Where the panel, kept in front, does not cover the canvas.
      testsupport::letGoRefusedDragOver(c->CanvImg, QPoint(5, c->CanvImg->height() - 5));
    }
    QCoreApplication::sendPostedEvents(c, QEvent::MetaCall); // the drop's sequel
  }
  // The window the first dialog of that kind was asked over.
  QWindow *askedOver(Kind kind) {
    // Messages keep their owner in another record than the file dialogs do. Null means either no
    // dialog of that kind or one without an owner, so the table test checks the count first.
    for (const auto &s : fake.dialogs.shown)
      if (s.kind == kind)
        return kind == Kind::Message ? s.message.over : s.file.over;
    return nullptr;
  }
};

TEST_F(DialogOwner, TheEditorsDialogsComeUpOverTheEditorWhileThePanelIsActive) {
  c->show();
  // A widget has a window handle only once its native window exists. Without this wait, a null
  // handle could match the null of a dialog asked over nothing.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(c));
  const QString shown = picture("vue.png");
  const QString notes = dir.filePath("notes.txt");
  {
    QFile f(notes);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  // The actions capture the locals by reference and run one after another in this scope, in the
  // order of the table.
  const struct {
    const char *what;
    Kind kind;
    std::function<void()> act;
  } acts[] = {
      {"opening a picture from the panel's menu", Kind::Open,
       [&] {
         c->hide(); // asked for while the editor is closed: it comes first
         // Called after hiding the editor, so that the menu's commands follow the state with the
         // editor closed.
         App::get().EnableMenuBoutons();
         Shell::get().CaptChoiFich_Action();
       }},
      {"saving it under a name from the panel's menu", Kind::Save,
       [&] {
         c->ActOuvrF(shown);
         App::get().EnableMenuBoutons();
         Shell::get().CaptEnregSs_Action();
       }},
      {"a drop of a file that is no picture", Kind::Message, [&] { drop(notes); }},
      {"a picture dropped over an unsaved one", Kind::Message,
       [&] {
         c->ActOuvrF(shown);
         // Opening a file does not by itself stand for unsaved work here, so the picture is marked
         // as changed to make the second drop ask its question.
         c->Img.markChanged();
         drop(picture("autre.png"));
       }},
      {"the quit question about an unsaved picture, asked by the panel", Kind::Message,
       [&] {
         c->ActOuvrF(shown);
         c->Img.markChanged();
         EXPECT_TRUE(c->DdeSauvImgAvQuit()); // dismissed: the program stays
       }},
      {"the quit question about an unsaved picture, the editor closed", Kind::Message,
       [&] {
         c->ActOuvrF(shown);
         c->Img.markChanged();
         c->hide();
         // No answer is queued, so the question is dismissed, and true again means that the
         // program stays.
         EXPECT_TRUE(c->DdeSauvImgAvQuit());
       }},
  };
  for (const auto &a : acts) {
    // Repeated for each row, because the action before it brought the editor forward.
    panel->show();
    panel->activateWindow();
    // Activation is granted by the window system some time after the request, so it is waited for.
    // Otherwise the editor might still be active and the row would prove nothing.
    ASSERT_TRUE(testsupport::waitUntil([&] { return panel->isActiveWindow(); }, 3000)) << a.what;
    fake.dialogs.shown.clear();
    a.act();
    ASSERT_GE(fake.dialogs.count(a.kind), 1) << a.what << ": no dialog";
    EXPECT_EQ(askedOver(a.kind), c->windowHandle()) << a.what;
    EXPECT_TRUE(c->isVisible()) << a.what;
    // Taken off between rows, so that the next one does not meet a question about this row's
    // picture.
    c->Img.markClean();
  }
}

TEST_F(DialogOwner, ADialogOfAWindowThatAsksComesUpOverIt) {
  // A window passed to the wrappers, shown or not: the dialog is asked over
  // it; none: over the active window.
  panel->show();
  panel->activateWindow();
  ASSERT_TRUE(testsupport::waitUntil([&] { return panel->isActiveWindow(); }, 3000));
  // Hidden on purpose: the calls below must show the editor again before asking over it.
  c->hide();
  Fncts::MyDialogBox("m", QString(), "OK", QString(), QString(), 0, c, true);
  Fncts::MyDialogFolder(dir.path(), "t", c, true);
  ASSERT_EQ(fake.dialogs.shown.size(), 2);
  EXPECT_EQ(fake.dialogs.shown[0].message.over, c->windowHandle());
  EXPECT_EQ(fake.dialogs.shown[1].file.over, c->windowHandle());
  EXPECT_TRUE(c->isVisible());
  ASSERT_TRUE(testsupport::waitUntil([&] { return c->isActiveWindow(); }, 3000)) << "brought forward";
  // The next call names no window, so the dialog's owner depends on which one is active. The panel
  // is made active again to tell it apart from the editor.
  panel->activateWindow(); // the user goes back to the panel
  ASSERT_TRUE(testsupport::waitUntil([&] { return panel->isActiveWindow(); }, 3000));
  fake.dialogs.shown.clear();
  // The null pointer is the missing window; the panel, being active, is expected as the owner.
  Fncts::MyDialogLoad(dir.path(), "t", QString(), nullptr, true);
  ASSERT_EQ(fake.dialogs.shown.size(), 1);
  EXPECT_EQ(fake.dialogs.shown[0].file.over, panel->windowHandle());
}

} // namespace
