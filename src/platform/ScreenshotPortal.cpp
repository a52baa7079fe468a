#include "platform/ScreenshotPortal.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <QWindow>

#include <atomic>

namespace platform::portal {

namespace {

// The path the portal gives a request made with `token` by this connection.
QString requestPath(const QDBusConnection &bus, const QString &token) {
  QString sender = bus.baseService();
  if (sender.startsWith(QLatin1Char(':')))
    sender.remove(0, 1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  return QStringLiteral("%1/request/%2/%3").arg(QLatin1String(kPath), sender, token);
}

// One screenshot request: the call, then the portal's one answer to it on
// the request's path, awaited at most the bound. It belongs to the
// application until it has told its end, then goes.
class Request final : public QObject {
  Q_OBJECT
public:
  Request(QDBusConnection bus, int timeoutMs, ShotDone done)
      : QObject(QCoreApplication::instance()), bus_(std::move(bus)), timeoutMs_(timeoutMs), done_(std::move(done)) {
    bound_.setSingleShot(true);
    connect(&bound_, &QTimer::timeout, this, [this] { finish(); });
  }

  void send(const QString &token, const QDBusMessage &call) {
    // Listen first: the answer may come as soon as the call is made.
    expected_ = requestPath(bus_, token);
    listen(expected_);
    auto *watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, timeoutMs_), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
      watcher->deleteLater();
      const QDBusMessage reply = watcher->reply();
      if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        received_ = false; // an error instead of a request: no answer, whatever came
        finish();
        return;
      }
      replied_ = true;
      // Older portals name the request their own way: follow the one given.
      const QString given = qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
      if (!given.isEmpty() && given != expected_) {
        given_ = given;
        listen(given_);
      }
      if (received_)
        finish();
      else
        bound_.start(timeoutMs_);
    });
  }

public slots:
  void response(uint responseCode, const QVariantMap &answer) {
    if (received_)
      return;
    received_ = true;
    code_ = responseCode;
    results_ = answer;
    if (replied_)
      finish();
  }

private:
  bool listen(const QString &path) {
    // The slot's signature as Qt normalises it (the layout tool would add a
    // space after the comma, which Qt then has to take out at each call).
    // clang-format off
    return bus_.connect(QString(), path, QLatin1String(kRequest), QStringLiteral("Response"), this,
                        SLOT(response(uint,QVariantMap)));
    // clang-format on
  }
  void forget(const QString &path) {
    if (!path.isEmpty())
      bus_.disconnect(QString(), path, QLatin1String(kRequest), QStringLiteral("Response"), this,
                      SLOT(response(uint, QVariantMap)));
  }

  void finish() {
    if (told_)
      return;
    told_ = true;
    bound_.stop();
    forget(expected_);
    forget(given_);
    deleteLater();
    ShotDone done = std::move(done_);
    done(shot());
  }

  Shot shot() const {
    Shot shot;
    if (!received_)
      return shot;
    if (code_ != 0) {
      shot.outcome = Shot::Refused;
      return shot;
    }
    const QUrl uri(results_.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile())
      return shot; // an answer without a file of ours to take counts as none
    shot.outcome = Shot::Saved;
    shot.file = uri.toLocalFile();
    return shot;
  }

  QDBusConnection bus_;
  int timeoutMs_;
  ShotDone done_;
  QTimer bound_;
  QString expected_, given_;
  bool replied_ = false, received_ = false, told_ = false;
  uint code_ = 2;
  QVariantMap results_;
};

} // namespace

bool offered(QDBusConnection bus, int timeoutMs) {
  if (!bus.isConnected() || !bus.interface())
    return false;
  const QString name = QLatin1String(kService);
  if (!bus.interface()->isServiceRegistered(name)) {
    const QDBusReply<QStringList> startable = bus.interface()->activatableServiceNames();
    if (!startable.isValid() || !startable.value().contains(name))
      return false;
  }
  // The interface's version: an error (no such interface or property)
  // means the call is not there.
  QDBusMessage get = QDBusMessage::createMethodCall(
      name, QLatin1String(kPath), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << QLatin1String(kScreenshot) << QStringLiteral("version");
  const QDBusMessage reply = bus.call(get, QDBus::Block, timeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
    return false;
  bool number = false;
  const uint version = qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toUInt(&number);
  return number && version >= 1;
}

QString parentWindow(const QString &platformName, quintptr windowId) {
  if (platformName != QLatin1String("xcb") || windowId == 0)
    return {};
  return QStringLiteral("x11:") + QString::number(windowId, 16);
}

QString parentWindow(const QWindow *window) {
  if (!window)
    return {};
  return parentWindow(QGuiApplication::platformName(), window->winId());
}

void screenshot(QDBusConnection bus, bool interactive, int timeoutMs, const QString &parent, ShotDone done) {
  if (!bus.isConnected()) {
    QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done)] { done(Shot{}); });
    return;
  }
  static std::atomic<unsigned> requests{0};
  const QString token = QStringLiteral("quorvane%1").arg(++requests);
  QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                     QLatin1String(kScreenshot), QStringLiteral("Screenshot"));
  QVariantMap options;
  options.insert(QStringLiteral("handle_token"), token);
  options.insert(QStringLiteral("modal"), true);
  options.insert(QStringLiteral("interactive"), interactive);
  call << parent << options;
  (new Request(bus, timeoutMs, std::move(done)))->send(token, call);
}

} // namespace platform::portal

#include "ScreenshotPortal.moc"
