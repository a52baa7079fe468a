#pragma once

#include <QString>

// How the report of a run names a file that could not be written, or a
// source picture that could not be used: its name and the reason. Plain
// code; any thread.
namespace gen {

// The failure list's line of a name: the name, then the reason in
// parentheses when there is one ("a.jpg (disque plein)").
QString FailureLine(const QString &name, const QString &reason);

// The failure list's line of a file that could not be written, with the
// system's reason (Localisation::RaisonSysteme).
QString WriteFailureLine(const QString &name, int systemError);

// Why the source picture at `path` could not be used, found again from the
// file once the run has refused it: "introuvable", "lien symbolique" (a
// source is never read through a link), the add rule's reason for what is
// not a plain file ("dossier", "pas un fichier ordinaire": KindRefusalReason),
// the system's reason when it does not open ("permission refusée"), "image trop grande" when its header
// claims more than the picture-size limit, "image trop petite" under 10
// pixels on a side, and "illisible" for anything else (not a picture, or a
// damaged one).
QString SourceRefusalReason(const QString &path);

} // namespace gen
