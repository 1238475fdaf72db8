// Reads the console case files (case_file.h, cases/README.md).

#include "tests/console/case_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace console_test {

namespace {

// Turns the text of case files into Case values, one line at a time. ReadCaseDirectory collects
// and sorts the files, and ReadCaseFile trims each line, splits off its keyword and opens a new
// Case or hands the line to ParseLine, which fills in the case opened last. The small parsers
// throw Fault without knowing where they are in the file; ReadCaseFile catches it and rethrows it
// as a runtime_error with the path and line number in front.
class Fault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw Fault(std::string("not a hex digit: ") + c);
}

// Exactly two digits are required, so 7 has to be written "07". "1F" gives 1 * 16 + 15 = 31.
std::uint8_t ParseHexByte(const std::string& s) {
  if (s.size() != 2) throw Fault("expected two hex digits, got '" + s + "'");
  return static_cast<std::uint8_t>(HexDigit(s[0]) * 16 + HexDigit(s[1]));
}

int ParseNumber(const std::string& s) {
  // std::stoi alone would accept leading blanks, a sign and trailing text, so anything but plain
  // digits is refused first. Negative numbers are therefore faults everywhere in the format.
  if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    throw Fault("expected a number, got '" + s + "'");
  }
  return std::stoi(s);
}

// A double-quoted string with C-like escapes, starting at `s[pos]`; `pos` ends past the quote.
std::string ParseQuoted(const std::string& s, std::size_t& pos) {
  if (pos >= s.size() || s[pos] != '"') throw Fault("expected a quoted string");
  std::string out;
  ++pos;
  while (true) {
    // Tested before each character, so a string without its closing quote ends in a Fault instead
    // of a read past the end.
    if (pos >= s.size()) throw Fault("unterminated string");
    char c = s[pos++];
    if (c == '"') return out;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (pos >= s.size()) throw Fault("escape at end of line");
    char e = s[pos++];
    switch (e) {
      case 'e':
        out += '\x1B';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'b':
        out += '\b';
        break;
      case 'a':
        out += '\a';
        break;
      // Takes no further digits, unlike C's octal escapes: "\012" is a NUL followed by the
      // characters 1 and 2.
      case '0':
        out += '\0';
        break;
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      // Reads exactly two digits, where C would go on as long as hex digits follow: "\x41B" is the
      // byte 41 and then the letter B.
      case 'x': {
        if (pos + 2 > s.size()) throw Fault("short \\x escape");
        out += static_cast<char>(ParseHexByte(s.substr(pos, 2)));
        pos += 2;
        break;
      }
      default:
        throw Fault(std::string("unknown escape \\") + e);
    }
  }
}

