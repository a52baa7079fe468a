// The picture canvas: painting, mouse and keys over the crop-frame model,
// the drop overlay and the drops.
#include "capture/WinCapt.h"

#include "app/Alert.h"
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/SharedResources.h"
#include "capture/CaptInternal.h"
#include "platform/Services.h"
#include "text/Localisation.h"
#include "util/DropOverlay.h"
#include "util/Fncts.h"
#include "util/Guarded.h"

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace captinternal;

namespace {

// A whole reduced copy is made for reductions below one half, when it stays
// within this many pixels; other zooms draw the visible part directly.
constexpr qint64 kReducedPixels = qint64(16) << 20;

// A picture file the drop accepts: an existing file (not a
// folder) whose name has one of the picture extensions and more than that.
bool acceptedPictureName(const QString &path) {
  const QString name = QFileInfo(path).fileName();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return dot > 0 && FileTypes::Images() && FileTypes::Images()->matches(name);
}

} // namespace

// ---------------------------------------------------------------- canvas --

CaptCanvas::CaptCanvas(WinCapt *owner, QWidget *parent) : QWidget(parent), owner_(owner) {
  setObjectName(QStringLiteral("CanvImg"));
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  setMouseTracking(true);
}

void CaptCanvas::paintEvent(QPaintEvent *event) {
  Fncts::Guarded("CanvImg_Paint", [&] {
    QPainter g(this);
    paintCanvas(g, event->rect());
  });
}

void CaptCanvas::paintCanvas(QPainter &g, const QRect &exposed) {
  const WinCapt &c = *owner_;
  const QRect all = rect();
  g.fillRect(all, QColor(0x80, 0x80, 0x80));
  const QImage &source = c.ImgDest;
  const cropframe::View &v = c.View;
  if (!source.isNull() && v.shown() && v.coeffDpi >= 1) {
    // The shown picture in canvas points.
    const double tw = double(v.destW) / v.coeffDpi, th = double(v.destH) / v.coeffDpi;
    const QRectF target(v.canvX - v.halfW(), v.canvY - v.halfH(), tw, th);
    const QRectF visible = target.intersected(QRectF(exposed).intersected(QRectF(all)));
    if (!visible.isEmpty()) {
      const double sx = tw / source.width(), sy = th / source.height(); // points per source pixel
      const qreal dpr = devicePixelRatioF();
      if (sx * dpr < 0.5 && sy * dpr < 0.5 &&
          qint64(std::ceil(tw * dpr)) * qint64(std::ceil(th * dpr)) <= kReducedPixels) {
        // Strong reduction: one smooth reduced copy, made once per zoom.
        const QSize size(std::max(1, int(std::lround(tw * dpr))), std::max(1, int(std::lround(th * dpr))));
        if (reducedKey_ != source.cacheKey() || reducedSize_ != size) {
          reduced_ = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
          reducedKey_ = source.cacheKey();
          reducedSize_ = size;
        }
        g.drawImage(target, reduced_);
      } else {
        reduced_ = QImage();
        reducedKey_ = 0;
        // Only the source pixels under the visible part, scaled as drawn.
        const QRectF wanted((visible.left() - target.left()) / sx, (visible.top() - target.top()) / sy,
                            visible.width() / sx, visible.height() / sy);
        const QRect part = wanted.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(source.rect());
        const QRectF partTarget(target.left() + part.x() * sx, target.top() + part.y() * sy, part.width() * sx,
                                part.height() * sy);
        g.save();
        g.setClipRect(visible);
        g.setRenderHint(QPainter::SmoothPixmapTransform, sx * dpr < 1.0 || sy * dpr < 1.0);
        g.drawImage(partTarget, source, QRectF(part));
        g.restore();
      }
    }
  }
  g.setPen(QPen(Qt::black, 1));
  g.setBrush(Qt::NoBrush);
  g.drawRect(all.adjusted(0, 0, -1, -1));
  if (c.Frame.OrgX != -1 && c.Frame.OrgY != -1) {
    QPen pen(c.WC_RectColor, 1);
    pen.setDashPattern({5, 3});
    pen.setDashOffset(0.5);
    g.setPen(pen);
    // The outline joins the two corners: its lines lie on x = Frame.OrgX and
    // x = Frame.RectX (a stroked rectangle covers its size plus the pen).
    g.drawRect(QRect(QPoint(std::min(c.Frame.OrgX, c.Frame.RectX), std::min(c.Frame.OrgY, c.Frame.RectY)),
                     QSize(std::abs(c.Frame.RectX - c.Frame.OrgX), std::abs(c.Frame.RectY - c.Frame.OrgY))));
  }
}

void CaptCanvas::mousePressEvent(QMouseEvent *event) {
  Fncts::Guarded("CanvImg_MouseDown", [&] {
    if (event->button() == Qt::LeftButton) {
      const QPoint p = event->position().toPoint();
      owner_->CanvImg_MouseDown(p.x(), p.y());
    }
  });
}

