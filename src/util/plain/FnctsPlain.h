#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

// The windowless half of the shared utilities: the program-wide flags that
// windowless code reads (the user interface's own are in util/Fncts.h), the
// report of internal errors, file and path functions and small text
// helpers. util/Fncts.h includes it; windowless code includes it alone.
//
// File items are held as absolute paths in Qt's form ("/" separators, as
// QFileInfo::absoluteFilePath gives them); an empty text means none. An
// item need not exist.
class QFile;
class QIODevice;

namespace Fncts {

// ---------------------------------------------------------------------------
// Program-wide flags and values
// ---------------------------------------------------------------------------

// A stop of the running job is requested. Read by workers.
inline std::atomic<bool> ArretUrg{false};
// The outer steps a running PivotImg has done (0 when it starts). Written by
// the threads of the turn, read by the poller.
inline std::atomic<int32_t> FnctsPivImgNbre{0};
// The preferences folder (absolute path), empty when it could not be made.
// Set by DefDossAppDataPref. User-interface thread only.
inline QString DossierPref;
// The encoding of every text file the program reads or writes.
inline QStringConverter::Encoding DefAppEncod = QStringConverter::Utf8;
// The locale of text comparisons and searches: none.
inline std::optional<QLocale> AlocaleProg;

// An internal inconsistency, with exactly this text (most read
// InternalErrorText(detail)), reported through the handler the program
// installed (the window utilities show a plain box with the modal state
// pushed, like every dialog, so nothing runs under it and the interface is
// free again after it); until one is installed, a log line.
// The program goes on. Off the user-interface thread it is only logged: a
// worker never opens a dialog.
void InternalError(const QString &text);
// "Error ! Please contact the authors.", a line end, then the detail.
QString InternalErrorText(const QString &detail);
// Installs the reporter of InternalError (main installs the window
// utilities' box: Fncts::InstallErrorAndBeepHandlers); none restores the
// default, a log line.
void SetInternalErrorHandler(std::function<void(const QString &text)> handler);
// Installs the beeper windowless code beeps with (main installs BeepNbT:
// Fncts::InstallErrorAndBeepHandlers); none, the default, beeps nothing.
void SetBeepHandler(std::function<void(int16_t count)> handler);

// ---------------------------------------------------------------------------
// Files, paths and the preferences folder
// ---------------------------------------------------------------------------

// Path text: the volume's name, then each folder's name and the item's
// name, joined by "\"; a folder ends with "\" when folderMark is set. The
// volume's name is the drive ("C:") on Windows, the volume's name on the
// Mac and "/" on Linux ("/\home\me\a.jpg"). A name holding "\" cannot be
// written: the result is then empty. Any thread.
QString AbsPath_f(const QString &item, bool folderMark = true);
// The reader of the path text: the item, or empty for none. resolve: an
// alias at the end is replaced by its target.
QString GetFitemAbsPath(const QString &pathText, bool resolve);
// Where a place is kept as text (the preferences' path rows, the capture
// folder shown in the preferences window): the path text, or the native
// path where a name holds "\" and no path text can be written, so that no
// chosen item is lost. Empty for no item. Any thread.
QString PathTextOrNative(const QString &item, bool folderMark = true);
// Its reader: the item a path text or a native absolute path names (on
// Linux and the Mac a native path begins with "/"; a text that reads both
// ways gives the one that names something, the path text first); empty for
// none. resolve: an alias at the end is replaced by its target.
QString ItemOfPathTextOrNative(const QString &text, bool resolve);
// The item obtained again from its parent and its name (a volume from its
// path); with resolve an alias gives its target (empty when that is
// missing or the alias itself).
QString GetItemMoT_f(const QString &item, bool resolve);
// "." and the extension, or "" (a folder when skipFolders, no extension,
// a name that is only an extension). Any thread.
QString Extension_f(const QString &item, bool skipFolders = true);
// Given, exists and, when checkAlias and an alias, its target exists.
bool PasNil_Existe_Alias(const QString &item, bool checkAlias);
// A folder that may be entered (a folder that is not a bundle; a link to a
// folder counts as a folder, as the platform resolves it).
bool IsDoss_f(const QString &item);
// A folder into which this user may write files (permissions and a
// read-only volume both count).
bool IsWritableFolder(const QString &folder);
// Whether the item is a bundle: only on the Mac.
bool IsBundle_f(const QString &item);
// Whether the item is an alias: a symbolic link, a Windows shortcut or a
// junction.
bool IsAlias_f(const QString &item);
// Reads the device from where it stands to its end, in pieces of 64 KB,
// holding at most maxBytes + 1 bytes: memory in the measure of what is read
// (Qt's read(n) sets aside n bytes at once, however little comes). Nothing
// when more than maxBytes come or a read fails. Any thread.
std::optional<QByteArray> ReadAtMost(QIODevice &device, qint64 maxBytes);
// Opens `file` (its name set) for reading when it names a plain file or a
// link to one. Anything else, whatever its name says (a folder, a pipe, a
// socket, a device), is refused without ever waiting: the entry is opened
// without blocking and what was opened is checked, so an entry swapped for
// a pipe after a look at it is refused all the same. False, the file left
// closed and the reason in `why` (English: "is a folder", "is not a plain
// file", or the system's words), when refused or not opened. Every reader
// of a file that the user or another file names opens it so. Any thread.
bool OpenPlainFile(QFile &file, QString *why = nullptr);
// The bytes of a file opened by OpenPlainFile, read by ReadAtMost: nothing
// when it is refused, cannot be opened, holds more than maxBytes or a read
// fails (the reason in `why`, English). Any thread.
std::optional<QByteArray> ReadAtMost(const QString &file, qint64 maxBytes, QString *why = nullptr);
// Deletes a file, or a folder with everything in it (files first, then
// sub-folders, then the folder). A link is removed as a link; what it
// points to is never touched. True when something remains, a deletion
// failed, or (honourStop) the stop request ended it; an empty item gives
// True. honourStop: returns True at once while ArretUrg is set, and a
// failure sets ArretUrg. Shows nothing. Any thread.
bool RemoveFileOrFolder(const QString &item, bool honourStop = false);
// Shows the item in the file manager: a file selected in its folder's
// window, a folder opened.
void RevealEltFinder(const QString &item);
// Makes (or finds, or moves an older one to) the preferences folder in the
// user's application-data folder and sets DossierPref; False when no such
// folder could be made (DossierPref is then empty). The name is the maker's
// prefix, ".Quorvane" and " Datas".
bool DefDossAppDataPref();
// The preferences folder's name ("fr.brenlow.Quorvane Datas").
QString PrefFolderName();
// The application's folder: the parent of the executable's folder.
QString RetDossCetApp();

// Piece `part` (from 1) of a text cut at every "¿%"; "" and an internal
// error when out of range.
QString FracTexte(const QString &text, int16_t part);

// ---------------------------------------------------------------------------
// Small helpers
// ---------------------------------------------------------------------------

// A copy of the date-time; none stays none.
std::optional<QDateTime> MemeDate(const std::optional<QDateTime> &when);
// Text unchanged, whatever the form.
QString NrmStgEnc(const QString &text, uint32_t form = 0);
// The display form of a name or path text: unchanged.
QString Naff(const QString &text, bool flag1 = true, bool flag2 = true);
// style 0 "True"/"False", 1 "1"/"0", 2 "Y"/"N", other "".
QString MyCstr(bool value, int8_t style = 0);
// True for "True", "1" or a text whose first character is "Y".
bool BoolFromText(const QString &text);
// True while the shortcut key (Control; Command on the Mac) is held.
bool KbAsyncShCutKey();
// Whether a dropped item is accepted: an alias gives aliasAnswer, else a
// folder folderAnswer, else True when the list holds ".*", else whether the
// extension (with its point, not empty) is in the list, case ignored.
bool RetAcceptFilDrop(bool isFolder, bool isAlias, const QString &extension, bool folderAnswer, bool aliasAnswer,
                      const QStringList &list);
// Without centre: v clamped to [low, high]. With centre: the middle of
// [low, high] (halves away from zero) when v lies in it, else v.
int64_t RetDsInterval(bool centre, int64_t v, int64_t low, int64_t high);
// True when the characters at positions 0..last are all digits; False for
// last < 0 or a text shorter than last + 1. Any thread.
bool VerifNbreEnt(const QString &text, int16_t last);
// The text with the bytes that are ill-formed in the encoding dropped and
// every valid character kept (one linear pass). Any thread.
QString NettoiBadEncod(const QByteArray &bytes, QStringConverter::Encoding encoding = QStringConverter::Utf8);
// The well-formed UTF-8 bytes of the input, in order.
QByteArray CleanUtf8(const QByteArray &bytes);
// The line end of the files and texts the program writes: "\r\n" on
// Windows, "\n" elsewhere (as platform::isWindows says, so a test may play
// either). Any thread.
QString LineEnd();
// The text with its CR LF and lone CR line ends made line feeds. Any
// thread.
QString WithLf(QString text);

} // namespace Fncts
