/*
 * Builds the program's named menus and items once and lets several menu-bar widgets show the same
 * QMenu and QAction objects. addMenu and addItem append to entries_ and actions_ in step, so one
 * index reaches both the description and the live action; lookups by name and the shortcut filter
 * depend on that. Menus must be added before their items, and the bar is registered as the shared
 * instance only once it is fully built. Before a menu opens, or when a command's shortcut is
 * pressed, the application is asked to bring the items' enabled states up to date. The free
 * functions at the end reach single commands through the application's menu bar.
 */
#include "app/MenuBar1.h"

#include "app/App.h"
#include "text/Localisation.h"
#include "util/Guarded.h"
#include "util/OneInstance.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLatin1StringView>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <array>

namespace {
using Instance = OneInstance<MenuBar1>;
// Names of the items whose work is done by the focused widget itself; addItem connects them to
// runStandardEdit. EditClear is not among them: it is built as a program command, with autoEnable
// false. A name added here also needs its own case in runStandardEdit, where an unlisted name
// falls through to selectAll.
constexpr std::array<QLatin1StringView, 5> kStandardEdit{QLatin1StringView("EditUndo"), QLatin1StringView("EditCut"),
                                                         QLatin1StringView("EditCopy"), QLatin1StringView("EditPaste"),
                                                         QLatin1StringView("EditSelectAll")};
} // namespace

// Builds the bar on the first call and hands back the registered one afterwards. Building is a
// separate step from the C++ constructor so that a throw from it can be caught here, the partial
// bar deleted and the exception passed on; the next call then starts again from nothing.
MenuBar1 &MenuBar1::get() {
  if (!Instance::existing()) {
    auto *bar = new MenuBar1();
    try {
      bar->Constructor();
    } catch (...) {
      delete bar;
      throw;
    }
    // Registration comes last, so a bar whose menus are still being added is never handed out as
    // the shared one.
    Instance::adopt(bar);
  }
  return *Instance::existing();
}

// Does not build anything, so callers must be ready for null before the first get().
MenuBar1 *MenuBar1::existing() {
  return Instance::existing();
}

MenuBar1::MenuBar1() {
  setObjectName(QStringLiteral("MenuBar1"));
  // This bar has no parent widget, so the destructor has to delete it. On macOS, Qt uses a
  // parentless menu bar as the default one for windows that have none of their own.
  appBar_ = new QMenuBar(nullptr);
  appBar_->setObjectName(QStringLiteral("MenuBar1"));
}

MenuBar1::~MenuBar1() {
  // The application object may already be gone when the bar is destroyed, and qApp is null then.
  if (qApp)
    qApp->removeEventFilter(this);
  // The bar goes before the menus it shows. QMenuBar::addMenu does not take ownership, so the
  // menus are deleted separately; each takes its own items with it, because addItem makes the menu
  // their parent. The pointers in actions_ must therefore not be deleted as well.
  delete appBar_;
  qDeleteAll(menus_);
  Instance::forget(this);
}

// The order of these calls is the order of the menus on screen and of entries_, and so of
// commandNames() too. The event filter is installed last, when the lists it walks are complete.
void MenuBar1::Constructor() {
  Untitled0();
  Untitled1();
  Untitled2();
  Untitled3();
  Untitled4();
  Untitled5();
  // A shortcut must find the items enabled as they are now, not as they were
  // when a menu was last opened.
  if (qApp)
    qApp->installEventFilter(this);
}

// Records a menu as an entry whose menu field stays empty, which is what isMenu() tests. Its menu
// action goes into actions_ at the same index, so item() finds a menu by name just as it finds an
// item.
void MenuBar1::addMenu(const QString &name, const QString &caption) {
  Entry e;
  e.name = name;
  e.autoEnable = true;
  e.caption = caption;
  e.shortcut = QString();
  entries_.append(e);
  auto *m = new QMenu(caption);
  m->setObjectName(name);
  m->menuAction()->setObjectName(name);
  m->menuAction()->setVisible(true);
  // Opening any menu of the bar is the moment the items are enabled.
  connect(m, &QMenu::aboutToShow, this, [] {
    if (App *app = App::existing())
      app->Event_MenuBarSelected();
  });
  menus_.append(m);
  actions_.append(m->menuAction());
  appBar_->addMenu(m);
}

