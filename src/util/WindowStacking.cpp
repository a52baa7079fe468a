#include "util/WindowStacking.h"

#include "util/Guarded.h"
#include "util/XConnection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>

namespace stacking {

#ifdef QV_HAS_X11_CONNECTION
namespace {

// Some window managers (IceWM) raise a window shown in full screen above
// the windows kept in front of it while their own stacking list says
// otherwise: a raise of the front window then changes nothing, the window
// manager taking it for done. When the server and the list disagree, the
// window manager is asked to stack the two again: the window behind just
// above the front one (which is where the server has it), then the front one
// raised, which it now really moves.
void restackWhereTheServerDisagrees(const x11::Connection &x, QWidget &front, uint32_t window, uint32_t owner) {
  const QList<uint32_t> listed = [&] {
    const QByteArray bytes = x.property(x.root(), x.atom("_NET_CLIENT_LIST_STACKING"));
    const auto *ids = reinterpret_cast<const uint32_t *>(bytes.constData());
    return QList<uint32_t>(ids, ids + bytes.size() / 4);
  }();
  const qsizetype listedFront = listed.indexOf(window), listedBehind = listed.indexOf(owner);
  if (listedFront < 0 || listedBehind < 0 || listedFront < listedBehind)
    return; // the window manager has yet to raise it: the raise asked will do
  const QList<uint32_t> stacked = x.stackedTopLevels();
  const qsizetype stackedFront = stacked.indexOf(x.topLevelOf(window)),
                  stackedBehind = stacked.indexOf(x.topLevelOf(owner));
  if (stackedFront < 0 || stackedBehind < 0 || stackedFront > stackedBehind)
    return;
  constexpr uint32_t kFromPager = 2, kAbove = 0;
  x.ask(owner, x.atom("_NET_RESTACK_WINDOW"), {kFromPager, window, kAbove});
  front.raise();
}

// Watches the window manager's stacking list while `front` is kept above a
// window: each change of the list (a window shown, raised, taken to full
// screen) is followed by the check above.
class OrderKeeper : public QObject, public QAbstractNativeEventFilter {
public:
  explicit OrderKeeper(QWidget &front) : QObject(&front), front_(&front) {
    setObjectName(QStringLiteral("qvStackingKeeper"));
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~OrderKeeper() override {
    if (QCoreApplication *app = QCoreApplication::instance())
      app->removeNativeEventFilter(this);
  }
  OrderKeeper(const OrderKeeper &) = delete;
  OrderKeeper &operator=(const OrderKeeper &) = delete;

  static OrderKeeper &of(QWidget &front) {
    auto *keeper = front.findChild<OrderKeeper *>(QStringLiteral("qvStackingKeeper"), Qt::FindDirectChildrenOnly);
    return keeper ? *keeper : *new OrderKeeper(front);
  }
  void keepAbove(const QWidget *behind) { behind_ = const_cast<QWidget *>(behind); }
  void check() {
    const x11::Connection x = x11::Connection::open();
    if (!x.ok() || !front_ || !behind_ || !front_->isVisible() || !behind_->isVisible())
      return;
    restackWhereTheServerDisagrees(x, *front_, static_cast<uint32_t>(front_->winId()),
                                   static_cast<uint32_t>(behind_->winId()));
  }

  bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
    if (!behind_ || checkPending_)
      return false;
    const std::optional<x11::PropertyChange> e = x11::propertyChangeIn(eventType, message);
    if (!e)
      return false;
    if (!stackingList_) {
      const x11::Connection x = x11::Connection::open();
      stackingList_ = x.ok() ? x.atom("_NET_CLIENT_LIST_STACKING") : 0;
    }
    if (e->atom != stackingList_)
      return false;
    // Once the window manager has finished the change it is making.
    checkPending_ = true;
    QTimer::singleShot(0, this, [this] {
      checkPending_ = false;
      Fncts::Guarded("stacking::OrderKeeper", [&] { check(); });
    });
    return false;
  }

private:
  QPointer<QWidget> front_;
  QPointer<QWidget> behind_;
  uint32_t stackingList_ = 0;
  bool checkPending_ = false;
};

} // namespace
#endif

void keepAbove(QWidget &front, const QWidget *behind) {
#ifdef QV_HAS_X11_CONNECTION
  const x11::Connection x = x11::Connection::open();
  if (!x.ok() || !front.windowHandle() || (behind && !behind->windowHandle()))
    return;
  const auto window = static_cast<uint32_t>(front.winId());
  if (behind) {
    const auto owner = static_cast<uint32_t>(behind->winId());
    x.set(window, x11::kAtomWmTransientFor, x11::kAtomWindow, 32, &owner, 1);
    // A window manager reads the new owner without restacking: the window
    // goes above its owner only when one of the two is raised.
    front.raise();
    restackWhereTheServerDisagrees(x, front, window, owner);
  } else {
    x.remove(window, x11::kAtomWmTransientFor);
  }
  OrderKeeper::of(front).keepAbove(behind);
  x.flush();
#else
  (void)front;
  (void)behind;
#endif
}

bool isOrdinaryWindow(const QWidget *window) {
  return window && window->isWindow() && window->isVisible() && window->windowType() == Qt::Window &&
         !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace stacking
