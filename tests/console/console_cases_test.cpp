// Runs every console case file: each case gets a fresh PC screen and console, goes through its
// pushes and BIOS actions, then has its expectations checked (cases/README.md).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "pc/console/dos_output.h"
#include "pc/vga.h"
#include "tests/console/case_file.h"
#include "tests/console/console_state.h"

namespace console_test {
namespace {

// The parser alone, its actions written as a line of words.
class EventLog {
 public:
  std::string Text() const { return out_.str(); }
  // Closes a run of text still open at the end of the bytes.
  void Finish() { CloseText(); }

  // The parser's actions (pc::AnsiHandler).
  void OnGlyph(std::uint8_t byte) {
    // The quote and '<' are printable but mark text runs and hex codes in the log, so as glyphs
    // they are written as <27> and <3C>.
    bool plain = byte >= 0x20 && byte < 0x7F && byte != '\'' && byte != '<';
    if (plain) {
      if (!in_text_) {
        Word("'");
        in_text_ = true;
      }
      // Goes straight to the stream, not through Word, which would put a blank between the letters
      // of a run.
      out_ << static_cast<char>(byte);
      return;
    }
    CloseText();
    char hex[8];
    std::snprintf(hex, sizeof hex, "<%02X>", byte);
    Word(hex);
  }
  void OnControl(std::uint8_t byte) {
    CloseText();
    // Any control byte other than 0D, 0A and 08 is logged as BEL.
    Word(byte == 0x0D ? "CR" : byte == 0x0A ? "LF" : byte == 0x08 ? "BS" : "BEL");
  }
  void OnCommand(const pc::AnsiCommand& command) {
    CloseText();
    // Final byte H with slots 5 and 10 reads H(5,10); a command with no slots reads H().
    std::string w(1, static_cast<char>(command.final_byte()));
    w += '(';
    for (int i = 0; i < command.count(); ++i) {
      if (i) w += ',';
      w += std::to_string(command.slot(i));
    }
    Word(w + ')');
  }
  void OnDropped() {
    CloseText();
    Word("drop");
  }

 private:
  void Word(const std::string& w) {
    if (!first_) out_ << ' ';
    first_ = false;
    out_ << w;
  }
  // Does nothing when no run is open, so the handlers call it without asking first.
  void CloseText() {
    if (in_text_) out_ << '\'';
    in_text_ = false;
  }