// Creates one item at the end of a menu that addMenu has already made: the owner found by name is
// used without a null test. Names must be unique across the whole bar, since item() stops at the
// first match. With autoEnable false the item counts as a program command, listed by
// commandNames() and watched by eventFilter().
void MenuBar1::addItem(const QString &menuName, const QString &name, Kind kind, const QString &caption,
                       std::optional<QString> shortcut, bool autoEnable) {
  Entry e;
  e.name = name;
  e.menu = menuName;
  e.kind = kind;
  e.caption = caption;
  e.shortcut = shortcut;
  e.autoEnable = autoEnable;
  QMenu *owner = menu(menuName);
  auto *a = new QAction(owner);
  a->setObjectName(name);
  if (e.isSeparator()) {
    // The caption "-" only marks the entry as a separator: a separator
    // action with text shows it (the Fusion style draws it as a label).
    a->setSeparator(true);
  } else {
    a->setText(caption);
    // No shortcut (nullopt) and an empty one both leave the action without keys. PortableText
    // reads strings such as "Ctrl+K" the same way in every language; on macOS Qt maps Ctrl to the
    // Command key.
    if (shortcut && !shortcut->isEmpty()) {
      a->setShortcut(QKeySequence(*shortcut, QKeySequence::PortableText));
      a->setShortcutContext(Qt::WindowShortcut);
    }
  }
  a->setVisible(true);
  // On macOS, Qt moves items into the application menu according to their role. NoRole matters for
  // the plain items: the default role lets Qt guess from the caption and could move an item whose
  // text resembles a settings or quit entry.
  switch (kind) {
  case Kind::Plain:
    a->setMenuRole(QAction::NoRole);
    break;
  case Kind::Application:
    a->setMenuRole(QAction::ApplicationSpecificRole);
    break;
  case Kind::Preferences:
    a->setMenuRole(QAction::PreferencesRole);
    break;
  case Kind::Quit:
    a->setMenuRole(QAction::QuitRole);
    break;
  }
  entries_.append(e);
  actions_.append(a);
  owner->addAction(a);
  // Only the five standard edits and FichierQuitter get a handler here. The name is captured by
  // value because the parameter does not outlive this call.
  if (std::ranges::find(kStandardEdit, name) != kStandardEdit.end())
    connect(a, &QAction::triggered, this, [this, name] { runStandardEdit(name); });
  else if (name == QLatin1String("FichierQuitter"))
    connect(a, &QAction::triggered, this, [] { App::get().QuitRequest(); });
}

void MenuBar1::Untitled0() {
  addMenu("FichMenu", Localisation::Menu_Fichier());
  addItem("FichMenu", "FichWinKey", Kind::Plain, Localisation::Menu_WinKey(), QString("Ctrl+K"), false);
  addItem("FichMenu", "WinFermerFenetr", Kind::Plain, Localisation::Menu_FermerFenetr(), QString("Ctrl+W"), false);
  addItem("FichMenu", "UntitledSeparator0", Kind::Plain, "-", std::nullopt, true);
  addItem("FichMenu", "FichierQuitter", Kind::Quit, "&Quitter", QString(), true);
}

void MenuBar1::Untitled1() {
  addMenu("EditMenu", Localisation::Menu_Edit());
  addItem("EditMenu", "EditUndo", Kind::Plain, "&Undo", QString("Ctrl+Z"), true);
  addItem("EditMenu", "UntitledSeparator5", Kind::Plain, "-", std::nullopt, true);
  addItem("EditMenu", "EditCut", Kind::Plain, Localisation::Menu_EditCut(), QString("Ctrl+X"), true);
  addItem("EditMenu", "EditCopy", Kind::Plain, Localisation::Menu_EditCopy(), QString("Ctrl+C"), true);
  addItem("EditMenu", "EditPaste", Kind::Plain, Localisation::Menu_EditPaste(), QString("Ctrl+V"), true);
  addItem("EditMenu", "EditClear", Kind::Plain, Localisation::Menu_EditClear(), QString(), false);
  addItem("EditMenu", "EditSelectAll", Kind::Plain, Localisation::Menu_EditSelectAll(), QString("Ctrl+A"), true);
  addItem("EditMenu", "UntitledSeparator4", Kind::Plain, "-", std::nullopt, true);
  // The Preferences role makes this item appear in the application menu on macOS, although it is
  // still found under its own name and keeps EditMenu as its entry's menu.
  addItem("EditMenu", "ApplePrefs", Kind::Preferences, Localisation::Menu_Preferences(), QString("Ctrl+,"), false);
}

