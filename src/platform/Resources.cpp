/*
 * Joins paths onto the executable's folder as plain strings, without checking that they exist.
 */
#include "platform/Resources.h"

#include <QCoreApplication>

namespace platform {

QString resourcesDir() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/resources");
}

QString resourcePath(const QString &fileName) {
  return resourcesDir() + '/' + fileName;
}

} // namespace platform
