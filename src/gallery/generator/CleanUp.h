#pragma once

#include <QString>
#include <QStringList>

// The clean-up of an updated gallery: what the run did not write goes.
namespace gen {

// Removes from `folder` every visible entry (not hidden, name not beginning
// with ".") whose name is not one of `keep` with `ext` appended (letter
// case ignored), a folder with all its content; a link is removed as a link,
// never followed. Nothing is done unless `folder` is a real folder (no
// link) lying directly in `gallery` or being it, by canonical paths. Each
// entry of which something remains adds "folder name/entry name" to
// `failures`. Returns the number of entries removed.
int EffEltsGalUpdt(const QString &gallery, const QString &folder, const QStringList &keep, const QString &ext,
                   QStringList &failures);

} // namespace gen
