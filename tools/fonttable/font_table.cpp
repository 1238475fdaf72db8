// Reading and writing font tables (font_table.h). The reader is strict: a font that builds must be
// complete, so every fault names its line and stops the read.

#include "tools/fonttable/font_table.h"

#include <cstdio>

namespace fonttable {
namespace {

constexpr int kWidth = 8;

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::string CodeName(int code) {
  return "0x" + Hex(static_cast<unsigned>(code), 2);
}

bool ParseHex(std::string_view digits, std::uint32_t& value) {
  if (digits.empty()) return false;
  value = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return false;
    }
    value = value * 16 + static_cast<std::uint32_t>(d);
  }
  return true;
}

// Reads "0xHH U+XXXX NAME"; on failure says what is wrong.
bool ParseHeader(std::string_view line, std::uint32_t& code, Glyph& glyph, std::string& error) {
  if (line.size() < 4 || line.substr(0, 2) != "0x" || !ParseHex(line.substr(2, 2), code) ||
      (line.size() > 4 && line[4] != ' ')) {
    error = "bad glyph header '" + std::string(line) +
            "' (expected '0xHH U+XXXX NAME', hex digits in upper case)";
    return false;
  }
  std::string_view rest = line.size() > 5 ? line.substr(5) : std::string_view{};
  std::size_t space = rest.find(' ');
  std::string_view unicode = rest.substr(0, space);
  if (unicode.size() < 6 || unicode.size() > 8 || unicode.substr(0, 2) != "U+" ||
      !ParseHex(unicode.substr(2), glyph.code_point)) {
    error = "glyph " + CodeName(static_cast<int>(code)) +
            ": bad Unicode field (expected U+ and 4 to 6 upper-case hex digits)";
    return false;
  }
  if (space == std::string_view::npos || space + 1 >= rest.size()) {
    error = "glyph " + CodeName(static_cast<int>(code)) + ": the header has no character name";
    return false;
  }
  glyph.name = std::string(rest.substr(space + 1));
  return true;
}

// A row of glyph `code`: kWidth columns of '#' (a dot lit) and '.', the leftmost the high bit.
bool ParseRow(std::string_view line, int code, std::uint8_t& bits, std::string& error) {
  if (static_cast<int>(line.size()) != kWidth) {
    error = "glyph " + CodeName(code) + ": row has " + std::to_string(line.size()) +
            " characters, expected " + std::to_string(kWidth);
    return false;
  }
  bits = 0;
  for (int x = 0; x < kWidth; ++x) {
    char c = line[static_cast<std::size_t>(x)];
    if (c == '#') {
      bits |= static_cast<std::uint8_t>(0x80 >> x);
    } else if (c != '.') {
      error = "glyph " + CodeName(code) + ": bad character '" + std::string(1, c) + "' in column " +
              std::to_string(x + 1) + " (rows hold '#' and '.' only)";
      return false;
    }
  }
  return true;
}

}  // namespace

ParseResult ParseTable(std::string_view text, int height) {
  ParseResult result;
  Table table;
  table.height = height;
  int next_code = 0;      // the code the next header must carry
  Glyph* open = nullptr;  // the glyph whose rows are being read
  int line_number = 0;

  auto fail = [&](std::string message) {
    result.line = line_number;
    result.message = std::move(message);
    return result;
  };
  auto short_glyph = [&]() {
    return "glyph " + CodeName(next_code - 1) + " has " + std::to_string(open->rows.size()) +
           " rows, expected " + std::to_string(height);
  };

  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_number;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
      line.remove_suffix(1);
    }

    if (line.empty()) continue;
    if (line.front() == ';') {
      if (next_code == 0) {
        line.remove_prefix(1);
        if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        table.comments.emplace_back(line);
      }
      continue;
    }

    if (line.substr(0, 2) == "0x") {
      if (open != nullptr && static_cast<int>(open->rows.size()) != height) {
        return fail(short_glyph());
      }
      std::uint32_t code = 0;
      Glyph glyph;
      std::string error;
      if (!ParseHeader(line, code, glyph, error)) return fail(error);
      if (next_code > 255) {
        return fail("glyph " + CodeName(static_cast<int>(code)) + " after the last glyph 0xFF");
      }
      if (static_cast<int>(code) != next_code) {
        return fail("expected glyph " + CodeName(next_code) + ", found " +
                    CodeName(static_cast<int>(code)) + " (glyphs go in code order, each once)");
      }
      open = &table.glyphs[static_cast<std::size_t>(code)];
      *open = std::move(glyph);
      ++next_code;
      continue;
    }

    if (open == nullptr) {
      return fail("a row before the first glyph header (expected '0x00 U+XXXX NAME')");
    }
    if (static_cast<int>(open->rows.size()) == height) {
      return fail("glyph " + CodeName(next_code - 1) + " has more than " + std::to_string(height) +
                  " rows");
    }
    std::uint8_t bits = 0;
    std::string error;
    if (!ParseRow(line, next_code - 1, bits, error)) return fail(error);
    open->rows.push_back(bits);
  }

  ++line_number;  // faults found at the end are reported just past the last line
  if (open != nullptr && static_cast<int>(open->rows.size()) != height) return fail(short_glyph());
  if (next_code != 256) {
    return fail("missing glyph " + CodeName(next_code) + ": the table ends after " +
                (next_code == 0 ? std::string("no glyph") : "glyph " + CodeName(next_code - 1)));
  }
  result.table = std::move(table);
  return result;
}

std::string HeaderLine(int code, const Glyph& glyph) {
  return CodeName(code) + " U+" + Hex(glyph.code_point, 4) + " " + glyph.name;
}

std::string FormatTable(const Table& table) {
  std::string out;
  for (const std::string& comment : table.comments) {
    out += comment.empty() ? ";" : "; " + comment;
    out += '\n';
  }
  for (int code = 0; code < 256; ++code) {
    const Glyph& glyph = table.glyphs[static_cast<std::size_t>(code)];
    out += '\n';
    out += HeaderLine(code, glyph);
    out += '\n';
    for (std::uint8_t bits : glyph.rows) {
      for (int x = 0; x < kWidth; ++x) out += (bits & (0x80 >> x)) ? '#' : '.';
      out += '\n';
    }
  }
  return out;
}

}  // namespace fonttable
