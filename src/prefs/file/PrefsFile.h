#pragma once

#include "util/plain/FnctsPlain.h"

#include <QByteArray>
#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The preferences file "Quorvane Prefs.txt": its keys, the text form of each
// kind of value, the writer's exact text and a tolerant reader. Nothing here
// touches a window; Shell::PrefsSauver and Shell::PrefsCharger move the values
// between this layer and App, its settings (Settings.h) and the windows.
//
// A line is the key, " :@: " and the value. The writer puts the 40 keys in
// their fixed order, one line each, UTF-8 without a byte-order mark, each
// line ended by the platform's line end. The reader takes the lines in any
// order and with any line end, ignores unknown keys, keeps the first of two
// lines with the same key. A text that is no number reads as 0; a date or a
// colour that does not read is absent, so the caller keeps its default.
namespace prefs {

inline constexpr int KeyCount = 40;

// In write order.
enum class Key : int {
  DateLaunch,              // "Date Launch"
  DejaEnvoyeDon,           // "Deja Envoye Don 01"
  AutoCheckUpdate,         // "Auto Check Update"
  AfficherHelpTag,         // "Afficher HelpTag"
  VolumeSonore,            // "Volume Sonore"
  NomFenetre1erPlan,       // "Nom Fenetre 1er plan"
  LancementFenetre,        // "Lancement Fenetre"
  AffUneFenetre,           // "Aff Une Fenetre"
  CheminDossImgCapt,       // "Chemin DossImgCapt"
  AffFichImgApEnreg,       // "Aff FichImg ap Enreg"
  DelaiAvantCapture,       // "Delai avant capture"
  JouerSonCapt,            // "Jouer Son Capt"
  PasCaptOmbre,            // "Pas Capt Ombre"
  CaptCurseur,             // "Capt Curseur"
  FenetreWinMain,          // "Fenetre WinMain"
  BevButtFront,            // "BevButt Front"
  DisclosTriangle,         // "Disclos Triangle"
  SliderTransp,            // "Slider Transp"
  WinTranspPleinEcran,     // "WinTransp PleinEcran"
  FenetreWinTransp,        // "Fenetre WinTransp"
  LancerLoupe,             // "Lancer Loupe"
  QuitterLoupe,            // "Quitter Loupe"
  CheminLoupe,             // "Chemin Loupe"
  CheminImageFond,         // "Chemin Image Fond"
  CouleurWTRect,           // "Couleur WT_Rect"
  FenetreWinKey,           // "Fenetre WinKey"
  FenetrKeyAff,            // "Fenetr Key Aff"
  FenetreWinCapt,          // "Fenetre WinCapt"
  IndExtImgCapt,           // "Ind Ext ImgCapt"
  CouleurWCRect,           // "Couleur WC_Rect"
  FenetreWinGalr,          // "Fenetre WinGalr"
  LargeurColListFimg,      // "Largeur Col ListFimg"
  DerThemeSelect,          // "Der Theme select"
  AjouterImagesOriginales, // "Ajouter Images Originales"
  DateModifOuCreat,        // "Date Modif ou Creat"
  OuvreNavigateurApCreat,  // "Ouvre Navigateur Ap Creat"
  UpdateGallery,           // "Update Gallery"
  CheminDossDestGal,       // "Chemin DossDestGal"
  CheminDerFimgSelect,     // "Chemin DerFimgSelect"
  CheminDerFalbSelect,     // "Chemin DerFalbSelect"
};

// How a value is written and read back.
enum class Form { Date, Bool, Int, Row, Point, Rect, Color, Path, Text, Widths };

QString fileName();  // "Quorvane Prefs.txt"
QString separator(); // " :@: "
QString keyText(Key key);
Form keyForm(Key key);
std::optional<Key> keyFromText(const QString &text);
inline Key keyAt(int index) {
  return static_cast<Key>(index);
}
inline int indexOf(Key key) {
  return static_cast<int>(key);
}

// ---- Value texts, as written ----
QString boolText(bool value);          // "True" / "False"
QString intText(int value);            // plain decimal, "-" when negative
QString pointText(const QPoint &p);    // "left,top"
QString rectText(const QRect &r);      // "left,top,width,height"
QString dateText(const QDateTime &dt); // "yyyy-MM-dd HH:mm:ss", local time
// A path row: the path text, with one trailing ":" removed when asked.
QString pathRowText(const QString &pathText, bool dropTrailingColon);
// What goes after the separator: the value without carriage returns and
// line feeds, so that no value can add or cut lines of the file.
QString cleanValue(const QString &value);

// ---- Value texts, as read back ----
// Trimmed; true for "True", "1" and any text beginning with "Y".
bool readBool(const QString &text);
// The number the text begins with (leading blanks skipped, a fraction cut
// off, an exponent allowed), held within the 32-bit range; 0 for a text
// that begins with no number.
int readInt(const QString &text);
// Comma-separated fields 1 and 2 (1 to 4), each read as an integer and held
// within 16 bits: a missing field reads as 0 and further fields are left
// out. What the caller checks (a window on the screen) decides whether the
// place is used.
QPoint readPoint(const QString &text);
QRect readRect(const QString &text);
std::optional<QDateTime> readDate(const QString &text);
// "&c" and eight hexadecimal digits.
bool isColorText(const QString &text);
// The widths text when it has exactly `columns` comma-separated fields.
std::optional<QString> readWidths(const QString &text, int columns);

// ---- The whole file ----
// One optional text per key; an absent value is written as the empty text.
class Values {
public:
  void set(Key key, const QString &text) { texts_[indexOf(key)] = text; }
  void clear(Key key) { texts_[indexOf(key)].reset(); }
  bool has(Key key) const { return texts_[indexOf(key)].has_value(); }
  std::optional<QString> get(Key key) const { return texts_[indexOf(key)]; }
  QString text(Key key) const { return texts_[indexOf(key)].value_or(QString()); }
  int count() const;

private:
  std::array<std::optional<QString>, KeyCount> texts_;
};

// The exact bytes of the file: UTF-8 without a byte-order mark, 40 lines.
QByteArray compose(const Values &values, const QString &lineEnd = Fncts::LineEnd());

struct Parsed {
  Values values;
  bool damaged = false; // the bytes were not all valid UTF-8
};
Parsed parse(const QByteArray &bytes);

// No real preferences file comes near this size; a larger one (or a link
// to a device) is not read at all.
inline constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

enum class ReadStatus { Ok, Missing, Failed };
struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  Parsed parsed;
  QString error; // why a read failed
};
// Failed for a folder, a device, a pipe or a file larger than MaxFileBytes,
// as for one that cannot be opened.
ReadResult readFile(const QString &path);

// Replaces the file atomically (a temporary file, then a rename): when any
// step fails the previous file stays as it was. False with a reason then.
// A file kept as a link (a dotfile manager's) stays one: the file at the
// end of its links is replaced, in that file's folder, and a link that
// leads nowhere is a failure that changes nothing.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Moves a file that could not be read out of the way, beside itself, so that
// writing a new one loses nothing: "Quorvane Prefs.txt" becomes
// "Quorvane Prefs (illisible).txt", or "(illisible 2)" and so on when that
// name is taken. Gives the new path, or none when the file could not be
// moved away. A link is moved as a link (never followed, never copied).
std::optional<QString> keepAside(const QString &path);

// Removes what an interrupted write left in the folder: the writer's
// temporary files "Quorvane Prefs.txt.XXXXXX" (links among them removed
// themselves, folders left alone), and when the file there is a link,
// those beside the file it leads to. Gives how many went.
int removeLeftovers(const QString &folder);

} // namespace prefs
