#pragma once

#include <QString>
#include <functional>

// Hooks for tests of the utilities: ways to make the file system refuse
// what it would otherwise do, without relying on permissions (tests may run
// as root, who may delete anything).
namespace Fncts::testing {

// While set, every deletion of RemoveFileOrFolder first asks the hook; a
// True answer makes that deletion fail as a refused one would. None resets.
void SetDeleteRefusal(std::function<bool(const QString &path)> refuse);

// While set, IsWritableFolder first asks the hook; a True answer makes the
// folder count as one that cannot be written. None resets.
void SetWriteRefusal(std::function<bool(const QString &folder)> refuse);

// While set, WriteFileAtomic calls the hook with the target's path once
// the new bytes are written whole, right before its temporary file is
// renamed over the target (a test kills the writer there). None resets.
void SetBeforeAtomicRename(std::function<void(const QString &target)> hook);

} // namespace Fncts::testing