// One or more quoted strings from `s[pos]` to the end, each optionally repeated (`"ab" * 3 "c"`).
std::string ParsePieces(const std::string& s, std::size_t pos) {
  std::string out;
  auto skip_blanks = [&] {
    while (pos < s.size() && s[pos] == ' ') ++pos;
  };
  skip_blanks();
  if (pos >= s.size()) throw Fault("expected a quoted string");
  // Each round must begin at a quote, since ParseQuoted faults on anything else; stray words
  // between or after the pieces are caught that way.
  while (pos < s.size()) {
    std::string piece = ParseQuoted(s, pos);
    skip_blanks();
    int times = 1;
    if (pos < s.size() && s[pos] == '*') {
      ++pos;
      skip_blanks();
      // The count reaches to the next blank, so a piece that follows it needs a blank in between:
      // in `"ab" * 3"c"` the count would be read as `3"c"` and refused.
      std::size_t end = s.find(' ', pos);
      if (end == std::string::npos) end = s.size();
      times = ParseNumber(s.substr(pos, end - pos));
      pos = end;
      skip_blanks();
    }
    // `"ab" * 3 "c"` comes out as abababc. A count of 0 leaves the piece out.
    for (int i = 0; i < times; ++i) out += piece;
  }
  return out;
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// `at` is the index of the column; the row must follow it and be the last word. The values stay
// 1-based, as written in the file.
std::pair<int, int> ParsePosition(const std::vector<std::string>& w, std::size_t at) {
  if (w.size() != at + 2) throw Fault("expected a column and a row");
  return {ParseNumber(w[at]), ParseNumber(w[at + 1])};
}

// `n` includes the keyword, because ParseLine puts it in w[0].
void Need(const std::vector<std::string>& w, std::size_t n) {
  if (w.size() != n) throw Fault("wrong number of words for '" + w[0] + "'");
}

// A keyword that sets a single value overwrites an earlier one in the same case, while actions and
// the row, attrs and blank lines add up. Only the order of the actions matters when the case is
// run.
void ParseLine(Case& c, const std::string& keyword, const std::string& rest,
               const std::filesystem::path& dir) {
  std::vector<std::string> w = Words(rest);
  // With the keyword in front, w[1] is the first argument. `rest` is still needed uncut for quoted
  // text, whose blanks the splitting would lose.
  w.insert(w.begin(), keyword);
  if (keyword == "given") {
    if (w.size() < 2) throw Fault("'given' needs a subject");
    const std::string& what = w[1];
    if (what == "rows") {
      Need(w, 3);
      c.rows = ParseNumber(w[2]);
      if (c.rows != 25 && c.rows != 50) throw Fault("rows must be 25 or 50");
    } else if (what == "raw") {
      Need(w, 2);
      c.raw = true;
    } else if (what == "page") {
      Need(w, 3);
      c.page = ParseNumber(w[2]);
    } else if (what == "fill") {
      Need(w, 4);
      c.fill = std::pair{ParseHexByte(w[2]), ParseHexByte(w[3])};
    } else if (what == "cursor") {
      c.start_cursor = ParsePosition(w, 2);
    } else {
      throw Fault("unknown start state '" + what + "'");
    }
  } else if (keyword == "push") {
    c.actions.push_back(Action{Action::Kind::kPush, ParsePieces(rest, 0)});
  } else if (keyword == "push-file") {
    Need(w, 2);
    // Opened as binary so that line ends and control bytes reach the console unchanged. The name
    // is relative to the case file's directory and, being one word, can't contain blanks.
    std::ifstream in(dir / w[1], std::ios::binary);
    if (!in) throw Fault("cannot open " + (dir / w[1]).string());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    c.actions.push_back(Action{Action::Kind::kPush, bytes});
  } else if (keyword == "move") {
    auto [column, row] = ParsePosition(w, 1);
    c.actions.push_back(Action{Action::Kind::kMove, {}, column, row});
  } else if (keyword == "reset-mode") {
    Need(w, 1);
    c.actions.push_back(Action{Action::Kind::kResetMode, {}});
  } else if (keyword == "fifty-lines") {
    Need(w, 1);
    c.actions.push_back(Action{Action::Kind::kFiftyLines, {}});
  } else if (keyword == "cursor") {
    c.cursor = ParsePosition(w, 1);
  } else if (keyword == "attr") {
    Need(w, 2);
    c.attribute = ParseHexByte(w[1]);
  } else if (keyword == "wrap") {
    Need(w, 2);
    if (w[1] != "on" && w[1] != "off") throw Fault("wrap on or wrap off");
    c.wrap_on = w[1] == "on";
  } else if (keyword == "rows") {
    Need(w, 2);
    c.text_rows = ParseNumber(w[1]);
  } else if (keyword == "carpos") {
    Need(w, 2);
    c.carpos = ParseNumber(w[1]);
  } else if (keyword == "checks") {
    // "none" stores an empty list, which expects that no check happened at all. Without a checks
    // line c.checks stays unset and nothing is compared.
    std::vector<KeyboardCheck> checks;
    if (!(w.size() == 2 && w[1] == "none")) {
      for (std::size_t i = 1; i < w.size(); ++i) {
        std::size_t at = w[i].find('@');
        if (at == std::string::npos) throw Fault("a check is BYTE@COLUMN");
        checks.push_back({ParseNumber(w[i].substr(0, at)), ParseNumber(w[i].substr(at + 1))});
      }
      if (checks.empty()) throw Fault("checks needs 'none' or BYTE@COLUMN items");
    }
    c.checks = checks;
  } else if (keyword == "events") {
    c.events = rest;
  } else if (keyword == "state") {
    Need(w, 2);
    c.parser_state = w[1];
  } else if (keyword == "screen") {
    Need(w, 2);
    // Only the path is kept here; the file is opened when the case is run.
    c.screen_file = dir / w[1];
  } else if (keyword == "row") {
    std::size_t pos = rest.find('"');
    if (w.size() < 3 || pos == std::string::npos) throw Fault("row N \"text\"");
    c.row_texts.push_back(RowText{ParseNumber(w[1]), ParsePieces(rest, pos)});
  } else if (keyword == "attrs") {
    if (w.size() < 3) throw Fault("attrs N HH[*K]...");
    RowAttributes r{ParseNumber(w[1]), {}};
    for (std::size_t i = 2; i < w.size(); ++i) {
      std::size_t star = w[i].find('*');
      // Without a star, `star` is npos and substr takes the whole word. "07*3 1F" becomes 07 07 07
      // 1F.
      std::uint8_t a = ParseHexByte(w[i].substr(0, star));
      int times = star == std::string::npos ? 1 : ParseNumber(w[i].substr(star + 1));
      r.cells.insert(r.cells.end(), static_cast<std::size_t>(times), a);
    }
    c.row_attributes.push_back(r);
  } else if (keyword == "blank") {
    if (w.size() != 2 && w.size() != 3) throw Fault("blank A-B [HH]");
    BlankRows b{};
    std::size_t dash = w[1].find('-');
    b.first = ParseNumber(w[1].substr(0, dash));
    // "3-5" covers rows 3 to 5, and a lone "3" is the range 3 to 3.
    b.last = dash == std::string::npos ? b.first : ParseNumber(w[1].substr(dash + 1));
    if (w.size() == 3) b.attribute = ParseHexByte(w[2]);
    c.blank_rows.push_back(b);
  } else {
    throw Fault("unknown keyword '" + keyword + "'");
  }
}

}  // namespace

