// The preferences window's settings without the window: each one's default,
// how it reads from the file (a row outside the menu's kept out), how it
// is written, and the way back through the file's own text.
#include "prefs/file/Settings.h"

#include <gtest/gtest.h>

#include "QtPrint.h"

#include <string>
#include <utility>
#include <vector>

using namespace prefs;

namespace {

// One preference: where it is stored, how it is asked and set (a box as
// 0 or 1), its default and the texts it is written as.
struct Row {
  const char *name;
  Key key;
  int (*get)(const Settings &);
  void (*set)(Settings &, int);
  int byDefault;
  const char *defaultText; // as written with its default
  int other;               // another value it takes
  const char *otherText;   // as written with it
  // Stored texts and what the setting holds after reading each over a new
  // object: the tolerant reading of a box, a row cut to a whole number (a
  // text that is no number reads as 0), a row outside the menu's leaving
  // the default.
  std::vector<std::pair<const char *, int>> reads;
};

const std::vector<Row> &rows() {
  static const std::vector<Row> table{
      {"autoCheckUpdate",
       Key::AutoCheckUpdate,
       [](const Settings &s) { return int(s.autoCheckUpdate()); },
       [](Settings &s, int v) { s.setAutoCheckUpdate(v != 0); },
       0,
       "False",
       1,
       "True",
       {{"True", 1}, {" True ", 1}, {"1", 1}, {"Yes", 1}, {"False", 0}, {"yes", 0}, {"", 0}}},
      {"startWindowRow",
       Key::LancementFenetre,
       [](const Settings &s) { return s.startWindowRow(); },
       [](Settings &s, int v) { s.setStartWindowRow(v); },
       0,
       "0",
       2,
       "2",
       {{"1", 1}, {"3", 3}, {"2.9", 2}, {" 3x", 3}, {"4", 0}, {"-1", 0}, {"9", 0}, {"deux", 0}}},
      {"oneMainWindow",
       Key::AffUneFenetre,
       [](const Settings &s) { return int(s.oneMainWindow()); },
       [](Settings &s, int v) { s.setOneMainWindow(v != 0); },
       0,
       "False",
       1,
       "True",
       {{"True", 1}, {"Y", 1}, {"true", 0}, {"0", 0}}},
      {"revealAfterSave",
       Key::AffFichImgApEnreg,
       [](const Settings &s) { return int(s.revealAfterSave()); },
       [](Settings &s, int v) { s.setRevealAfterSave(v != 0); },
       1,
       "True",
       0,
       "False",
       {{"False", 0}, {"", 0}, {"oui", 0}, {"True", 1}, {"1", 1}}},
      {"captureDelayRow",
       Key::DelaiAvantCapture,
       [](const Settings &s) { return s.captureDelayRow(); },
       [](Settings &s, int v) { s.setCaptureDelayRow(v); },
       5,
       "5",
       7,
       "7",
       {{"0", 0}, {"7", 7}, {"6.5", 6}, {"1e0", 1}, {"8", 5}, {"-1", 5}, {"", 0}, {"trois", 0}}},
      {"captureSound",
       Key::JouerSonCapt,
       [](const Settings &s) { return int(s.captureSound()); },
       [](Settings &s, int v) { s.setCaptureSound(v != 0); },
       1,
       "True",
       0,
       "False",
       {{"False", 0}, {"No", 0}, {"True", 1}, {"Yes", 1}}},
      {"captureWithoutShadow",
       Key::PasCaptOmbre,
       [](const Settings &s) { return int(s.captureWithoutShadow()); },
       [](Settings &s, int v) { s.setCaptureWithoutShadow(v != 0); },
       0,
       "False",
       1,
       "True",
       {{"True", 1}, {"1", 1}, {"2", 0}, {"False", 0}}},
      {"capturePointer",
       Key::CaptCurseur,
       [](const Settings &s) { return int(s.capturePointer()); },
       [](Settings &s, int v) { s.setCapturePointer(v != 0); },
       0,
       "False",
       1,
       "True",
       {{"True", 1}, {"YES", 1}, {"TRUE", 0}}},
  };
  return table;
}

// Every setting with its other value.
Settings allOther() {
  Settings s;
  for (const Row &r : rows())
    r.set(s, r.other);
  return s;
}

} // namespace

TEST(Settings, ANewObjectHoldsTheDefaultsAndNoValuesLeaveThem) {
  Settings read;
  read.read(Values());
  for (const Row &r : rows()) {
    EXPECT_EQ(r.get(Settings()), r.byDefault) << r.name;
    EXPECT_EQ(r.get(read), r.byDefault) << r.name;
  }
  EXPECT_EQ(Settings().captureDelaySeconds(), 3); // the row "3"
}

TEST(Settings, EachReadsItsOwnKeyAsTheFileSays) {
  for (const Row &r : rows())
    for (const auto &[text, want] : r.reads) {
      const std::string what = std::string(r.name) + " <- \"" + text + "\"";
      Values v;
      v.set(r.key, QString::fromUtf8(text));
      Settings s;
      s.read(v);
      EXPECT_EQ(r.get(s), want) << what;
      for (const Row &o : rows())
        if (&o != &r) {
          EXPECT_EQ(o.get(s), o.byDefault) << what << ": " << o.name << " untouched";
        }
    }
}

TEST(Settings, AMissingKeyOrARowOutsideTheMenuKeepsTheSettingAsItIs) {
  const Settings before = allOther();
  Settings s = before;
  s.read(Values());
  EXPECT_EQ(s, before);
  Values outside;
  outside.set(Key::LancementFenetre, "4");
  outside.set(Key::DelaiAvantCapture, "-1");
  s.read(outside);
  EXPECT_EQ(s, before);
  for (const Row &r : rows())
    if (r.key == Key::LancementFenetre || r.key == Key::DelaiAvantCapture)
      for (int row : {-1, 99}) {
        r.set(s, row);
        EXPECT_EQ(r.get(s), r.other) << r.name << " set to " << row;
      }
}

TEST(Settings, TheDelaysRowsReadEightDownToOneSeconds) {
  Settings s;
  for (int row = 0; row < Settings::kCaptureDelayRows; ++row) {
    s.setCaptureDelayRow(row);
    EXPECT_EQ(s.captureDelaySeconds(), 8 - row) << row;
  }
}

TEST(Settings, EachIsWrittenUnderItsKeyAndNoOtherIsTouched) {
  Values byDefault, other;
  Settings().write(byDefault);
  allOther().write(other);
  EXPECT_EQ(byDefault.count(), int(rows().size()));
  EXPECT_EQ(other.count(), int(rows().size()));
  for (const Row &r : rows()) {
    EXPECT_EQ(byDefault.text(r.key), r.defaultText) << r.name;
    EXPECT_EQ(other.text(r.key), r.otherText) << r.name;
  }
}

TEST(Settings, WrittenToTheFilesTextAndReadBackTheyComeBackWhole) {
  for (const Settings &start : {Settings(), allOther()}) {
    Values v;
    start.write(v);
    const Parsed parsed = parse(compose(v));
    Settings back = allOther() == start ? Settings() : allOther(); // from the other state
    back.read(parsed.values);
    EXPECT_EQ(back, start);
    for (const Row &r : rows())
      EXPECT_EQ(r.get(back), r.get(start)) << r.name;
  }
}
