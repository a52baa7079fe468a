/*
 * Holds a fixed table of named file kinds and turns filter texts, which are type names joined by
 * ";", into Qt dialog filters or extension lists. Initialize() fills the table, and until then
 * lookups find nothing. Lookups by name and the full list go through listed(), which completes the
 * "Pictures" type on first need, while the other single getters read the table directly and so
 * never load the picture plugins.
 */
#include "app/FileTypes.h"

#include "util/plain/PictureExtensions.h"

#include <QList>
#include <memory>

namespace FileTypes {
namespace {

// The unique_ptr members own the types; `all` holds bare pointers to the same objects in creation
// order. Replacing an owner would leave a dead pointer in `all`.
struct Registry {
  std::unique_ptr<FileType> queApp, images, quePng, queJpg, queBmp, queTiff, queGif, folder, album, catalog, text,
      acceptDrop;
  QList<const FileType *> all;
  // The picture extensions are asked of Qt's picture readers, which loads
  // every picture-format plugin: that waits for the first look at the
  // "Pictures" type, after start-up.
  bool imagesListed = false;
};

Registry &registry() {
  static Registry r;
  return r;
}

// The registry, its "Pictures" type with its extensions.
Registry &listed() {
  Registry &r = registry();
  // Before Initialize() there is no "Pictures" type to fill, and the flag stays false so that a
  // later call still does it.
  if (r.images && !r.imagesListed) {
    r.imagesListed = true;
    r.images->extensions = Fncts::PictureExtensions().join(u';');
  }
  return r;
}

std::unique_ptr<FileType> make(const QString &name, const QString &extensions, const QString &typeCode,
                               const QString &creatorCode, const QString &conformsTo, const QString &identifier) {
  auto t = std::make_unique<FileType>();
  t->name = name;
  t->extensions = extensions;
  t->typeCode = typeCode;
  t->creatorCode = creatorCode;
  t->mimeType.clear();
  t->imported = true;
  t->conformsTo = conformsTo;
  t->identifier = identifier;
  // The pointer stays valid after the return: moving the unique_ptr moves ownership, not the
  // FileType. The order of the make() calls is therefore the order of All().
  registry().all.append(t.get());
  return t;
}

} // namespace

QStringList FileType::extensionList() const {
  QStringList out;
  // Empty parts are dropped, so a type without extensions gives an empty list; ".app;.exe" gives
  // ".app" and ".exe".
  for (const QString &e : extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    out.append(e.trimmed().toLower());
  return out;
}

bool FileType::matches(const QString &fileName) const {
  // Both sides are lower case: "Photo.JPG" becomes "photo.jpg" and ends with ".jpg". A type
  // without extensions matches no name.
  const QString lower = fileName.toLower();
  for (const QString &e : extensionList())
    if (lower.endsWith(e))
      return true;
  return false;
}

void Initialize() {
  Registry &r = registry();
  // queApp is the first type made, so it marks the table as filled. A second pass would free the
  // first types while `all` still pointed to them.
  if (r.queApp)
    return;
  const QString image = QStringLiteral("public.image");
  const QString text = QStringLiteral("public.text");
  r.queApp = make("app/exe", ".app;.exe", "", "????", "", "");
  r.images = make("Pictures", QString(), "", "????", image, ""); // extensions: listed()
  r.quePng = make("png", ".png", "", "", image, "public.png");
  r.queJpg = make("jpg", ".jpg", "", "", image, "public.jpeg");
  r.queBmp = make("bmp", ".bmp", "", "", image, "com.microsoft.bmp");
  r.queTiff = make("tiff", ".tiff", "", "", image, "public.tiff");
  r.queGif = make("gif", ".gif", "", "", image, "com.compuserve.gif");
  r.folder = make("folder", "", "fold", "", "", "");
  r.album = make("XnView-Album", ".filelist", "", "", text, "");
  r.catalog = make("XnView-Catalog", ".xml", "", "", text, "");
  r.text = make("text", ".txt", "", "", text, "");
  r.acceptDrop = make("acceptdrop", "", "", "", "", "");
}

const FileType *QueApp() {
  return registry().queApp.get();
}
const FileType *Images() {
  return listed().images.get();
}
const FileType *QuePng() {
  return registry().quePng.get();
}
const FileType *QueJpg() {
  return registry().queJpg.get();
}
const FileType *QueBmp() {
  return registry().queBmp.get();
}
const FileType *QueTiff() {
  return registry().queTiff.get();
}
const FileType *QueGif() {
  return registry().queGif.get();
}
const FileType *Folder() {
  return registry().folder.get();
}
const FileType *XnViewAlbum() {
  return registry().album.get();
}
const FileType *XnViewCatalog() {
  return registry().catalog.get();
}
const FileType *QueText() {
  return registry().text.get();
}
const FileType *AcceptDrop() {
  return registry().acceptDrop.get();
}

QList<const FileType *> All() {
  return listed().all;
}

const FileType *ByName(const QString &name) {
  // The comparison is exact, case included, so callers trim the names they cut from a filter text.
  for (const FileType *t : listed().all)
    if (t->name == name)
      return t;
  return nullptr;
}

QString Join(const QString &a, const QString &b) {
  QString joined = a + QLatin1Char(';') + b;
  // One pass may not be enough: "png;" and ";jpg" join to "png;;;jpg", the first pass leaves
  // "png;;jpg" and the second "png;jpg".
  while (joined.contains(QLatin1String(";;")))
    joined.replace(QLatin1String(";;"), QLatin1String(";"));
  return joined;
}

QString FilterOf(const QList<const FileType *> &types) {
  QString out;
  for (const FileType *t : types) {
    // The getters answer null before Initialize(), so null entries are passed over.
    if (!t)
      continue;
    // The first name is taken alone, because Join with an empty text would leave a leading ";".
    out = out.isEmpty() ? t->name : Join(out, t->name);
  }
  return out;
}

QStringList QtNameFilters(const QString &filterText) {
  QStringList out;
  for (const QString &name : filterText.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const FileType *t = ByName(name.trimmed());
    // "folder" is skipped here, having no extensions, while "app/exe" goes on to give "app/exe
    // (*.app *.exe)".
    if (!t || t->extensionList().isEmpty())
      continue;
    QStringList globs;
    for (const QString &e : t->extensionList())
      globs.append(QLatin1Char('*') + e);
    out.append(t->name + QStringLiteral(" (") + globs.join(QLatin1Char(' ')) + QLatin1Char(')'));
  }
  return out;
}

QStringList ExtensionsOf(const QString &filterText) {
  QStringList out;
  // An extension is kept at its first place only: "png;text;png" gives ".png" and ".txt".
  for (const QString &name : filterText.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    if (const FileType *t = ByName(name.trimmed()))
      for (const QString &e : t->extensionList())
        if (!out.contains(e))
          out.append(e);
  return out;
}

} // namespace FileTypes
