#include "gallery/window/WinGalr.h"

#include "app/App.h"
#include "platform/Services.h"
#include "util/Fncts.h"

#include <QComboBox>
#include <QDir>

namespace {
const QStringList kBuiltIn = {QStringLiteral("GridG"), QStringLiteral("ListV"), QStringLiteral("ListH")};

QString builtInRow(const QString &type) {
  return QStringLiteral(":Gallery Template ") + type + QStringLiteral(":");
}
} // namespace

QString WinGalr::ModelsFolder() {
  if (Fncts::DossierPref.isEmpty())
    return QString();
  return QDir(Fncts::DossierPref).absoluteFilePath(QStringLiteral("ModelGallery"));
}

int WinGalr::CreerPopMtheme(const QString &theme) {
  if (Fncts::AinitProg)
    platform::dialogs().plainBox(
        QStringLiteral("Error ! Please contact the authors.\nCreerPopMtheme, AinitProg should be False"));
  PopMenuTheme->clear();
  for (const QString &t : kBuiltIn)
    PopMenuTheme->addItem(builtInRow(t));
  const QString models = ModelsFolder();
  if (!models.isEmpty()) {
    const QStringList names = QDir(models).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &n : names)
      PopMenuTheme->addItem(n);
  }
  const int idx = PopMenuTheme->findText(theme);
  return idx < 0 ? 0 : idx;
}

void WinGalr::PopMenuTheme_SelectionChanged() {
  if (!Fncts::AinitProg)
    return;
  const QString row = PopMenuTheme->currentText();
  DerTheme = row;
  TxtGtypGal = QStringLiteral("#");
  for (const QString &t : kBuiltIn)
    if (row == builtInRow(t))
      TxtGtypGal = t;
  App::get().EnableMenuBoutons();
}
