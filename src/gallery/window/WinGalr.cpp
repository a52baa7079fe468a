#include "gallery/window/WinGalr.h"

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/SharedResources.h"
#include "platform/Services.h"
#include "text/Localisation.h"
#include "util/Fncts.h"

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
#include <QSaveFile>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QXmlStreamReader>

namespace {
WinGalr *gInstance = nullptr;
constexpr int kWidth = 748, kHeight = 500;
constexpr int kMaxRows = 999;
const QStringList kBuiltIn = {QStringLiteral("GridG"), QStringLiteral("ListV"), QStringLiteral("ListH")};

QString builtInRow(const QString &type) {
  return QStringLiteral(":Gallery Template ") + type + QStringLiteral(":");
}

void tell(const QString &text) {
  Fncts::BeepNbT(1);
  Fncts::MyDialogBox(text, QString(), Localisation::Btn_Ok(), QString(), QString(), 1, nullptr, true);
}

QString fill(const QString &text, const QString &value) {
  return Fncts::FracTexte(text, 1) + value + Fncts::FracTexte(text, 2);
}

struct Place {
  QWidget *w;
  QRect r;
  bool right, bottom, stretchW, stretchH;
};
} // namespace

WinGalr &WinGalr::get() {
  if (!gInstance) {
    gInstance = new WinGalr();
    gInstance->Event_Opening();
  }
  return *gInstance;
}

WinGalr *WinGalr::existing() {
  return gInstance;
}

WinGalr::WinGalr() : MainWindowBase(QStringLiteral("WinGalr"), QSize(kWidth, kHeight)) {
  CreateControls();
  const int extra = menuWidget() ? menuWidget()->sizeHint().height() : 0;
  setMinimumSize(kWidth, 409 + extra);
  setMaximumSize(32000, 32000);
  resize(kWidth, kHeight + extra);
}

WinGalr::~WinGalr() {
  if (gInstance == this)
    gInstance = nullptr;
}

