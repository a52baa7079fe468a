/*
 * Makes throwaway TLS credentials with the openssl command line and serves one canned HTTP
 * response over TLS. certificates() runs the commands on its first call and loads the PEM files
 * into memory; a caller checks ok() before using them. HttpsServer is given one certificate and
 * key pair, wraps each incoming descriptor in a QSslSocket, collects bytes until the request's
 * headers are complete, and then answers as its public fields say at that moment. Signals drive
 * all of this, so an event loop has to run in the server's thread.
 */
#pragma once

// A small HTTPS server on 127.0.0.1 for the update-check tests, with a
// certificate authority and certificates made by openssl at test time.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

namespace updatetest {

struct Certificates {
  QList<QSslCertificate> ca; // the test authority
  QSslCertificate server;    // for 127.0.0.1, signed by the authority
  QSslKey serverKey;
  QSslCertificate selfSigned; // for 127.0.0.1, signed by nobody trusted
  QSslKey selfSignedKey;
  QString error; // why they could not be made
  // certificates() fills error on each failing path, so an empty text there means that all five
  // fields were loaded.
  bool ok() const { return error.isEmpty(); }
};

inline bool runOpenssl(const QString &dir, const QStringList &args, QString *error) {
  QProcess p;
  p.setWorkingDirectory(dir);
  // openssl writes its diagnostics to stderr; merging the channels lets readAll() below put them
  // in the error text.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("openssl"), args);
  // Blocks for at most 10 s to start and 30 s to finish. The exit code means something only after
  // a normal exit, so that is tested first.
  if (!p.waitForStarted(10000) || !p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit ||
      p.exitCode() != 0) {
    *error = QStringLiteral("openssl ") + args.join(' ') + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll());
    return false;
  }
  return true;
}

// An unreadable file gives an empty array, which parses to a null certificate or key and is caught
// by the check at the end of certificates().
inline QByteArray readAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Made once per test program.
inline const Certificates &certificates() {
  // The lambda runs on the first call only; a failure is kept as well, so later calls return the
  // same error without another try.
  static Certificates c = [] {
    Certificates r;
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()) {
      r.error = QStringLiteral("openssl is not installed");
      return r;
    }
    static QTemporaryDir dir;
    const QString d = dir.path();
    QFile ext(d + QStringLiteral("/server.ext"));
    if (!ext.open(QIODevice::WriteOnly)) {
      r.error = QStringLiteral("cannot write the extension file");
      return r;
    }
    // The client compares the address it connects to with subjectAltName, so the IP entry is
    // needed besides the CN.
    ext.write("basicConstraints=CA:FALSE\nsubjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n");
    // Closing flushes the text to disk before openssl reads the file.
    ext.close();
    // -nodes leaves the keys unencrypted, so openssl asks for no passphrase and QSslKey needs
    // none.
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    QString err;
    // Order matters: the third command signs server.csr with ca.key, made by the two before it.
    // The && stops at the first failure, whose message stays in err.
    const bool made =
        runOpenssl(d,
                   QStringList{"req", "-x509"} + ec +
                       QStringList{"-keyout", "ca.key", "-out", "ca.crt", "-days", "2", "-subj", "/CN=Quorvane Test CA",
                                   "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                                   "keyUsage=critical,keyCertSign,cRLSign"},
                   &err) &&
        runOpenssl(d,
                   QStringList{"req"} + ec +
                       QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"},
                   &err) &&
        runOpenssl(d,
                   {"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key", "-CAcreateserial", "-out",
                    "server.crt", "-days", "2", "-extfile", "server.ext"},
                   &err) &&
        runOpenssl(d,
                   QStringList{"req", "-x509"} + ec +
                       QStringList{"-keyout", "self.key", "-out", "self.crt", "-days", "2", "-subj", "/CN=127.0.0.1",
                                   "-addext", "subjectAltName=IP:127.0.0.1"},
                   &err);
    if (!made) {
      r.error = err;
      return r;
    }
    r.ca = QSslCertificate::fromData(readAll(d + "/ca.crt"), QSsl::Pem);
    r.server = QSslCertificate(readAll(d + "/server.crt"), QSsl::Pem);
    r.serverKey = QSslKey(readAll(d + "/server.key"), QSsl::Ec, QSsl::Pem);
    r.selfSigned = QSslCertificate(readAll(d + "/self.crt"), QSsl::Pem);
    r.selfSignedKey = QSslKey(readAll(d + "/self.key"), QSsl::Ec, QSsl::Pem);
    if (r.ca.isEmpty() || r.server.isNull() || r.serverKey.isNull() || r.selfSigned.isNull() ||
        r.selfSignedKey.isNull())
      r.error = QStringLiteral("the certificates made by openssl could not be read");
    return r;
  }();
  return c;
}

