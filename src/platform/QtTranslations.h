#pragma once

// Qt's own texts (the buttons and labels of the colour picker and of the
// open, save and folder dialogs, the standard buttons of message boxes) in
// French, like the rest of the program: Qt's French translations
// (qtbase_fr.qm, Debian's qt6-translations-l10n) from Qt's translations
// folder. The translator belongs to the application's lifetime. False when
// the file is not there (Qt's texts then stay English).
namespace platform {
bool installQtFrenchTranslations();
}