std::string Case::pushed() const {
  // Moves and mode changes between the pushes are skipped, so the bytes of separate pushes join
  // without a mark.
  std::string all;
  for (const Action& a : actions) {
    if (a.kind == Action::Kind::kPush) all += a.bytes;
  }
  return all;
}

std::vector<Case> ReadCaseFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  std::vector<Case> cases;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank lines and comments are skipped, so that messages and Case::line match
    // the file.
    ++number;
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    // Carriage returns are trimmed too, so files with CR LF line ends read the same.
    std::size_t end = line.find_last_not_of(" \t\r");
    line = line.substr(start, end - start + 1);
    std::size_t space = line.find(' ');
    std::string keyword = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    try {
      if (keyword == "case") {
        if (rest.empty()) throw Fault("a case needs a name");
        Case c;
        c.file = path.stem().string();
        c.name = rest;
        c.line = number;
        cases.push_back(c);
        continue;
      }
      if (cases.empty()) throw Fault("'" + keyword + "' before the first case");
      ParseLine(cases.back(), keyword, rest, path.parent_path());
    } catch (const Fault& f) {
      throw std::runtime_error(path.string() + ":" + std::to_string(number) + ": " + f.what());
    }
  }
  return cases;
}

std::vector<Case> ReadCaseDirectory(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".test") files.push_back(entry.path());
  }
  // directory_iterator gives no fixed order; sorting keeps the order of the cases the same from
  // run to run.
  std::sort(files.begin(), files.end());
  std::vector<Case> all;
  for (const auto& f : files) {
    std::vector<Case> cases = ReadCaseFile(f);
    all.insert(all.end(), cases.begin(), cases.end());
  }
  return all;
}

}  // namespace console_test
