// qor_font_strip OUT.cpp IN.txt
//
// Reads the picture font's strip as text (four blocks of 80 columns, each a ruler line and rows 0
// to 8; "." is palette index 0, a hexadecimal digit d is 64 + d; lines starting with "#" and blank
// lines are comments) and writes OUT.cpp defining FontStrip, 9 rows of 320 palette indices, row
// after row. A block whose ruler does not mark its own columns, or a row of the wrong length or
// with another character, stops the build with the line it is on.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 9;
constexpr int kBlockColumns = 80;
constexpr int kBlocks = 4;
constexpr int kColumns = kBlockColumns * kBlocks;

struct Line {
  int number;
  std::string text;
};

bool Fail(const std::string& path, int line, const std::string& message) {
  std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, message.c_str());
  return false;
}

// The ruler of block `block`: the tens digit of every tenth column's number, blanks between.
std::string Ruler(int block) {
  std::string ruler(kBlockColumns, ' ');
  for (int c = 1; c <= kBlockColumns; ++c) {
    const int column = block * kBlockColumns + c;
    if (column % 10 == 0) ruler[c - 1] = static_cast<char>('0' + (column / 10) % 10);
  }
  return ruler;
}

int PaletteIndex(char c) {
  if (c == '.') return 0;
  if (c >= '0' && c <= '9') return 64 + (c - '0');
  if (c >= 'a' && c <= 'f') return 64 + 10 + (c - 'a');
  return -1;
}

bool Parse(const std::string& path, const std::vector<Line>& lines, std::vector<int>& strip) {
  if (lines.size() != static_cast<std::size_t>(kBlocks * (kRows + 1))) {
    return Fail(path, lines.empty() ? 1 : lines.back().number,
                "expected 4 blocks of a ruler and 9 rows, found " + std::to_string(lines.size()) +
                    " lines");
  }
  strip.assign(kRows * kColumns, 0);
  for (int block = 0; block < kBlocks; ++block) {
    const Line& ruler = lines[block * (kRows + 1)];
    std::string text = ruler.text;
    text.resize(kBlockColumns, ' ');
    if (ruler.text.size() > static_cast<std::size_t>(kBlockColumns) || text != Ruler(block))
      return Fail(path, ruler.number,
                  "the ruler does not mark columns " + std::to_string(block * kBlockColumns + 1) +
                      " to " + std::to_string((block + 1) * kBlockColumns));
    for (int y = 0; y < kRows; ++y) {
      const Line& row = lines[block * (kRows + 1) + 1 + y];
      if (row.text.size() != static_cast<std::size_t>(kBlockColumns))
        return Fail(path, row.number,
                    "a row holds 80 columns, this one " + std::to_string(row.text.size()));
      for (int c = 0; c < kBlockColumns; ++c) {
        const int index = PaletteIndex(row.text[c]);
        if (index < 0)
          return Fail(path, row.number,
                      std::string("column ") + std::to_string(c + 1) + ": '" + row.text[c] +
                          "' is neither '.' nor a hexadecimal digit (0-9, a-f)");
        strip[y * kColumns + block * kBlockColumns + c] = index;
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qor_font_strip OUT.cpp IN.txt\n");
    return 2;
  }
  const std::string in_path = argv[2];
  std::ifstream in(in_path);
  if (!in) {
    std::fprintf(stderr, "qor_font_strip: cannot read %s\n", in_path.c_str());
    return 1;
  }
  std::vector<Line> lines;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty() || text[0] == '#') continue;
    lines.push_back({number, text});
  }
  std::vector<int> strip;
  if (!Parse(in_path, lines, strip)) return 1;

  std::ostringstream out;
  out << "// The font strip as palette indices, written by qor_font_strip from font_strip.txt. Do "
         "not edit.\n#include \"qorgen/font/glyph_font.h\"\n\n"
      << "const std::array<std::uint8_t, " << strip.size() << "> FontStrip = {";
  for (std::size_t i = 0; i < strip.size(); ++i) {
    out << (i % 20 == 0 ? "\n    " : " ") << strip[i] << ",";
  }
  out << "\n};\n";
  std::ofstream file(argv[1], std::ios::binary);
  file << out.str();
  if (!file) {
    std::fprintf(stderr, "qor_font_strip: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