void MenuBar1::Untitled2() {
  addMenu("CoordMenu", Localisation::Menu_Coord());
  addItem("CoordMenu", "CoordChoixLoupe", Kind::Plain, Localisation::Menu_CoordChLoupe(), QString("Ctrl+R"), false);
  addItem("CoordMenu", "UntitledSeparator9", Kind::Plain, "-", std::nullopt, true);
  // The same caption is used again in CaptMenu and GalrMenu, so the item can be told apart only by
  // its name, not by its text.
  addItem("CoordMenu", "WinCoord1erPlan", Kind::Plain, Localisation::Menu_WinPremPlan(), QString(), false);
}

void MenuBar1::Untitled3() {
  addMenu("CaptMenu", Localisation::Menu_Capt());
  addItem("CaptMenu", "CaptSelect", Kind::Plain, Localisation::Menu_CaptSelect(), QString("Ctrl+Shift+A"), false);
  addItem("CaptMenu", "CaptFenetr", Kind::Plain, Localisation::Menu_CaptFenetr(), QString("Ctrl+Shift+W"), false);
  addItem("CaptMenu", "CaptWinTransp", Kind::Plain, Localisation::Menu_CaptWinTransp(), QString("Ctrl+Shift+V"), false);
  addItem("CaptMenu", "CaptTtEcr", Kind::Plain, Localisation::Menu_CaptTtEcr(), QString("Ctrl+Shift+Z"), false);
  addItem("CaptMenu", "CaptTtEcrDiff", Kind::Plain, Localisation::Menu_CaptTtEcrDiff(), QString("Ctrl+Shift+T"), false);
  addItem("CaptMenu", "UntitledSeparator1", Kind::Plain, "-", std::nullopt, true);
  addItem("CaptMenu", "CaptChoiFich", Kind::Plain, Localisation::Menu_CaptChoiFich(), QString("Ctrl+Shift+I"), false);
  addItem("CaptMenu", "UntitledSeparator2", Kind::Plain, "-", std::nullopt, true);
  addItem("CaptMenu", "CaptEnreg", Kind::Plain, Localisation::Menu_CaptEnreg(), QString("Ctrl+S"), false);
  addItem("CaptMenu", "CaptEnregSs", Kind::Plain, Localisation::Menu_CaptEnregSs(), QString("Ctrl+Shift+S"), false);
  addItem("CaptMenu", "UntitledSeparator3", Kind::Plain, "-", std::nullopt, true);
  addItem("CaptMenu", "WinCapt1erPlan", Kind::Plain, Localisation::Menu_WinPremPlan(), QString(), false);
}

void MenuBar1::Untitled4() {
  addMenu("GalrMenu", Localisation::Menu_Galr());
  addItem("GalrMenu", "GalrChoiFich", Kind::Plain, Localisation::Menu_FichierAddFich(), QString("Ctrl+O"), false);
  addItem("GalrMenu", "GalrChoiDoss", Kind::Plain, Localisation::Menu_FichierAddDoss(), QString("Ctrl+Shift+O"), false);
  addItem("GalrMenu", "GalrChoiAlb", Kind::Plain, Localisation::Menu_FichierAddAlb(), QString(), false);
  addItem("GalrMenu", "UntitledSeparator8", Kind::Plain, "-", std::nullopt, true);
  addItem("GalrMenu", "GalrSauvAlb", Kind::Plain, Localisation::Menu_FichierSauvAlb(), QString("Ctrl+Alt+S"), false);
  addItem("GalrMenu", "GalrSauvLtxtAbs", Kind::Plain, Localisation::Menu_FichierLtxtAbs(), QString(), false);
  addItem("GalrMenu", "GalrSauvLtxtNat", Kind::Plain, Localisation::Menu_FichierLtxtNat(), QString(), false);
  addItem("GalrMenu", "GalrSauvLtxtShl", Kind::Plain, Localisation::Menu_FichierLtxtShl(), QString(), false);
  addItem("GalrMenu", "GalrSauvLtxtUrl", Kind::Plain, Localisation::Menu_FichierLtxtUrl(), QString(), false);
  addItem("GalrMenu", "UntitledSeparator7", Kind::Plain, "-", std::nullopt, true);
  addItem("GalrMenu", "WinGalr1erPlan", Kind::Plain, Localisation::Menu_WinPremPlan(), QString(), false);
}

