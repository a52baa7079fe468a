#pragma once

#include <QString>

// How the report of a run names a file that could not be written: its name
// and the system's reason. Plain code; any thread.
namespace gen {

// The failure list's line of a file that could not be written: its name,
// then the system's reason (Localisation::RaisonSysteme) in parentheses when
// there is one ("a.jpg (disque plein)").
QString WriteFailureLine(const QString &name, int systemError);

} // namespace gen
