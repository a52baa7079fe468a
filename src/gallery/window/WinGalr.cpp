/*
 * Builds the single gallery window, wires its controls and keeps them in place as the window
 * changes size. The first get() constructs the window, which makes, connects and places the
 * controls, and then runs Event_Opening for the texts, the sort state and the column widths that
 * need a finished window. Positions are stored for a fixed design size, and each layout pass works
 * them out again from how much the central widget has grown or shrunk. The drop highlight goes
 * through the same pass, but from a rectangle and two follow rules that AffCanvDrag changes while
 * the program runs. The list box only displays: row order belongs to ListFimg, so Qt's own sorting
 * stays off.
 */
#include "gallery/window/WinGalr.h"

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/SharedResources.h"
#include "gallery/list/ListFiles.h"
#include "gallery/list/WebNames.h"
#include "gallery/window/GalleryWidgets.h"
#include "platform/Services.h"
#include "text/Localisation.h"
#include "util/DropOverlay.h"
#include "util/Fncts.h"
#include "util/Guarded.h"
#include "util/NamedControls.h"
#include "util/OneInstance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QXmlStreamReader>

namespace {
using Instance = OneInstance<WinGalr>;
// The design size every rectangle in layoutControls is measured against. Changing either number
// without moving the table's rectangles shifts all controls that follow an edge.
constexpr int kWidth = 748, kHeight = 500;

// The text of a built-in theme's row: "GridG" gives ":Gallery Template GridG:".
QString builtInRow(const QString &type) {
  return QStringLiteral(":Gallery Template ") + type + QStringLiteral(":");
}

} // namespace

// The new window is not kept here: the constructor registers it with Instance, and the return
// relies on that. Event_Opening runs after registration, so code it reaches can already find the
// window through existing().
WinGalr &WinGalr::get() {
  if (!Instance::existing())
    (new WinGalr())->Event_Opening();
  return *Instance::existing();
}

WinGalr *WinGalr::existing() {
  return Instance::existing();
}

WinGalr::WinGalr() : MainWindowBase(QStringLiteral("WinGalr"), QSize(kWidth, kHeight)) {
  // Registered before the controls are made, so that anything reached while making them finds this
  // window instead of starting a second one through get().
  Instance::adopt(this);
  CreateControls();
  // A menu bar inside the window takes height from the central widget, so its height is added to
  // the window's. With a bar 22 high the window opens at 748 x 522 and the controls still get 500.
  // Without one, nothing is added.
  const int extra = menuWidget() ? menuWidget()->sizeHint().height() : 0;
  setMinimumSize(kWidth, 409 + extra);
  setMaximumSize(32000, 32000);
  resize(kWidth, kHeight + extra);
}

WinGalr::~WinGalr() {
  Instance::forget(this);
}

// Make, place, connect: the controls are made, placed from one table
// (layoutControls, which follows the window as it grows) and connected to
// their handlers.
void WinGalr::CreateControls() {
  // Must come first: the tab order, the connections and the layout all use the pointers set here.
  // layoutControls also takes the first blocking label, which needs a list that is not empty.
  MakeControls();

  // Keyboard order by tab position; the three "no stop" buttons are skipped.
  const QList<QWidget *> tabOrder = {
      ListBoxFimg,     PushButtAddAlb,   PushButtAddDoss,  PushButtAddFich,   PushButtDelElt,  PushButtDelList,
      PopMenuTheme,    TxtFieldTitreGal, TxtFieldDossGal,  TxtFieldGrR,       TxtFieldGrC,     TxtFieldThbW,
      TxtFieldThbH,    TxtFieldPctW,     TxtFieldPctH,     PopMenuDpiThb,     PopMenuFmNomThb, PopMenuDpiPct,
      PopMenuFmNomPct, CheckBoxImgOrg,   PopMenuDate,      PopMenuFmNomFich,  CheckBoxAvecExt, CheckBoxOuvNav,
      CheckBoxUpdtGal, BtnDebug,         PushButtGenerGal, CheckBoxCdrVariabl};
  // setTabOrder links one pair at a time, so the 28 controls need 27 overlapping pairs. Each pair
  // starts where the last one ended, which keeps the chain whole.
  for (int i = 0; i + 1 < tabOrder.size(); ++i)
    setTabOrder(tabOrder[i], tabOrder[i + 1]);
  // A click can still give these buttons the focus, but the Tab key passes over them.
  for (QWidget *w : {static_cast<QWidget *>(PushButtPressPapList), static_cast<QWidget *>(PushButtAddPressPap),
                     static_cast<QWidget *>(PushButtSauvAlb)})
    w->setFocusPolicy(Qt::ClickFocus);

  ConnectControls();
  CreateGenerateControls();
  layoutControls();
}

