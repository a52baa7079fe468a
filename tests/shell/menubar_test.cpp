/*
 * Checks the one set of menus that the windows share: which items it holds, what they run and when
 * they are enabled. The tests without a fixture compare the bar with a table of its items and with
 * the handlers registered under their names. Those on the shell fixture go through real windows:
 * Event_MenuBarSelected sets the enabled state from Fncts::DrapMenu, which is false while the
 * interface is busy, and a trigger or a shortcut then runs the handler. The enabled state belongs
 * to the shared items, so it has to be brought up to date before a command is chosen.
 */
#include "ShellFixture.h"
#include "shell/Shell.h"

#include "keyviewer/WinKey.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include "TestSupport.h"

namespace {

using Kind = MenuBar1::Kind;

// One expected item; the menus themselves have no row. Of the 45 rows 11 are separators, 6 are
// enabled automatically (quit and five editing commands) and the other 28 are commands that need a
// handler.
struct Item {
  const char *menu, *name;
  Kind kind;
  const char *caption;
  // An empty string is not the same as nullptr: the shortcut is set, but to nothing.
  const char *shortcut; // nullptr: not set (separators)
  // True for separators as well. With the 6 menus, the 11 separators and the 6 automatic commands
  // this gives the 23 counted below.
  bool autoEnable;
};

// The whole bar, in order.
const Item kItems[] = {
    {"FichMenu", "FichWinKey", Kind::Plain, "Nom Code Touche", "Ctrl+K", false},
    {"FichMenu", "WinFermerFenetr", Kind::Plain, "Fermer la fenêtre", "Ctrl+W", false},
    {"FichMenu", "UntitledSeparator0", Kind::Plain, "-", nullptr, true},
    {"FichMenu", "FichierQuitter", Kind::Quit, "&Quitter", "", true},
    {"EditMenu", "EditUndo", Kind::Plain, "&Undo", "Ctrl+Z", true},
    {"EditMenu", "UntitledSeparator5", Kind::Plain, "-", nullptr, true},
    {"EditMenu", "EditCut", Kind::Plain, "Couper", "Ctrl+X", true},
    {"EditMenu", "EditCopy", Kind::Plain, "Copier", "Ctrl+C", true},
    {"EditMenu", "EditPaste", Kind::Plain, "Coller", "Ctrl+V", true},
    {"EditMenu", "EditClear", Kind::Plain, "Effacer", "", false},
    {"EditMenu", "EditSelectAll", Kind::Plain, "Tout sélectionner", "Ctrl+A", true},
    {"EditMenu", "UntitledSeparator4", Kind::Plain, "-", nullptr, true},
    {"EditMenu", "ApplePrefs", Kind::Preferences, "Préférences…", "Ctrl+,", false},
    {"CoordMenu", "CoordChoixLoupe", Kind::Plain, "Choisir une application…", "Ctrl+R", false},
    {"CoordMenu", "UntitledSeparator9", Kind::Plain, "-", nullptr, true},
    {"CoordMenu", "WinCoord1erPlan", Kind::Plain, "Ramener au 1er plan", "", false},
    {"CaptMenu", "CaptSelect", Kind::Plain, "Sélection", "Ctrl+Shift+A", false},
    {"CaptMenu", "CaptFenetr", Kind::Plain, "Fenêtre", "Ctrl+Shift+W", false},
    {"CaptMenu", "CaptWinTransp", Kind::Plain, "Voile", "Ctrl+Shift+V", false},
    {"CaptMenu", "CaptTtEcr", Kind::Plain, "Écran", "Ctrl+Shift+Z", false},
    {"CaptMenu", "CaptTtEcrDiff", Kind::Plain, "Écran en différé", "Ctrl+Shift+T", false},
    {"CaptMenu", "UntitledSeparator1", Kind::Plain, "-", nullptr, true},
    {"CaptMenu", "CaptChoiFich", Kind::Plain, "Choisir Fichier…", "Ctrl+Shift+I", false},
    {"CaptMenu", "UntitledSeparator2", Kind::Plain, "-", nullptr, true},
    {"CaptMenu", "CaptEnreg", Kind::Plain, "Enregistrer…", "Ctrl+S", false},
    {"CaptMenu", "CaptEnregSs", Kind::Plain, "Enregistrer sous…", "Ctrl+Shift+S", false},
    {"CaptMenu", "UntitledSeparator3", Kind::Plain, "-", nullptr, true},
    {"CaptMenu", "WinCapt1erPlan", Kind::Plain, "Ramener au 1er plan", "", false},
    {"GalrMenu", "GalrChoiFich", Kind::Plain, "Ajouter Fichier…", "Ctrl+O", false},
    {"GalrMenu", "GalrChoiDoss", Kind::Plain, "Ajouter Dossier…", "Ctrl+Shift+O", false},
    {"GalrMenu", "GalrChoiAlb", Kind::Plain, "Ajouter Album…", "", false},
    {"GalrMenu", "UntitledSeparator8", Kind::Plain, "-", nullptr, true},
    {"GalrMenu", "GalrSauvAlb", Kind::Plain, "Enregistrer Album…", "Ctrl+Alt+S", false},
    {"GalrMenu", "GalrSauvLtxtAbs", Kind::Plain, "Enregistrer Liste AbsPath…", "", false},
    {"GalrMenu", "GalrSauvLtxtNat", Kind::Plain, "Enregistrer Liste ShellPath F…", "", false},
    {"GalrMenu", "GalrSauvLtxtShl", Kind::Plain, "Enregistrer Liste ShellPath T…", "", false},
    {"GalrMenu", "GalrSauvLtxtUrl", Kind::Plain, "Enregistrer Liste UrlPath…", "", false},
    {"GalrMenu", "UntitledSeparator7", Kind::Plain, "-", nullptr, true},
    {"GalrMenu", "WinGalr1erPlan", Kind::Plain, "Ramener au 1er plan", "", false},
    {"AideMenu", "AideAide", Kind::Plain, "Aide Quorvane", "Ctrl+?", false},
    {"AideMenu", "UntitledSeparator6", Kind::Plain, "-", nullptr, true},
    {"AideMenu", "AppleApropos", Kind::Application, "À propos de Quorvane", "", false},
    {"AideMenu", "AppleDon", Kind::Application, "Faire un don…", "", false},
    {"AideMenu", "UntitledSeparator", Kind::Application, "-", nullptr, true},
    {"AideMenu", "AppleVMaJ", Kind::Application, "Vérifier les mises à jour…", "", false},
};

// Walks the bar's entries and the table side by side. A menu entry has no row, so k moves on only
// for items: 51 entries are 6 menus and 45 rows.
TEST(MenuBar, SixMenusThenEveryItemAsBuilt) {
  MenuBar1 &bar = MenuBar1::get();
  EXPECT_EQ(&bar, &MenuBar1::get());
  const auto &entries = bar.entries();
  ASSERT_EQ(entries.size(), 51);
  const QStringList menus = {"FichMenu", "EditMenu", "CoordMenu", "CaptMenu", "GalrMenu", "AideMenu"};
  const QStringList captions = {"Fichier", "Édition", "Coord", "Capture", "Galerie", "Aide"};
  ASSERT_EQ(bar.menus().size(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(bar.menus().at(i)->objectName(), menus[i]);
    EXPECT_EQ(bar.menus().at(i)->title(), captions[i]);
  }
  int k = 0, separators = 0, menusSeen = 0, autoOn = 0;
  for (const auto &e : entries) {
    autoOn += e.autoEnable;
    if (e.isMenu()) {
      ++menusSeen;
      EXPECT_TRUE(e.autoEnable);
      continue;
    }
    const Item &want = kItems[k++];
    SCOPED_TRACE(want.name);
    EXPECT_EQ(e.name, QString(want.name));
    EXPECT_EQ(e.menu, QString(want.menu));
    EXPECT_EQ(e.kind, want.kind);
    EXPECT_EQ(e.caption, QString::fromUtf8(want.caption));
    EXPECT_EQ(e.autoEnable, want.autoEnable);
    if (want.shortcut) {
      // The fallback text matches no row, so a shortcut that is not set at all cannot pass for an
      // empty one.
      EXPECT_EQ(e.shortcut.value_or("<none>"), QString(want.shortcut));
    } else {
      EXPECT_FALSE(e.shortcut.has_value());
    }
    separators += e.isSeparator();
    QAction *a = bar.item(e.name);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->isSeparator(), e.isSeparator());
    // The entry keeps "-" as its caption, while the action made from it has no text.
    if (e.isSeparator()) {
      EXPECT_TRUE(a->text().isEmpty()) << "a separator shows no \"-\"";
    }
    // The item is in its own menu, in order.
    EXPECT_TRUE(bar.menu(want.menu)->actions().contains(a));
    // Rows with no shortcut or an empty one have no key to compare. PortableText reads "Ctrl+K"
    // the same way whatever the platform or language.
    if (want.shortcut && *want.shortcut) {
      EXPECT_EQ(a->shortcut(), QKeySequence(QString(want.shortcut), QKeySequence::PortableText));
    }
  }
  EXPECT_EQ(k, 45);
  EXPECT_EQ(menusSeen, 6);
  EXPECT_EQ(separators, 11);
  EXPECT_EQ(autoOn, 23);
  EXPECT_EQ(bar.commandNames().size(), 28);
  // On macOS Qt uses these roles to move the items into the application menu.
  EXPECT_EQ(bar.item("FichierQuitter")->menuRole(), QAction::QuitRole);
  EXPECT_EQ(bar.item("ApplePrefs")->menuRole(), QAction::PreferencesRole);
  EXPECT_EQ(bar.item("AppleDon")->menuRole(), QAction::ApplicationSpecificRole);
  EXPECT_EQ(bar.item("nothing"), nullptr);
}

// The editing items act on the focused widget when it edits, and do
// nothing (saying nothing on stderr either) when it does not.
TEST(MenuBar, EditingItemsGoToTheFocusedWidgetWhenItEdits) {
  // Static because a Qt message handler is a plain function pointer: the lambda can capture
  // nothing. It outlives the test, so it is emptied for a repeated run.
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { warnings.append(text); });
  QWidget window;
  auto *field = new QLineEdit("mesure", &window);
  auto *plain = new QWidget(&window);
  plain->setFocusPolicy(Qt::StrongFocus);
  window.show();
  QApplication::setActiveWindow(&window);
  // Emptied first, so the text pasted further down can come only from the cut.
  QApplication::clipboard()->clear();

