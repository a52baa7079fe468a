#pragma once

#include "gallery/list/PictureList.h"

#include <QList>
#include <QString>
#include <functional>

// The texts the picture list is written to and read from: album files of
// the image viewer (".filelist", read and written, real XML), catalog files
// (".xml", read, real XML), path lists (".txt") and clipboard path lists.
namespace GalrList {

// The forms of one picture's path.
enum PathForm : int { Absolute = 0, Native = 1, Shell = 2, Url = 3, AlbumLine = 4 };

// The form of a file's path (PathForm 0..4). The absolute form is the path
// text of cell 5; the shell form is the native path with every character a
// POSIX shell treats specially escaped by "\" (on Windows: the native path
// in double quotes); the URL form is "file:///" and the percent-encoded
// path; the album line is four blanks and `<file uri="bridge:fs:` URL `"/>`,
// with "&" percent-encoded too ("%26"), so that it holds nothing XML reserves.
QString PathOf(const QString &file, int form);
QString ShellPath(const QString &file);
QString UrlPath(const QString &file);
QString AlbumLineOf(const QString &file);

// The whole file texts, every line ended by "\n".
QString AlbumFileText(const QString &albumLines);
QString PathListFileText(const QString &pathLines);
inline constexpr const char *kPathListHeader = "DirectoryFilename With Ext";

// The largest album, catalog or path-list file read: far above any real
// list (999 paths of a few hundred characters are well under 1 MB).
inline constexpr qint64 kMaxListBytes = 8 * 1024 * 1024;
// Reads a whole text file as UTF-8 (bytes that are not UTF-8 dropped, every
// line end made "\n"); empty for a missing file, a link, a read failure or
// a file larger than kMaxListBytes (never read past that size).
QString LireTxt(const QString &file);
// Writes a list file: line ends made "\n", one "\n" added at the end when
// missing, UTF-8 without mark, replaced atomically (the old file stays when
// the write fails). A folder, or a link to one, is never replaced. False and
// the reason (English) on failure.
bool SauvListText(const QString &file, const QString &text, QString *why = nullptr);

// "XnValb " (mode 1), "PathList " (mode 2), the text without one of those
// prefixes (mode -1, letter case ignored, "XnValb " first), the text (mode
// 0); another mode: an internal error box and the text.
QString RetNomAlbPrefix(const QString &text, int mode);

// ---- Reading ----
enum class ListKind { Album, Catalog, Plain };
// The reading kind of an extension (".filelist", ".xml", ".txt", any case);
// none for another extension.
std::optional<ListKind> KindOfExtension(const QString &ext);

struct PathLine {
  QString path; // P: the path text as read
  int line = 0; // line index (0 the first) of a plain reading
};
// The path texts of a text, in order. Plain lines: each line without its
// leading white space and without what follows a tab. Albums: the "uri"
// attribute of every "file" element that begins with "bridge:fs:" (names
// compared ignoring case), after the prefix. Catalogs: the "filename"
// attribute of every "File" element. Album and catalog texts are read as
// XML (entities decoded); a text that is not well-formed XML sets malformed
// and is read line by line: each line that, trimmed, is one whole album
// (catalog) line gives the text between its markers, as written.
QList<PathLine> PathLines(const QString &text, ListKind kind, bool *malformed = nullptr);

// The file a path text names (it may not exist), or empty for none:
// "file:" URLs; texts starting with "/" as the Linux path text ("/\..."), a
// native path or a shell path, whichever names something (else the first
// that applies); quoted texts without their quotes; path texts with a
// volume name ("C:\...", "Disk\..."). A link is given as the link: the
// add rule judges what it leads to.
QString ItemOfPathText(const QString &text);

// The question asked for a file that can no longer be found, and the open
// dialog that locates it. ask: 1 locate, 2 do not locate, 3 do not ask
// again, 0 the dialog was closed (taken as "do not locate").
// `reading`, when set, is called every few lines of a long reading, so that
// the window goes on painting.
struct LocateQuestions {
  std::function<int(const QString &message, const QString &explanation)> ask;
  std::function<QString(const QString &start)> locate;
  std::function<void()> reading;
};

// Adds the pictures a text names (kind: the file's extension; an unknown
// kind is an internal error and reads as a path list). Each path goes
// through the add rule; a path that names nothing (KindOfEntry: missing)
// asks the question (until "do not ask again"), and so does a refused
// replacement chosen in the locate dialog; a path that is there and
// refused (a duplicate, a folder, a pipe, a link to a device...) is left
// named in ThTabErr, with its reason, without a question. Stops when the
// list is full. True when some path was not added. malformed: an album or catalog that is not
// well-formed XML (its whole album lines are still read).
bool ContentText(PictureList &list, const QString &text, const QString &kind, const QString &startPlace,
                 const LocateQuestions &questions, bool *malformed = nullptr);

// The lines of the taken rows in display order (all, or the selected rows
// and all when none is selected), each ended by Fncts::LineEnd(); a path holding
// a tab or a line end is written in the URL form whatever the form asked. A row whose
// file is gone, or whose path text no longer equals cell 5, is left out and
// its name appended to ThTabErr.
QString FaireListPath(PictureList &list, int form, bool all, const QList<int> &selectedRows = {});

} // namespace GalrList
