// The gallery's list readers on any text, into a real picture list, as the
// gallery window reads them: an album (".filelist"), a catalog (".xml") or a
// path list (".txt") written to a file and read with LireTxt, or a clipboard
// text (cut at the list bound, line ends made line feeds, read as a path
// list). The first byte chooses the kind of entry the list file is
// (qvfuzz::writeScratchEntry: mostly a plain file, else a link to one, or
// a pipe, a folder, a device, a socket...: anything but a plain file, or a
// link to one, adds nothing and is never waited on), the next two the kind
// of list and how the reading goes (below); the rest is the file's bytes or the clipboard's text, where "~S~" stands
// for the folder of real pictures this process makes once (and "~B~" for
// the same folder with "\" separators, as a path text spells it), so that
// inputs can name pictures that exist.
//
// After every input: the list keeps its invariant; every picture added is
// an existing file, not a link, with a picture extension; the result says
// whether some path line was not added (and a full list always says so);
// a long reading lets the window paint every 64 lines. What the reading
// added, written with the program's writers in the form the second byte
// chooses (path list in forms 0 to 3, album, or a clipboard list), reads
// back into a new list as the same files in display order, with no question
// asked.
//
// Second byte: bits 0-1 the kind (album, catalog, path list, clipboard);
// bits 2-3 the answers to the locate question (no question; "do not
// locate"; "do not ask again"; "locate", choosing real pictures in turn or
// cancelling, for the first few questions); bit 4 a list that already holds
// three of the pictures; bit 5 the file's extension in capitals; bits 6-7
// the sort order after the reading (number, name, path downwards, none).
// Third byte: modulo 6 the form written back; its top five bits all set,
// a list nearly full before the reading (996 pictures: rare, as checking
// the whole list after the reading is slow).
#include "FuzzSupport.h"

#include "gallery/list/ListFiles.h"
#include "gallery/list/PictureList.h"
#include "util/plain/FnctsPlain.h"
#include "util/plain/PictureExtensions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

using namespace GalrList;

const QLatin1StringView kFolderMark("~S~");
const QLatin1StringView kPathTextMark("~B~");
constexpr int kNearlyFull = kMaxRows - 3;

// A picture of one pixel (GIF).
const QByteArray &tinyPicture() {
  static const QByteArray bytes =
      QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
  return bytes;
}

// The names the folder of pictures holds, below "~S~": blanks, quotes,
// XML and shell characters, "\", "%", accents, a tab and a line end; names
// that purge alike, a name spelt in Latin letters and the spelling itself;
// a capital extension, a name without letters, a hidden name.
const char *const kPictures[] = {
    "plain.jpg",
    "with space.png",
    "quote\"d.jpg",
    "apos'tro.png",
    "a&b<c>.jpg",
    "back\\slash.png",
    "hash#1 50%.gif",
    "été ŒUVRE.tiff",
    "x[1]$(y) *?.bmp",
    "tab\there.jpg",
    "line\nend.png",
    "日本語 & co.png",
    "a b.jpg",
    "a_b.png",
    "Ελληνικά.jpg",
    "Ellinika.png",
    "UPPER.JPG",
    "sub dir/inner.jpeg",
    "sub dir/deep/é.pct",
    "#%.gif",
    ".hidden.png",
    "  lead.png",
    "dossier é/xy:z.tif",
    "file:odd.png",
};

QString folder() {
  return QDir(qvfuzz::scratchFolder()).filePath(QStringLiteral("pics"));
}

void writeFile(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    qvfuzz::fail(__FILE__, __LINE__, "a picture could not be written", path);
}

// The list nearly full, made once from pictures of its own.
const PictureList &nearlyFullList();

// A list holding three of the pictures: a plain name, a spelt one and one
// another purges alike.
const PictureList &smallList() {
  static const PictureList list = [] {
    PictureList l;
    for (const char *name : {"plain.jpg", "Ελληνικά.jpg", "a_b.png"})
      l.AddElt(folder() + QLatin1Char('/') + QString::fromUtf8(name), Fncts::Extension_f(QString::fromUtf8(name)),
               false);
    if (l.NoElt() != 3 || !l.CheckInvariant())
      qvfuzz::fail(__FILE__, __LINE__, "the small list could not be made");
    return l;
  }();
  return list;
}

