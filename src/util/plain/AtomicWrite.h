#pragma once

#include <QByteArray>
#include <QString>

namespace Fncts {

// Replaces the file at `path` with `bytes`: written to a temporary file
// beside it, then renamed over it, so a failed or short write never loses
// the file it replaces. Never writes in place (no direct-write fallback),
// and refuses to replace a folder or a link to one. A link to a file (or a
// broken link) is itself replaced by the new file, never written through,
// so nothing outside the path's folder is written. On failure returns false
// with the reason in `error` (English, for internal messages) and the
// system's error number in `systemError` (ENOSPC for a full disk, EACCES...;
// 0 when the system gave none). Safe from any thread.
bool WriteFileAtomic(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                     int *systemError = nullptr);

// The one name rule of the writer's temporary file, whether it replaces a
// file or a link: the file's name, a point and six letters or digits chosen
// at random. A write cut short before its rename (the program killed) leaves
// a file so named behind; IsAtomicWriteLeftover tells such a name, for the
// clean-ups that remove them. Any thread.
QString AtomicWriteTemporaryName(const QString &fileName);
bool IsAtomicWriteLeftover(const QString &fileName, const QString &entryName);

} // namespace Fncts