void MenuBar1::Untitled5() {
  addMenu("AideMenu", Localisation::Menu_Aide());
  addItem("AideMenu", "AideAide", Kind::Plain, Localisation::Menu_AideAide(), QString("Ctrl+?"), false);
  addItem("AideMenu", "UntitledSeparator6", Kind::Plain, "-", std::nullopt, true);
  addItem("AideMenu", "AppleApropos", Kind::Application, Localisation::Menu_AppleApropos(), QString(), false);
  addItem("AideMenu", "AppleDon", Kind::Application, Localisation::Btn_FaireDon(), QString(), false);
  addItem("AideMenu", "UntitledSeparator", Kind::Application, "-", std::nullopt, true);
  addItem("AideMenu", "AppleVMaJ", Kind::Application, Localisation::Menu_AppleVMaJ(), QString(), false);
}

// Relies on entries_ and actions_ having equal length and order; an insertion or removal in one
// list alone would return the wrong action.
QAction *MenuBar1::item(const QString &name) const {
  for (int i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name)
      return actions_[i];
  return nullptr;
}

QMenu *MenuBar1::menu(const QString &name) const {
  for (QMenu *m : menus_)
    if (m->objectName() == name)
      return m;
  return nullptr;
}

// Leaves out menus, separators, the standard edits and the quit item, the last three because they
// are built with autoEnable true. From FichMenu, for instance, only FichWinKey and WinFermerFenetr
// are listed.
QStringList MenuBar1::commandNames() const {
  QStringList out;
  for (const Entry &e : entries_)
    if (!e.isMenu() && !e.autoEnable)
      out.append(e.name);
  return out;
}

// Each call makes a new bar widget, but the menus in it are the shared ones and stay owned by this
// object. QMainWindow takes ownership of the bar and deletes the one it had; any other window
// becomes the bar's parent. With a null window the bar has no parent and belongs to the caller.
QMenuBar *MenuBar1::installOn(QWidget *window) {
  QMenuBar *bar = nullptr;
  if (auto *main = qobject_cast<QMainWindow *>(window)) {
    bar = new QMenuBar(main);
    main->setMenuBar(bar);
  } else {
    bar = new QMenuBar(window);
    if (window && window->layout())
      window->layout()->setMenuBar(bar);
  }
  bar->setObjectName(QStringLiteral("MenuBar1"));
  for (QMenu *m : menus_)
    bar->addMenu(m);
  return bar;
}

// Window shortcuts fire only for an active window that holds the action, hence the adding. The
// window must not be null and does not become the owner of the actions. Menu actions are given no
// shortcut here, so the test passes over them.
void MenuBar1::carryShortcutsOn(QWidget *window) {
  for (QAction *a : actions_)
    if (!a->shortcut().isEmpty())
      window->addAction(a);
}

// Turns an item name into the name of a Qt slot and calls it on the focused widget. EditSelectAll
// has no test of its own: it is the last of the five connected names, so it takes the final
// branch.
void MenuBar1::runStandardEdit(const QString &name) {
  QWidget *focus = QApplication::focusWidget();
  if (!focus)
    return;
  const char *slot = name == QLatin1String("EditUndo")    ? "undo"
                     : name == QLatin1String("EditCut")   ? "cut"
                     : name == QLatin1String("EditCopy")  ? "copy"
                     : name == QLatin1String("EditPaste") ? "paste"
                                                          : "selectAll";
  // Only a widget that edits (a text field, a text area) has the slot; for
  // any other (the panel itself) the item does nothing.
  if (focus->metaObject()->indexOfMethod(QByteArray(slot) + "()") < 0)
    return;
  QMetaObject::invokeMethod(focus, slot);
}

