// A stand-in for the desktop portal's screenshot service, for tests: it
// takes the portal's name on the session bus it is given and answers every
// screenshot request the way its argument says.
//   fake_portal saved <picture file> | refuse | silent | error | lacking
// "saved" answers with the picture's address, "refuse" as a user who
// cancelled, "silent" takes the request and never answers, "error" answers
// the call itself with an error. "lacking" is a portal without the
// screenshot interface (xdg-desktop-portal whose backends have none): the
// name on the bus, the object there, another interface on it. Each
// request's parent window and options are written to standard output, one
// line each ("parent=...", then "interactive=...").
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <cstdio>

namespace {

class ScreenshotService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
  Q_PROPERTY(uint version READ version CONSTANT)
public:
  ScreenshotService(QString mode, QString picture) : mode_(std::move(mode)), picture_(std::move(picture)) {}
  uint version() const { return 2; }

public slots:
  QDBusObjectPath Screenshot(const QString &parent, const QVariantMap &options, const QDBusMessage &message) {
    if (mode_ == "error") {
      message.setDelayedReply(true);
      QDBusConnection::sessionBus().send(
          message.createErrorReply("org.freedesktop.portal.Error.Failed", "no screenshot backend"));
      return {};
    }
    QString sender = message.service();
    sender.remove(0, 1);
    sender.replace('.', '_');
    const QString path =
        "/org/freedesktop/portal/desktop/request/" + sender + "/" + options.value("handle_token").toString();
    std::printf("parent=%s\n", qPrintable(parent));
    std::printf("interactive=%d\n", options.value("interactive").toBool() ? 1 : 0);
    std::fflush(stdout);
    if (mode_ != "silent") {
      // The answer comes after the reply, as the real portal's does.
      QTimer::singleShot(50, this, [this, path] {
        QDBusMessage response = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
        QVariantMap results;
        if (mode_ == "saved")
          results.insert("uri", QUrl::fromLocalFile(picture_).toString());
        response << uint(mode_ == "saved" ? 0 : 1) << results;
        QDBusConnection::sessionBus().send(response);
      });
    }
    return QDBusObjectPath(path);
  }

private:
  QString mode_, picture_;
};

// What a portal without the screenshot call still has on its object.
class SettingsService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
  Q_PROPERTY(uint version READ version CONSTANT)
public:
  uint version() const { return 1; }
};

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2)
    return 2;
  ScreenshotService service(args.at(1), args.value(2));
  SettingsService settings;
  QObject *exported = args.at(1) == "lacking" ? static_cast<QObject *>(&settings) : &service;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerObject("/org/freedesktop/portal/desktop", exported,
                          QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) ||
      !bus.registerService("org.freedesktop.portal.Desktop"))
    return 3;
  std::printf("ready\n");
  std::fflush(stdout);
  return app.exec();
}

#include "FakePortal.moc"