void WinGalr::MakeControls() {
  QWidget *c = centralWidget();
  // A field of digits only takes that many.
  auto field = [c](const char *name, const QString &text, int digits) {
    QLineEdit *f = NamedField(c, name, text);
    // With 4 digits the pattern is [0-9]{0,4}, so an emptied field is still valid. A validator
    // checks what the user enters, not setText from code; for the six parameter fields
    // TxtFieldParam_TextChanged covers that case. With 0 there is no validator, as for the title
    // and folder name.
    if (digits > 0)
      f->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), f));
    return f;
  };
  const Qt::Alignment right = Qt::AlignRight;
  auto popup = [c](const char *name, const QStringList &rows) {
    auto *p = MakeNamed<QComboBox>(name, c);
    p->addItems(rows);
    p->setCurrentIndex(0);
    return p;
  };
  // In creation order; texts, help tags and settings come before handlers.
  LabBlockUIs = {Fncts::NewLabBlockUI(this, 0)};

  ListBoxFimg = MakeNamed<GalleryListBox>("ListBoxFimg", c);
  // The columns must exist before the header sections are sized or hidden below, and sections up
  // to index 6 are used, so kColumns has to be at least 7.
  ListBoxFimg->setColumnCount(GalrList::kColumns);
  ListBoxFimg->setHeaderLabels(Localisation::ListBoxFimgTitre().split(QLatin1Char('\t')));
  ListBoxFimg->setRootIsDecorated(false);
  ListBoxFimg->setItemsExpandable(false);
  // Lets Qt measure one row and use its height for all, so no row may be given a height of its
  // own.
  ListBoxFimg->setUniformRowHeights(true);
  ListBoxFimg->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListBoxFimg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ListBoxFimg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListBoxFimg->setAttribute(Qt::WA_MacShowFocusRect, false);
  // Qt sorting the items itself would break the match between display rows and the rows of
  // ListFimg. This call also switches off the header's clicks and sort arrow, so it has to stay
  // above the lines that switch them back on.
  ListBoxFimg->setSortingEnabled(false);
  QHeaderView *header = ListBoxFimg->header();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setStretchLastSection(false);
  header->setSectionsClickable(true);
  header->setSectionsMovable(false);
  header->setSortIndicatorShown(true);
  // Section -1 means no arrow yet; Event_Opening puts it on column 0 together with the model's
  // sort.
  header->setSortIndicator(-1, Qt::AscendingOrder);
  // ListBoxFimg opening: widths "40,130,50,150,150,*,0", column 0 right-aligned,
  // at least 10 wide, the seventh column hidden.
  header->setMinimumSectionSize(10);
  // These add up to 520 of the list's 708 at design size, so the stretched column starts with
  // about 188, less the scroll bar and frame.
  const int fixed[] = {40, 130, 50, 150, 150};
  for (int i = 0; i < 5; ++i)
    header->resizeSection(i, fixed[i]);
  // "*": "Chemin" takes whatever width the list has left, as the window grows.
  header->setSectionResizeMode(5, QHeaderView::Stretch);
  header->resizeSection(6, 0);
  // A hidden section reports size 0, whatever the minimum of 10 set above, so the widths saved by
  // Event_Opening end in 0.
  ListBoxFimg->setColumnHidden(6, true);
  if (QTreeWidgetItem *h = ListBoxFimg->headerItem())
    h->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);

  PushButtAddDoss =
      NamedButton<SymbolButton>(c, "PushButtAddDoss", QStringLiteral("ƒ"), Localisation::Menu_FichierAddDoss());
  PushButtAddFich =
      NamedButton<SymbolButton>(c, "PushButtAddFich", QStringLiteral("+"), Localisation::Menu_FichierAddFich());
  PushButtDelElt = NamedButton<SymbolButton>(c, "PushButtDelElt", QStringLiteral("-"), Localisation::Btn_Del_HT());
  PushButtDelList =
      NamedButton<SymbolButton>(c, "PushButtDelList", QStringLiteral("Ø"), Localisation::Btn_DelList_HT());
  LabelGrill = NamedLabel(c, "LabelGrill", Localisation::StText_Grill(), right);
  TxtFieldGrC = field("TxtFieldGrC", QString(), 4);
  TxtFieldGrR = field("TxtFieldGrR", QString(), 4);
  // The order counts: a run takes the row index plus one as its scale factor, so index 2, "@3x 216
  // dpi", gives 3, and 3 x 72 = 216.
  const QStringList dpiRows = {QStringLiteral("@1x 72 dpi"), QStringLiteral("@2x 144 dpi"),
                               QStringLiteral("@3x 216 dpi")};
  PopMenuDpiThb = popup("PopMenuDpiThb", dpiRows);
  LabelX1 = NamedLabel(c, "LabelX1", QStringLiteral("×"), Qt::AlignHCenter);
  LabelX2 = NamedLabel(c, "LabelX2", QStringLiteral("×"), Qt::AlignHCenter);
  LabelThumb = NamedLabel(c, "LabelThumb", Localisation::StText_Thumb(), right);
  TxtFieldThbW = field("TxtFieldThbW", QString(), 5);
  TxtFieldThbH = field("TxtFieldThbH", QString(), 5);
  LabelX3 = NamedLabel(c, "LabelX3", QStringLiteral("×"), Qt::AlignHCenter);
  LabelPict = NamedLabel(c, "LabelPict", Localisation::StText_Pict(), right);
  TxtFieldPctW = field("TxtFieldPctW", QString(), 5);
  TxtFieldPctH = field("TxtFieldPctH", QString(), 5);
  CheckBoxOuvNav = NamedCheckBox(c, "CheckBoxOuvNav", Localisation::ChBoxOuvNav(), true);
  PushButtGenerGal = NamedButton(c, "PushButtGenerGal", Localisation::Btn_GenerGal(), Localisation::Btn_GenerGal_HT());
  LabelTitreGal = NamedLabel(c, "LabelTitreGal", Localisation::StText_TitreGal(), right);
  TxtFieldTitreGal = field("TxtFieldTitreGal", Localisation::Txt_Attente(), 0);
  // Starting rows only; CreerPopMtheme rebuilds the pop-up.
  PopMenuTheme = popup("PopMenuTheme", {builtInRow("GridG"), builtInRow("ListV"), builtInRow("ListH")});
  LabelTheme = NamedLabel(c, "LabelTheme", Localisation::StText_Theme(), right);
  BtnDebug = NamedButton(c, "BtnDebug", QStringLiteral("ButDebug"));
  BtnDebug->hide();
  PushButtAddAlb =
      NamedButton<SymbolButton>(c, "PushButtAddAlb", QStringLiteral("☰"), Localisation::Menu_FichierAddAlb());
  PushButtPressPapList =
      NamedButton<SymbolButton>(c, "PushButtPressPapList", QStringLiteral("⧉"), Localisation::Btn_PressPapList_HT());
  PushButtAddPressPap =
      NamedButton<SymbolButton>(c, "PushButtAddPressPap", QStringLiteral("⎆"), Localisation::Btn_AddPressPap_HT());
  CheckBoxImgOrg = NamedCheckBox(c, "CheckBoxImgOrg", Localisation::ChBoxImgOrg(), false);
  CheckBoxImgOrg->setToolTip(Localisation::ChBoxImgOrg_HT());
  PopMenuDpiPct = popup("PopMenuDpiPct", dpiRows);
  CheckBoxAvecExt = NamedCheckBox(c, "CheckBoxAvecExt", Localisation::ChBoxAvecExt(), false);
  CheckBoxAvecExt->hide();
  // A run reads this pop-up by index: row 1 takes the creation date, any other row the
  // modification date. The localised text must keep its lines in that order.
  PopMenuDate = popup("PopMenuDate", Localisation::PopupMenuDate().split(QLatin1Char('\n')));
  TimerThr = NamedTimer(this, "TimerThr", 10, true);
  PushButtSauvAlb = NamedButton<SymbolButton>(c, "PushButtSauvAlb", QStringLiteral("⧈"), Localisation::Txt_Attente());
  CheckBoxUpdtGal = NamedCheckBox(c, "CheckBoxUpdtGal", Localisation::ChBoxUpdtGal(), true);
  CheckBoxUpdtGal->setToolTip(Localisation::ChBoxUpdtGal_HT());
  // The name given to the control differs from the member's name; a search by name has to use this
  // one.
  ProgBarGal = MakeNamed<QProgressBar>("ProgBarTt", c);
  ProgBarGal->setRange(0, 100);
  // The range and value are only starting values: GenerGalDeb sets the range from 0 to the number
  // of pictures and the value to 0 before it shows the bar.
  ProgBarGal->setValue(50);
  ProgBarGal->hide();
  TimerProgBarTt = NamedTimer(this, "TimerProgBarTt", 500, false);
  LabelDossGal = NamedLabel(c, "LabelDossGal", Localisation::StText_DossGal(), right);
  TxtFieldDossGal = field("TxtFieldDossGal", Localisation::Txt_Attente(), 0);
  // Three pop-ups share these rows, and a run passes on their indexes, not their texts. A
  // translation may reword the lines but must not reorder them.
  const QStringList nameRows = Localisation::PopupMenuFormNom().split(QLatin1Char('\n'));
  PopMenuFmNomThb = popup("PopMenuFmNomThb", nameRows);
  PopMenuFmNomThb->setToolTip(Localisation::PopupMenuFmNomThb_HT());
  CanvDrag = new DropOverlay(c);
  PopMenuFmNomPct = popup("PopMenuFmNomPct", nameRows);
  PopMenuFmNomPct->setToolTip(Localisation::PopupMenuFmNomPct_HT());
  PopMenuFmNomFich = popup("PopMenuFmNomFich", nameRows);
  PopMenuFmNomFich->setToolTip(Localisation::PopupMenuFmNomFich_HT());
  CheckBoxCdrVariabl = NamedCheckBox(c, "CheckBoxCdrVariabl", Localisation::ChBoxCdrVariabl(), false);
  CheckBoxCdrVariabl->setToolTip(Localisation::ChBoxCdrVariabl_HT());
}

