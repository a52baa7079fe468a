#include "about/AboutTexts.h"

#include "app/App.h"
#include "util/Fncts.h"

#include <QColor>
#include <QUrl>
#include <QtGlobal>

#ifndef QV_WEB_HOST
#define QV_WEB_HOST "www.brenlow-soft.fr"
#endif
#ifndef QV_TOOL_SITE
#define QV_TOOL_SITE "https://www.brenlow-tools.com"
#endif
#ifndef QV_BUILD_DAY
#define QV_BUILD_DAY "2026-01-01"
#endif
#ifndef QV_BUILD_TIME
#define QV_BUILD_TIME "00:00"
#endif
#ifndef QV_BUILD_ZONE
#define QV_BUILD_ZONE "UTC"
#endif

namespace about {

namespace {

// The mail domain: the web host without a leading "www.".
QString mailDomain() {
  QString host = QStringLiteral(QV_WEB_HOST);
  if (host.startsWith(QLatin1String("www.")))
    host.remove(0, 4);
  return host;
}

} // namespace

QString buildDateText() {
  const QChar nbsp(0x00A0);
  return QStringLiteral(QV_BUILD_DAY) + nbsp + QStringLiteral(QV_BUILD_TIME) + nbsp + QStringLiteral(QV_BUILD_ZONE);
}

QString buildLine() {
  return QStringLiteral("Quorvane v.") + App::ShortVersion() + QStringLiteral(" built for ") +
         Fncts::TypeCompil(QStringLiteral(" with ")) + QStringLiteral(" on ") + buildDateText();
}

QString emailSubject() {
  return QStringLiteral("About ") + buildLine();
}

QString emailLink(const QString &address, const QString &subject) {
  return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address, "@")) +
         QStringLiteral("?Subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject));
}

QString makerSite() {
  return QStringLiteral("https://") + QStringLiteral(QV_WEB_HOST);
}
QString authorSite() {
  return QStringLiteral("https://") + QStringLiteral(QV_WEB_HOST) + QStringLiteral("/Brenlow/");
}
QString contactEmail() {
  return QStringLiteral("contact@") + mailDomain();
}
QString authorEmail() {
  return QStringLiteral("auteur@") + mailDomain();
}
QString toolSite() {
  return QStringLiteral(QV_TOOL_SITE);
}

QString licenceNotice() {
  return QStringLiteral("Quorvane est construit avec la bibliothèque Qt ") + QString::fromLatin1(qVersion()) +
         QStringLiteral(", distribuée sous la licence GNU LGPL version 3 (https://www.qt.io/licensing).");
}

QImage bevelIcon(QSize buttonSize) {
  QImage picture(std::max(1, buttonSize.width() - 2), std::max(1, buttonSize.height() - 2), QImage::Format_RGB32);
  picture.fill(QColor(0xFF, 0xE8, 0xB8));
  return picture;
}

} // namespace about
