#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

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

// Replaces the file a link at `path` leads to and keeps the link: the chain
// of links is followed to its end (LinkChainEnd), and that file is replaced
// as above, by a temporary file in its own folder, named after `path`'s
// name by the rule below (so the clean-ups that know that name find it),
// renamed over it; the file keeps its permissions. Every link of the chain
// stays as it was. Fails, writing nothing, when a link of the chain is
// broken or the chain loops (systemError ENOENT), or when it ends
// at anything but a plain file. A path that is no link is WriteFileAtomic's.
// Safe from any thread.
bool WriteFileAtomicThroughLinks(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                                 int *systemError = nullptr);

// The absolute path of the file at the end of the chain of links at `path`
// (each link followed from its own folder): `path` made absolute when it is
// no link (whether or not anything stands there); none when a link of the
// chain is broken or the chain loops.
std::optional<QString> LinkChainEnd(const QString &path);

// The one name rule of the writer's temporary file, whether it replaces a
// file or a link or writes through links: the name of the path written, a
// point and six letters or digits chosen at random. A write cut short before its rename (the program killed) leaves
// a file so named behind; IsAtomicWriteLeftover tells such a name, for the
// clean-ups that remove them. Any thread.
QString AtomicWriteTemporaryName(const QString &fileName);
bool IsAtomicWriteLeftover(const QString &fileName, const QString &entryName);

} // namespace Fncts