const PictureList &nearlyFullList() {
  static const PictureList list = [] {
    PictureList l;
    for (int i = 1; i <= kNearlyFull; ++i) {
      const QString path = folder() + QStringLiteral("/full/n%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
      writeFile(path, tinyPicture());
      l.AddElt(path, QStringLiteral(".jpg"), false);
    }
    if (l.NoElt() != kNearlyFull || !l.CheckInvariant())
      qvfuzz::fail(__FILE__, __LINE__, "the nearly full list could not be made");
    return l;
  }();
  return list;
}

// The folder of pictures, and beside them a folder named as a picture, a
// text file, a link to a picture and a link to a folder of pictures.
void makePictures() {
  static const bool made = [] {
    for (const char *name : kPictures)
      writeFile(folder() + QLatin1Char('/') + QString::fromUtf8(name), tinyPicture());
    QDir().mkpath(folder() + QStringLiteral("/folder.jpg"));
    writeFile(folder() + QStringLiteral("/notes.txt"), "not a picture");
    QFile::link(folder() + QStringLiteral("/plain.jpg"), folder() + QStringLiteral("/link.jpg"));
    QFile::link(folder() + QStringLiteral("/sub dir"), folder() + QStringLiteral("/linked dir"));
    (void)nearlyFullList();
    (void)smallList();
    return true;
  }();
  (void)made;
}

QString pathTextFolder() {
  return QDir::toNativeSeparators(folder()).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QByteArray withFolder(QByteArray bytes) {
  bytes.replace(QByteArray(kFolderMark.data(), kFolderMark.size()), folder().toUtf8());
  bytes.replace(QByteArray(kPathTextMark.data(), kPathTextMark.size()), pathTextFolder().toUtf8());
  return bytes;
}

QByteArray withMarks(const QString &text) {
  QString marked = text;
  marked.replace(folder(), kFolderMark);
  marked.replace(pathTextFolder(), kPathTextMark);
  return marked.toUtf8();
}

enum Kind { Album, Catalog, PathList, Clipboard };

QString extensionOf(int kind, bool capitals) {
  const QString ext = kind == Album     ? QStringLiteral(".filelist")
                      : kind == Catalog ? QStringLiteral(".xml")
                                        : QStringLiteral(".txt");
  return capitals ? ext.toUpper() : ext;
}

// The questions of a reading, answered as the first byte says, counted.
struct Answers {
  int mode = 0;
  int asked = 0;
  int located = 0;
  int painted = 0;

  LocateQuestions questions() {
    LocateQuestions q;
    q.reading = [this] { ++painted; };
    if (mode == 0)
      return q;
    q.ask = [this](const QString &, const QString &) {
      ++asked;
      if (mode == 1)
        return 2;
      if (mode == 2)
        return 3;
      return asked <= 6 ? 1 : 2; // a user who locates a few, then gives up
    };
    q.locate = [this](const QString &) {
      static const char *const kChosen[] = {"plain.jpg", "", "a b.jpg", "Ελληνικά.jpg", "folder.jpg"};
      const char *chosen = kChosen[located++ % std::size(kChosen)];
      return *chosen ? folder() + QLatin1Char('/') + QString::fromUtf8(chosen) : QString();
    };
    return q;
  }
};

// What the clipboard reading does with the clipboard's text before the list
// reads it.
QString clipboardText(QString text) {
  if (text.size() > kMaxListBytes)
    text.clear();
  return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Reads a text of a kind into the list as the window does.
// The list file is the entry `entryKind` chooses (qvfuzz::writeScratchEntry).
bool readInto(PictureList &list, int kind, const QByteArray &bytes, bool capitals, Answers &answers,
              bool *malformed = nullptr, uint8_t entryKind = 0, bool *readable = nullptr) {
  if (readable)
    *readable = true;
  if (kind == Clipboard)
    return ContentText(list, clipboardText(QString::fromUtf8(bytes)), QStringLiteral(".txt"), QString(),
                       answers.questions(), malformed);
  const QString ext = extensionOf(kind, capitals);
  const qvfuzz::ScratchEntry entry = qvfuzz::writeScratchEntry(QStringLiteral("list") + ext, bytes, entryKind);
  if (readable)
    *readable = entry.readable();
  return ContentText(list, LireTxt(entry.path), ext, QString(), answers.questions(), malformed);
}

void checkAdded(const PictureList &list, int from) {
  for (int k = from; k < list.TabEltImg().size(); ++k) {
    const QString &file = list.TabEltImg()[k];
    const QFileInfo info(file);
    QV_FUZZ_CHECK_SAID(info.isFile() && !info.isSymLink(), file);
    QV_FUZZ_CHECK_SAID(Fncts::PictureExtensions().contains(Fncts::Extension_f(file, true), Qt::CaseInsensitive) &&
                           info.isAbsolute(),
                       file);
  }
}

// The path lines the reading had to add: all but a passed-over first line
// of a plain text.
int linesToAdd(const QString &text, int kind) {
  const ListKind reading = kind == Album ? ListKind::Album : kind == Catalog ? ListKind::Catalog : ListKind::Plain;
  const QList<PathLine> lines = PathLines(text, reading);
  int count = static_cast<int>(lines.size());
  if (reading == ListKind::Plain && !lines.isEmpty() && lines[0].line == 0 &&
      !lines[0].path.contains(QLatin1Char('.')) && ItemOfPathText(lines[0].path).isEmpty())
    --count;
  return count;
}

// The rows added by this reading, in display order, written in one form
// (0 to 4 as a file, 5 as a clipboard list) and read again.
void checkRoundTrip(PictureList &list, int from, int form) {
  QList<int> selected;
  QStringList expected;
  for (int r = 0; r < list.rows().size(); ++r) {
    if (list.rows()[r].number <= from)
      continue;
    selected << r;
    expected << list.fileOfRow(r);
  }
  if (expected.isEmpty())
    return;
  const bool clipboard = form > AlbumLine;
  const int written = clipboard ? static_cast<int>(expected.size() % 4) : form;
  QString lines = FaireListPath(list, written, from == 0, from == 0 ? QList<int>() : selected);
  QV_FUZZ_CHECK_SAID(list.ThTabErr.isEmpty(), list.RetStgErr());
  int kind = form == AlbumLine ? Album : PathList;
  QString text;
  if (clipboard) {
    lines.chop(Fncts::LineEnd().size());
    text = lines;
    kind = Clipboard;
  } else {
    text = form == AlbumLine ? AlbumFileText(lines) : PathListFileText(lines);
  }
  PictureList back;
  Answers answers{1};
  bool malformed = true;
  const bool notAll = readInto(back, kind, text.toUtf8(), false, answers, &malformed);
  const QString said = QStringLiteral("form %1%2\n%3").arg(written).arg(clipboard ? " (clipboard)" : "").arg(text);
  QV_FUZZ_CHECK_SAID(!notAll && !malformed && answers.asked == 0, said);
  QV_FUZZ_CHECK_SAID(back.TabEltImg() == expected,
                     said + QStringLiteral("\nread back:\n") + back.TabEltImg().join(QLatin1Char('\n')));
  QString why;
  QV_FUZZ_CHECK_SAID(back.CheckInvariant(&why), why);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 3)
    return 0;
  makePictures();
  const uint8_t entryKind = data[0];
  ++data, --size;
  const int options = data[0];
  const int kind = options & 3;
  const bool nearlyFull = (data[1] & 0xF8) == 0xF8;
  const bool small = options & 16;
  const bool capitals = options & 32;
  const QByteArray bytes = withFolder(qvfuzz::bytes(data + 2, size - 2));

  PictureList list = nearlyFull ? nearlyFullList() : small ? smallList() : PictureList();
  const int before = list.NoElt();
  Answers answers{(options >> 2) & 3};
  bool readable = true;
  const bool notAll = readInto(list, kind, bytes, capitals, answers, nullptr, entryKind, &readable);
  if (!readable) {
    QV_FUZZ_CHECK(!notAll && list.NoElt() == before && answers.asked == 0);
    return 0;
  }
  const bool full = list.NoElt() == -1;
  if (full)
    list.RestoreCount();
  const int sorts[][2] = {{0, 1}, {1, 1}, {5, 0}, {-1, 1}};
  list.SetSort(sorts[options >> 6][0], sorts[options >> 6][1] != 0);
  if (list.NoElt() != before)
    list.Sort();
  (void)list.RetStgErr();

  QString why;
  QV_FUZZ_CHECK_SAID(list.CheckInvariant(&why), why);
  checkAdded(list, before);

  // The text as the reading saw it, for the count of its lines.
  const QString text = kind == Clipboard
                           ? clipboardText(QString::fromUtf8(bytes))
                           : LireTxt(qvfuzz::scratchFolder() + QStringLiteral("/list") + extensionOf(kind, capitals));
  const int toAdd = linesToAdd(text, kind);
  const int added = list.NoElt() - before;
  QV_FUZZ_CHECK_SAID(added <= toAdd, QStringLiteral("%1 added of %2 lines").arg(added).arg(toAdd));
  if (full)
    QV_FUZZ_CHECK(notAll);
  else
    QV_FUZZ_CHECK_SAID(notAll == (added < toAdd), QStringLiteral("%1 added of %2 lines").arg(added).arg(toAdd));
  if (!full) {
    const int lines = static_cast<int>(PathLines(text, kind == Album     ? ListKind::Album
                                                       : kind == Catalog ? ListKind::Catalog
                                                                         : ListKind::Plain)
                                           .size());
    QV_FUZZ_CHECK_SAID(answers.painted == lines / 64, QString::number(answers.painted));
  }

  checkRoundTrip(list, before, data[1] % 6);
  return 0;
}

void qvfuzz::writeSeeds(const SeedSink &put) {
  makePictures();
  // Every picture, read from a path list, in each written form.
  PictureList list;
  for (const char *name : kPictures) {
    const QString path = folder() + QLatin1Char('/') + QString::fromUtf8(name);
    list.AddElt(path, Fncts::Extension_f(path, true), false);
  }
  (void)list.RetStgErr();
  int written = 0;                                    // the form written back, in turn
  qvfuzz::EntryKind entry = qvfuzz::EntryKind::Plain; // the list file's kind, first byte
  const auto seed = [&](const QString &name, int options, const QString &text, bool nearlyFull = false) {
    QByteArray bytes(1, static_cast<char>(qvfuzz::selectorOf(entry)));
    bytes += static_cast<char>(options);
    bytes += static_cast<char>((written++ % 6) | (nearlyFull ? 0xF8 : 0));
    put(name, bytes + withMarks(text));
  };
  for (int form = Absolute; form <= AlbumLine; ++form) {
    const QString lines = FaireListPath(list, form, true);
    seed(QStringLiteral("form%1").arg(form), form == AlbumLine ? Album : PathList,
         form == AlbumLine ? AlbumFileText(lines) : PathListFileText(lines));
    if (form == AlbumLine)
      continue;
    // A clipboard list of six of them (the copy of selected rows), line
    // ends as another system writes them.
    QString clip = FaireListPath(list, form, false,
                                 {form * 6, form * 6 + 1, form * 6 + 2, form * 6 + 3, form * 6 + 4, form * 6 + 5});
    clip.chop(Fncts::LineEnd().size());
    seed(QStringLiteral("clipboard%1").arg(form), Clipboard | 64, clip.replace(QLatin1Char('\n'), "\r\n"));
  }
  // The album again into a nearly full list, sorted by path downwards; a
  // path list into a list holding a few, in the order of adding.
  seed(QStringLiteral("album-full"), Album | 128, AlbumFileText(FaireListPath(list, AlbumLine, true)), true);
  seed(QStringLiteral("paths-small"), PathList | 16 | 192, PathListFileText(FaireListPath(list, Native, true)));
  // Another viewer's album and catalog, with references and letter case.
  const QString f = folder();
  seed(QStringLiteral("viewer-album"), Album | 32,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<arbitrary_collection version=\"1\">\n"
       "  <FILE URI=\"BRIDGE:FS:file://" +
           f + "/a%26b%3Cc%3E.jpg\" />\n  <file uri=\"bridge:fs:" + f +
           "/apos&apos;tro.png\"/>\n  <file uri=\"bridge:fs:" + f + "/&#233;t&#xE9; ŒUVRE.tiff\"/>\n" +
           "  <file uri=\"other:" + f + "/plain.jpg\"/>\n</arbitrary_collection>\n");
  seed(QStringLiteral("catalog"), Catalog,
       "<?xml version=\"1.0\"?>\n<Catalog><Files>\n<File filename=\"" + f +
           "/a&amp;b&lt;c&gt;.jpg\"><Date>2020</Date></File>\n<Other filename=\"" + f +
           "/plain.jpg\"/>\n<File filename=\"" + f + "/UPPER.JPG\"></File>\n</Files></Catalog>\n");
  // Not well-formed: read line by line, references decoded where needed.
  seed(QStringLiteral("broken-album"), Album | 4,
       "<?xml version=\"1.0\"?><arbitrary_collection>\n    <file uri=\"bridge:fs:" + f +
           "/a&amp;b<c>.jpg\"/>\n    <file uri=\"bridge:fs:file://" + f + "/with%20space.png\"/>\n<file uri=\"");
  seed(QStringLiteral("broken-catalog"), Catalog | 8,
       "<Catalog>\n<File filename=\"" + f + "/plain.jpg\">\n<File filename=\"" + f + "/missing.jpg\">\n<<");
  // Refusals and odd paths: missing, a folder, a text file, links, names
  // that purge alike, another machine's URL, quotes, path texts, shell
  // escapes, blanks and tabs, and the locate question answered.
  const QString odd = QStringLiteral(
      "DirectoryFilename With Ext\n~S~/missing.jpg\n~S~/folder.jpg\n~S~/notes.txt\n~S~/link.jpg\n"
      "~S~/linked dir/inner.jpeg\n~S~/a b.jpg\n~S~/a_b.png\nfile://elsewhere~S~/plain.jpg\n"
      "file://localhost~S~/UPPER.JPG\n\"~S~/with space.png\"\n'~S~/%1'\n/~B~\\x[1]$(y) *?.bmp\n"
      "~S~/hash\\#1\\ 50%.gif\n   ~S~/Ellinika.png\tcomment\n~S~/Ελληνικά.jpg\nrelative.jpg\nC:\\x.jpg\n\n"
      "~S~/sub dir/../plain.jpg\n~S~//#%.gif\n");
  seed(QStringLiteral("odd-locate"), PathList | 12, odd.arg(QStringLiteral("apos'tro.png")));
  seed(QStringLiteral("odd-no-more"), Clipboard | 8 | 64, odd.arg(QStringLiteral("été ŒUVRE.tiff")));
  seed(QStringLiteral("odd-full"), PathList | 12, odd.arg(QStringLiteral("plain.jpg")), true);
  seed(QStringLiteral("odd-small"), Clipboard | 16 | 12, odd.arg(QStringLiteral("a b.jpg")));
  // A copied folder as first line, located and then cancelled.
  seed(QStringLiteral("folder-cancelled"), Clipboard | 16 | 12, QStringLiteral("~S~/sub dir"));
  // A long list: the window paints while it is read.
  QString many;
  for (int i = 0; i < 70; ++i)
    many += QStringLiteral("~S~/full/n%1.jpg\n").arg(i + 1, 4, 10, QLatin1Char('0'));
  seed(QStringLiteral("many"), Clipboard, many);
  seed(QStringLiteral("bytes"), PathList, QString());
  // The same album under each kind of entry that is not a plain file.
  using Kind = qvfuzz::EntryKind;
  const QString album = AlbumFileText(FaireListPath(list, AlbumLine, true));
  for (const auto &[kind, name] : {std::pair{Kind::Link, "link"},
                                   {Kind::Pipe, "pipe"},
                                   {Kind::LinkToPipe, "link-to-pipe"},
                                   {Kind::Folder, "folder"},
                                   {Kind::LinkToDevice, "link-to-device"},
                                   {Kind::LinkToMemory, "link-to-memory"},
                                   {Kind::Socket, "socket"}}) {
    entry = kind;
    seed(QStringLiteral("album-as-") + QLatin1String(name), Album, album);
  }
  entry = Kind::Plain;
  put(QStringLiteral("bad-utf8"), QByteArray("\x00\x02\x05", 3) + "\xEF\xBB\xBF~S~/pl\xFF"
                                                                  "ain.jpg\r~S~/\xC3\xA9t\xC3.jpg\r\n");
}
