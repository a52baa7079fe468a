#include "capture/WinCapt.h"

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/SharedResources.h"
#include "capture/UpDownArrows.h"
#include "measure/WinTransp.h"
#include "platform/Services.h"
#include "prefs/WinPref.h"
#include "text/Localisation.h"
#include "util/Fncts.h"
#include "util/OneInstance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cmath>

namespace {
using Instance = OneInstance<WinCapt>;

constexpr int kWidth = 710, kHeight = 500;
constexpr int kMaxSide = 32767;

int roundHalfUp(double v) {
  return int(std::floor(v + 0.5));
}

void plainBox(const QString &text) {
  platform::dialogs().plainBox(text);
}

// Where each control sits in the 710 x 500 design, and which edges it keeps.
struct Place {
  QWidget *w;
  QRect r;
  bool right;  // keeps its distance to the right edge
  bool bottom; // keeps its distance to the bottom edge
  bool stretch;
};
} // namespace

// ---------------------------------------------------------------- canvas --

CaptCanvas::CaptCanvas(WinCapt *owner, QWidget *parent) : QWidget(parent), owner_(owner) {
  setObjectName(QStringLiteral("CanvImg"));
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
}

void CaptCanvas::paintEvent(QPaintEvent *) {
  QPainter g(this);
  g.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
  const WinCapt &c = *owner_;
  if (!c.ImgDest.isNull() && c.CoeffDpi >= 1) {
    const double w = double(c.ImgDest.width()) / c.CoeffDpi, h = double(c.ImgDest.height()) / c.CoeffDpi;
    const QRectF target(c.CanvX - w / 2, c.CanvY - h / 2, w, h);
    g.setRenderHint(QPainter::SmoothPixmapTransform, c.EchAff < 1.0);
    g.drawImage(target, c.ImgDest);
  }
  if (c.OrgX != -1 && c.OrgY != -1) {
    QPen pen(c.WC_RectColor);
    pen.setStyle(Qt::DashLine);
    g.setPen(pen);
    g.drawRect(QRect(QPoint(c.OrgX, c.OrgY), QPoint(c.RectX, c.RectY)).normalized());
  }
  g.setPen(QColor(0x80, 0x80, 0x80));
  g.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CaptCanvas::dragEnterEvent(QDragEnterEvent *event) {
  if (!Fncts::DrapMenu || !event->mimeData()->hasUrls())
    return;
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() == 1 && urls.first().isLocalFile() && FileTypes::Images() &&
      FileTypes::Images()->matches(urls.first().toLocalFile()))
    event->acceptProposedAction();
}

void CaptCanvas::dropEvent(QDropEvent *event) {
  try {
    if (!Fncts::DrapMenu) {
      Fncts::BeepNbT(1);
      return;
    }
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
      return;
    event->acceptProposedAction();
    owner_->ActOuvrF(QFileInfo(urls.first().toLocalFile()).absoluteFilePath());
  } catch (...) {
  }
}

