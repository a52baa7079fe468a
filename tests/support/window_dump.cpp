// Writes each window of the program as a developer compares them before
// and after a change that must not change what the user sees: for every
// widget its class, name, geometry, text, enabled and visible state, the
// window's tab order, and a picture of the window. Not a test of CTest: run
//   QV_DUMP_DIR=<folder> QT_QPA_PLATFORM=offscreen build-test/bin/qv_window_dump
// on two builds and compare the folders with `diff -r`.
#include "about/WinInfos.h"
#include "app/App.h"
#include "capture/WinCapt.h"
#include "gallery/window/WinGalr.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"

#include "ShellWindowFixture.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Position, then size: QRect(10, 20, 300, 40) reads "10,20 300x40".
QString rectText(const QRect &r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What a user reads or sets on a widget, by its kind.
QString shownText(const QWidget *w) {
  // Pieces left empty are dropped before the join, so a button without text, or a line edit
  // without the [read-only] mark, leaves no stray space.
  QStringList parts;
  if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
    parts << b->text();
    if (b->isCheckable())
      parts << (b->isChecked() ? QStringLiteral("[checked]") : QStringLiteral("[unchecked]"));
  } else if (const auto *l = qobject_cast<const QLabel *>(w)) {
    parts << l->text();
  } else if (const auto *e = qobject_cast<const QLineEdit *>(w)) {
    parts << e->text() << (e->isReadOnly() ? QStringLiteral("[read-only]") : QString());
  } else if (const auto *c = qobject_cast<const QComboBox *>(w)) {
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
      items << c->itemText(i);
    // Lists the choices as well as the current one: A and B with B chosen read "[B] of {A|B}".
    // Both strings go into one arg call, so a "%2" inside an item stays as it is.
    parts << QStringLiteral("[%1] of {%2}").arg(c->currentText(), items.join(u'|'));
  } else if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w)) {
    parts << s->text();
  } else if (const auto *s = qobject_cast<const QAbstractSlider *>(w)) {
    parts << QStringLiteral("%1 in %2..%3").arg(s->value()).arg(s->minimum()).arg(s->maximum());
  } else if (const auto *g = qobject_cast<const QGroupBox *>(w)) {
    parts << g->title();
  } else if (const auto *t = qobject_cast<const QTabWidget *>(w)) {
    for (int i = 0; i < t->count(); ++i)
      parts << t->tabText(i);
  }
  if (!w->toolTip().isEmpty())
    parts << QStringLiteral("tip=") + w->toolTip();
  parts.removeAll(QString());
  return parts.join(u' ');
}

// Walks the tree depth first, two spaces a level, in the order of children(), so a changed
// creation or stacking order shows as a difference too. Child windows, such as dialogs and menus,
// are left out. Geometry is relative to the parent, and isVisible() is false under a hidden
// parent, so the window must be shown before the call or each line would say hidden.
void writeWidget(QTextStream &out, const QWidget *w, int depth) {
  out << QString(depth * 2, u' ') << w->metaObject()->className() << " '" << w->objectName() << "' "
      << rectText(w->geometry()) << (w->isEnabled() ? "" : " disabled") << (w->isVisible() ? "" : " hidden");
  const QString text = shownText(w);
  if (!text.isEmpty())
    out << " : " << text;
  out << '\n';
  for (const QObject *child : w->children())
    if (const auto *cw = qobject_cast<const QWidget *>(child); cw && !cw->isWindow())
      writeWidget(out, cw, depth + 1);
}

// Goes down into submenus, which writeWidget passes over because a QMenu is a window. Hidden and
// disabled entries are written with a mark rather than skipped.
void writeMenus(QTextStream &out, const QList<QAction *> &actions, int depth) {
  for (const QAction *a : actions) {
    out << QString(depth * 2, u' ') << (a->isSeparator() ? QStringLiteral("----") : a->text())
        << (a->isEnabled() ? "" : " disabled") << (a->isVisible() ? "" : " hidden")
        << (a->isCheckable() ? (a->isChecked() ? " [checked]" : " [unchecked]") : "");
    // toString() gives the portable form by default, so the key names do not vary with the
    // platform or its language.
    if (!a->shortcut().isEmpty())
      out << ' ' << a->shortcut().toString();
    out << '\n';
    if (a->menu())
      writeMenus(out, a->menu()->actions(), depth + 1);
  }
}

