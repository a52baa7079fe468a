#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

// What every fuzz target shares. A target is one file,
// fuzz/<folder>/<name>_fuzz.cpp, built as fuzz_<name> against the library of
// src/<folder>; it defines libFuzzer's LLVMFuzzerTestOneInput and
// qvfuzz::writeSeeds. <name>.dict beside it, when present, is its
// dictionary. scripts/fuzz builds and runs them all.
namespace qvfuzz {

// put(name, bytes) writes one seed input.
using SeedSink = std::function<void(const QString &name, const QByteArray &bytes)>;

// Defined by every target: the inputs its corpus starts from, made in code
// (small, and always in the current form of what the program writes).
// scripts/fuzz asks for them by running the target with QV_FUZZ_WRITE_SEEDS
// set to a folder.
void writeSeeds(const SeedSink &put);

// The input as a byte array of its own (the fuzzer's buffer is not ours to
// keep).
inline QByteArray bytes(const uint8_t *data, size_t size) {
  return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// The input as a text: after a first byte whose lowest bit chooses, the
// rest read as UTF-8 (bit clear) or as raw UTF-16 units, least significant
// byte first (bit set: any unit, lone surrogates among them).
QString text(const uint8_t *data, size_t size);
// The inputs text() reads back as these UTF-8 bytes or these UTF-16 units.
QByteArray utf8Input(const QByteArray &utf8);
QByteArray utf16Input(std::u16string_view units);

// A folder of this process's own, removed at exit, for readers that take a
// path.
const QString &scratchFolder();

// Writes bytes to the file `name` of the scratch folder (replacing whatever
// entry stood there) and gives its path.
QString writeScratchFile(const QString &name, const QByteArray &bytes);

// What a reader may find under a file's name: the bytes as a plain file,
// or a link to such a file, or an entry of another kind that no reader may
// wait on or read: a pipe no one writes to, a link to one, a folder, a
// link to an endless device, a link to this process's memory (a "plain"
// file no read gets through), a socket.
enum class EntryKind { Plain, Link, Pipe, LinkToPipe, Folder, LinkToDevice, LinkToMemory, Socket };
struct ScratchEntry {
  QString path;
  EntryKind kind = EntryKind::Plain;
  // The bytes can be read at the path.
  bool readable() const { return kind == EntryKind::Plain || kind == EntryKind::Link; }
};
// Puts at `name` in the scratch folder (whatever stood there removed) the
// entry `selector` chooses: a plain file for most values (selector % 16 up
// to 8), then each other kind in the order above. A link's target and the
// pipe behind a link lie beside it.
ScratchEntry writeScratchEntry(const QString &name, const QByteArray &bytes, uint8_t selector);
// The selector of each kind, for seeds.
uint8_t selectorOf(EntryKind kind);

// Ends the run as a finding: prints where and what broke, then aborts, so
// libFuzzer keeps the input.
[[noreturn]] void fail(const char *file, int line, const char *what, const QString &detail = {});

} // namespace qvfuzz

// A property every input must keep; a broken one is a finding.
#define QV_FUZZ_CHECK(condition) ((condition) ? void(0) : ::qvfuzz::fail(__FILE__, __LINE__, #condition))
#define QV_FUZZ_CHECK_SAID(condition, detail)                                                                          \
  ((condition) ? void(0) : ::qvfuzz::fail(__FILE__, __LINE__, #condition, (detail)))
