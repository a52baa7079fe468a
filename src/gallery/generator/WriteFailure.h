#pragma once

#include <QString>

// How the report of a run names a file that could not be written: its name
// and the system's reason. Plain code; any thread.
namespace gen {

// The system's reason for a failed write, in the user's words ("disque
// plein", "permission refusée"...); empty when the system gave none (0).
QString WriteFailureReason(int systemError);

// The failure list's line of a file that could not be written: its name,
// then the reason in parentheses when there is one ("a.jpg (disque plein)").
QString WriteFailureLine(const QString &name, int systemError);

} // namespace gen