  std::ostringstream out_;
  bool first_ = true;
  bool in_text_ = false;
};

std::string Normalise(const std::string& s) {
  std::string out;
  bool space = false;
  for (char c : s) {
    if (c == ' ') {
      // A blank is only remembered here and written once another character follows. That drops
      // leading and trailing blanks and shrinks runs to one: "  a   b " becomes "a b".
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// Makes a byte readable in a failure message: 41 hex shows as 'A', 1B hex as \x1B.
std::string Show(std::uint8_t c) {
  char buf[8];
  if (c >= 0x20 && c < 0x7F) {
    std::snprintf(buf, sizeof buf, "'%c'", c);
  } else {
    std::snprintf(buf, sizeof buf, "\\x%02X", c);
  }
  return buf;
}

std::string Hex(std::uint8_t a) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02X", a);
  return buf;
}

// Shared by the start state and the fifty-lines action, so both reach 50 lines through the same
// calls in the same order.
void SetFiftyLines(pc::Vga& vga) {
  vga.SetMode(3);
  vga.Load8x8Font();
}

}  // namespace

// How GoogleTest names a case in its messages.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.file << ".test:" << c.line << ": " << c.name;
}

namespace {

// Holds no state of its own: each test builds its own screen and console, so cases can't influence
// one another.
class ConsoleCase : public testing::TestWithParam<Case> {};

// A fresh screen as the case starts it.
void PrepareScreen(const Case& c, pc::Vga& vga) {
  if (c.rows == 50) SetFiftyLines(vga);
  // Comes before the cursor is placed, because the start cursor goes to whichever page is active
  // by then.
  if (c.page != 0) vga.SelectPage(c.page);
  if (c.fill) {
    auto memory = vga.text_memory();
    // A cell is two bytes, character then attribute. The loop covers the whole text memory, not
    // just the visible page.
    for (std::size_t i = 0; i < memory.size(); i += 2) {
      memory[i] = c.fill->first;
      memory[i + 1] = c.fill->second;
    }
  }
  if (c.start_cursor) {
    // Case files count columns and rows from 1, SetCursorPosition from 0: column 10, row 5 is
    // passed as 9 and 4.
    vga.SetCursorPosition(vga.bios().active_page, c.start_cursor->first - 1,
                          c.start_cursor->second - 1);
  }
}

// The case's actions other than pushes: what a program does through the BIOS in between.
void RunBiosAction(const Action& a, pc::Vga& vga) {
  switch (a.kind) {
    case Action::Kind::kMove:
      vga.SetCursorPosition(vga.bios().active_page, a.column - 1, a.row - 1);
      break;
    case Action::Kind::kResetMode:
      vga.SetMode(3);
      break;
    case Action::Kind::kFiftyLines:
      SetFiftyLines(vga);
      break;
    // Pushes need the console and are handled by the callers; this case only completes the switch.
    case Action::Kind::kPush:
      break;
  }
}

// Everything a case's bytes leave behind, and what each keyboard check saw.
struct Outcome {
  ConsoleState state;
  std::vector<std::string> checks;  // column, count and screen at each check
};

// The case's pushes byte by byte (PutChar, or the driver's one-byte write for raw cases) or each
// push as one write, which takes runs of text the fast way.
Outcome RunPushes(const Case& c, bool as_writes) {
  pc::Vga vga;
  PrepareScreen(c, vga);
  pc::DosConsole console(vga);
  Outcome out;
  console.check_keyboard = [&] {
    auto memory = vga.text_memory();
    // The screen is kept as a hash, so a check costs one short string rather than a copy of the
    // memory. The column stays 0-based, since these strings are only compared with those of the
    // other run.
    out.checks.push_back(std::to_string(vga.bios().cursor_column(vga.bios().active_page)) + " " +
                         std::to_string(console.carpos()) + " " +
                         std::to_string(std::hash<std::string_view>{}(std::string_view(
                             reinterpret_cast<const char*>(memory.data()), memory.size()))));
  };
  for (const Action& a : c.actions) {
    if (a.kind != Action::Kind::kPush) {
      RunBiosAction(a, vga);
      continue;
    }
    std::span bytes(reinterpret_cast<const std::uint8_t*>(a.bytes.data()), a.bytes.size());
    if (as_writes) {
      // Raw cases write to the driver directly, the others go through the DOS console.
      c.raw ? console.driver().Write(bytes) : console.Write(bytes);
    } else {
      for (std::uint8_t b : bytes) c.raw ? console.driver().Write(b) : console.PutChar(b);
    }
  }
  out.state = TakeConsoleState(vga, console);
  return out;
}

// A push written as one write leaves everything exactly as the same bytes one by one.
TEST_P(ConsoleCase, WritesAsByteByByte) {
  const Case& c = GetParam();
  // AllCases gives this name to its placeholder when the case files can't be read; the case name
  // then holds the error message.
  if (c.file == "unreadable") FAIL() << c.name;
  Outcome bytes = RunPushes(c, false);
  Outcome writes = RunPushes(c, true);
  EXPECT_EQ(writes.checks, bytes.checks) << "keyboard checks (column, count, screen)";
  // Comparing with an empty list makes GoogleTest print every differing part in the failure.
  EXPECT_EQ(ConsoleStateDifferences(writes.state, bytes.state), std::vector<std::string>{});
}

// Replays the actions byte by byte, then compares the machine with each expectation the case
// gives; those it leaves out are not looked at. EXPECT failures let the remaining comparisons go
// on, while an ASSERT ends the case.
TEST_P(ConsoleCase, Runs) {
  const Case& c = GetParam();
  if (c.file == "unreadable") FAIL() << c.name;
  SCOPED_TRACE(c.file + ".test:" + std::to_string(c.line) + ": " + c.name);

  pc::Vga vga;
  PrepareScreen(c, vga);

  pc::DosConsole console(vga);
  std::vector<KeyboardCheck> checks;
  // Runs on across pushes and is not reset by the actions between them.
  int byte_index = 0;
  console.check_keyboard = [&] {
    checks.push_back({byte_index, vga.bios().cursor_column(vga.bios().active_page) + 1});
  };

  for (const Action& a : c.actions) {
    switch (a.kind) {
      case Action::Kind::kPush:
        for (char ch : a.bytes) {
          // Raised before the byte is handed over, so a keyboard check made during the first byte
          // records index 1.
          ++byte_index;
          auto byte = static_cast<std::uint8_t>(ch);
          if (c.raw) {
            console.driver().Write(byte);
          } else {
            console.PutChar(byte);
          }
        }
        break;
      default:
        RunBiosAction(a, vga);
        break;
    }
  }

  int expectations = 0;
  const pc::BiosVideoData& bios = vga.bios();
  int page = bios.active_page;
  int columns = bios.columns;
  auto memory = vga.text_memory();
  // Offset of a cell's character byte on the active page, from a 1-based row and column; the
  // attribute is the byte after it. With 80 columns on page 0, row 2 column 3 is (1 * 80 + 2) * 2
  // = 164. The remainder keeps offsets beyond the end inside the memory by wrapping them to its
  // start.
  auto cell = [&](int row, int column) -> std::size_t {
    return (static_cast<std::size_t>(page) * bios.page_size +
            (static_cast<std::size_t>(row - 1) * columns + (column - 1)) * 2) %
           memory.size();
  };

  if (c.cursor) {
    ++expectations;
    EXPECT_EQ((std::pair<int, int>{bios.cursor_column(page) + 1, bios.cursor_row(page) + 1}),
              *c.cursor)
        << "cursor (column, row)";
  }
  if (c.attribute) {
    ++expectations;
    // Compared as hex text so that a failure shows the values in the notation of the case files.
    EXPECT_EQ(Hex(console.driver().attribute()), Hex(*c.attribute)) << "driver attribute";
  }
  if (c.wrap_on) {
    ++expectations;
    EXPECT_EQ(console.driver().is_wrap_on(), *c.wrap_on) << "wrap";
  }
  if (c.text_rows) {
    ++expectations;
    EXPECT_EQ(vga.text_rows(), *c.text_rows) << "BIOS row count";
  }
  if (c.carpos) {
    ++expectations;
    EXPECT_EQ(console.carpos(), *c.carpos) << "DOS column count";
  }
  if (c.checks) {
    ++expectations;
    // Both lists are written out as text, so a failure shows the full sequences side by side.
    std::ostringstream got, want;
    for (const auto& k : checks) got << k.byte_index << '@' << k.column << ' ';
    for (const auto& k : *c.checks) want << k.byte_index << '@' << k.column << ' ';
    EXPECT_EQ(got.str(), want.str()) << "keyboard checks (byte@column)";
  }
  if (c.parser_state) {
    ++expectations;
    EXPECT_EQ(StateName(console.driver().parser_state()), *c.parser_state) << "parser state";
  }
  if (c.events) {
    ++expectations;
    // A separate parser gets the pushed bytes in one piece, so the BIOS actions and the console's
    // own state have no part in the result.
    pc::AnsiParser parser;
    EventLog log;
    std::string bytes = c.pushed();
    parser.Feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), log);
    // Must come before Text(), or a run of text at the very end would lack its closing quote.
    log.Finish();
    EXPECT_EQ(log.Text(), Normalise(*c.events)) << "parser actions";
  }
  for (const RowText& r : c.row_texts) {
    ++expectations;
    std::string want = r.bytes;
    // Checked before the resize, which would otherwise cut a text that is too long and hide the
    // mistake.
    ASSERT_LE(want.size(), static_cast<std::size_t>(columns)) << "row " << r.row << " too long";
    // Padding with blanks makes the comparison cover the whole row, so leftovers behind the
    // expected text are found.
    want.resize(static_cast<std::size_t>(columns), ' ');
    std::string got;
    for (int col = 1; col <= columns; ++col) got += static_cast<char>(memory[cell(r.row, col)]);
    for (int col = 1; col <= columns; ++col) {
      if (got[col - 1] != want[col - 1]) {
        ADD_FAILURE() << "row " << r.row << " column " << col << ": "
                      << Show(static_cast<std::uint8_t>(got[col - 1])) << ", expected "
                      << Show(static_cast<std::uint8_t>(want[col - 1])) << "\n  row is |" << got
                      << "|";
        // One report per row is enough, as the message already shows the whole row.
        break;
      }
    }
  }
  for (const RowAttributes& r : c.row_attributes) {
    ++expectations;
    ASSERT_LE(r.cells.size(), static_cast<std::size_t>(columns));
    for (int col = 1; col <= columns; ++col) {
      // Past the end of the list the last attribute goes on: with cells 07 07 1F, column 5 takes
      // index min(4, 2) = 2, which is 1F.
      std::uint8_t want = r.cells[std::min<std::size_t>(col - 1, r.cells.size() - 1)];
      std::uint8_t got = memory[cell(r.row, col) + 1];
      if (got != want) {
        ADD_FAILURE() << "attribute of row " << r.row << " column " << col << ": " << Show(got)
                      << ", expected " << Show(want);
        break;
      }
    }
  }
  for (const BlankRows& b : c.blank_rows) {
    ++expectations;
    for (int row = b.first; row <= b.last; ++row) {
      for (int col = 1; col <= columns; ++col) {
        std::size_t at = cell(row, col);
        // Blank means the space character; a cell holding a zero byte fails. The attribute counts
        // only if the case names one.
        bool ok = memory[at] == ' ' && (!b.attribute || memory[at + 1] == *b.attribute);
        if (!ok) {
          ADD_FAILURE() << "row " << row << " column " << col << " is " << Show(memory[at])
                        << " in " << Hex(memory[at + 1]) << ", expected a blank"
                        << (b.attribute ? " in " + Hex(*b.attribute) : std::string());
          // Ends the outer loop as well, so a range reports only its first bad cell.
          row = b.last;
          break;
        }
      }
    }
  }
  if (c.screen_file) {
    ++expectations;
    std::ifstream in(*c.screen_file, std::ios::binary);
    ASSERT_TRUE(in) << "cannot open " << c.screen_file->string();
    std::vector<std::uint8_t> want((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    // The file's size decides how many rows are compared: 4000 bytes at 80 columns are 4000 / 160
    // = 25.
    int rows = static_cast<int>(want.size()) / (columns * 2);
    // The division rounds down, so a file that ends within a row fails here.
    ASSERT_EQ(want.size(), static_cast<std::size_t>(rows * columns * 2));
    // Stops after five wrong cells, so that a shifted screen doesn't flood the output.
    int faults = 0;
    for (int row = 1; row <= rows && faults < 5; ++row) {
      for (int col = 1; col <= columns && faults < 5; ++col) {
        // The file starts at row 1 with no page offset, so its index is worked out apart from
        // cell().
        std::size_t w = (static_cast<std::size_t>(row - 1) * columns + (col - 1)) * 2;
        std::size_t g = cell(row, col);
        if (memory[g] != want[w] || memory[g + 1] != want[w + 1]) {
          ++faults;
          ADD_FAILURE() << "row " << row << " column " << col << ": " << Show(memory[g]) << " in "
                        << Hex(memory[g + 1]) << ", expected " << Show(want[w]) << " in "
                        << Hex(want[w + 1]);
        }
      }
    }
  }
  // Catches a case that only pushes bytes and would otherwise pass without testing anything.
  EXPECT_GT(expectations, 0) << "a case must expect something";
}

// Runs while the tests are being registered, outside any test body, so an error is turned into one
// placeholder case that both tests then fail with its message.
std::vector<Case> AllCases() {
  try {
    return ReadCaseDirectory(QOR_CONSOLE_CASES_DIR);
  } catch (const std::exception& e) {
    // A broken case file must fail loudly, not register nothing.
    Case broken;
    broken.file = "unreadable";
    broken.name = e.what();
    return {broken};
  }
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  std::string name = info.param.file + "_";
  bool gap = false;
  for (char ch : info.param.name) {
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      if (gap && name.back() != '_') name += '_';
      name += ch;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name + "_L" + std::to_string(info.param.line);
}

INSTANTIATE_TEST_SUITE_P(Console, ConsoleCase, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
}  // namespace console_test
