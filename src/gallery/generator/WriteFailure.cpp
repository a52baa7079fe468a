/*
 * Words the failure lines of a run's report. A refused source is examined again from its path,
 * from the cheapest test to the reading of its header, and the first cause that fits is returned.
 */
#include "gallery/generator/WriteFailure.h"

#include "gallery/generator/PictureWriter.h"
#include "gallery/list/EntryKind.h"
#include "text/Localisation.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace gen {

QString FailureLine(const QString &name, const QString &reason) {
  return GalrList::NameWithReason(name, reason);
}

QString WriteFailureLine(const QString &name, int systemError) {
  return FailureLine(name, Localisation::RaisonSysteme(systemError));
}

QString SourceRefusalReason(const QString &path) {
  const QFileInfo info(path);
  // Tested before exists(), which follows links: a link with a missing end is reported as a link,
  // not as missing.
  if (info.isSymLink())
    return Localisation::Txt_RaisonLien();
  if (!info.exists())
    return Localisation::Txt_RaisonIntrouvable();
  // What is not a plain file (put in the place of the picture since it was
  // added) in the add rule's words.
  if (const QString kind = GalrList::KindRefusalReason(GalrList::KindOfEntry(path)); !kind.isEmpty())
    return kind;
  if (info.isFile()) {
    QFile file(path);
    // Cleared so that an error left by an earlier call is not taken for this one's.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
      const QString system = Localisation::RaisonSysteme(errno);
      if (!system.isEmpty())
        return system;
    }
  }
  const SourceHeader header = ReadHeader(path);
  if (header.raw.isValid() && !header.shown.isValid())
    return Localisation::Txt_RaisonImgTropGrande();
  // A 9 x 200 picture is too small; a 10 x 10 one goes on to the last reason.
  if (header.shown.isValid() && (header.shown.width() < 10 || header.shown.height() < 10))
    return Localisation::Txt_RaisonImgTropPetite();
  return Localisation::Txt_RaisonIllisible();
}

} // namespace gen
