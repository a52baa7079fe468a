#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The program's one menu bar: six menus whose entries are all named. The
// application and every window with a menu bar show the same menus and
// the same items, so an item's enabled state is one state everywhere.
class MenuBar1 final : public QObject {
  Q_OBJECT
public:
  enum class Kind { Plain, Application, Preferences, Quit };
  struct Entry {
    QString name;
    QString menu;                    // owning menu's name; empty for a menu
    QString caption;                 // "-" for a separator
    std::optional<QString> shortcut; // none for menus? empty; separators: none
    bool autoEnable = false;
    Kind kind = Kind::Plain;
    bool isMenu() const { return menu.isEmpty(); }
    bool isSeparator() const { return caption == QLatin1String("-"); }
  };

  // The shared instance, built at the first call.
  static MenuBar1 &get();
  static MenuBar1 *existing();

  // Every entry (menus and items) in the order the bar was built.
  const QList<Entry> &entries() const { return entries_; }
  // Any entry by name; for a menu, its menu action. Null when absent.
  QAction *item(const QString &name) const;
  QMenu *menu(const QString &name) const;
  QList<QMenu *> menus() const { return menus_; }
  // Names of the 28 program commands, in menu order.
  QStringList commandNames() const;

  // A new menu-bar widget showing the shared menus, set as the window's
  // menu bar (QMainWindow), or its layout's menu bar, or placed at its top.
  QMenuBar *installOn(QWidget *window);
  // For a window that shows no menu bar (the veil): the items that have a
  // shortcut are added to it, so that their shortcuts work while it is the
  // active window, as they do in the windows that show the bar.
  void carryShortcutsOn(QWidget *window);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  MenuBar1();
  ~MenuBar1() override;
  void Constructor();
  void Untitled0();
  void Untitled1();
  void Untitled2();
  void Untitled3();
  void Untitled4();
  void Untitled5();
  void addMenu(const QString &name, const QString &caption);
  void addItem(const QString &menuName, const QString &name, Kind kind, const QString &caption,
               std::optional<QString> shortcut, bool autoEnable);
  void runStandardEdit(const QString &name);

  QList<Entry> entries_;
  QList<QMenu *> menus_;
  QList<QAction *> actions_; // in entry order; menus give their menu action
  QMenuBar *appBar_ = nullptr;
};

// Item accessors of the 28 program commands: the item of that name in the
// application's menu bar, or null.
QAction *FichWinKey();
QAction *WinFermerFenetr();
QAction *EditClear();
QAction *ApplePrefs();
QAction *CoordChoixLoupe();
QAction *WinCoord1erPlan();
QAction *CaptSelect();
QAction *CaptFenetr();
QAction *CaptWinTransp();
QAction *CaptTtEcr();
QAction *CaptTtEcrDiff();
QAction *CaptChoiFich();
QAction *CaptEnreg();
QAction *CaptEnregSs();
QAction *WinCapt1erPlan();
QAction *GalrChoiFich();
QAction *GalrChoiDoss();
QAction *GalrChoiAlb();
QAction *GalrSauvAlb();
QAction *GalrSauvLtxtAbs();
QAction *GalrSauvLtxtNat();
QAction *GalrSauvLtxtShl();
QAction *GalrSauvLtxtUrl();
QAction *WinGalr1erPlan();
QAction *AideAide();
QAction *AppleApropos();
QAction *AppleDon();
QAction *AppleVMaJ();
