#pragma once

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// The panel's HTTP client for the update check: one object for the life of
// the panel. A request goes out over HTTPS with the server's certificate
// checked against the system's authorities, follows no redirect and has a
// deadline for its whole answer, counted from the request: a server that
// keeps sending a byte now and then does not hold it past that. Exactly one
// of the two signals answers it, on the user-interface thread.
//
// Any answer of the server, whatever its HTTP status (an error page, a
// redirect), comes through contentReceived(); failed() is for requests that
// got no answer (no connection, time-out, certificate refused, an answer cut
// off for its size), with the client's error number and message.
class URLConnection : public QObject {
  Q_OBJECT
public:
  explicit URLConnection(QObject *parent = nullptr);
  ~URLConnection() override;

  // Sends the request and returns at once. Only "Get" is known (any
  // letter case); another method, or an address that is not https, fails
  // through failed(). One request at a time: while one is on its way,
  // send() does nothing, and the pending request's answer is the answer.
  void send(const QString &method, const QString &url, int timeoutSeconds);
  int inFlight() const;

  // Tests only. The program itself never calls these and reads nothing
  // from the environment.
  // Every request goes to this scheme, host and port instead (path kept).
  void setServerOverride(const QUrl &base);
  // Authorities trusted on top of the system's.
  void addCaCertificates(const QList<QSslCertificate> &certificates);
  // A deadline in milliseconds used instead of the one given to send().
  void setTimeoutOverrideMs(int ms);

signals:
  // The address answered (the request's, since no redirect is followed),
  // the HTTP status and the body's bytes as they came.
  void contentReceived(const QString &url, qint64 httpStatus, const QByteArray &content);
  // A failure: the client's error number and its own message.
  void failed(qint64 errorNumber, const QString &message);

private:
  void finished(QNetworkReply *reply);

  QNetworkAccessManager *manager_;
  int inFlight_ = 0;
  QUrl serverOverride_;
  QList<QSslCertificate> extraCa_;
  int timeoutOverrideMs_ = -1;
};
