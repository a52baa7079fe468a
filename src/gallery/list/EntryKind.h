#pragma once

#include <QString>

// What stands at a path named to the gallery's list, and why it is not a
// picture when it is not: the one check every way into the list goes
// through (the add rule), whose words the gallery run's report uses too.
// Plain code; any thread.
namespace GalrList {

enum class EntryKind {
  Missing,       // nothing, a link whose end is missing, or a loop of links
  File,          // a plain file
  Folder,        // a folder (a bundle too)
  Special,       // a pipe, a socket or a device
  LinkToFile,    // a link (through any number of links) to a plain file
  LinkToFolder,  // a link to a folder
  LinkToSpecial, // a link to a pipe, a socket or a device
};

// The kind of the entry at `path`, seen from the file system's description
// of it alone: nothing is opened, so a pipe no one writes to is never
// waited on, and no folder is entered.
EntryKind KindOfEntry(const QString &path);

// Why an entry of that kind cannot be a picture, in the words a report line
// adds after the name: "dossier", "pas un fichier ordinaire", "lien vers un
// dossier", "lien vers un fichier non ordinaire"; empty for a plain file, a
// link to one and a missing entry (a missing one has its own question and
// reason).
QString KindRefusalReason(EntryKind kind);

// A report line: the name, then the reason in parentheses when there is
// one ("a.jpg (pas un fichier ordinaire)").
QString NameWithReason(const QString &name, const QString &reason);

} // namespace GalrList