void WinGalr::ConnectControls() {
  // The member is a plain QTreeWidget pointer; the drag and press hooks below exist only on the
  // derived type that listBox() returns.
  GalleryListBox *list = listBox();
  Fncts::ConnectGuarded(this, PushButtAddDoss, &QPushButton::clicked, "PushButtAddDoss", &WinGalr::ActButtAddDoss);
  Fncts::ConnectGuarded(this, PushButtAddFich, &QPushButton::clicked, "PushButtAddFich", &WinGalr::ActButtAddFich);
  Fncts::ConnectGuarded(this, PushButtAddAlb, &QPushButton::clicked, "PushButtAddAlb", &WinGalr::ActButtAddAlb);
  Fncts::ConnectGuarded(this, PushButtDelElt, &QPushButton::clicked, "PushButtDelElt",
                        &WinGalr::PushButtDelElt_Pressed);
  Fncts::ConnectGuarded(this, PushButtDelList, &QPushButton::clicked, "PushButtDelList",
                        &WinGalr::PushButtDelList_Pressed);
  Fncts::ConnectGuarded(this, PushButtPressPapList, &QPushButton::clicked, "PushButtPressPapList",
                        &WinGalr::PushButtPressPapList_Pressed);
  Fncts::ConnectGuarded(this, PushButtAddPressPap, &QPushButton::clicked, "PushButtAddPressPap",
                        &WinGalr::PushButtAddPressPap_Pressed);
  Fncts::ConnectGuarded(this, PushButtSauvAlb, &QPushButton::clicked, "PushButtSauvAlb",
                        &WinGalr::PushButtSauvAlb_Pressed);
  connect(BtnDebug, &QPushButton::clicked, this, [] {
    Fncts::Guarded("BtnDebug", [] {
      Fncts::DrapMenu = !Fncts::DrapMenu;
      App::get().EnableMenuBoutons();
    });
  });
  connect(ListBoxFimg->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { Fncts::Guarded("ListBoxFimg header", [&] { ListBoxFimg_HeaderClicked(column); }); });
  list->dragEnter = [this](const QMimeData *m) { return ListBoxFimg_DragEnter(m); };
  list->dragExit = [this] { ListBoxFimg_DragExit(); };
  list->dropObject = [this](const QMimeData *m) { ListBoxFimg_DropObject(m); };
  list->reorderRows = [this](const QList<int> &rows, int before) { ListBoxFimg_DragReorderRows(rows, before); };
  list->cellPressed = [this](int row) { ListBoxFimg_CellPressed(row); };
  // Connected after the first rows were added, so filling the pop-up did not run the handler. From
  // here on the signal also fires when code changes the index, not only when the user picks a row.
  Fncts::ConnectGuarded(this, PopMenuTheme, &QComboBox::currentIndexChanged, "PopMenuTheme",
                        &WinGalr::PopMenuTheme_SelectionChanged);
}

