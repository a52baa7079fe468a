/*
 * Loads Qt's French texts into a heap translator and installs it, so the application object must
 * already exist.
 */
#include "platform/QtTranslations.h"

#include "platform/AppLifetime.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

bool installQtFrenchTranslations() {
  auto *translator = new QTranslator;
  if (!translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  // Registered only after success: on failure the branch above has already deleted the translator.
  AppLifetime::atEnd([translator] {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  });
  return true;
}

} // namespace platform
