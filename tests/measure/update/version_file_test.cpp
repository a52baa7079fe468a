// The version file and what the update check shows for it.
#include "measure/update/VersionCheck.h"

#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"

#include <gtest/gtest.h>

using versioncheck::Outcome;

namespace {

// The address asked heads each answer text, and the address of the history page is derived from
// it.
const QString kAddress = QStringLiteral("https://example.test/Brenlow/NtVers/Quorvane_V.txt");

// Puts the address and one line feed before the file's content. The line feed is there even for an
// empty file, so that case is read as an Unreadable answer; a text with no line end at all is a
// TransportFailure.
QString answer(const QString &file) {
  return kAddress + QStringLiteral("\n") + file;
}

// One row of the table. The file is given without its address line, which answer() adds. The
// version line and the notes are compared only for UpToDate and NewVersion, so Unreadable rows
// leave them empty.
struct FileCase {
  const char *name;
  QString file;
  Outcome outcome;
  QString versionLine;
  QString notes;
};

// GoogleTest finds this overload through the namespace of FileCase, so it has to stay beside the
// struct. A failing row is then told by its name and not by a dump of its bytes.
void PrintTo(const FileCase &c, std::ostream *os) {
  *os << c.name;
}

class VersionFileTable : public ::testing::TestWithParam<FileCase> {};

// The running version is 1.5.3 for each row, so the outcomes in the table hold against that number
// only.
TEST_P(VersionFileTable, OutcomeVersionLineAndNotes) {
  const FileCase &c = GetParam();
  const versioncheck::Evaluation e = versioncheck::evaluate(answer(c.file), QStringLiteral("1.5.3"));
  EXPECT_EQ(e.outcome, c.outcome);
  if (c.outcome == Outcome::UpToDate || c.outcome == Outcome::NewVersion) {
    EXPECT_EQ(e.versionLine, c.versionLine);
    EXPECT_EQ(e.notes, c.notes);
    EXPECT_EQ(e.address, kAddress);
  }
}

// The two lines that must come before the version: the heading and the https page. Rows built on
// it start at the third line of the file.
const QString kHead = QStringLiteral("Release Notes of Quorvane\nhttps://example.test/quorvane.html\n");

// The version line is matched as text, ignoring case, not ordered by number: "v.1.5.2" and
// "v.1.5.3 " with its trailing blank both count as new against 1.5.3. A third line starting with
// "NextVers:" is skipped together with the line after it, so in nextvers_skipped the version is
// the fifth line, v.1.5.3; with nothing left after the skip the file is Unreadable. In the notes
// each "--" item becomes a bullet line, and the text from "Older versions" on is cut.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionFileTable,
    ::testing::Values(
        FileCase{"same", kHead + "v.1.5.3\nfixes", Outcome::UpToDate, "v.1.5.3", "fixes"},
        FileCase{"same_other_case", kHead + "V.1.5.3\n", Outcome::UpToDate, "V.1.5.3", ""},
        FileCase{"trailing_blank_is_new", kHead + "v.1.5.3 \n", Outcome::NewVersion, "v.1.5.3 ", ""},
        FileCase{"older_is_new", kHead + "v.1.5.2\n", Outcome::NewVersion, "v.1.5.2", ""},
        FileCase{"crlf", "Release Notes\r\nhttps://e.test/p\r\nv.1.5.3\r\nx\r\n", Outcome::UpToDate, "v.1.5.3", "x"},
        FileCase{"cr", "Release Notes\rhttps://e.test/p\rv.1.5.3\rx\r", Outcome::UpToDate, "v.1.5.3", "x"},
        FileCase{"nextvers_skipped", kHead + "NextVers: 1.6\nv.1.6.0\nv.1.5.3\nnotes", Outcome::UpToDate, "v.1.5.3",
                 "notes"},
        FileCase{"nextvers_too_short", kHead + "NextVers: 1.6\nv.1.6.0", Outcome::Unreadable, "", ""},
        FileCase{"heading_case_ignored", "release NOTES\nhttps://e.test/p\nv.2.0\n", Outcome::NewVersion, "v.2.0", ""},
        FileCase{"heading_not_at_start", "The Release Notes\nhttps://e.test/p\nv.1.5.3\n", Outcome::Unreadable, "", ""},
        FileCase{"page_not_https", "Release Notes\nhttp://e.test/p\nv.1.5.3\n", Outcome::Unreadable, "", ""},
        FileCase{"no_version_prefix", kHead + "1.5.3\n", Outcome::Unreadable, "", ""},
        FileCase{"html_error_page", "<html><body>404 Not Found</body></html>", Outcome::Unreadable, "", ""},
        FileCase{"empty_file", "", Outcome::Unreadable, "", ""},
        FileCase{"list_markup", kHead + "v.1.6.0\n-- one -- two\n\n", Outcome::NewVersion, "v.1.6.0",
                 QStringLiteral("• one\n• two")},
        FileCase{"older_versions_cut", kHead + "v.1.6.0\nnew things\nOlder versions\nv.1.0 stuff", Outcome::NewVersion,
                 "v.1.6.0", "new things"},
        FileCase{"older_versions_before_version", kHead + "Older versions\nv.1.5.3\n", Outcome::Unreadable, "", ""},
        FileCase{"version_last_line_without_end", kHead + "v.1.6.0", Outcome::NewVersion, "v.1.6.0", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Both a failure message and an empty text lack a line end; each is kept whole as the failure
// text.
TEST(VersionFile, NoLineEndIsATransportFailure) {
  for (const QString &text : {QStringLiteral("99 Host not found"), QString()}) {
    const versioncheck::Evaluation e = versioncheck::evaluate(text, QStringLiteral("1.5.3"));
    EXPECT_EQ(e.outcome, Outcome::TransportFailure);
    EXPECT_EQ(e.failureText, text);
  }
}

TEST(VersionFile, HistoryPageComesFromTheAddress) {
  EXPECT_EQ(versioncheck::historyUrl(kAddress), "https://example.test/Brenlow/NtVers/Quorvane_AffV.html");
  EXPECT_EQ(versioncheck::evaluate(answer(kHead + "v.1.5.3"), "1.5.3").historyUrl,
            "https://example.test/Brenlow/NtVers/Quorvane_AffV.html");
  // An address shorter than the ending to be replaced leaves nothing in front of the new one.
  EXPECT_EQ(versioncheck::historyUrl(QStringLiteral("abc")), "_AffV.html");
}

// Each caption is a different text, so the checks on a plan show which one went to which button.
versioncheck::Captions captions() {
  return {"UP", "NEW", "IMPOSSIBLE", "Ok", "Historique", "Site Web", "Fermer"};
}

TEST(VersionFile, PlansFollowTheAlertFlag) {
  using versioncheck::DialogPlan;
  // The two failing evaluations are filled in by hand, while the two good ones come from
  // evaluate(), so their plans also depend on how the file is read.
  versioncheck::Evaluation failure;
  failure.outcome = Outcome::TransportFailure;
  failure.failureText = "5 Operation canceled";
  versioncheck::Evaluation bad;
  bad.outcome = Outcome::Unreadable;
  versioncheck::Evaluation same = versioncheck::evaluate(answer(kHead + "v.1.5.3"), "1.5.3");
  versioncheck::Evaluation newer = versioncheck::evaluate(answer(kHead + "v.1.6.0\n-- a"), "1.5.3");

  // Silent check: only a new version, after one beep.
  EXPECT_FALSE(versioncheck::plan(failure, false, captions()).show);
  EXPECT_FALSE(versioncheck::plan(failure, false, captions()).beep);
  EXPECT_FALSE(versioncheck::plan(bad, false, captions()).show);
  EXPECT_FALSE(versioncheck::plan(same, false, captions()).show);
  DialogPlan silentNew = versioncheck::plan(newer, false, captions());
  EXPECT_TRUE(silentNew.show);
  EXPECT_TRUE(silentNew.beep);

  DialogPlan f = versioncheck::plan(failure, true, captions());
  EXPECT_TRUE(f.show && f.beep);
  EXPECT_EQ(f.message, "IMPOSSIBLE");
  EXPECT_EQ(f.explanation, "Server Error 5 Operation canceled");
  EXPECT_EQ(f.action, "Ok");
  // A failure offers no page to open, so Ok is its only button.
  EXPECT_TRUE(f.cancel.isEmpty() && f.alternate.isEmpty());
  EXPECT_EQ(f.icon, 1);

  DialogPlan b = versioncheck::plan(bad, true, captions());
  EXPECT_TRUE(b.show && b.beep);
  EXPECT_TRUE(b.explanation.isEmpty());
  EXPECT_EQ(b.icon, 1);

  DialogPlan n = versioncheck::plan(newer, true, captions());
  EXPECT_FALSE(n.beep);
  EXPECT_EQ(n.message, "NEW");
  // Fncts::LineEnd() separates the version from the notes, whereas the lines inside the notes are
  // joined by a plain line feed.
  EXPECT_EQ(n.explanation, "v.1.6.0" + Fncts::LineEnd() + "• a");
  EXPECT_EQ(n.action, "Site Web");
  EXPECT_EQ(n.cancel, "Fermer");
  EXPECT_EQ(n.alternate, "Historique");
  EXPECT_EQ(n.onAction, DialogPlan::Open::Page);
  EXPECT_EQ(n.onAlternate, DialogPlan::Open::History);

  // Here Ok takes the action button, so the history page moves to the cancel button, unlike in the
  // new-version dialog, where it is the alternate.
  DialogPlan u = versioncheck::plan(same, true, captions());
  EXPECT_FALSE(u.beep);
  EXPECT_EQ(u.explanation, "v.1.5.3");
  EXPECT_EQ(u.action, "Ok");
  EXPECT_EQ(u.cancel, "Historique");
  EXPECT_EQ(u.onCancel, DialogPlan::Open::History);
}

} // namespace
