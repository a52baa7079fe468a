#include "gallery/generator/WriteFailure.h"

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
    return QStringLiteral("disque plein");
  case EACCES:
  case EPERM:
    return QStringLiteral("permission refusée");
  case EROFS:
    return QStringLiteral("disque en lecture seule");
  case ENAMETOOLONG:
    return QStringLiteral("nom trop long");
  case EIO:
    return QStringLiteral("erreur d'entrée-sortie");
  default:
    return QString::fromLocal8Bit(std::strerror(e));
  }
}

QString WriteFailureLine(const QString &name, int systemError) {
  const QString reason = WriteFailureReason(systemError);
  return reason.isEmpty() ? name : name + QStringLiteral(" (") + reason + u')';
}

} // namespace gen