// Runs at construction, on each resize, at the end of opening and whenever the drop highlight
// changes. It starts from the design rectangles each time, never from the present positions, so
// repeated resizing adds up no error.
void WinGalr::layoutControls() {
  QWidget *c = centralWidget();
  if (!c)
    return;
  // Where each control sits in the 748 x 500 design, and how it follows a
  // larger window.
  const QSize grown(c->width() - kWidth, c->height() - kHeight);
  // A central widget of 848 x 560 gives a growth of (100, 60); at the minimum height of 409 it is
  // -91, so growth can be negative. The list ends at y 167 and the buttons below start at 172;
  // both follow the bottom edge, which keeps the gap of 5. Only the first blocking label is placed
  // here.
  PlaceControls(
      {
          {LabBlockUIs.front(), {0, 0, 16, 16}},
          {ListBoxFimg, {20, 14, 708, 153}, ControlPlace::Stretch},
          {PushButtAddDoss, {615, 172, 26, 20}, ControlPlace::BottomRight},
          {PushButtAddFich, {644, 172, 26, 20}, ControlPlace::BottomRight},
          {PushButtDelElt, {673, 172, 26, 20}, ControlPlace::BottomRight},
          {PushButtDelList, {702, 172, 26, 20}, ControlPlace::BottomRight},
          {LabelGrill, {20, 300, 190, 20}, ControlPlace::Bottom},
          {TxtFieldGrC, {312, 299, 80, 22}, ControlPlace::Bottom},
          {TxtFieldGrR, {215, 299, 80, 22}, ControlPlace::Bottom},
          {PopMenuDpiThb, {404, 332, 110, 20}, ControlPlace::Bottom},
          {LabelX1, {296, 300, 15, 20}, ControlPlace::Bottom},
          {LabelX2, {296, 332, 15, 20}, ControlPlace::Bottom},
          {LabelThumb, {20, 332, 190, 20}, ControlPlace::Bottom},
          {TxtFieldThbW, {215, 331, 80, 22}, ControlPlace::Bottom},
          {TxtFieldThbH, {312, 331, 80, 22}, ControlPlace::Bottom},
          {LabelX3, {296, 364, 15, 20}, ControlPlace::Bottom},
          {LabelPict, {20, 364, 190, 20}, ControlPlace::Bottom},
          {TxtFieldPctW, {215, 363, 80, 22}, ControlPlace::Bottom},
          {TxtFieldPctH, {312, 363, 80, 22}, ControlPlace::Bottom},
          {CheckBoxOuvNav, {20, 428, 275, 20}, ControlPlace::Bottom},
          {PushButtGenerGal, {574, 460, 154, 20}, ControlPlace::BottomRight},
          {LabelTitreGal, {20, 236, 190, 20}, ControlPlace::Bottom},
          {TxtFieldTitreGal, {215, 235, 299, 22}, ControlPlace::Bottom},
          {PopMenuTheme, {215, 204, 299, 20}, ControlPlace::Bottom},
          {LabelTheme, {20, 204, 190, 20}, ControlPlace::Bottom},
          {BtnDebug, {501, 481, 80, 19}, ControlPlace::BottomRight},
          {PushButtAddAlb, {586, 172, 26, 20}, ControlPlace::BottomRight},
          {PushButtPressPapList, {20, 172, 26, 20}, ControlPlace::Bottom},
          {PushButtAddPressPap, {557, 172, 26, 20}, ControlPlace::BottomRight},
          {CheckBoxImgOrg, {20, 396, 275, 20}, ControlPlace::Bottom},
          {PopMenuDpiPct, {404, 364, 110, 20}, ControlPlace::Bottom},
          {CheckBoxAvecExt, {404, 428, 150, 20}, ControlPlace::Bottom},
          {PopMenuDate, {312, 396, 202, 20}, ControlPlace::Bottom},
          {PushButtSauvAlb, {49, 172, 26, 20}, ControlPlace::Bottom},
          {CheckBoxUpdtGal, {574, 428, 154, 20}, ControlPlace::BottomRight},
          {ProgBarGal, {20, 460, 542, 20}, ControlPlace::BottomWide},
          {LabelDossGal, {20, 266, 190, 20}, ControlPlace::Bottom},
          {TxtFieldDossGal, {215, 265, 299, 22}, ControlPlace::Bottom},
          {PopMenuFmNomThb, {526, 332, 202, 20}, ControlPlace::Bottom},
          {PopMenuFmNomPct, {526, 364, 202, 20}, ControlPlace::Bottom},
          {PopMenuFmNomFich, {526, 396, 202, 20}, ControlPlace::Bottom},
          {CheckBoxCdrVariabl, {404, 300, 324, 20}, ControlPlace::Bottom},
      },
      grown);
  // The highlight has no row in the table because its rectangle changes during a drag. It is
  // raised after placing since sibling controls made later, such as PopMenuFmNomPct, would
  // otherwise lie over it.
  if (CanvDrag) {
    CanvDrag->setGeometry(Followed(canvDesign_, canvFollowX_, canvFollowY_, grown));
    CanvDrag->raise();
  }
}

