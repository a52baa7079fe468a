/*
 * Composes the About window's strings from build settings and the running program's version.
 * buildLine() feeds emailSubject(), which is meant to be passed to emailLink(), while the contact
 * addresses share mailDomain(). Nothing is cached here: each call builds its text again.
 */
#include "about/AboutTexts.h"
#include "BuildSettings.h"

#include "app/App.h"
#include "util/Fncts.h"

#include <QColor>
#include <QUrl>
#include <QtGlobal>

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
  return App::BuildStamp();
}

QString buildLine() {
  return QStringLiteral("Quorvane v.") + App::ShortVersion() + QStringLiteral(" built for ") +
         Fncts::TypeCompil(QStringLiteral(" with ")) + QStringLiteral(" on ") + buildDateText();
}

QString emailSubject() {
  return QStringLiteral("About ") + buildLine();
}

QString emailLink(const QString &address, const QString &subject) {
  // Encoding turns a space into %20 and an ampersand into %26, so a subject cannot break out of
  // its field.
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
  // qVersion() reports the Qt library loaded at run time, not the one compiled against.
  return QStringLiteral("Quorvane est construit avec la bibliothèque Qt ") + QString::fromLatin1(qVersion()) +
         QStringLiteral(", distribuée sous la licence GNU LGPL version 3 (https://www.qt.io/licensing).");
}

QImage bevelIcon(QSize buttonSize) {
  // A 108 x 20 button gives 106 x 18; the lower bound of 1 keeps the image from being null for
  // tiny buttons.
  QImage picture(std::max(1, buttonSize.width() - 2), std::max(1, buttonSize.height() - 2), QImage::Format_RGB32);
  picture.fill(QColor(0xFF, 0xE8, 0xB8));
  return picture;
}

} // namespace about