// Answers every request with the same raw response, or never answers, or
// sends the response's head at once and then its body a byte at a time.
class HttpsServer final : public QTcpServer {
public:
  HttpsServer(const QSslCertificate &cert, const QSslKey &key) : cert_(cert), key_(key) {}

  QByteArray response;      // the whole HTTP response, sent as it is
  bool neverAnswer = false; // read the request and stay silent
  int dripMs = 0;           // > 0: the body's bytes one by one, this far apart
  // Like requests, a running total over all connections; the server never resets it.
  int bytesDripped = 0;
  int requests = 0;
  QByteArray lastRequest;

  static QByteArray ok(const QByteArray &body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
  }
  // extraHeaders goes in directly before Content-Length, so each header in it must end with \r\n.
  static QByteArray status(int code, const QByteArray &reason, const QByteArray &body,
                           const QByteArray &extraHeaders = QByteArray()) {
    return "HTTP/1.1 " + QByteArray::number(code) + " " + reason + "\r\nContent-Type: text/html\r\n" + extraHeaders +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  }

protected:
  // Replaces the default handling, so these sockets never reach nextPendingConnection().
  void incomingConnection(qintptr descriptor) override {
    auto *s = new QSslSocket(this);
    if (!s->setSocketDescriptor(descriptor)) {
      delete s;
      return;
    }
    s->setLocalCertificate(cert_);
    s->setPrivateKey(key_);
    s->setPeerVerifyMode(QSslSocket::VerifyNone);
    connect(s, &QSslSocket::readyRead, s, [this, s] {
      // A request may arrive in pieces; the part so far is kept on the socket itself, so
      // connections do not mix.
      QByteArray buffer = s->property("request").toByteArray() + s->readAll();
      s->setProperty("request", buffer);
      if (!buffer.contains("\r\n\r\n"))
        return;
      ++requests;
      lastRequest = buffer;
      s->setProperty("request", QByteArray());
      if (neverAnswer)
        return;
      if (dripMs > 0) {
        drip(s);
        return;
      }
      s->write(response);
      s->flush();
      // Closes only after the pending bytes are written; disconnected then deletes the socket.
      s->disconnectFromHost();
    });
    connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
    s->startServerEncryption();
  }

private:
  void drip(QSslSocket *s) {
    // Index of the first body byte, so the response must contain its blank line. For ok("abc") the
    // head is 83 bytes and the ticks send bytes 83, 84 and 85.
    const qsizetype head = response.indexOf("\r\n\r\n") + 4;
    s->write(response.left(head));
    auto *timer = new QTimer(s);
    connect(timer, &QTimer::timeout, s, [this, s, sent = head]() mutable {
      // After the last byte the ticks do nothing, and closing is left to the client, which knows
      // the length from Content-Length.
      if (sent >= response.size() || s->state() != QAbstractSocket::ConnectedState)
        return;
      s->write(response.mid(sent++, 1));
      ++bytesDripped;
    });
    timer->start(dripMs);
  }

  QSslCertificate cert_;
  QSslKey key_;
};

} // namespace updatetest