void WinGalr::CreateControls() {
  QWidget *c = centralWidget();
  auto button = [c](const char *name, const QString &caption, const QString &tip) {
    auto *b = new QPushButton(caption, c);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setToolTip(tip);
    return b;
  };
  auto field = [c](const char *name) {
    auto *f = new QLineEdit(c);
    f->setObjectName(QLatin1String(name));
    return f;
  };
  auto label = [c](const char *name, const QString &text) {
    auto *l = new QLabel(text, c);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
  };
  auto popup = [c](const char *name, const QStringList &rows) {
    auto *p = new QComboBox(c);
    p->setObjectName(QLatin1String(name));
    p->addItems(rows);
    p->setCurrentIndex(0);
    return p;
  };
  auto check = [c](const char *name, const QString &text, bool ticked) {
    auto *b = new QCheckBox(text, c);
    b->setObjectName(QLatin1String(name));
    b->setChecked(ticked);
    return b;
  };
  ListBoxFimg = new QTreeWidget(c);
  ListBoxFimg->setObjectName(QStringLiteral("ListBoxFimg"));
  ListBoxFimg->setColumnCount(2);
  ListBoxFimg->setHeaderLabels({QStringLiteral("Nom"), QStringLiteral("Chemin")});
  ListBoxFimg->setRootIsDecorated(false);
  ListBoxFimg->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListBoxFimg->header()->setSectionResizeMode(QHeaderView::Interactive);
  ListBoxFimg->setColumnWidth(0, 220);

  PushButtAddDoss = button("PushButtAddDoss", QStringLiteral("ƒ"), Localisation::Menu_FichierAddDoss());
  PushButtAddFich = button("PushButtAddFich", QStringLiteral("+"), Localisation::Menu_FichierAddFich());
  PushButtDelElt = button("PushButtDelElt", QStringLiteral("-"), Localisation::Btn_Del_HT());
  PushButtDelList = button("PushButtDelList", QStringLiteral("Ø"), Localisation::Btn_DelList_HT());
  auto *labelGrill = label("LabelGrill", Localisation::StText_Grill());
  TxtFieldGrC = field("TxtFieldGrC");
  TxtFieldGrR = field("TxtFieldGrR");
  const QStringList dpiRows = {QStringLiteral("@1x 72 dpi"), QStringLiteral("@2x 144 dpi"),
                               QStringLiteral("@3x 216 dpi")};
  PopMenuDpiThb = popup("PopMenuDpiThb", dpiRows);
  auto *x1 = label("LabelX1", QStringLiteral("×"));
  auto *x2 = label("LabelX2", QStringLiteral("×"));
  auto *labelThumb = label("LabelThumb", Localisation::StText_Thumb());
  TxtFieldThbW = field("TxtFieldThbW");
  TxtFieldThbH = field("TxtFieldThbH");
  auto *x3 = label("LabelX3", QStringLiteral("×"));
  auto *labelPict = label("LabelPict", Localisation::StText_Pict());
  TxtFieldPctW = field("TxtFieldPctW");
  TxtFieldPctH = field("TxtFieldPctH");
  for (QLabel *l : {x1, x2, x3})
    l->setAlignment(Qt::AlignCenter);
  CheckBoxOuvNav = check("CheckBoxOuvNav", Localisation::ChBoxOuvNav(), true);
  PushButtGenerGal = button("PushButtGenerGal", Localisation::Btn_GenerGal(), Localisation::Btn_GenerGal_HT());
  auto *labelTitre = label("LabelTitreGal", Localisation::StText_TitreGal());
  TxtFieldTitreGal = field("TxtFieldTitreGal");
  PopMenuTheme = popup("PopMenuTheme", {builtInRow("GridG"), builtInRow("ListV"), builtInRow("ListH")});
  auto *labelTheme = label("LabelTheme", Localisation::StText_Theme());
  PushButtAddAlb = button("PushButtAddAlb", QStringLiteral("☰"), Localisation::Menu_FichierAddAlb());
  PushButtPressPapList = button("PushButtPressPapList", QStringLiteral("⧉"), Localisation::Btn_PressPapList_HT());
  PushButtAddPressPap = button("PushButtAddPressPap", QStringLiteral("⎆"), Localisation::Btn_AddPressPap_HT());
  CheckBoxImgOrg = check("CheckBoxImgOrg", Localisation::ChBoxImgOrg(), false);
  CheckBoxImgOrg->setToolTip(Localisation::ChBoxImgOrg_HT());
  PopMenuDpiPct = popup("PopMenuDpiPct", dpiRows);
  PopMenuDate = popup("PopMenuDate", Localisation::PopupMenuDate().split(QLatin1Char('\n')));
  PushButtSauvAlb = button("PushButtSauvAlb", QStringLiteral("⧈"), Localisation::Txt_Attente());
  CheckBoxUpdtGal = check("CheckBoxUpdtGal", Localisation::ChBoxUpdtGal(), true);
  CheckBoxUpdtGal->setToolTip(Localisation::ChBoxUpdtGal_HT());
  ProgBarGal = new QProgressBar(c);
  ProgBarGal->setObjectName(QStringLiteral("ProgBarTt"));
  ProgBarGal->setRange(0, 100);
  ProgBarGal->setValue(50);
  ProgBarGal->hide();
  auto *labelDoss = label("LabelDossGal", Localisation::StText_DossGal());
  TxtFieldDossGal = field("TxtFieldDossGal");
  const QStringList nameRows = Localisation::PopupMenuFormNom().split(QLatin1Char('\n'));
  PopMenuFmNomThb = popup("PopMenuFmNomThb", nameRows);
  PopMenuFmNomPct = popup("PopMenuFmNomPct", nameRows);
  PopMenuFmNomFich = popup("PopMenuFmNomFich", nameRows);
  PopMenuFmNomThb->setToolTip(Localisation::PopupMenuFmNomThb_HT());
  PopMenuFmNomPct->setToolTip(Localisation::PopupMenuFmNomPct_HT());
  PopMenuFmNomFich->setToolTip(Localisation::PopupMenuFmNomFich_HT());
  CheckBoxCdrVariabl = check("CheckBoxCdrVariabl", Localisation::ChBoxCdrVariabl(), false);
  CheckBoxCdrVariabl->setToolTip(Localisation::ChBoxCdrVariabl_HT());

  places_ = {
      {ListBoxFimg, {20, 14, 708, 153}, 0b1111},
      {PushButtAddDoss, {615, 172, 26, 20}, 0b0110},
      {PushButtAddFich, {644, 172, 26, 20}, 0b0110},
      {PushButtDelElt, {673, 172, 26, 20}, 0b0110},
      {PushButtDelList, {702, 172, 26, 20}, 0b0110},
      {labelGrill, {20, 300, 190, 20}, 0b0100},
      {TxtFieldGrC, {312, 299, 80, 22}, 0b0100},
      {TxtFieldGrR, {215, 299, 80, 22}, 0b0100},
      {PopMenuDpiThb, {404, 332, 110, 20}, 0b0100},
      {x1, {296, 300, 15, 20}, 0b0100},
      {x2, {296, 332, 15, 20}, 0b0100},
      {labelThumb, {20, 332, 190, 20}, 0b0100},
      {TxtFieldThbW, {215, 331, 80, 22}, 0b0100},
      {TxtFieldThbH, {312, 331, 80, 22}, 0b0100},
      {x3, {296, 364, 15, 20}, 0b0100},
      {labelPict, {20, 364, 190, 20}, 0b0100},
      {TxtFieldPctW, {215, 363, 80, 22}, 0b0100},
      {TxtFieldPctH, {312, 363, 80, 22}, 0b0100},
      {CheckBoxOuvNav, {20, 428, 275, 20}, 0b0100},
      {PushButtGenerGal, {574, 460, 154, 20}, 0b0110},
      {labelTitre, {20, 236, 190, 20}, 0b0100},
      {TxtFieldTitreGal, {215, 235, 299, 22}, 0b0100},
      {PopMenuTheme, {215, 204, 299, 20}, 0b0100},
      {labelTheme, {20, 204, 190, 20}, 0b0100},
      {PushButtAddAlb, {586, 172, 26, 20}, 0b0110},
      {PushButtPressPapList, {20, 172, 26, 20}, 0b0100},
      {PushButtAddPressPap, {557, 172, 26, 20}, 0b0110},
      {CheckBoxImgOrg, {20, 396, 275, 20}, 0b0100},
      {PopMenuDpiPct, {404, 364, 110, 20}, 0b0100},
      {PopMenuDate, {312, 396, 202, 20}, 0b0100},
      {PushButtSauvAlb, {49, 172, 26, 20}, 0b0100},
      {CheckBoxUpdtGal, {574, 428, 154, 20}, 0b0110},
      {ProgBarGal, {20, 460, 542, 20}, 0b0101},
      {labelDoss, {20, 266, 190, 20}, 0b0100},
      {TxtFieldDossGal, {215, 265, 299, 22}, 0b0100},
      {PopMenuFmNomThb, {526, 332, 202, 20}, 0b0100},
      {PopMenuFmNomPct, {526, 364, 202, 20}, 0b0100},
      {PopMenuFmNomFich, {526, 396, 202, 20}, 0b0100},
      {CheckBoxCdrVariabl, {404, 300, 324, 20}, 0b0100},
  };

  auto guard = [](auto fn) {
    return [fn] {
      try {
        fn();
      } catch (...) {
      }
    };
  };
  connect(PushButtAddDoss, &QPushButton::clicked, this, guard([this] { ActButtAddDoss(); }));
  connect(PushButtAddFich, &QPushButton::clicked, this, guard([this] { ActButtAddFich(); }));
  connect(PushButtAddAlb, &QPushButton::clicked, this, guard([this] { ActButtAddAlb(); }));
  connect(PopMenuTheme, &QComboBox::currentIndexChanged, this, guard([this] { PopMenuTheme_SelectionChanged(); }));
  CreateGenerateControls();
  layoutControls();
}