CaptSwatch::CaptSwatch(WinCapt *owner, QWidget *parent) : QWidget(parent), owner_(owner) {
  setObjectName(QStringLiteral("CanvSelColRect"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void CaptSwatch::paintEvent(QPaintEvent *) {
  QPainter g(this);
  g.fillRect(rect().adjusted(1, 1, -1, -1), owner_->WC_RectColor);
}

// ---------------------------------------------------------------- window --

WinCapt &WinCapt::get() {
  if (!Instance::existing())
    (new WinCapt())->Event_Opening();
  return *Instance::existing();
}

WinCapt *WinCapt::existing() {
  return Instance::existing();
}

WinCapt::WinCapt() : MainWindowBase(QStringLiteral("WinCapt"), QSize(kWidth, kHeight)) {
  Instance::adopt(this);
  CreateControls();
  const int extra =
      menuWidget() && !static_cast<QWidget *>(menuWidget())->isHidden() ? menuWidget()->sizeHint().height() : 0;
  setMinimumSize(kWidth, 300 + extra);
  setMaximumSize(32000, 32000);
  resize(kWidth, kHeight + extra);
}

WinCapt::~WinCapt() {
  if (ThreadPivotImg.joinable())
    ThreadPivotImg.join();
  Instance::forget(this);
}

void WinCapt::CreateControls() {
  QWidget *c = centralWidget();
  auto button = [c](const char *name, const QString &caption) {
    auto *b = new QPushButton(caption, c);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
  };
  auto field = [c](const char *name, bool readOnly, Qt::Alignment align) {
    auto *f = new QLineEdit(c);
    f->setObjectName(QLatin1String(name));
    f->setReadOnly(readOnly);
    f->setAlignment(align);
    QPalette p = f->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    f->setPalette(p);
    return f;
  };
  auto arrows = [c](const char *name) {
    auto *a = new UpDownArrows(c);
    a->setObjectName(QLatin1String(name));
    return a;
  };
  UpDownArowDpi = arrows("UpDownArowDpi");
  UpDownArowDim = arrows("UpDownArowDim");
  TxtFieldEch = field("TxtFieldEch", false, Qt::AlignRight);
  UpDownArowEch = arrows("UpDownArowEch");
  PushButtCentrImg = button("PushButtCentrImg", QStringLiteral("⚀"));
  PushButtCrop = button("PushButtCrop", QStringLiteral("✄"));
  TxtFieldCrop = field("TxtFieldCrop", true, Qt::AlignRight);
  PushButtSaveFich = button("PushButtSaveFich", Localisation::Menu_CaptEnreg());
  PopMenuTypImg = new QComboBox(c);
  PopMenuTypImg->setObjectName(QStringLiteral("PopMenuTypImg"));
  PopMenuTypImg->addItems({QStringLiteral("Png"), QStringLiteral("Jpeg"), QStringLiteral("Bmp")});
  PopMenuTypImg->setCurrentIndex(0);
  TxtFieldNomSauv = field("TxtFieldNomSauv", false, Qt::AlignLeft);
  PushButtEffCadrCrop = button("PushButtEffCadrCrop", QStringLiteral("∅"));
  PushButtEchDef = button("PushButtEchDef", QStringLiteral("1"));
  PushButtDpiDef = button("PushButtDpiDef", QStringLiteral("⊗"));
  PushButtDimDef = button("PushButtDimDef", QStringLiteral("1"));
  TxtFieldDpi = field("TxtFieldDpi", true, Qt::AlignRight);
  TxtFieldDim = field("TxtFieldDim", true, Qt::AlignRight);
  PushButtSymAxeH = button("PushButtSymAxeH", QStringLiteral("—"));
  PushButtSymAxeV = button("PushButtSymAxeV", QStringLiteral("I"));
  PushButtRotC = button("PushButtRotC", QStringLiteral("⤸"));
  PushButtRotD = button("PushButtRotD", QStringLiteral("⤼"));
  PushButtRotG = button("PushButtRotG", QStringLiteral("⤽"));
  PushButtSelColRect = button("PushButtSelColRect", QString());
  CanvSelColRect = new CaptSwatch(this, c);
  ProgBarCalcul = new QProgressBar(c);
  ProgBarCalcul->setObjectName(QStringLiteral("ProgBarCalcul"));
  ProgBarCalcul->setRange(0, 100);
  ProgBarCalcul->setValue(50);
  ProgBarCalcul->setTextVisible(false);
  ProgBarCalcul->hide();
  CanvImg = new CaptCanvas(this, c);
  TimerKeyDown = new QTimer(this);
  TimerKeyDown->setObjectName(QStringLiteral("TimerKeyDown"));
  TimerKeyDown->setInterval(200);
  TimerKeyDown->setSingleShot(true);

  PushButtCentrImg->setToolTip(Localisation::Btn_CentrImg_HT());
  PushButtCrop->setToolTip(Localisation::Btn_Crop_HT());
  PushButtSaveFich->setToolTip(Localisation::Btn_SaveFich_HT());
  PushButtEffCadrCrop->setToolTip(Localisation::Btn_EffCadrCrop_HT());
  PushButtEchDef->setToolTip(Localisation::Btn_EchDef_HT());
  PushButtDpiDef->setToolTip(Localisation::Btn_DpiDef_HT());
  PushButtDimDef->setToolTip(Localisation::Btn_DimDef_HT());
  PushButtSymAxeH->setToolTip(Localisation::Btn_SymAxeVH_HT());
  PushButtSymAxeV->setToolTip(Localisation::Btn_SymAxeVH_HT());
  for (QPushButton *b : {PushButtRotC, PushButtRotD, PushButtRotG})
    b->setToolTip(Localisation::Btn_RotatImg_HT());
  PushButtSelColRect->setToolTip(Localisation::Btn_SelCoul_HT());

  // Handlers: every one is a user-interface boundary.
  auto guard = [](auto fn) {
    return [fn] {
      try {
        fn();
      } catch (...) {
      }
    };
  };
  connect(PushButtSymAxeH, &QPushButton::clicked, this, guard([this] { PushButtSymAxeH_Pressed(); }));
  connect(PushButtSymAxeV, &QPushButton::clicked, this, guard([this] { PushButtSymAxeV_Pressed(); }));
  connect(PushButtRotG, &QPushButton::clicked, this, guard([this] { PushButtRotG_Pressed(); }));
  connect(PushButtRotC, &QPushButton::clicked, this, guard([this] { PushButtRotC_Pressed(); }));
  connect(PushButtRotD, &QPushButton::clicked, this, guard([this] { PushButtRotD_Pressed(); }));
  connect(PushButtSaveFich, &QPushButton::clicked, this, guard([this] { PushButtSaveFich_Pressed(); }));
  connect(PushButtEchDef, &QPushButton::clicked, this, guard([this] { PushButtEchDef_Pressed(); }));
  connect(PushButtDpiDef, &QPushButton::clicked, this, guard([this] { PushButtDpiDef_Pressed(); }));
  connect(PushButtDimDef, &QPushButton::clicked, this, guard([this] { PushButtDimDef_Pressed(); }));
  connect(PushButtCentrImg, &QPushButton::clicked, this, guard([this] { PushButtCentrImg_Pressed(); }));
  connect(PushButtEffCadrCrop, &QPushButton::clicked, this, guard([this] { PushButtEffCadrCrop_Pressed(); }));
  connect(UpDownArowEch, &UpDownArrows::upPressed, this, guard([this] { UpDownArowEch_UpPressed(); }));
  connect(UpDownArowEch, &UpDownArrows::downPressed, this, guard([this] { UpDownArowEch_DownPressed(); }));
  connect(UpDownArowDpi, &UpDownArrows::upPressed, this, guard([this] { UpDownArowDpi_UpPressed(); }));
  connect(UpDownArowDpi, &UpDownArrows::downPressed, this, guard([this] { UpDownArowDpi_DownPressed(); }));
  connect(UpDownArowDim, &UpDownArrows::upPressed, this, guard([this] { UpDownArowDim_UpPressed(); }));
  connect(UpDownArowDim, &UpDownArrows::downPressed, this, guard([this] { UpDownArowDim_DownPressed(); }));
  connect(TxtFieldEch, &QLineEdit::textChanged, this, guard([this] { TxtFieldEch_TextChanged(); }));

  setTabOrder(CanvImg, TxtFieldNomSauv);
  setTabOrder(TxtFieldNomSauv, PopMenuTypImg);
  setTabOrder(PopMenuTypImg, PushButtSaveFich);
  setTabOrder(PushButtSaveFich, TxtFieldEch);
  layoutControls();
}

void WinCapt::layoutControls() {
  QWidget *c = centralWidget();
  if (!c || !CanvImg)
    return;
  const int dw = c->width() - kWidth, dh = c->height() - kHeight;
  const Place places[] = {
      {UpDownArowDpi, {286, 427, 13, 23}, false, true, false},
      {UpDownArowDim, {471, 427, 13, 23}, false, true, false},
      {TxtFieldEch, {20, 427, 48, 22}, false, true, false},
      {UpDownArowEch, {71, 427, 13, 23}, false, true, false},
      {PushButtCentrImg, {115, 428, 26, 20}, false, true, false},
      {PushButtCrop, {133, 460, 33, 20}, false, true, false},
      {TxtFieldCrop, {20, 459, 110, 22}, false, true, false},
      {PushButtSaveFich, {580, 460, 110, 20}, true, true, false},
      {PopMenuTypImg, {507, 460, 70, 20}, true, true, false},
      {TxtFieldNomSauv, {304, 459, 200, 22}, true, true, false},
      {PushButtEffCadrCrop, {169, 460, 26, 20}, false, true, false},
      {PushButtEchDef, {87, 428, 25, 20}, false, true, false},
      {PushButtDpiDef, {302, 428, 26, 20}, false, true, false},
      {PushButtDimDef, {487, 428, 26, 20}, false, true, false},
      {TxtFieldDpi, {157, 427, 126, 22}, false, true, false},
      {TxtFieldDim, {342, 427, 126, 22}, false, true, false},
      {PushButtSymAxeH, {556, 428, 26, 20}, false, true, false},
      {PushButtSymAxeV, {527, 428, 26, 20}, false, true, false},
      {PushButtRotC, {614, 428, 26, 20}, false, true, false},
      {PushButtRotD, {643, 428, 26, 20}, false, true, false},
      {PushButtRotG, {585, 428, 26, 20}, false, true, false},
      {PushButtSelColRect, {209, 460, 36, 20}, false, true, false},
      {ProgBarCalcul, {193, 411, 324, 20}, false, true, false},
      {CanvImg, {20, 20, 670, 394}, false, false, true},
  };
  for (const Place &p : places) {
    QRect r = p.r;
    if (p.stretch)
      r.setSize(QSize(r.width() + dw, r.height() + dh));
    if (p.right)
      r.moveLeft(r.left() + dw);
    if (p.bottom)
      r.moveTop(r.top() + dh);
    p.w->setGeometry(r);
  }
  const QRect b = PushButtSelColRect->geometry();
  CanvSelColRect->setGeometry(b.left() + 4, b.top() + 4, b.width() - 8, b.height() - 6);
  CanvSelColRect->raise();
}

void WinCapt::resizeEvent(QResizeEvent *event) {
  MainWindowBase::resizeEvent(event);
  layoutControls();
}

void WinCapt::Event_Opening() {
  CanvSelColRect->setToolTip(Localisation::Btn_SelCoul_HT());
  setWindowTitle(QStringLiteral("Quorvane-") + Localisation::TitreWinCapt());
  TxtFieldNomSauv->clear();
  MemDefNomSauv.clear();
  DrapSauverImg = false;
  layoutControls();
  AffMasqHelpTag(QString(), QString());
}

bool WinCapt::DdeSauvImgAvQuit() {
  if (!Fncts::DrapMenu) {
    Fncts::BeepNbT(1);
    return true;
  }
  if (!DrapSauverImg)
    return false;
  Fncts::BeepNbT(1);
  const int answer = Fncts::MyDialogBox(Localisation::Txt_ImgNonSauv(), QString(), Localisation::Btn_NePasQuit(),
                                        Localisation::Btn_Quit(), QString(), 0, nullptr, true);
  // Only "Quitter" lets the picture go: a dismissed question keeps it.
  if (answer == 2) {
    DrapSauverImg = false;
    return false;
  }
  DrapSauverImg = true;
  App::get().MngFenetr(QStringLiteral("WinCapt"), 0, true, false);
  return true;
}

// ---------------------------------------------------------------- picture --

void WinCapt::InitCoulCapt() {
  WC_RectColor = QColor(0x7F, 0x00, 0x7F);
  Fncts::ColConvLire(WC_RectColor, TxtFieldDim->text());
  if (WC_RectColor.alpha() != 255) {
    plainBox(QStringLiteral("Error ! Please contact the authors, WinMain.Open - PrefsCharger\n"
                            "Can't select a color with transparency."));
    WC_RectColor.setAlpha(255);
  }
  CanvSelColRect->update();
  DebutCapt(QString(), false, false);
}

void WinCapt::DebutCapt(const QString &file, bool veil, bool capture) {
  AffEnCours = true;
  EchAff = 1;
  CoeffDim = 1;
  QImage picture;
  if (!file.isEmpty() && QFileInfo::exists(file)) {
    QImageReader reader(file);
    picture = reader.read();
    if (picture.isNull())
      Fncts::BeepNbT(1);
  }
  bool placeholder = false;
  if (!picture.isNull()) {
    ImgC_W = picture.width();
    ImgC_H = picture.height();
    if (capture) {
      const qreal scale = platform::screens().scaleFactor(this);
      CoeffDpi = qint16(std::clamp(roundHalfUp(scale), 1, 2));
      ImgC_DpiH = ImgC_DpiV = qint16(72 * CoeffDpi);
      picture.setDotsPerMeterX(roundHalfUp(ImgC_DpiH / 0.0254));
      picture.setDotsPerMeterY(roundHalfUp(ImgC_DpiV / 0.0254));
    } else {
      ImgC_DpiH = qint16(roundHalfUp(picture.dotsPerMeterX() * 0.0254));
      ImgC_DpiV = qint16(roundHalfUp(picture.dotsPerMeterY() * 0.0254));
      InitCoeffDpi();
    }
    if (veil && capture) {
      if (WinTransp *t = WinTransp::existing()) {
        const QRect r = t->geometry();
        picture = picture.copy(QRect(r.topLeft() * CoeffDpi, r.size() * CoeffDpi));
        ImgC_W = picture.width();
        ImgC_H = picture.height();
      }
    }
  } else {
    placeholder = true;
    picture = QImage(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::black);
    ImgC_W = ImgC_H = 100;
    ImgC_DpiH = ImgC_DpiV = 72;
    CoeffDpi = 1;
  }
  imgCapt_ = picture;
  InitCadrCrop();
  BaseDpiH = qint16(roundHalfUp(double(ImgC_DpiH) / CoeffDpi));
  BaseDpiV = qint16(roundHalfUp(double(ImgC_DpiV) / CoeffDpi));
  AffEnCours = true;
  FaireImgDest(true, true);
  if (placeholder) {
    imgCapt_ = QImage();
    AffEnCours = true;
    FaireImgDest(true, true);
  }
  App::get().EnableMenuBoutons();
}

void WinCapt::InitCadrCrop() {
  if (!AffEnCours)
    plainBox(QStringLiteral("Error ! Please contact the authors, InitCadrCrop\nAffEnCours should be True !"));
  OrgX = -1;
  OrgY = -1;
  TxtFieldCrop->setText(Localisation::Txt_Attente() + QStringLiteral(" x ") + Localisation::Txt_Attente());
  App::get().EnableMenuBoutons();
}

void WinCapt::CentrImg() {
  CanvX = qint16(roundHalfUp(CanvImg->width() / 2.0));
  CanvY = qint16(roundHalfUp(CanvImg->height() / 2.0));
}

void WinCapt::FaireImgDest(bool centre, bool refresh) {
  if (!AffEnCours)
    plainBox(QStringLiteral("Error ! Please contact the authors, FaireImgDestt\nAffEnCours should be True !"));
  if (imgCapt_.isNull()) {
    ImgC_W = ImgC_H = 0;
    ImgDest = QImage();
  } else {
    auto saved = [this](int side) {
      return CoeffDim > 0 ? roundHalfUp(side * CoeffDim) : roundHalfUp(side / -CoeffDim);
    };
    int sw = saved(ImgC_W), sh = saved(ImgC_H);
    if (sw > kMaxSide || sh > kMaxSide) {
      CoeffDim = std::max(1, kMaxSide / std::max(ImgC_W, ImgC_H));
      Fncts::BeepNbT(1);
      sw = saved(ImgC_W);
      sh = saved(ImgC_H);
    }
    const double zoom = refresh ? EchAff : 1.0;
    int dw = roundHalfUp(sw * zoom), dh = roundHalfUp(sh * zoom);
    if (refresh && (dw > kMaxSide || dh > kMaxSide)) {
      EchAff = std::floor(100.0 * kMaxSide / std::max(sw, sh)) / 100.0;
      Fncts::BeepNbT(1);
      dw = roundHalfUp(sw * EchAff);
      dh = roundHalfUp(sh * EchAff);
    }
    if (dw < 1 || dh < 1) {
      ImgDest = QImage();
    } else {
      ImgDest = imgCapt_.scaled(dw, dh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      ImgDest.setDotsPerMeterX(roundHalfUp(roundHalfUp(CoeffDpi * BaseDpiH) / 0.0254));
      ImgDest.setDotsPerMeterY(roundHalfUp(roundHalfUp(CoeffDpi * BaseDpiV) / 0.0254));
    }
  }
  const int sw = ImgC_W == 0 ? 0 : (CoeffDim > 0 ? roundHalfUp(ImgC_W * CoeffDim) : roundHalfUp(ImgC_W / -CoeffDim));
  const int sh = ImgC_H == 0 ? 0 : (CoeffDim > 0 ? roundHalfUp(ImgC_H * CoeffDim) : roundHalfUp(ImgC_H / -CoeffDim));
  const QString coeff = CoeffDim > 0 ? QStringLiteral("x") + QString::number(roundHalfUp(CoeffDim))
                                     : QStringLiteral("/") + QString::number(roundHalfUp(-CoeffDim));
  TxtFieldDim->setText(coeff + QStringLiteral(" - ") + QString::number(sw) + QStringLiteral(" x ") +
                       QString::number(sh));
  TxtFieldDpi->setText(QStringLiteral("@") + QString::number(CoeffDpi) + QStringLiteral("x - ") +
                       QString::number(roundHalfUp(CoeffDpi * BaseDpiH)) + QStringLiteral(" x ") +
                       QString::number(roundHalfUp(CoeffDpi * BaseDpiV)));
  TxtFieldEch->setText(QString::number(roundHalfUp(100 * EchAff)) + QStringLiteral("%"));
  if (centre)
    CentrImg();
  CanvImg->update();
  AffEnCours = false;
  App::get().EnableMenuBoutons();
}

void WinCapt::ActOuvrF(const QString &fileIn) {
  QString file = fileIn;
  if (DrapSauverImg) {
    Fncts::BeepNbT(1);
    if (Fncts::MyDialogBox(Localisation::Txt_ImgNonSauv(), QString(), Localisation::Btn_Remplacer(),
                           Localisation::Btn_Annuler(), QString(), 0, nullptr, true) != 1)
      return;
  }
  if (file.isEmpty()) {
    file = Fncts::MyDialogLoad(App::get().DossImg, Localisation::Txt_SelectFichImg(),
                               FileTypes::Images() ? FileTypes::Images()->name : QString(), nullptr, true);
    if (file.isEmpty())
      return;
  }
  const QString name = QFileInfo(file).completeBaseName();
  TxtFieldNomSauv->setText(name);
  MemDefNomSauv = name;
  DrapSauverImg = false;
  DebutCapt(file, false, false);
}

QString WinCapt::saveExtension() const {
  switch (PopMenuTypImg->currentIndex()) {
  case 0:
    return QStringLiteral(".png");
  case 1:
    return QStringLiteral(".jpg");
  case 2:
    return QStringLiteral(".bmp");
  default:
    return QString();
  }
}

void WinCapt::ActSauvF(bool withDialog) {
  App &app = App::get();
  AffEnCours = true;
  const QString ext = saveExtension();
  const FileTypes::FileType *type = PopMenuTypImg->currentIndex() == 1   ? FileTypes::QueJpg()
                                    : PopMenuTypImg->currentIndex() == 2 ? FileTypes::QueBmp()
                                                                         : FileTypes::QuePng();
  QString name = TxtFieldNomSauv->text();
  if (name.isEmpty()) {
    name = MemDefNomSauv.isEmpty() ? QStringLiteral("Capt") : MemDefNomSauv;
    TxtFieldNomSauv->setText(name);
  }
  QString target;
  if (withDialog) {
    target = Fncts::MyDialogSave(app.DossImg, Localisation::Txt_SelectDossSauv(), type ? type->name : QString(),
                                 TxtFieldNomSauv->text() + ext, nullptr, true);
    if (target.isEmpty()) {
      AffEnCours = false;
      return;
    }
    if (!target.endsWith(ext, Qt::CaseInsensitive))
      target += ext;
  } else {
    app.VrifDossImg(true);
    if (app.DossImg.isEmpty()) {
      AffEnCours = false;
      return;
    }
    target = QDir(app.DossImg).absoluteFilePath(name + ext);
    if (QFileInfo::exists(target)) {
      Fncts::BeepNbT(1);
      const QString q = Localisation::Txt_NomExisteRempl();
      if (Fncts::MyDialogBox(
              Fncts::FracTexte(q, 1) + Fncts::Naff(QFileInfo(target).fileName()) + Fncts::FracTexte(q, 2), QString(),
              Localisation::Btn_Remplacer(), Localisation::Btn_Annuler(), QString(), 0, nullptr, true) != 1) {
        AffEnCours = false;
        return;
      }
    }
  }
  // The picture at its true size and saved resolution, then back to the display.
  AffEnCours = true;
  FaireImgDest(false, false);
  bool written = false;
  if (!ImgDest.isNull()) {
    QImage out = ImgDest;
    if (ext != QLatin1String(".png") && out.hasAlphaChannel()) {
      QImage flat(out.size(), QImage::Format_RGB32);
      flat.fill(Qt::white);
      flat.setDotsPerMeterX(out.dotsPerMeterX());
      flat.setDotsPerMeterY(out.dotsPerMeterY());
      QPainter(&flat).drawImage(0, 0, out);
      out = flat;
    }
    QSaveFile f(target);
    if (f.open(QIODevice::WriteOnly)) {
      const char *format = ext == QLatin1String(".jpg") ? "JPEG" : ext == QLatin1String(".bmp") ? "BMP" : "PNG";
      const int quality = ext == QLatin1String(".jpg") ? 100 : -1;
      written = out.save(&f, format, quality) && f.commit();
    }
  }
  AffEnCours = true;
  FaireImgDest(false, true);
  if (written) {
    DrapSauverImg = false;
    Fncts::PlayT(Msg(), false);
  } else {
    Fncts::BeepNbT(1);
    plainBox(QStringLiteral("Error ! Please contact the authors.\nActSauvF, UnSupported Format : ") +
             PopMenuTypImg->currentText());
  }
  if (WinPref::get().CheckBoxAffApEnreg->isChecked() && QFileInfo::exists(target))
    Fncts::RevealEltFinder(target);
}

// ---------------------------------------------------------------- buttons --

void WinCapt::PushButtSaveFich_Pressed() {
  platform::KeyState &k = platform::keys();
  ActSauvF(k.shift() || k.control());
}

void WinCapt::PushButtSymAxeH_Pressed() {
  if (imgCapt_.isNull())
    return;
  imgCapt_ = Fncts::FlipImg(imgCapt_, true);
  DrapSauverImg = true;
  AffEnCours = true;
  FaireImgDest(false, true);
}

void WinCapt::PushButtSymAxeV_Pressed() {
  if (imgCapt_.isNull())
    return;
  imgCapt_ = Fncts::FlipImg(imgCapt_, false);
  DrapSauverImg = true;
  AffEnCours = true;
  FaireImgDest(false, true);
}

void WinCapt::PushButtRotD_Pressed() {
  if (!imgCapt_.isNull())
    PivotImgA(1);
}
void WinCapt::PushButtRotC_Pressed() {
  if (!imgCapt_.isNull())
    PivotImgA(2);
}
void WinCapt::PushButtRotG_Pressed() {
  if (!imgCapt_.isNull())
    PivotImgA(3);
}

void WinCapt::PushButtEchDef_Pressed() {
  AffEnCours = true;
  EchAff = 1;
  FaireImgDest(false, true);
}

void WinCapt::InitCoeffDpi() {
  const qint16 derived = qint16((ImgC_DpiH / 70 + ImgC_DpiV / 70) / 2);
  // Under 140 dpi on average: one pixel per point.
  CoeffDpi = derived < 1 ? qint16(1) : derived;
}

void WinCapt::PushButtDpiDef_Pressed() {
  AffEnCours = true;
  InitCoeffDpi();
  FaireImgDest(false, true);
}

void WinCapt::PushButtDimDef_Pressed() {
  AffEnCours = true;
  CoeffDim = 1;
  FaireImgDest(false, true);
}

void WinCapt::PushButtCentrImg_Pressed() {
  if (!platform::keys().alt()) {
    if (ImgDest.isNull())
      return;
    CentrImg();
    CanvImg->update();
    return;
  }
  if (OrgX == -1 || OrgY == -1)
    return;
  const int w = std::abs(RectX - OrgX), h = std::abs(RectY - OrgY);
  OrgX = qint16((CanvImg->width() - w) / 2);
  OrgY = qint16((CanvImg->height() - h) / 2);
  RectX = qint16(OrgX + w);
  RectY = qint16(OrgY + h);
  CanvImg->update();
}

const QList<double> &WinCapt::TabEch() {
  static const QList<double> steps = {0.05, 0.1, 0.15, 0.2, 0.3, 0.4, 0.5, 0.75, 1, 1.5, 2, 3, 4, 6, 8, 10, 15, 20, 30};
  return steps;
}

void WinCapt::ChgtEchDpiDim(int zoomStep, int dpiStep, int sizeStep, bool fine) {
  if (zoomStep == 0 && !imgCapt_.isNull())
    DrapSauverImg = true;
  AffEnCours = true;
  const QList<double> &t = TabEch();
  auto r100 = [](double v) { return std::round(v * 100) / 100; };
  auto r10 = [](double v) { return std::round(v * 10) / 10; };
  if (zoomStep > 0) {
    if (fine) {
      if (EchAff <= r100(t[18] - 0.01))
        EchAff = r100(EchAff + 0.01);
    } else {
      int n = 0;
      for (int i = 0; i <= 17; ++i)
        if (t[i] <= EchAff)
          n = i;
      EchAff = t[n + 1];
    }
  } else if (zoomStep < 0) {
    if (fine) {
      if (EchAff >= 0.02)
        EchAff = r100(EchAff - 0.01);
    } else {
      int i = 18;
      for (int k = 18; k >= 1; --k)
        if (t[k] >= EchAff)
          i = k;
      EchAff = t[i - 1];
    }
  }
  if (dpiStep > 0 && CoeffDpi < 10)
    ++CoeffDpi;
  else if (dpiStep < 0 && CoeffDpi > 1)
    --CoeffDpi;
  if (sizeStep > 0) {
    if (fine) {
      if (CoeffDim > 0 && CoeffDim <= 9.9)
        CoeffDim = r10(CoeffDim + 0.1);
    } else {
      CoeffDim = std::floor(CoeffDim);
      if (CoeffDim == -2)
        CoeffDim = 1;
      else if (CoeffDim < 10)
        CoeffDim += 1;
    }
  } else if (sizeStep < 0) {
    if (fine) {
      if (CoeffDim >= 0.2)
        CoeffDim = r10(CoeffDim - 0.1);
    } else {
      CoeffDim = std::ceil(CoeffDim);
      if (CoeffDim == 1)
        CoeffDim = -2;
      else if (CoeffDim > -10)
        CoeffDim -= 1;
      if (CoeffDim == 0 || CoeffDim == -1)
        CoeffDim = -2; // never 0 nor -1
    }
  }
  FaireImgDest(false, true);
}

void WinCapt::UpDownArowEch_UpPressed() {
  ChgtEchDpiDim(1, 0, 0, platform::keys().alt());
}
void WinCapt::UpDownArowEch_DownPressed() {
  ChgtEchDpiDim(-1, 0, 0, platform::keys().alt());
}
void WinCapt::UpDownArowDpi_UpPressed() {
  ChgtEchDpiDim(0, 1, 0, false);
}
void WinCapt::UpDownArowDpi_DownPressed() {
  ChgtEchDpiDim(0, -1, 0, false);
}
void WinCapt::UpDownArowDim_UpPressed() {
  ChgtEchDpiDim(0, 0, 1, platform::keys().alt());
}
void WinCapt::UpDownArowDim_DownPressed() {
  ChgtEchDpiDim(0, 0, -1, platform::keys().alt());
}

void WinCapt::TxtFieldEch_TextChanged() {
  if (AffEnCours) {
    memTxtEch_ = TxtFieldEch->text();
    return;
  }
  QString text = TxtFieldEch->text();
  text.remove(QLatin1Char(' '));
  if (!text.endsWith(QLatin1Char('%')))
    text += QLatin1Char('%');
  // The number at the start: an optional sign, digits, a decimal point.
  static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
  const QRegularExpressionMatch m = number.match(text);
  const double z = m.hasMatch() ? m.captured(0).toDouble() / 100.0 : 0.0;
  const QList<double> &t = TabEch();
  if (z >= t.first() && z <= t.last()) {
    AffEnCours = true;
    EchAff = z;
    memTxtEch_ = TxtFieldEch->text();
    FaireImgDest(false, true);
    if (TxtFieldEch->text() != memTxtEch_) {
      Fncts::BeepNbT(1);
      memTxtEch_ = TxtFieldEch->text();
    }
  } else {
    Fncts::BeepNbT(1);
    TxtFieldEch->setText(memTxtEch_);
  }
}

void WinCapt::PushButtEffCadrCrop_Pressed() {
  AffEnCours = true;
  InitCadrCrop();
  AffEnCours = false;
  CanvImg->update();
}

// ---------------------------------------------------------------- rotation --

void WinCapt::PivotImgA(int mode) {
  if (mode < 1 || mode > 3) {
    plainBox(QStringLiteral("Error ! Please contact the authors, PivotImgA\nCetRotat should be 1, 2 or 3 and is ") +
             QString::number(mode) + QStringLiteral(" !"));
    return;
  }
  if (ThreadPivotImg.joinable())
    ThreadPivotImg.join();
  App &app = App::get();
  Fncts::DrapMenu = false;
  Fncts::ArretUrg = false;
  app.EnableMenuBoutons();
  ProgBarCalcul->setMaximum(mode == 2 ? ImgC_H : ImgC_W);
  ProgBarCalcul->setValue(0);
  ProgBarCalcul->show();
  app.setThrPt1(QStringLiteral("PivotImg-Encours"));
  app.setThrPn1(qint16(mode));
  ThreadPivotImg = std::thread(&WinCapt::ThreadPivotImg_Run, this, imgCapt_, mode);
}

void WinCapt::ThreadPivotImg_Run(QImage source, int) {
  App &app = App::get();
  QImage result;
  try {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The timer may still serve another step: wait until it is off.
    for (int i = 0; app.TimerActIsOn() && i < 3000; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    app.TimerActArm(100, true);
    const int mode = app.ThrPn1();
    result = Fncts::PivotImg(source, int8_t(mode), true);
  } catch (...) {
    result = QImage();
  }
  // The hand-over runs on the user-interface thread in one step: the new
  // picture, the state word and the timer change together.
  app.PostToUi([this, result] {
    App &a = App::get();
    if (!result.isNull()) {
      imgCapt_ = result;
      ImgC_W = result.width();
      ImgC_H = result.height();
      if (result.dotsPerMeterX() > 0)
        ImgC_DpiH = qint16(roundHalfUp(result.dotsPerMeterX() * 0.0254));
      if (result.dotsPerMeterY() > 0)
        ImgC_DpiV = qint16(roundHalfUp(result.dotsPerMeterY() * 0.0254));
      DrapSauverImg = true;
    } else {
      Fncts::ArretUrg = true;
    }
    a.TimerActOff();
    a.setThrPt1(QStringLiteral("PivotImg-Fin"));
    a.TimerActArm(10, false);
  });
}

void WinCapt::PivotImgB() {
  if (ThreadPivotImg.joinable())
    ThreadPivotImg.join();
  App &app = App::get();
  app.MailboxIdle();
  Fncts::ArretUrg = false;
  Fncts::DrapMenu = true;
  app.EnableMenuBoutons();
  ProgBarCalcul->hide();
  AffEnCours = true;
  FaireImgDest(false, true);
}
