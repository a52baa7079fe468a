#pragma once

#include <QByteArray>
#include <QString>

// The one writer of the gallery's whole text files (templates of a model,
// pages and style sheets of a gallery): UTF-8, LF line ends and a final LF.
// Any thread.
namespace GalrModels {

// What a writer did: wrote the file, kept it because it already held
// exactly the new bytes, or failed (nothing replaced).
enum class WriteOutcome { Written, Kept, Failed };

// The bytes a text is written as: every CR LF, CR or LF becomes LF, one LF
// is appended when the text does not end with one (an empty text becomes
// a single LF), UTF-8.
QByteArray TextFileBytes(const QString &text);

// Writes `text` as the file `path`. A file that already reads back as this
// text (GalrList::LireTxt: ill-formed UTF-8 dropped, CR LF and CR read as
// LF; letter case counts) is kept, not rewritten, its time unchanged; a link standing under
// the name is replaced, never written through; the file is replaced
// atomically. A missing folder fails. On failure `systemError` (when given)
// receives the system's error number (0 when it gave none).
WriteOutcome WriteTextFile(const QString &text, const QString &path, int *systemError = nullptr);

} // namespace GalrModels
