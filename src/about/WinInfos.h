#pragma once

#include "util/Fncts.h"
#include <QDialog>
#include <QImage>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QTextEdit;

// A push button whose picture lies under its caption, moved by an offset.
class BevelButton final : public QPushButton {
public:
  explicit BevelButton(const QString &caption, QWidget *parent);
  void setIconPicture(const QImage &picture) {
    iconPicture_ = picture;
    update();
  }
  const QImage &iconPicture() const { return iconPicture_; }
  void setIconOffset(int dx, int dy) {
    iconDx_ = dx;
    iconDy_ = dy;
    update();
  }
  int iconDx() const { return iconDx_; }
  int iconDy() const { return iconDy_; }

protected:
  void paintEvent(QPaintEvent *e) override;

private:
  QImage iconPicture_;
  int iconDx_ = 0, iconDy_ = 0;
};

// A transparent area that its owner paints.
class Canvas final : public QWidget {
public:
  explicit Canvas(QWidget *parent);
  std::function<void(QPainter &)> paint;

protected:
  void paintEvent(QPaintEvent *e) override;
};

// The About window: version and build texts, the information text, links,
// e-mail links, donation buttons and the logos. Always shown modally, with
// no parent; it closes only through its own buttons (every other close
// request is refused with a beep; Escape does nothing).
//
// Use: WinInfos::get() builds the window and runs its opening steps (the
// modal state is pushed then, Fncts::DrapMenu cleared) without showing it;
// a caller may change it (see PrepRappelDon) before ShowModal(), which
// returns once the window has closed (the modal state popped, the window
// destroyed; existing() is null again and the next get() builds a fresh
// one).
class WinInfos final : public QDialog {
public:
  static WinInfos &get();
  static WinInfos *existing();

  static constexpr int kWidth = 430;
  static constexpr int kHeight = 480;

  // While true, every close request is refused.
  bool DrapMovableModal = false;
  // What the modal-state push returned at opening, given back at closing.
  qint16 IndWinModal = 0;

  // Controls, in creation (tab) order.
  QLabel *StaticTextVersion = nullptr;
  QLabel *StTextCopRight = nullptr;
  QTextEdit *TexteInfo = nullptr;
  QPushButton *BoutonOk = nullptr;
  QLabel *StaticTextNomProg = nullptr;
  QLabel *Web2 = nullptr;
  QLabel *Web1 = nullptr;
  QLabel *Email2 = nullptr;
  QLabel *Email1 = nullptr;
  BevelButton *BevButtDon = nullptr;
  BevelButton *BevButtDejDon = nullptr;
  Canvas *CanvDevLogo = nullptr;
  Canvas *CanvIcon = nullptr;
  QLabel *LabBlockUI(qint64 index) const;

  // Shows the window modally with no parent; returns when it has closed.
  void ShowModal();
  // The only way the window closes: clears DrapMovableModal, then closes.
  void FermeFentr();

  // The donation reminder of start-up: the information text becomes the
  // donation caption (bold, underlined, two points larger), two line ends
  // and the reminder text; the already-donated button is shown. Call between
  // get() and ShowModal().
  void PrepRappelDon();

  // Control handlers (x, y in the control's own coordinates).
  bool StaticTextVersion_MouseDown(int x, int y);
  void StaticTextVersion_MouseUp(int x, int y);
  void BoutonOk_Pressed();
  bool Web_MouseDown(QLabel *label, int x, int y);
  void Web_MouseUp(QLabel *label, int x, int y); // Web2, Web1
  bool Email_MouseDown(QLabel *label, int x, int y);
  void Email_MouseUp(QLabel *label, int x, int y); // Email2, Email1
  void Link_MouseEnter(QWidget *control);          // the six link controls
  void Link_MouseExit(QWidget *control);
  void BevButtDon_Pressed();
  void BevButtDejDon_Pressed();
  void CanvDevLogo_Paint(QPainter &g);
  bool CanvDevLogo_MouseDown(int x, int y);
  void CanvDevLogo_MouseUp(int x, int y);
  void CanvIcon_Paint(QPainter &g);
  void LabBlockUI_Opening(QLabel *label);

  // Window events.
  void Event_Opening();
  bool Event_CancelClosing(bool appQuitting); // true refuses the close
  void Event_Activated();
  void AffMasqHelpTag(const QString &key, const QString &newTag);
  static bool IsEventImplemented(const QString &eventName);

  // Tests only: what ShowModal runs in place of the modal event loop (it is
  // given the window, shown, and should end by closing it). Empty restores
  // the real modal loop.
  static void setModalRunnerForTests(std::function<void(WinInfos &)> runner);

protected:
  void closeEvent(QCloseEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;
  void changeEvent(QEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

public:
  // Escape and the dialog's own reject path: a close request like any other.
  void reject() override;
  void done(int r) override;

private:
  WinInfos();
  ~WinInfos() override;
  void Layout();
  void CreateControls();
  void MakeControls();
  void ConnectControls();

  QList<QLabel *> labBlockUI_;
  Fncts::ModalHold modalHold_; // taken at the opening, released at the close
  bool closeAccepted_ = false;
};
