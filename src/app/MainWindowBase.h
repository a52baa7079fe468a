#pragma once

#include <QMainWindow>
#include <QSize>
#include <QString>
#include <QStringList>

class QCloseEvent;
class QEvent;
class QKeyEvent;

// What the capture editor and the gallery window share as main windows of
// the shell: the content widget laid out for the design size, the menu bar,
// the window manager's name, the help tags, and the way activation, keys
// and the close box reach the shell.
class MainWindowBase : public QMainWindow {
  Q_OBJECT
public:
  // The close box; True refuses the close.
  bool Event_CancelClosing(bool appQuitting);
  void Event_Activated();
  // Help tags: with an empty key, shows or clears all the recorded ones
  // according to Fncts::AffHelpTag; the first call records them.
  void AffMasqHelpTag(const QString &key, const QString &tag);

protected:
  // name: the object name and the window manager's name of the window; the
  // content widget is named name + "Content" and sized designSize.
  MainWindowBase(const QString &name, QSize designSize);

  // Asked when the close box would start the program's quit (interface free,
  // Shift not held); True keeps the window open and the program running.
  virtual bool KeepOpenBeforeQuit() { return false; }

  void closeEvent(QCloseEvent *event) override;
  void changeEvent(QEvent *event) override;
  // The window's keys: the panel's shared key handler (stop requests).
  void keyPressEvent(QKeyEvent *event) override;

private:
  QString name_;
  QStringList helpTagStore_;
};
