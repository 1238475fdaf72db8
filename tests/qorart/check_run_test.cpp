// The real `qorart check` over a table of small files, one for each thing DOS shows differently
// from what the author meant (and files it shows as meant), then over a directory and a pack:
// the findings by kind and count, the lines and the summary, the JSON, the exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/qorart/qorart_run.h"
#include "tests/qorart/sauce_fixture.h"
#include "tests/support/files.h"
#include "tests/support/packs.h"
#include "tests/support/scratch.h"

namespace qorart_test {
namespace {

namespace fs = std::filesystem;

using Kinds = std::vector<std::pair<std::string, int>>;  // kind and count, in order

// The findings of a JSON report, file by file in order.
std::vector<Kinds> FindingsOf(const std::string& json) {
  std::vector<Kinds> files;
  // The report is matched as text, not parsed as JSON, so both patterns depend on its exact
  // spacing and on "kind" coming directly before "count".
  const std::regex file_re("\\{\"file\": ");
  const std::regex finding_re("\"kind\": \"([a-z-]+)\", \"count\": ([0-9]+)");
  std::vector<std::size_t> starts;
  for (std::sregex_iterator it(json.begin(), json.end(), file_re), end; it != end; ++it)
    starts.push_back(static_cast<std::size_t>(it->position()));
  // The end of the text closes the last file's part. With no files it is the only entry, and the
  // loop below does not run.
  starts.push_back(json.size());
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    const std::string part = json.substr(starts[i], starts[i + 1] - starts[i]);
    Kinds kinds;
    for (std::sregex_iterator it(part.begin(), part.end(), finding_re), end; it != end; ++it)
      kinds.emplace_back((*it)[1], std::stoi((*it)[2]));
    // A file without findings still adds an empty list, so the result's positions match the
    // report's files.
    files.push_back(kinds);
  }
  return files;
}

// In the flags, as the cases below use them, 0x01 asks for iCE colours, 0x02 for 8-dot letters,
// 0x04 for 9-dot letters and 0x08 for the legacy aspect.
SauceFields Record(std::uint8_t flags, std::uint16_t width = 80, std::string font = "") {
  SauceFields f;
  f.flags = flags;
  f.type_info[0] = width;
  f.type_info_string = std::move(font);
  return f;
}

std::string Repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(CheckRun, EachFindingFromAFileOfItsOwn) {
  struct Case {
    const char* what;
    std::string name;
    std::string bytes;
    Kinds expected;
  };
  // What a count counts depends on the kind: the characters X and Y for iCE colours, the sequences
  // for 24-bit colour, the rows for a scroll fill. On a 25-line screen 24 line feeds reach the
  // bottom row, so 26 of them scroll in two. In the TAB case only the first line counts, as no
  // sequence precedes the second line's TAB. The XBin bytes need their length of 11 given, because
  // the zeros among them would end a C string early.
  const Case cases[] = {
      {"plain text", "PLAIN.ASC", "hello\r\nthere\r\n", {}},
      {"iCE colours asked for and blink used",
       "ICE.ANS",
       WithSauce("\x1b[5;41mXY\x1b[0m Z", Record(0x01)),
       {{"ice-colours", 2}}},
      {"iCE colours asked for, no blink", "CALM.ANS", WithSauce("\x1b[41mXY", Record(0x01)), {}},
      {"a SAUCE width over 80", "WIDE.ANS", WithSauce("x", Record(0, 160)), {{"sauce-width", 1}}},
      {"8-dot letters", "EIGHT.ANS", WithSauce("x", Record(0x02)), {{"letter-spacing", 1}}},
      {"9-dot letters, as the VGA", "NINE.ANS", WithSauce("x", Record(0x04)), {}},
      {"the legacy aspect", "LEGACY.ANS", WithSauce("x", Record(0x08)), {{"aspect", 1}}},
      {"another font", "TOPAZ.ANS", WithSauce("x", Record(0, 80, "Amiga Topaz 1")), {{"font", 1}}},
      {"the VGA's font", "VGA.ANS", WithSauce("x", Record(0, 80, "IBM VGA")), {}},
      {"24-bit colour", "TRUE.ANS", "\x1b[1;255;0;0tX\x1b[0;0;0;64tY", {{"true-colour", 2}}},
      {"the iCE switch", "SWITCH.ANS", "\x1b[?33hX", {{"ice-switch", 1}}},
      {"mode sets the driver does not act on",
       "MODES.ANS",
       "\x1b[?25lX\x1b[=13hY\x1b[?7hZ",
       {{"ignored-mode", 2}}},
      {"bare LF line ends", "STAIRS.ANS", "a\nb\nc\r\n", {{"bare-lf", 2}}},
      {"a TAB after a sequence", "TABS.ANS", "\x1b[31mab\tX\r\nab\tY", {{"tab-off-stop", 1}}},
      {"rows scrolled in on blue",
       "BLUE.ANS",
       "\x1b[44m" + Repeated("x\r\n", 26),
       {{"coloured-scroll-fill", 2}}},
      {"rows scrolled in on black", "BLACK.ANS", "\x1b[31m" + Repeated("x\r\n", 26), {}},
      {"an XBin picture",
       "PIC.XBX",
       std::string("XBIN\x1a\x50\x00\x19\x00\x10\x00", 11),
       {{"not-text-art", 1}}},
      {"binary text by its name", "PIC.BIN", "\x41\x07\x42\x07", {{"not-text-art", 1}}},
      {"a name DOS cannot open", "a long name.ans", "x", {{"dos-name", 1}}},
      // Only the text before the end mark goes to DOS.
      {"bare LF after the end mark", "MARKED.ANS", "a\r\n\x1a\nb\nc", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own directory, so no file of an earlier one is there.
    qor_test::ScratchDirectory scratch("qorart-check");
    qor_test::WriteFile(scratch.path() / c.name, c.bytes);
    const QorartResult json = RunQorart(scratch.path(), {"check", "--json", c.name});
    // Findings alone make the exit code 1, with nothing on standard error; a file shown as meant
    // gives 0.
    EXPECT_EQ(json.exit_code, c.expected.empty() ? 0 : 1) << json.err;
    EXPECT_EQ(json.err, "");
    const std::vector<Kinds> files = FindingsOf(json.out);
    ASSERT_EQ(files.size(), 1u) << json.out;
    EXPECT_EQ(files[0], c.expected) << json.out;
    // The same as lines: one a finding, each after the file's name, and the summary.
    const QorartResult lines = RunQorart(scratch.path(), {"check", c.name});
    EXPECT_EQ(lines.exit_code, json.exit_code);
    std::size_t count = 0;
    // Stepping one past the start of each match keeps the search from finding the same one again.
    for (std::size_t at = 0; (at = lines.out.find(c.name + ": ", at)) != std::string::npos; ++at)
      ++count;
    // There is one line for each kind, not for each occurrence: two bare line feeds make a single
    // line.
    EXPECT_EQ(count, c.expected.size()) << lines.out;
    EXPECT_NE(lines.out.find(c.expected.empty() ? "1 file checked: DOS shows it as meant\n"
                                                : "1 file checked: 1 shown differently under DOS"),
              std::string::npos)
        << lines.out;
  }
}

TEST(CheckRun, ADirectoryAndAPackFileByFileWithTheirDosNames) {
  qor_test::ScratchDirectory scratch("qorart-check");
  const fs::path art = scratch.path() / "art";
  fs::create_directories(art / "sub");
  qor_test::WriteFile(art / "CONFIG.DAT", "STAIRS.ANS\r\n\r\n");  // not art: never checked
  qor_test::WriteFile(art / "STAIRS.ANS", "a\nb");
  // This one file gets two findings: its name is too long for DOS, and 30 line feeds less the 24
  // that reach the bottom row scroll in 6 blue rows.
  qor_test::WriteFile(art / "harbour at night.ans", "\x1b[44m" + Repeated("x\r\n", 30));
  qor_test::WriteFile(art / "PLAIN.ASC", "plain\r\n");
  qor_test::WriteFile(art / "sub" / "INNER.ANS", "a\nb");  // directories are not gone into

  // Sorting by the alias puts HARBOU~1.ANS before STAIRS.ANS, where byte order of the real names
  // would put the lower case one last. PLAIN.ASC has no line of its own but is among the three
  // files checked.
  const QorartResult dir = RunQorart(scratch.path(), {"check", "art"});
  EXPECT_EQ(dir.exit_code, 1) << dir.err;
  // In the order of the names DOS sees.
  EXPECT_EQ(dir.out,
            "art/harbour at night.ans: 6 rows scroll in with a coloured fill: bars where editors "
            "show black (QOR_SCROLL_FILL=black)\n"
            "art/harbour at night.ans: a name DOS cannot open: it sees the file as HARBOU~1.ANS "
            "(the catalogue must name that)\n"
            "art/STAIRS.ANS: 1 bare LF line end: DOS moves down without going back to column 1, a "
            "staircase (render --lf-as-crlf mends it)\n"
            "3 files checked: 2 shown differently under DOS, 3 findings\n");

  // STAIRS.ANS is added first, yet the report starts with PLAIN.ASC: a pack's files are sorted as
  // well, not taken in the order given.
  qor_test::RunArchiver(art, "zip", {"-q", "../art.zip", "STAIRS.ANS", "PLAIN.ASC"});
  const QorartResult pack = RunQorart(scratch.path(), {"check", "--json", "art.zip"});
  EXPECT_EQ(pack.exit_code, 1) << pack.err;
  EXPECT_EQ(FindingsOf(pack.out), (std::vector<Kinds>{{}, {{"bare-lf", 1}}}))
      << pack.out;  // PLAIN.ASC first
  // A file inside a pack is reported under the pack's name and its own, joined by a colon and a
  // blank.
  EXPECT_NE(pack.out.find("\"file\": \"art.zip: STAIRS.ANS\""), std::string::npos) << pack.out;
  EXPECT_NE(pack.out.find("\"checked\": 2, \"differing\": 1, \"complete\": true}"),
            std::string::npos)
      << pack.out;
}

TEST(CheckRun, WhatCannotBeCheckedIsSaidAndTheCommandLineIsChecked) {
  qor_test::ScratchDirectory scratch("qorart-check");
  qor_test::WriteFile(scratch.path() / "OK.ASC", "fine\r\n");
  // A missing file does not stop the run: the other is checked and counted, the error goes to
  // standard error, and the exit code is 1 although nothing was found in OK.ASC.
  const QorartResult missing = RunQorart(scratch.path(), {"check", "OK.ASC", "GONE.ANS"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "qorart: cannot check GONE.ANS: No such file or directory\n");
  EXPECT_EQ(missing.out, "1 file checked: DOS shows it as meant\n");
  // Exit code 2 is for a command line that cannot be used, here no file at all or an unknown
  // option. A "--" is accepted before the names and is not taken for a file.
  EXPECT_EQ(RunQorart(scratch.path(), {"check"}).exit_code, 2);
  EXPECT_EQ(RunQorart(scratch.path(), {"check", "--bogus", "OK.ASC"}).exit_code, 2);
  EXPECT_EQ(RunQorart(scratch.path(), {"check", "--", "OK.ASC"}).exit_code, 0);
}

}  // namespace
}  // namespace qorart_test