// Qt sends ShortcutOverride before it carries out a shortcut, which leaves time to update the
// enabled states first. The event is only observed: the base class returns false, so the key press
// continues to its normal handling.
bool MenuBar1::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
    Fncts::Guarded("MenuBar1 shortcut", [&] {
      auto *key = static_cast<QKeyEvent *>(event);
      const QKeySequence pressed(key->keyCombination());
      for (int i = 0; i < entries_.size(); ++i) {
        const Entry &e = entries_[i];
        // Only program commands with a shortcut matter here. Ctrl+Z, for instance, belongs to
        // EditUndo, which has autoEnable true, so it causes no update.
        if (e.isMenu() || e.autoEnable || actions_[i]->shortcut().isEmpty())
          continue;
        // Only an exact match counts. Ctrl+Shift+S passes over CaptEnreg, which has Ctrl+S, and
        // stops at CaptEnregSs; the update covers the menu bar as a whole, so one match is enough
        // and the loop ends.
        if (actions_[i]->shortcut().matches(pressed) == QKeySequence::ExactMatch) {
          if (App *app = App::existing())
            app->Event_MenuBarSelected();
          break;
        }
      }
    });
  }
  return QObject::eventFilter(watched, event);
}

namespace {
// Goes through App::existing(), so asking for an item before the application object exists gives
// null. A name that is not in the bar gives null too.
QAction *lookUp(const char *name) {
  App *app = App::existing();
  if (!app)
    return nullptr;
  return app->menuBar().item(QLatin1String(name));
}
} // namespace

// From here on, each accessor's string must equal the name given to addItem. A rename on one side
// alone still compiles, but the accessor then returns null.
QAction *FichWinKey() {
  return lookUp("FichWinKey");
}
QAction *WinFermerFenetr() {
  return lookUp("WinFermerFenetr");
}
QAction *EditClear() {
  return lookUp("EditClear");
}
QAction *ApplePrefs() {
  return lookUp("ApplePrefs");
}
QAction *CoordChoixLoupe() {
  return lookUp("CoordChoixLoupe");
}
QAction *WinCoord1erPlan() {
  return lookUp("WinCoord1erPlan");
}
QAction *CaptSelect() {
  return lookUp("CaptSelect");
}
QAction *CaptFenetr() {
  return lookUp("CaptFenetr");
}
QAction *CaptWinTransp() {
  return lookUp("CaptWinTransp");
}
QAction *CaptTtEcr() {
  return lookUp("CaptTtEcr");
}
QAction *CaptTtEcrDiff() {
  return lookUp("CaptTtEcrDiff");
}
QAction *CaptChoiFich() {
  return lookUp("CaptChoiFich");
}
QAction *CaptEnreg() {
  return lookUp("CaptEnreg");
}
QAction *CaptEnregSs() {
  return lookUp("CaptEnregSs");
}
QAction *WinCapt1erPlan() {
  return lookUp("WinCapt1erPlan");
}
QAction *GalrChoiFich() {
  return lookUp("GalrChoiFich");
}
QAction *GalrChoiDoss() {
  return lookUp("GalrChoiDoss");
}
QAction *GalrChoiAlb() {
  return lookUp("GalrChoiAlb");
}
QAction *GalrSauvAlb() {
  return lookUp("GalrSauvAlb");
}
QAction *GalrSauvLtxtAbs() {
  return lookUp("GalrSauvLtxtAbs");
}
QAction *GalrSauvLtxtNat() {
  return lookUp("GalrSauvLtxtNat");
}
QAction *GalrSauvLtxtShl() {
  return lookUp("GalrSauvLtxtShl");
}
QAction *GalrSauvLtxtUrl() {
  return lookUp("GalrSauvLtxtUrl");
}
QAction *WinGalr1erPlan() {
  return lookUp("WinGalr1erPlan");
}
QAction *AideAide() {
  return lookUp("AideAide");
}
// The role given to this item affects where macOS shows it, not how it is found: the lookup uses
// the entry name, as for the others.
QAction *AppleApropos() {
  return lookUp("AppleApropos");
}
QAction *AppleDon() {
  return lookUp("AppleDon");
}
QAction *AppleVMaJ() {
  return lookUp("AppleVMaJ");
}
