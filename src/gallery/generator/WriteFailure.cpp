#include "gallery/generator/WriteFailure.h"

#include "text/Localisation.h"

namespace gen {

QString WriteFailureLine(const QString &name, int systemError) {
  const QString reason = Localisation::RaisonSysteme(systemError);
  return reason.isEmpty() ? name : name + QStringLiteral(" (") + reason + u')';
}

} // namespace gen
