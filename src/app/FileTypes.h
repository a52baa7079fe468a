#pragma once

#include <QString>
#include <QStringList>

// The program's named file kinds: dialog filters (by name, several names
// joined by ";") and extension lists for drops and list readers.
namespace FileTypes {

struct FileType {
  QString name;
  QString extensions; // ".jpg;.jpeg", empty for none
  QString typeCode;
  QString creatorCode;
  QString mimeType; // always empty
  bool imported = true;
  QString conformsTo;
  QString identifier;
  // The extensions split at ";", each with its leading point, lower case.
  QStringList extensionList() const;
  // Whether the file name ends with one of the extensions (any case).
  bool matches(const QString &fileName) const;
};

// Creates the twelve types, once; later calls do nothing.
void Initialize();

// Each null before Initialize(); the same object at every call. The
// "Pictures" type's extensions are asked of Qt's picture readers at the
// first call of Images(), All() or ByName() (not by Initialize(), which
// start-up calls).
const FileType *QueApp();
const FileType *Images();
const FileType *QuePng();
const FileType *QueJpg();
const FileType *QueBmp();
const FileType *QueTiff();
const FileType *QueGif();
const FileType *Folder();
const FileType *XnViewAlbum();
const FileType *XnViewCatalog();
const FileType *QueText();
const FileType *AcceptDrop();

// All registered types in creation order.
QList<const FileType *> All();
// The registered type with that name, or null.
const FileType *ByName(const QString &name);
// Joins two filter texts with ";" (a doubled ";" becomes one).
QString Join(const QString &a, const QString &b);
// The filter text of several types: their names joined by ";".
QString FilterOf(const QList<const FileType *> &types);
// Qt name filters for a filter text: one "Name (*.a *.b)" per type with
// extensions, in order; unknown names and types without extensions are
// skipped. Empty when nothing remains (all files).
QStringList QtNameFilters(const QString &filterText);
// Every extension of the types named in a filter text, lower case.
QStringList ExtensionsOf(const QString &filterText);

} // namespace FileTypes
