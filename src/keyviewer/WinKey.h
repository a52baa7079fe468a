#pragma once

#include <QList>
#include <QString>
#include <QTextEdit>
#include <QWidget>
#include <functional>

class QAction;
class QLabel;

// The text area of the key-code viewer: every key press goes to the
// window's key-down handler and none is ever typed into it (Tab included);
// the menu shortcuts are left to the menu bar.
class KeyTouchArea final : public QTextEdit {
public:
  explicit KeyTouchArea(QWidget *parent);
  // Returns true when the key is consumed.
  std::function<bool(const QString &key)> keyDown;

protected:
  bool event(QEvent *e) override;
  bool focusNextPrevChild(bool) override { return false; }
  void insertFromMimeData(const QMimeData *) override {}
};

// The key-code viewer: a small fixed window, floating above all others,
// that names the key typed into it with its modifiers and shows the typed
// character's code.
//
// State kept across runs lives on the application object: App::WKeyAff
// (true while a viewer is open; the quit sequence sets it back to true
// after closing the viewer, and the preferences keep it under
// "Fenetr Key Aff") and App::WinKeyC (left and top in screen pixels, -1 when
// none is stored; preferences key "Fenetre WinKey"). The viewer's opening
// reads and writes App::WinKeyC and sets App::WKeyAff; its closing stores
// the place (the program's or the one the user dragged it to, never one a
// window manager gave it: its keeper keeps it) and clears App::WKeyAff.
//
// Callers: get() to show it (made, placed and shown when none is open;
// brought to the front otherwise); get().close() to close it (the window is
// destroyed, existing() becomes null and the next get() builds a new one).
class WinKey final : public QWidget {
public:
  // The open viewer, or a new one: layout, controls, opening steps, shown.
  static WinKey &get();
  // The open viewer, or null.
  static WinKey *existing();
  // Shows the viewer with no parent and brings it to the front.
  void Show();

  static constexpr int kWidth = 260;
  static constexpr int kHeight = 88;

  // Controls, in creation order.
  QLabel *StTextNomsTouchs = nullptr;
  QLabel *StTextCodeAsc = nullptr;
  QLabel *StTextNotes = nullptr;
  KeyTouchArea *TxtAreaTouch = nullptr;
  // The hidden blocking-label pair; element 1 is made when element 0 opens.
  QLabel *LabBlockUI(qint64 index) const;

  // The key display.
  bool TxtAreaTouch_KeyDown(const QString &key);
  void AffichTouch(const QString &key);
  QString RetTextTouchAsync(qint16 code) const;

  void LabBlockUI_Opening(QLabel *label);

  // Window events.
  void Event_Opening();
  bool Event_CancelClosing(bool appQuitting); // false: closing allowed
  void Event_Activated();
  static bool IsEventImplemented(const QString &eventName);

protected:
  void closeEvent(QCloseEvent *e) override;
  void showEvent(QShowEvent *e) override;
  void changeEvent(QEvent *e) override;

private:
  WinKey();
  ~WinKey() override;
  void Layout();
  void CreateControls();
  void MakeControls();
  void ConnectControls();
  QSize frameSizeForPlacement() const;

  QWidget *content_ = nullptr; // the 260 x 88 area below an inside menu bar
  QList<QLabel *> labBlockUI_;
};
