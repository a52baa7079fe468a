#include "platform/ScreenshotPortal.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <QWindow>

#include <atomic>

namespace platform::portal {

namespace {

// Receives the portal's one answer to a request.
class Answer final : public QObject {
  Q_OBJECT
public:
  explicit Answer(QEventLoop &loop) : loop_(loop) {}
  bool received = false;
  uint code = 2;
  QVariantMap results;

public slots:
  void response(uint responseCode, const QVariantMap &answer) {
    received = true;
    code = responseCode;
    results = answer;
    loop_.quit();
  }

private:
  QEventLoop &loop_;
};

// The path the portal gives a request made with `token` by this connection.
QString requestPath(const QDBusConnection &bus, const QString &token) {
  QString sender = bus.baseService();
  if (sender.startsWith(QLatin1Char(':')))
    sender.remove(0, 1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  return QStringLiteral("%1/request/%2/%3").arg(QLatin1String(kPath), sender, token);
}

bool listen(QDBusConnection &bus, const QString &path, Answer &answer) {
  return bus.connect(QString(), path, QLatin1String(kRequest), QStringLiteral("Response"), &answer,
                     SLOT(response(uint, QVariantMap)));
}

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

Shot screenshot(QDBusConnection bus, bool interactive, int timeoutMs, const QString &parent) {
  Shot shot;
  if (!bus.isConnected())
    return shot;
  static std::atomic<unsigned> requests{0};
  const QString token = QStringLiteral("quorvane%1").arg(++requests);
  QEventLoop loop;
  Answer answer(loop);
  // Listen first: the answer may come as soon as the call is made.
  const QString expected = requestPath(bus, token);
  listen(bus, expected, answer);

  QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                     QLatin1String(kScreenshot), QStringLiteral("Screenshot"));
  QVariantMap options;
  options.insert(QStringLiteral("handle_token"), token);
  options.insert(QStringLiteral("modal"), true);
  options.insert(QStringLiteral("interactive"), interactive);
  call << parent << options;
  const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
    return shot;
  // Older portals name the request their own way: follow the one given.
  const QString given = qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
  if (!given.isEmpty() && given != expected)
    listen(bus, given, answer);

  if (!answer.received) {
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    bound.start(timeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  bus.disconnect(QString(), expected, QLatin1String(kRequest), QStringLiteral("Response"), &answer,
                 SLOT(response(uint, QVariantMap)));
  if (!given.isEmpty() && given != expected)
    bus.disconnect(QString(), given, QLatin1String(kRequest), QStringLiteral("Response"), &answer,
                   SLOT(response(uint, QVariantMap)));
  if (!answer.received)
    return shot;
  if (answer.code != 0) {
    shot.outcome = Shot::Refused;
    return shot;
  }
  const QUrl uri(answer.results.value(QStringLiteral("uri")).toString());
  if (!uri.isLocalFile())
    return shot; // an answer without a file of ours to take counts as none
  shot.outcome = Shot::Saved;
  shot.file = uri.toLocalFile();
  return shot;
}

} // namespace platform::portal

#include "ScreenshotPortal.moc"
