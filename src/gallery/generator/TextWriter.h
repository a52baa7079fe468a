#pragma once

#include <QByteArray>
#include <QString>

// The writer and reader of whole text files (pages, style sheets, lists,
// templates). UTF-8, LF line ends and a final LF. Any thread.
namespace gen {

class FolderNames;

// What a writer did: wrote the file, kept it because it already held
// exactly the new bytes, or failed (nothing replaced).
enum class WriteOutcome { Written, Kept, Failed };

// The bytes a text is written as: every CR LF, CR or LF becomes LF, one LF
// is appended when the text does not end with one (an empty text becomes
// a single LF), UTF-8.
QByteArray TextFileBytes(const QString &text);

// Writes `text` as the file `name` of `folder`. A file that already holds
// exactly these bytes is kept (not rewritten, its time unchanged). In a
// gallery's "pages" or "anx" sub-folder, an existing file whose name
// differs in letter case only (as `names` recorded it at the start of the
// run) is first given the requested name; that rename never replaces a
// file. The file is replaced atomically.
WriteOutcome SauvTxt(const QString &text, const QString &folder, const QString &name,
                     const FolderNames *names = nullptr);

// The whole text of a file, ill-formed UTF-8 bytes dropped and every line
// end turned into LF; the empty text for a missing, linked or unreadable
// file.
QString LireTxt(const QString &path);

// Gives the entry `from` of `folder` the name `to` when `to` does not exist;
// false when the rename failed. Never replaces a file.
bool RenameCaseOnly(const QString &folder, const QString &from, const QString &to);

} // namespace gen
