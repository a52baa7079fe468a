#include "measure/update/URLConnection.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

namespace {
constexpr qint64 kMaxAnswerBytes = 1 << 20;
} // namespace

URLConnection::URLConnection(QObject *parent) : QObject(parent), manager_(new QNetworkAccessManager(this)) {
  // No cookies, no cache, no proxy guessing of our own: a plain GET.
  manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

URLConnection::~URLConnection() = default;

int URLConnection::inFlight() const {
  return inFlight_;
}

void URLConnection::setServerOverride(const QUrl &base) {
  serverOverride_ = base;
}

void URLConnection::addCaCertificates(const QList<QSslCertificate> &certificates) {
  extraCa_ += certificates;
}

void URLConnection::setTimeoutOverrideMs(int ms) {
  timeoutOverrideMs_ = ms;
}

void URLConnection::send(const QString &method, const QString &url, int timeoutSeconds) {
  if (inFlight_ > 0)
    return; // the request on its way answers for this one too
  auto failLater = [this](qint64 number, const QString &message) {
    // Answers always come after send() has returned, like real ones.
    QMetaObject::invokeMethod(
        this, [this, number, message] { emit failed(number, message); }, Qt::QueuedConnection);
  };
  if (method.compare(QLatin1String("Get"), Qt::CaseInsensitive) != 0) {
    failLater(-1, QStringLiteral("Unsupported request method: ") + method);
    return;
  }
  QUrl target(url, QUrl::StrictMode);
  if (!target.isValid() || target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
      target.host().isEmpty()) {
    failLater(-1, QStringLiteral("Not an https address: ") + url);
    return;
  }
  if (serverOverride_.isValid()) {
    target.setScheme(serverOverride_.scheme());
    target.setHost(serverOverride_.host());
    target.setPort(serverOverride_.port());
  }

  QNetworkRequest request(target);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
  ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
  if (!extraCa_.isEmpty())
    ssl.addCaCertificates(extraCa_);
  request.setSslConfiguration(ssl);

  QNetworkReply *reply = manager_->get(request);
  ++inFlight_;
  // The deadline of the whole answer, from now: Qt's transfer time-out
  // starts again with every byte that comes.
  const int timeoutMs = timeoutOverrideMs_ > 0 ? timeoutOverrideMs_ : qMax(1, timeoutSeconds) * 1000;
  auto *deadline = new QTimer(reply);
  deadline->setSingleShot(true);
  connect(deadline, &QTimer::timeout, reply, [reply] {
    reply->setProperty("qvTimedOut", true);
    reply->abort();
  });
  deadline->start(timeoutMs);
  connect(reply, &QNetworkReply::finished, this, [this, reply, deadline] {
    deadline->stop();
    finished(reply);
  });
  // The version file is a few lines: an endless answer is cut off.
  connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
    if (received > kMaxAnswerBytes) {
      reply->setProperty("qvTooLarge", true);
      reply->abort();
    }
  });
}

void URLConnection::finished(QNetworkReply *reply) {
  --inFlight_;
  reply->deleteLater();
  // A failure is told in the client's own words (Qt's, French once its
  // translations are installed), with its error number.
  if (reply->property("qvTooLarge").toBool() || reply->property("qvTimedOut").toBool()) {
    // Given up (cut off for its size, or past its deadline, whatever came
    // of it so far): a failure in the words Qt's client gives to a
    // cancelled request, never the part of an answer that came.
    emit failed(static_cast<qint64>(QNetworkReply::OperationCanceledError),
                QCoreApplication::translate("QNetworkReplyHttpImpl", "Operation canceled"));
    return;
  }
  const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (statusAttr.isValid()) {
    // The server answered: whatever the status (an error page, a
    // redirect), the answer is handed over; the version file's checks
    // refuse a body that is not one.
    emit contentReceived(reply->request().url().toString(), statusAttr.toLongLong(), reply->readAll());
    return;
  }
  if (reply->error() != QNetworkReply::NoError) {
    emit failed(static_cast<qint64>(reply->error()), reply->errorString());
    return;
  }
  emit contentReceived(reply->request().url().toString(), 0, reply->readAll());
}