void WinGalr::layoutControls() {
  QWidget *c = centralWidget();
  if (!c)
    return;
  const int dw = c->width() - kWidth, dh = c->height() - kHeight;
  // Edges kept: bit 0 stretch in width, bit 1 right, bit 2 bottom, bit 3 stretch in height.
  for (const Placed &p : places_) {
    QRect r = p.r;
    if (p.edges & 0b1000)
      r.setHeight(r.height() + dh);
    else if (p.edges & 0b0100)
      r.moveTop(r.top() + dh);
    if (p.edges & 0b0001)
      r.setWidth(r.width() + dw);
    else if (p.edges & 0b0010)
      r.moveLeft(r.left() + dw);
    p.w->setGeometry(r);
  }
}

void WinGalr::resizeEvent(QResizeEvent *event) {
  MainWindowBase::resizeEvent(event);
  layoutControls();
}

void WinGalr::Event_Opening() {
  setWindowTitle(QStringLiteral("Quorvane-") + Localisation::TitreWinGalr());
  ListBoxFimg->setAcceptDrops(true);
  layoutControls();
  AffMasqHelpTag(QString(), QString());
}

// ---------------------------------------------------------------- themes --

QString WinGalr::ModelsFolder() {
  if (Fncts::DossierPref.isEmpty())
    return QString();
  return QDir(Fncts::DossierPref).absoluteFilePath(QStringLiteral("ModelGallery"));
}