void CaptCanvas::mouseMoveEvent(QMouseEvent *event) {
  Fncts::Guarded("CanvImg_MouseMove", [&] {
    const QPoint p = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton)
      owner_->CanvImg_MouseDrag(p.x(), p.y());
    else
      owner_->CanvImg_MouseMove(p.x(), p.y());
  });
}

void CaptCanvas::mouseReleaseEvent(QMouseEvent *event) {
  Fncts::Guarded("CanvImg_MouseUp", [&] {
    if (event->button() == Qt::LeftButton) {
      const QPoint p = event->position().toPoint();
      owner_->CanvImg_MouseUp(p.x(), p.y());
    }
  });
}

void CaptCanvas::leaveEvent(QEvent *) {
  Fncts::Guarded("CanvImg_MouseExit", [&] { owner_->CanvImg_MouseExit(); });
}

void CaptCanvas::keyPressEvent(QKeyEvent *event) {
  bool handled = false;
  Fncts::Guarded("CanvImg_KeyDown", [&] {
    QString key = event->text();
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
      key = QStringLiteral("\t");
    else if (event->key() == Qt::Key_Space)
      key = QStringLiteral(" ");
    handled = owner_->CanvImg_KeyDown(key);
  });
  if (handled)
    event->accept();
  else
    QWidget::keyPressEvent(event);
}

// The drag is answered as the drop will be: a copy offered only for what the
// drop takes, every other drag ignored from its entry on, so that the source
// is never told of a copy that does not happen.
void CaptCanvas::dragEnterEvent(QDragEnterEvent *event) {
  dragTaken_ = dragToldWhy_ = false;
  Fncts::Guarded("CanvImg_DragEnter", [&] {
    const QMimeData *m = event->mimeData();
    if (!m->hasUrls())
      return;
    const QList<QUrl> urls = m->urls();
    dragTaken_ = owner_->CanvImg_DragEnter(urls);
    // Local files the canvas cannot take, the interface free: the user is
    // told why when the drag ends over the canvas.
    dragToldWhy_ = !dragTaken_ && Fncts::DrapMenu && !urls.isEmpty() &&
                   std::all_of(urls.begin(), urls.end(), [](const QUrl &u) { return u.isLocalFile(); });
  });
  if (QWindow *w = window()->windowHandle(); dragToldWhy_ && w && w != watchedWindow_) {
    w->installEventFilter(this);
    watchedWindow_ = w;
  }
  if (dragTaken_)
    Fncts::AcceptDropAsCopy(event);
  else
    event->ignore();
}

void CaptCanvas::dragMoveEvent(QDragMoveEvent *event) {
  if (dragTaken_ && Fncts::DrapMenu) // a job begun since the entry: the drop would refuse
    Fncts::AcceptDropAsCopy(event);
  else
    event->ignore();
}

void CaptCanvas::dragLeaveEvent(QDragLeaveEvent *) {
  dragTaken_ = dragToldWhy_ = false;
  Fncts::Guarded("CanvImg_DragExit", [&] { owner_->CanvImg_DragExit(); });
}

bool CaptCanvas::eventFilter(QObject *watched, QEvent *event) {
  // A refused drag is never dropped (the source leaves instead) and, once
  // its entry is refused, the canvas hears no more of it: its window does.
  // A drag that leaves the window with the pointer still over the canvas
  // was let go here.
  if (event->type() == QEvent::DragLeave && dragToldWhy_) {
    dragToldWhy_ = false;
    const QPoint at = QCursor::pos();
    QWidget *under = QApplication::widgetAt(at);
    if (rect().contains(mapFromGlobal(at)) && (under == this || (under && isAncestorOf(under))))
      Fncts::Guarded("CanvImg_DropObject", [&] { owner_->CanvImg_DropRefused(); });
  }
  return QWidget::eventFilter(watched, event);
}

void CaptCanvas::dropEvent(QDropEvent *event) {
  bool taken = false;
  dragToldWhy_ = false;
  Fncts::Guarded("CanvImg_DropObject", [&] {
    taken = owner_->CanvImg_DropObject(event->mimeData()->hasUrls() ? event->mimeData()->urls() : QList<QUrl>());
  });
  dragTaken_ = false;
  if (taken)
    Fncts::AcceptDropAsCopy(event);
  else
    event->ignore();
}

