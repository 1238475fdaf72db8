// The catalogue writer: which names are listed and why others are not, the columns of an entry,
// the file's line ends and last line, and the bare line feed warning.
#include "qorart/catalogue/catalogue_writer.h"

#include <gtest/gtest.h>

#include "tests/qorart/sauce_fixture.h"

namespace qorart_test {
namespace {

using qorart::CatalogueFile;
using qorart::CatalogueLine;
using qorart::DirectoryEntry;
using qorart::DosNameProblem;
using qorart::EntryKind;

TEST(CatalogueWriter, NamesDosCanOpen) {
  struct Case {
    std::string name;
    std::string problem;  // empty: listed
  };
  // The shape rule is at most eight characters, then optionally one dot with one to three after
  // it: LONGNAME1 has nine before the dot, NAME.ANSI has four after it, and NAME. has none. The
  // rows refused for a character all fit 8.3, so the character alone can be the cause.
  const std::vector<Case> cases = {
      {"SKYLINE.ANS", ""},
      {"skyline.ans", ""},  // kept as written: the lookup finds it under its own case
      {"A", ""},
      {"12345678.123", ""},
      {"!#$%&'()-.@^_", "not an 8.3 name"},  // nine before the dot
      {"!#$%&'().@^_", ""},
      {"{}~`-@^_.{}~", ""},
      {"README", ""},
      {"LONGNAME1.ANS", "not an 8.3 name"},
      {"NAME.ANSI", "not an 8.3 name"},
      {"A.B.C", "not an 8.3 name"},
      {".hidden", "not an 8.3 name"},
      {"NAME.", "not an 8.3 name"},
      {"", "not an 8.3 name"},
      {"A B.ANS", "a name DOS cannot open (it has the character ' ')"},
      {"A+B.ANS", "a name DOS cannot open (it has the character '+')"},
      {"WHAT?.ANS", "a name DOS cannot open (it has the character '?')"},
      {"A[1].ANS", "a name DOS cannot open (it has the character '[')"},
      {"A\tB", "a name DOS cannot open (it has a control character)"},
      {"\xC3\xA9T\xC3\xA9.ANS", "a name DOS cannot open (it has a byte outside ASCII)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A name without a problem gives no value, which value_or turns into the empty string the
    // table uses for a listed name.
    std::optional<std::string> problem = DosNameProblem(c.name);
    EXPECT_EQ(problem.value_or(""), c.problem);
  }
}

// An entry has fixed offsets: the name at 0, the description at 18, the artist at 59. The artist
// has room for 21 characters, as 59 + 21 = 80.
TEST(CatalogueWriter, AnEntryHoldsItsFieldsInTheViewersColumns) {
  qorart::SauceRecord full;
  full.title = std::string(35, 'T');
  full.author = std::string(20, 'A');
  qorart::SauceRecord controls;
  // A line end kept inside a title would split one entry into two lines. CR, LF and 26 each become
  // one blank, so the title keeps its ten characters and ends at offset 28, leaving 31 blanks
  // before the artist at 59.
  controls.title = "line\r\nend\x1A";
  controls.author = "\xDB\xB2 ans";  // CP437 blocks pass through as they are
  qorart::SauceRecord untitled;
  untitled.author = "quillet";

  struct Case {
    const char* what;
    std::string name;
    std::optional<qorart::SauceRecord> sauce;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"no record: the name describes the file", "SKY.ANS", std::nullopt,
       "SKY.ANS           SKY.ANS"},
      {"the longest fields end in column 79", "12345678.123", full,
       "12345678.123      " + std::string(35, 'T') + "      " + std::string(20, 'A')},
      {"line ends and 26 become blanks", "X.ANS", controls,
       "X.ANS             line  end " + std::string(59 - 28, ' ') + "\xDB\xB2 ans"},
      {"an empty title falls back to the name", "Y.ANS", untitled,
       "Y.ANS             Y.ANS" + std::string(59 - 23, ' ') + "quillet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string line = CatalogueLine(c.name, c.sauce);
    EXPECT_EQ(line, c.line);
    EXPECT_LE(line.size(), 80u);
    EXPECT_EQ(line.substr(0, c.name.size()), c.name);
    // The subtraction is unsigned, so it needs names of at most 18 characters. An 8.3 name has at
    // most 12, which leaves at least six blanks.
    EXPECT_EQ(line.substr(c.name.size(), 18 - c.name.size()), std::string(18 - c.name.size(), ' '));
  }
  // A description too long for its columns is cut with a blank before the artist.
  qorart::SauceRecord wide;
  // Both fields overflow: 60 characters are cut to the 40 at offsets 18 to 57, offset 58 stays
  // blank, and 30 are cut to the 21 that reach the end of the line.
  wide.title = std::string(60, 'W');
  wide.author = std::string(30, 'Z');
  std::string line = CatalogueLine("W.ANS", wide);
  EXPECT_EQ(line,
            "W.ANS" + std::string(13, ' ') + std::string(40, 'W') + " " + std::string(21, 'Z'));
}

TEST(CatalogueWriter, ListsThePacksDescriptionFirstThenEveryFileByNameUnderItsDosName) {
  SauceFields f;
  f.title = "Dive";
  f.author = "marrowfax";
  std::vector<std::uint8_t> sauced = Bytes(WithSauce("\x1b[2J", f));
  std::vector<std::uint8_t> plain = Bytes("plain\r\n");
  // The bare line feeds that count are those after "one" and "three"; "two" has its carriage
  // return.
  std::vector<std::uint8_t> staircase = Bytes("one\ntwo\r\nthree\n\x1A\n\n");

  // The kind stays at its default, which has to mean a regular file, since these entries are
  // listed. The span is a view of the vectors above, which stay in scope until the catalogue is
  // made.
  auto file = [](std::string name, std::span<const std::uint8_t> bytes) {
    DirectoryEntry e;
    e.name = std::move(name);
    e.bytes = bytes;
    return e;
  };
  auto other = [](std::string name, EntryKind kind) {
    DirectoryEntry e;
    e.name = std::move(name);
    e.kind = kind;
    return e;
  };
  // The name is a good 8.3 one, so only the error text can keep this entry out; that same text
  // comes back as the reason.
  DirectoryEntry unreadable = file("LOCKED.ANS", {});
  unreadable.unreadable = "cannot read 'LOCKED.ANS': Permission denied";
  // Deliberately out of order, to show the sorting. Of the eleven entries seven are listed and
  // three left out with a reason; config.dat, the catalogue itself, appears in neither list, even
  // in lower case.
  std::vector<DirectoryEntry> entries = {
      file("zeta.ans", plain),
      file("ABYSS.ANS", sauced),
      file("A_VERY_LONG_NAME.ANS", plain),
      file("caf\xC3\xA9 au lait.ans", plain),
      other("PACK", EntryKind::kDirectory),
      other("FIFO", EntryKind::kOther),
      file("config.dat", plain),
      file("STAIRS.TXT", staircase),
      file("Beta.ans", plain),
      file("file_id.diz", plain),
      unreadable,
  };
  CatalogueFile c = qorart::MakeCatalogue(entries);

  // After file_id.diz the order ignores case, so Beta.ans comes before STAIRS.TXT. ABYSS.ANS
  // precedes A_VERY~1.ANS because 'B' (0x42) is below '_' (0x5F); comparing in lower case would
  // swap them. In CAF_AU~1.ANS the accented letter became one underscore and the blanks dropped
  // out before the name was cut to six characters.
  EXPECT_EQ(c.listed,
            (std::vector<std::string>{"file_id.diz", "ABYSS.ANS", "A_VERY~1.ANS", "Beta.ans",
                                      "CAF_AU~1.ANS", "STAIRS.TXT", "zeta.ans"}));
  // A long name describes its file in the screen's code page (0x82 is e acute).
  EXPECT_EQ(c.text,
            "file_id.diz       file_id.diz\r\n"
            "ABYSS.ANS         Dive" +
                std::string(59 - 22, ' ') + "marrowfax\r\n" +
                "A_VERY~1.ANS      A_VERY_LONG_NAME.ANS\r\n"
                "Beta.ans          Beta.ans\r\n"
                "CAF_AU~1.ANS      caf\x82 au lait.ans\r\n"
                "STAIRS.TXT        STAIRS.TXT\r\n"
                "zeta.ans          zeta.ans\r\n"
                "\r\n");
  ASSERT_EQ(c.aliases.size(), 2u);
  EXPECT_EQ(c.aliases[0].name, "A_VERY_LONG_NAME.ANS");
  EXPECT_EQ(c.aliases[0].dos_name, "A_VERY~1.ANS");
  // These are sorted by name too: the input had PACK, FIFO, LOCKED.ANS.
  ASSERT_EQ(c.left_out.size(), 3u);
  EXPECT_EQ(c.left_out[0].name, "FIFO");
  EXPECT_EQ(c.left_out[0].reason, "not a regular file");
  EXPECT_EQ(c.left_out[1].name, "LOCKED.ANS");
  EXPECT_EQ(c.left_out[1].reason, unreadable.unreadable);
  EXPECT_EQ(c.left_out[2].name, "PACK");
  EXPECT_EQ(c.left_out[2].reason, "a directory");
  // Two bare line feeds before the 26; those after it are never shown.
  ASSERT_EQ(c.warnings.size(), 1u);
  EXPECT_EQ(c.warnings[0].name, "STAIRS.TXT");
  // Only the first 31 characters are compared, so the advice after them can be reworded without
  // touching this test.
  EXPECT_EQ(c.warnings[0].text.substr(0, 31), "2 lines end with a bare LF (no ");

  // Nothing to list is still a catalogue the viewer reads: one empty line.
  EXPECT_EQ(qorart::MakeCatalogue({}).text, "\r\n");
}

// Both sides of the limit are tried. Going over it only adds a warning: the extra entry is still
// listed.
TEST(CatalogueWriter, WarnsOfMoreEntriesThanTheViewersMemoryHolds) {
  for (std::size_t count : {qorart::kViewerHeapEntries, qorart::kViewerHeapEntries + 1}) {
    SCOPED_TRACE(count);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) names.push_back(std::to_string(i) + ".ANS");
    std::vector<DirectoryEntry> entries;
    // The files are empty, so no line feed warning can join the one about memory and upset the
    // count below.
    for (const std::string& n : names) entries.push_back({n, EntryKind::kFile, {}, {}, {}});
    CatalogueFile c = qorart::MakeCatalogue(entries);
    ASSERT_EQ(c.listed.size(), count);
    if (count == qorart::kViewerHeapEntries) {
      EXPECT_TRUE(c.warnings.empty());
    } else {
      ASSERT_EQ(c.warnings.size(), 1u);
      EXPECT_EQ(c.warnings[0].name, "CONFIG.DAT");
      EXPECT_NE(c.warnings[0].text.find("run-time error 203"), std::string::npos);
    }
  }
}

TEST(CatalogueWriter, CountsOnlyLineFeedsWithoutACarriageReturn) {
  struct Case {
    std::string bytes;
    std::size_t bare;
  };
  // Only the byte just before a line feed decides: "\r\r\n" has none bare, and in "\n\r" the
  // carriage return comes too late. In "\n\r\n\n" the first and third are bare. Counting stops at
  // the 26.
  const std::vector<Case> cases = {
      {"", 0},       {"\n", 1},   {"\r\n", 0}, {"\r\r\n", 0}, {"\n\r\n\n", 2}, {"a\nb\x1A\nc\n", 1},
      {"\x1A\n", 0}, {"\n\r", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(qorart::CountBareLineFeeds(Bytes(c.bytes)), c.bare);
  }
}

TEST(CatalogueWriter, AFileScannedBlockByBlockGivesWhatTheWholeFileGives) {
  SauceFields f;
  f.title = "Long piece";
  f.author = "quillon";
  f.comments = {"first comment", "second"};
  // Big enough that the record and its comments sit far from the start, with bare line feeds
  // before the 26 and more after it.
  std::string art;
  for (int i = 0; i < 3000; ++i) art += (i % 3 == 0) ? "row\n" : "row\r\n";
  const std::vector<std::uint8_t> whole = Bytes(WithSauce(art + "\n", f));
  const qorart::ArtFacts expected = qorart::ScanArtFile(whole);
  ASSERT_TRUE(expected.sauce);
  EXPECT_EQ(expected.sauce->title, "Long piece");
  EXPECT_EQ(expected.sauce->comments.size(), 2u);
  // Every third of the 3000 rows ends in a bare line feed, which makes 1000, and the "\n" added
  // after the last row makes 1001.
  EXPECT_EQ(expected.bare_line_feeds, 1001u);
  // Blocks of one byte part each CR from its LF, so the scan must remember the previous byte
  // between calls; if it forgot, the 2000 good line ends would count as bare as well. The last
  // size hands over the whole file in one call.
  for (std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{4096},
                            qorart::ArtFileScan::kTailBytes, whole.size()}) {
    SCOPED_TRACE(block);
    qorart::ArtFileScan scan;
    // The last block may be shorter than the others, and subspan must not reach past the end,
    // hence the min.
    for (std::size_t at = 0; at < whole.size(); at += block)
      scan.Add(std::span(whole).subspan(at, std::min(block, whole.size() - at)));
    // Asked for only after the last block, because a SAUCE record sits at the end of the file.
    const qorart::ArtFacts facts = scan.Facts();
    ASSERT_TRUE(facts.sauce);
    EXPECT_EQ(facts.sauce->title, expected.sauce->title);
    EXPECT_EQ(facts.sauce->author, "quillon");
    EXPECT_EQ(facts.sauce->comments, expected.sauce->comments);
    EXPECT_EQ(facts.bare_line_feeds, expected.bare_line_feeds);
  }
}

// No value means no problem, and an empty catalogue has none. For the bad one only two key words
// are looked for, the fault and the tool that mends it.
TEST(CatalogueWriter, ACatalogueWithBareLineFeedsIsNamedWithItsMend) {
  EXPECT_FALSE(qorart::CatalogueLineEndProblem(Bytes("A.ANS    a\r\n\r\n")));
  EXPECT_FALSE(qorart::CatalogueLineEndProblem(Bytes("")));
  const std::optional<std::string> problem =
      qorart::CatalogueLineEndProblem(Bytes("A.ANS    a\nB.ANS    b\n\n"));
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("bare LF"), std::string::npos) << *problem;
  EXPECT_NE(problem->find("unix2dos"), std::string::npos) << *problem;
}

}  // namespace
}  // namespace qorart_test