int WinGalr::CreerPopMtheme(const QString &theme) {
  if (Fncts::AinitProg)
    platform::dialogs().plainBox(
        QStringLiteral("Error ! Please contact the authors.\nCreerPopMtheme, AinitProg should be False"));
  PopMenuTheme->clear();
  for (const QString &t : kBuiltIn)
    PopMenuTheme->addItem(builtInRow(t));
  const QString models = ModelsFolder();
  if (!models.isEmpty()) {
    const QStringList names = QDir(models).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &n : names)
      PopMenuTheme->addItem(n);
  }
  const int idx = PopMenuTheme->findText(theme);
  return idx < 0 ? 0 : idx;
}

void WinGalr::PopMenuTheme_SelectionChanged() {
  if (!Fncts::AinitProg)
    return;
  const QString row = PopMenuTheme->currentText();
  DerTheme = row;
  TxtGtypGal = QStringLiteral("#");
  for (const QString &t : kBuiltIn)
    if (row == builtInRow(t))
      TxtGtypGal = t;
  App::get().EnableMenuBoutons();
}

// ---------------------------------------------------------------- the list --

int WinGalr::AddElt(const QString &file) {
  const QFileInfo info(file);
  if (!info.isFile() || !FileTypes::Images() || !FileTypes::Images()->matches(info.fileName()))
    return 1;
  const QString path = info.absoluteFilePath();
  for (int i = 0; i < ListBoxFimg->topLevelItemCount(); ++i)
    if (ListBoxFimg->topLevelItem(i)->data(0, Qt::UserRole).toString() == path)
      return 1;
  if (ListBoxFimg->topLevelItemCount() >= kMaxRows)
    return 2;
  auto *row = new QTreeWidgetItem({info.fileName(), QDir::toNativeSeparators(path)});
  row->setData(0, Qt::UserRole, path);
  ListBoxFimg->addTopLevelItem(row);
  return 0;
}

QStringList WinGalr::ListPaths() const {
  QStringList out;
  for (int i = 0; i < ListBoxFimg->topLevelItemCount(); ++i)
    out.append(ListBoxFimg->topLevelItem(i)->data(0, Qt::UserRole).toString());
  return out;
}

void WinGalr::reportAdds(int added, int refused, int full, const QString &refusedText) {
  if (added > 0)
    Fncts::PlayT(Bop(), false);
  QString text;
  if (refused > 0)
    text = refusedText;
  if (full > 0) {
    const QString f = fill(Localisation::Txt_ListePleine(), QString::number(kMaxRows));
    text = text.isEmpty() ? f : text + QStringLiteral("\n") + f;
  }
  if (!text.isEmpty())
    tell(text);
}

void WinGalr::ActButtAddDoss() {
  const QString folder = Fncts::MyDialogFolder(App::get().DossImg, Localisation::Txt_SelectDossier(), nullptr, true);
  if (folder.isEmpty())
    return;
  const QString name = QFileInfo(folder).fileName();
  const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
  int added = 0, refused = 0, full = 0, pictures = 0;
  for (const QFileInfo &e : entries) {
    if (!FileTypes::Images()->matches(e.fileName()))
      continue;
    ++pictures;
    const int r = AddElt(e.absoluteFilePath());
    added += r == 0;
    refused += r == 1;
    full += r == 2;
  }
  if (pictures == 0) {
    tell(fill(Localisation::Txt_DossVide(), name));
    return;
  }
  reportAdds(added, refused, full, fill(Localisation::Txt_DossPasAjoutes(), name));
}