  plain->setFocus();
  ASSERT_TRUE(testsupport::waitUntil([&] { return QApplication::focusWidget() == plain; }));
  // Qt prints a warning when a method is invoked by name on an object that lacks it, so passing a
  // command on blindly to this plain widget would show up in the list.
  for (const char *item : {"EditCopy", "EditCut", "EditPaste", "EditUndo", "EditSelectAll"})
    MenuBar1::get().item(item)->trigger();
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();

  field->setFocus();
  ASSERT_TRUE(testsupport::waitUntil([&] { return QApplication::focusWidget() == field; }));
  // The cut takes only what is selected; with the whole text selected the field goes from "mesure"
  // to empty, and the paste brings it back.
  field->selectAll();
  MenuBar1::get().item("EditCut")->trigger();
  EXPECT_EQ(field->text(), "");
  MenuBar1::get().item("EditPaste")->trigger();
  EXPECT_EQ(field->text(), "mesure");
  qInstallMessageHandler(previous);
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// The names are compared in the order of registration, which is not the order of the bar. A second
// call that registered again would make the list longer than 28.
TEST(MenuBar, HandlersRegisteredInOrderUnderItemNames) {
  Shell::get().AddMenuHandlers();
  Shell::get().AddMenuHandlers(); // once only
  const QStringList want = {
      "EditClear",       "CoordChoixLoupe", "ApplePrefs",      "FichWinKey",     "CaptFenetr",  "CaptTtEcr",
      "CaptTtEcrDiff",   "CaptSelect",      "CaptWinTransp",   "CaptChoiFich",   "CaptEnreg",   "WinCapt1erPlan",
      "CaptEnregSs",     "AppleApropos",    "AppleVMaJ",       "AppleDon",       "AideAide",    "WinFermerFenetr",
      "WinGalr1erPlan",  "GalrChoiDoss",    "GalrChoiFich",    "GalrChoiAlb",    "GalrSauvAlb", "WinCoord1erPlan",
      "GalrSauvLtxtAbs", "GalrSauvLtxtNat", "GalrSauvLtxtShl", "GalrSauvLtxtUrl"};
  EXPECT_EQ(Shell::get().RegisteredHandlerNames(), want);
  QStringList sorted = want, commands = MenuBar1::get().commandNames();
  // Sorted, the two lists must match exactly: a command without a handler fails here, and so does
  // a handler whose name belongs to no command.
  sorted.sort();
  commands.sort();
  EXPECT_EQ(sorted, commands);
}

// Gives the tests below the shell's windows and the fake dialogs, which the tests of the bar alone
// do without.
class MenuWindows : public ShellFixture {};

TEST_F(MenuWindows, EveryWindowBarShowsTheSameItems) {
  QMenuBar *capt = WinCapt::get().menuBar();
  QMenuBar *galr = WinGalr::get().menuBar();
  ASSERT_NE(capt, nullptr);
  ASSERT_NE(galr, nullptr);
  ASSERT_EQ(capt->actions().size(), 6);
  // Compares pointers, not captions: both bars hold the very same actions, so enabling one enables
  // it in the other.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(capt->actions().at(i), galr->actions().at(i));
  // One enabled state, whichever bar shows it.
  Fncts::DrapMenu = false;
  // Changing DrapMenu alone does not touch the items; this call carries it over to them.
  App::get().Event_MenuBarSelected();
  EXPECT_FALSE(FichWinKey()->isEnabled());
  Fncts::DrapMenu = true;
  App::get().Event_MenuBarSelected();
  EXPECT_TRUE(FichWinKey()->isEnabled());
}

TEST_F(MenuWindows, ShortcutFindsTheItemsEnabledAsTheyAreNow) {
  WinGalr &g = WinGalr::get();
  App::get().MngFenetr("WinGalr", 0, true, false);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
  g.activateWindow();
  QApplication::setActiveWindow(&g);
  // The menu was last opened while the interface was busy.
  Fncts::DrapMenu = false;
  App::get().Event_MenuBarSelected();
  // Makes sure the items really are out of date: still disabled from the busy time although
  // DrapMenu is about to become true. Qt does not trigger a disabled action by its shortcut, so
  // the key press has to refresh them first.
  ASSERT_FALSE(WinCoord1erPlan()->isEnabled());
  ASSERT_FALSE(GalrChoiFich()->isEnabled());
  Fncts::DrapMenu = true;
  // Ctrl+O adds a file: the open dialog shows, so the command ran.
  QTest::keyClick(&g, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(fake.dialogs.count(platform::fakes::FakeDialogs::Kind::Open), 1);
  // Busy again: the same shortcut does nothing.
  Fncts::DrapMenu = false;
  QTest::keyClick(&g, Qt::Key_O, Qt::ControlModifier);
  // The count still stands at 1 from the first key press, so the second opened no dialog.
  EXPECT_EQ(fake.dialogs.count(platform::fakes::FakeDialogs::Kind::Open), 1);
}

// A menu command's shortcut runs it from whichever window of the program is
// active: the four that show the menu bar, the key viewer and the veil,
// which shows none.
TEST_F(MenuWindows, ShortcutsRunTheirCommandFromEveryWindow) {
  struct Window {
    const char *name;
    // A function and not a pointer, because the key viewer is made anew after it has closed; each
    // window is fetched when its turn comes.
    std::function<QWidget *()> show;
  };
  const Window windows[] = {
      {"panel", [] { return &WinMain::get(); }},
      {"editor", [] { return static_cast<QWidget *>(&WinCapt::get()); }},
      {"gallery", [] { return static_cast<QWidget *>(&WinGalr::get()); }},
      {"preferences", [] { return static_cast<QWidget *>(&WinPref::get()); }},
      {"key viewer",
       [] {
         WinKey::get().Show();
         return static_cast<QWidget *>(&WinKey::get());
       }},
      {"veil",
       [] {
         WinMain::get().show();
         return static_cast<QWidget *>(&WinTransp::get());
       }},
  };
  struct Shortcut {
    const char *item;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const Shortcut shortcuts[] = {
      {"AideAide", Qt::Key_Question, Qt::ControlModifier},
      {"CaptChoiFich", Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier},
      {"GalrSauvAlb", Qt::Key_S, Qt::ControlModifier | Qt::AltModifier},
      {"FichWinKey", Qt::Key_K, Qt::ControlModifier},
  };
  // The key viewer goes when it closes (Ctrl+K opens and closes it).
  auto closeKeyViewer = [] {
    if (WinKey *k = WinKey::existing(); k && App::get().WKeyAff)
      k->close();
    // Runs a pending deleteLater now, so that the next round does not find the old viewer still
    // waiting to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  // Six windows with four shortcuts each make 24 rounds. Each starts with the viewer closed and
  // the windows hidden, so that the one under test alone receives the key.
  for (const Window &window : windows) {
    for (const Shortcut &shortcut : shortcuts) {
      SCOPED_TRACE(std::string(window.name) + " " + shortcut.item);
      closeKeyViewer();
      hideAll();
      QWidget *w = window.show();
      w->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
      QApplication::setActiveWindow(w);
      ASSERT_TRUE(testsupport::waitUntil([&] { return QApplication::activeWindow() == w; }, 3000));
      // Made only after the window is active, so it counts nothing but the key press. It watches
      // the menu item, not the window, which Ctrl+K may close.
      QSignalSpy triggered(MenuBar1::get().item(shortcut.item), &QAction::triggered);
      QTest::keyClick(w, shortcut.key, shortcut.modifiers);
      EXPECT_EQ(triggered.size(), 1);
    }
  }
  // The last round, Ctrl+K from the veil, leaves the viewer open.
  closeKeyViewer();
}

TEST_F(MenuWindows, ChoosingAnItemRunsItsHandler) {
  App::get().MngFenetr("WinMain", 0, false, false);
  App::get().Event_MenuBarSelected();
  // A disabled action ignores trigger, so without this check a failure below could be blamed on
  // the handler.
  ASSERT_TRUE(WinGalr1erPlan()->isEnabled());
  WinGalr1erPlan()->trigger();
  // Called here for its return value, the name of the window now in front; the panel was there
  // before.
  EXPECT_EQ(App::get().MngFenetr(QString(), -128, false, false), "WinGalr");
  EXPECT_TRUE(WinGalr::get().isVisible());
}

} // namespace