CaptSwatch::CaptSwatch(WinCapt *owner, QWidget *parent) : QWidget(parent), owner_(owner) {
  setObjectName(QStringLiteral("CanvSelColRect"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void CaptSwatch::paintEvent(QPaintEvent *) {
  QPainter g(this);
  const QRect r = rect();
  g.fillRect(r, owner_->WC_RectColor);
  g.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
  g.drawRect(r.adjusted(0, 0, -1, -1));
}

// ------------------------------------------------------- canvas handlers --

QPoint WinCapt::pointerOnCanvas() const {
  return CanvImg->mapFromGlobal(QCursor::pos());
}

void WinCapt::SelMouseCurs(int code) {
  if (code == noMouseCurs_)
    return;
  noMouseCurs_ = code;
  CanvImg->setCursor(cropframe::cursorShape(code));
}

void WinCapt::writeCropSize() {
  AffEnCours = true;
  TxtFieldCrop->setText(Frame.sizeText());
  AffEnCours = false;
}

void WinCapt::applySteps(const cropframe::Steps &s) {
  using Timer = cropframe::Steps::Timer;
  switch (s.timer) {
  case Timer::Start:
    TimerKeyDown->start();
    break;
  case Timer::Restart:
    TimerKeyDown->start(); // a running single shot starts its 200 ms again
    break;
  case Timer::Stop:
    TimerKeyDown->stop();
    break;
  case Timer::Keep:
    break;
  }
  if (s.cursor >= 0)
    SelMouseCurs(s.cursor);
  if (s.tic)
    Fncts::PlayT(Tic(), false);
  if (s.enableMenus)
    App::get().EnableMenuBoutons();
  if (s.writeSize)
    writeCropSize();
  if (s.repaint)
    CanvImg->update();
}

bool WinCapt::CanvImg_KeyDown(const QString &key) {
  const cropframe::Steps s = Frame.keyDown(key, platform::keys(), platform::ticks().now(), View, pointerOnCanvas());
  applySteps(s);
  return s.handled;
}

void WinCapt::CanvImg_MouseDown(int x, int y) {
  CanvImg->setFocus();
  applySteps(Frame.mouseDown(x, y, View));
}

void WinCapt::CanvImg_MouseDrag(int x, int y) {
  applySteps(Frame.mouseDrag(x, y, View));
}

void WinCapt::CanvImg_MouseUp(int x, int y) {
  applySteps(Frame.mouseUp(x, y, platform::keys(), CanvImg->isEnabled(), CanvImg->size(), View));
}

void WinCapt::CanvImg_MouseMove(int x, int y) {
  SelMouseCurs(Frame.cursorFor(x, y, CanvImg->isEnabled(), CanvImg->size(), View));
}

void WinCapt::CanvImg_MouseExit() {
  SelMouseCurs(0);
}

void WinCapt::TimerKeyDown_Action() {
  int cursor = 0;
  if (Frame.timerFired(platform::keys(), pointerOnCanvas(), CanvImg->isEnabled(), CanvImg->size(), View, cursor))
    TimerKeyDown->start();
  else
    SelMouseCurs(cursor);
}

void WinCapt::PushButtEffCadrCrop_Pressed() {
  AffEnCours = true;
  InitCadrCrop();
  CanvImg->update();
  AffEnCours = false;
}

// ----------------------------------------------------------------- drops --

void WinCapt::AffCanvDrag(int left, int top, int width, int height) {
  if (width < 0 || height < 0) {
    CanvDrag->hide();
    CanvDrag->update();
    CanvDrag->setGeometry(0, 18, 16, 16);
    return;
  }
  CanvDrag->setGeometry(left, top, width, height);
  CanvDrag->raise();
  CanvDrag->show();
}

QString WinCapt::RetFimgDrop(const QList<QUrl> &urls) const {
  if (urls.size() != 1 || !urls.first().isLocalFile())
    return QString();
  const QFileInfo info(urls.first().toLocalFile());
  QString candidate = info.absoluteFilePath();
  if (info.isSymLink())
    candidate = info.exists() ? info.canonicalFilePath() : QString();
  if (candidate.isEmpty())
    return QString();
  const QFileInfo target(candidate);
  return target.exists() && !target.isDir() && acceptedPictureName(candidate) ? candidate : QString();
}

bool WinCapt::CanvImg_DragEnter(const QList<QUrl> &urls) {
  // Taken in only when the drop would take it: one picture file (or a link
  // to one) while the interface is free.
  if (!Fncts::DrapMenu || RetFimgDrop(urls).isEmpty())
    return false;
  AffCanvDrag(CanvImg->x(), CanvImg->y(), CanvImg->width(), CanvImg->height());
  return true;
}

void WinCapt::CanvImg_DragExit() {
  AffCanvDrag(0, 0, -1, -1);
}

bool WinCapt::CanvImg_DropObject(const QList<QUrl> &urls) {
  AffCanvDrag(0, 0, -1, -1);
  if (!Fncts::DrapMenu) {
    Fncts::BeepNbT(1);
    return false;
  }
  const QString file = RetFimgDrop(urls);
  if (file.isEmpty()) {
    CanvImg_DropRefused();
    return false;
  }
  // What follows the drop (the opening and its questions) comes once the
  // drag is over: the source is not kept waiting on a box, and the box
  // comes up over the editor.
  QMetaObject::invokeMethod(
      this,
      [this, file] {
        Fncts::Guarded("CanvImg_DropObject", [&] {
          if (!Fncts::DrapMenu) {
            Fncts::BeepNbT(1); // a job began in between
          } else {
            Fncts::ShowToFront(this); // its questions come up over it
            ActOuvrF(file);
          }
        });
      },
      Qt::QueuedConnection);
  return true;
}

void WinCapt::CanvImg_DropRefused() {
  // Once the drag is over, over the editor.
  QMetaObject::invokeMethod(
      this,
      [this] {
        Fncts::Guarded("CanvImg_DropObject", [&] { BeepAlert(Localisation::Txt_DropQueFichImg(), QString(), this); });
      },
      Qt::QueuedConnection);
}
