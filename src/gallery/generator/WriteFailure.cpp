#include "gallery/generator/WriteFailure.h"

#include "text/Localisation.h"

#include <cerrno>
#include <cstring>

namespace gen {

QString WriteFailureReason(int e) {
  switch (e) {
  case 0:
    return {};
  case ENOSPC:
#ifdef EDQUOT
  case EDQUOT:
#endif
    return Localisation::Txt_RaisonDisquePlein();
  case EACCES:
  case EPERM:
    return Localisation::Txt_RaisonPermission();
  case EROFS:
    return Localisation::Txt_RaisonLectureSeule();
  case ENAMETOOLONG:
    return Localisation::Txt_RaisonNomTropLong();
  case EIO:
    return Localisation::Txt_RaisonEntreeSortie();
  default:
    return QString::fromLocal8Bit(std::strerror(e));
  }
}

QString WriteFailureLine(const QString &name, int systemError) {
  const QString reason = WriteFailureReason(systemError);
  return reason.isEmpty() ? name : name + QStringLiteral(" (") + reason + u')';
}

} // namespace gen