void WinGalr::ActButtAddFich() {
  const QString file = Fncts::MyDialogLoad(App::get().DossImg, Localisation::Txt_SelectFichier(),
                                           FileTypes::Images()->name, nullptr, true);
  if (file.isEmpty())
    return;
  const int r = AddElt(file);
  reportAdds(r == 0, r == 1, r == 2, Localisation::Txt_FichPasAjoutes());
}

void WinGalr::ActButtAddAlb() {
  const QString filter =
      FileTypes::FilterOf({FileTypes::XnViewAlbum(), FileTypes::XnViewCatalog(), FileTypes::QueText()});
  const QString file =
      Fncts::MyDialogLoad(App::get().DossImg, Localisation::Txt_SelectFichier(), filter, nullptr, true);
  if (file.isEmpty())
    return;
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) {
    tell(Localisation::Txt_ErreurEnreg());
    return;
  }
  const QString text = Fncts::NettoiBadEncod(in.readAll());
  QStringList paths;
  if (FileTypes::QueText()->matches(file)) {
    for (QString line : text.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts)) {
      line = line.trimmed();
      if (line.startsWith(QLatin1String("file:")))
        line = QUrl(line).toLocalFile();
      else if (line.contains(QLatin1Char('\\')) && !QFileInfo::exists(line))
        line = Fncts::GetFitemAbsPath(line, true);
      if (!line.isEmpty())
        paths.append(line);
    }
  } else {
    // Album and catalog files: every text or attribute that names a file.
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isCharacters() && !xml.isWhitespace())
        paths.append(xml.text().toString().trimmed());
      if (xml.isStartElement())
        for (const QXmlStreamAttribute &a : xml.attributes())
          paths.append(a.value().toString().trimmed());
    }
    paths.erase(std::remove_if(paths.begin(), paths.end(), [](const QString &p) { return !QFileInfo(p).isFile(); }),
                paths.end());
  }
  const QString name = QFileInfo(file).fileName();
  if (paths.isEmpty()) {
    tell(fill(Localisation::Txt_AlbVide(), name));
    return;
  }
  int added = 0, refused = 0, full = 0;
  for (const QString &p : paths) {
    const int r = AddElt(p);
    added += r == 0;
    refused += r == 1;
    full += r == 2;
  }
  reportAdds(added, refused, full, fill(Localisation::Txt_AlbPasAjoutes(), name));
}

QString WinGalr::ListText(int mode) const {
  QString out;
  const QStringList paths = ListPaths();
  if (mode == 4) {
    out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<filelist>\n");
    for (const QString &p : paths)
      out += QStringLiteral("  <file>") + QDir::toNativeSeparators(p).toHtmlEscaped() + QStringLiteral("</file>\n");
    out += QStringLiteral("</filelist>\n");
    return out;
  }
  for (const QString &p : paths) {
    switch (mode) {
    case 0:
      out += Fncts::AbsPath_f(p, true);
      break;
    case 1:
      out += QDir::toNativeSeparators(p);
      break;
    case 2:
      out += QStringLiteral("\"") + QDir::toNativeSeparators(p) + QStringLiteral("\"");
      break;
    default:
      out += QUrl::fromLocalFile(p).toString(QUrl::FullyEncoded);
      break;
    }
    out += QLatin1Char('\n');
  }
  return out;
}

void WinGalr::ActButtSauvAlb(int mode) {
  if (mode < 0 || mode > 4)
    return;
  if (ListBoxFimg->topLevelItemCount() == 0) {
    Fncts::PlayT(Whit(), false);
    return;
  }
  const FileTypes::FileType *type = mode == 4 ? FileTypes::XnViewAlbum() : FileTypes::QueText();
  const QString ext = type->extensionList().value(0);
  QString target = Fncts::MyDialogSave(App::get().DossImg, Localisation::Txt_SelectDossSauv(), type->name,
                                       QStringLiteral("Liste") + ext, nullptr, true);
  if (target.isEmpty())
    return;
  if (!target.endsWith(ext, Qt::CaseInsensitive))
    target += ext;
  QSaveFile f(target);
  const QByteArray bytes = ListText(mode).toUtf8();
  if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit())
    Fncts::PlayT(Bip(), false);
  else
    tell(Localisation::Txt_ErreurEnreg());
}