// The window's text (widgets, menus, tab order) and its picture, as
// <folder>/<name>.txt and <name>.png.
void dumpWindow(const QDir &folder, const QString &name, QWidget &window) {
  // Shown first, since visibility and laid-out sizes are settled only then. A failed ASSERT below
  // returns from this function alone, so the test goes on to the next window.
  window.show();
  // The interface free, as the user finds it between two actions.
  Fncts::DrapMenu = true;
  App::get().EnableMenuBoutons();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000)) << qPrintable(name);
  // Lets events still queued after the exposure, such as layouts and repaints, run before anything
  // is read.
  QTest::qWait(50);
  QFile file(folder.filePath(name + QStringLiteral(".txt")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QTextStream out(&file);
  // Qt::dec is needed after the flags: the stream would otherwise stay in hexadecimal and a width
  // of 200 would read c8.
  out << "title: " << window.windowTitle() << "\nflags: 0x" << Qt::hex << int(window.windowFlags()) << Qt::dec
      << "\nsize: " << window.width() << 'x' << window.height() << " min " << window.minimumWidth() << 'x'
      << window.minimumHeight() << " max " << window.maximumWidth() << 'x' << window.maximumHeight() << '\n';
  writeWidget(out, &window, 0);
  for (const QMenuBar *bar : window.findChildren<QMenuBar *>()) {
    out << "menus of '" << bar->objectName() << "':\n";
    writeMenus(out, bar->actions(), 1);
  }
  out << "tab order:\n";
  // The focus chain is a ring that also holds widgets Tab never reaches. The walk stops once it is
  // back at the window, or after 1000 steps if it never gets there. The filter tests the TabFocus
  // bit, which StrongFocus and WheelFocus include and ClickFocus does not.
  const QWidget *w = &window;
  for (int guard = 0; guard < 1000; ++guard) {
    w = w->nextInFocusChain();
    if (!w || w == &window)
      break;
    if (w->window() == &window && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
      out << "  " << w->metaObject()->className() << " '" << w->objectName() << "'\n";
  }
  out.flush();
  EXPECT_TRUE(window.grab().toImage().save(folder.filePath(name + QStringLiteral(".png"))));
  window.hide();
}

class WindowDump : public ShellWindowFixture {};

TEST_F(WindowDump, EveryWindow) {
  const QString to = qEnvironmentVariable("QV_DUMP_DIR");
  ASSERT_FALSE(to.isEmpty()) << "QV_DUMP_DIR names the folder the dump goes to";
  QDir folder(to);
  // Creates the folder with its parents, and succeeds if it exists. Files of the same names are
  // overwritten; others in it stay.
  ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
  Shell::get().AddMenuHandlers();

  dumpWindow(folder, QStringLiteral("panel"), WinMain::get());
  dumpWindow(folder, QStringLiteral("veil"), WinTransp::get());
  dumpWindow(folder, QStringLiteral("preferences"), WinPref::get());
  dumpWindow(folder, QStringLiteral("about"), WinInfos::get());
  dumpWindow(folder, QStringLiteral("keyviewer"), WinKey::get());
  dumpWindow(folder, QStringLiteral("gallery"), WinGalr::get());
  // Has to come before the loop below, which opens pictures in the editor.
  dumpWindow(folder, QStringLiteral("editor-empty"), WinCapt::get());

  // The editor with a picture of each kind the tests use most: opaque and
  // with alpha, at screen and print resolutions.
  const struct {
    const char *name;
    int w, h, dpi;
    bool alpha;
  } pictures[] = {{"editor-40x30-72", 40, 30, 72, false},
                  {"editor-800x600-300", 800, 600, 300, false},
                  {"editor-16x8-alpha", 16, 8, 72, true}};
  for (const auto &p : pictures) {
    QImage image(p.w, p.h, p.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(p.alpha ? QColor(0, 0, 255, 0) : QColor(Qt::blue));
    // QImage wants dots per metre and an inch is 0.0254 m: 72 dpi becomes 2835 and 300 dpi becomes
    // 11811.
    image.setDotsPerMeterX(qRound(p.dpi / 0.0254));
    image.setDotsPerMeterY(qRound(p.dpi / 0.0254));
    // Goes to dir rather than folder, where dumpWindow writes its own picture of the window under
    // the same name.
    const QString file = dir.filePath(QString::fromLatin1(p.name) + QStringLiteral(".png"));
    ASSERT_TRUE(image.save(file));
    WinCapt::get().ActOuvrF(file);
    dumpWindow(folder, QString::fromLatin1(p.name), WinCapt::get());
  }
}

} // namespace