void WinGalr::resizeEvent(QResizeEvent *event) {
  // The base class handles the event first, because the layout then reads the central widget's
  // size.
  MainWindowBase::resizeEvent(event);
  layoutControls();
}

// Takes the highlight's rectangle as it should appear in the window at its present size. A
// negative width or height hides it; zero does not.
void WinGalr::AffCanvDrag(int left, int top, int width, int height, bool lockLeft, bool lockTop, bool lockRight,
                          bool lockBottom) {
  QWidget *c = centralWidget();
  // A side locked to each edge grows with the window; to the far edge alone,
  // moves with it.
  auto follow = [](bool nearSide, bool farSide) {
    // Locked on the near side only, or on neither side, the highlight stays where it is.
    return nearSide && farSide ? AxisFollow::Grow : farSide ? AxisFollow::Move : AxisFollow::Stay;
  };
  if (width < 0 || height < 0) {
    CanvDrag->hide();
    CanvDrag->update();
    // The same resting values as the members start with, so nothing of the last drag carries over
    // to the next.
    canvDesign_ = QRect(0, 18, 16, 16);
    canvFollowX_ = canvFollowY_ = AxisFollow::Stay;
    layoutControls();
    return;
  }
  // Back to design coordinates, so the highlight follows the window's size.
  canvFollowX_ = follow(lockLeft, lockRight);
  // Both follow rules must be set before the rectangle is converted: the conversion and the later
  // layout have to use the same ones to cancel out.
  canvFollowY_ = follow(lockTop, lockBottom);
  const QSize grown(c->width() - kWidth, c->height() - kHeight);
  // Takes the growth off again by applying it negated. In a window 100 wider, a highlight 808 wide
  // and locked left and right is stored as 708; layoutControls adds the 100 back, so it appears at
  // 808 now and keeps following later resizes.
  canvDesign_ =
      Followed(QRect(left, top, width, height), canvFollowX_, canvFollowY_, QSize(-grown.width(), -grown.height()));
  // Placed before it is shown, so it does not appear for a moment at its previous position.
  layoutControls();
  CanvDrag->show();
  CanvDrag->raise();
}

