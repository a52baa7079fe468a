#pragma once

#include "gallery/models/TextFile.h"

#include <QByteArray>
#include <QString>

// The writer of a gallery's pages and style sheet: the models' text writer
// with the letter-case fix of a run. Any thread.
namespace gen {

class FolderNames;

// The writer's outcome and the text file bytes are the gallery models' (one
// text writer for models and galleries).
using GalrModels::TextFileBytes;
using GalrModels::WriteOutcome;

// Writes `text` as the file `name` of `folder`. A file that already reads
// back as this text is kept (not rewritten, its time unchanged). In a
// gallery's "pages" or "anx" sub-folder, an existing file whose name
// differs in letter case only (as `names` recorded it at the start of the
// run) is first given the requested name; that rename never replaces a
// file. Then GalrModels::WriteTextFile writes it.
// A failed write gives the system's error number in `systemError` (when
// given; 0 when there is none).
WriteOutcome SauvTxt(const QString &text, const QString &folder, const QString &name,
                     const FolderNames *names = nullptr, int *systemError = nullptr);

// Gives the entry `from` of `folder` the name `to` when `to` does not exist;
// false when the rename failed. Never replaces a file.
bool RenameCaseOnly(const QString &folder, const QString &from, const QString &to);

} // namespace gen