void WinGalr::Event_Opening() {
  setWindowTitle(QStringLiteral("Quorvane-") + Localisation::TitreWinGalr());
  const QString eol = Fncts::LineEnd();
  // The first line is for a plain press, the others for a press with the modifiers shown. This
  // text binds no keys, so it must be kept in step with PushButtSauvAlb_Pressed.
  PushButtSauvAlb->setToolTip(
      Localisation::Menu_FichierSauvAlb() + eol + QStringLiteral("⌥⇧ ") + Localisation::Menu_FichierLtxtAbs() + eol +
      QStringLiteral("⇧ ") + Localisation::Menu_FichierLtxtNat() + eol + QStringLiteral("⌥ ") +
      Localisation::Menu_FichierLtxtShl() + eol + QStringLiteral("⌃ ") + Localisation::Menu_FichierLtxtUrl());
  setGalleryName(Fncts::NrmStgEnc(QStringLiteral("My Gallery")));
  ListBoxFimg->setAcceptDrops(true);
  // Reads the widths as they really are, including what the stretched column received:
  // "40,130,50,150,150," then that width, then 0 for the hidden column.
  QStringList widths;
  for (int i = 0; i < ListBoxFimg->columnCount(); ++i)
    widths << QString::number(ListBoxFimg->header()->sectionSize(i));
  DefLargeColListFimg = widths.join(QLatin1Char(','));
  // The model does the sorting and the header only draws the arrow, so the two calls must name the
  // same column and direction. Setting the arrow does not count as a header click, so
  // ListBoxFimg_HeaderClicked is not run.
  ListFimg.SetSort(0, true);
  ListBoxFimg->header()->setSortIndicator(0, Qt::AscendingOrder);
  ListBoxFimg->setFocus();
  DossModGal = ModelsFolder();
  // Element 0 of the blocking labels opens: it makes element 1.
  Fncts::LabBlockUIOpening(this, LabBlockUIs, LabBlockUIs.value(0), [this] {
    // The number passed matches the position the label gets in the list, which is what
    // LabBlockUI(1) looks up; until this runs, that lookup returns null.
    QLabel *second = Fncts::NewLabBlockUI(this, 1);
    LabBlockUIs.append(second);
    return second;
  });
  layoutControls();
  AffMasqHelpTag(QString(), QString());
}
