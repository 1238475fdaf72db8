// Making the font tables: qor_fontconv convert takes each code's glyph from the first console font
// that shows the code's character, keeping the table's headers; qor_fontconv correct sets the
// glyphs that differ from a picture of the chart to the picture's dots; and qor_fontcheck tells
// a chart picture that matches from one that does not.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/png_file.h"
#include "pc/frame.h"
#include "tools/fontcheck/chart.h"
#include "tools/fonttable/font_table.h"

namespace {

namespace fs = std::filesystem;

class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "qor-fontconv-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path operator/(const std::string& name) const { return dir_ / name; }

 private:
  fs::path dir_;
};

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Result {
  int status = -1;
  std::string output;  // standard output and error
};

Result RunTool(const std::string& command, const fs::path& log) {
  Result result;
  int raw = std::system((command + " >" + log.string() + " 2>&1").c_str());
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.output = ReadFile(log);
  return result;
}

// A PSF font of version 1: 256 glyphs 16 rows high, glyph g all rows `g`, and for each glyph the
// characters it shows, the first of them maybe followed by a sequence (which must not count).
std::string PsfFont(const std::vector<std::vector<std::uint16_t>>& characters) {
  std::string bytes = {0x36, 0x04, 0x02, 16};
  for (int glyph = 0; glyph < 256; ++glyph) bytes += std::string(16, static_cast<char>(glyph));
  for (int glyph = 0; glyph < 256; ++glyph) {
    std::vector<std::uint16_t> list;
    if (glyph < static_cast<int>(characters.size())) list = characters[glyph];
    list.push_back(0xFFFF);
    for (std::uint16_t c : list) {
      bytes += static_cast<char>(c & 0xFF);
      bytes += static_cast<char>(c >> 8);
    }
  }
  return bytes;
}

fonttable::Table ReadTable(const fs::path& path, int height) {
  fonttable::ParseResult parsed = fonttable::ParseTable(ReadFile(path), height);
  EXPECT_TRUE(parsed.table) << parsed.line << ": " << parsed.message;
  return parsed.table ? *parsed.table : fonttable::Table{};
}

std::vector<std::uint8_t> Rows(int height, std::uint8_t value) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(height), value);
}

TEST(FontConv, ConvertTakesEachCodeFromTheFirstFontThatShowsItsCharacter) {
  Scratch scratch;
  fs::copy_file(QOR_SOURCE_DIR "/pc/fonts/font8x16.txt", scratch / "table.txt");
  // Font a: glyph 1 shows U+2502 (0xB3); glyph 2 U+00E9 (0x82) and, in a sequence, U+0041;
  // glyph 3 U+0041 ('A'). Font b: glyph 4 U+0041 too, glyph 5 U+2591 (0xB0).
  WriteFile(scratch / "a.psf", PsfFont({{}, {0x2502}, {0x00E9, 0xFFFE, 0x0041, 0x0301}, {0x0041}}));
  WriteFile(scratch / "b.psf", PsfFont({{}, {}, {}, {}, {0x0041}, {0x2591}}));
  Result run = RunTool(QOR_FONTCONV " convert 16 " + (scratch / "table.txt").string() + " " +
                           (scratch / "a.psf").string() + " " + (scratch / "b.psf").string(),
                       scratch / "log");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("4 glyphs converted, 249 found in none of the fonts"),
            std::string::npos)
      << run.output;

  fonttable::Table table = ReadTable(scratch / "table.txt", 16);
  struct Case {
    int code;
    std::uint8_t rows;  // every row; 0 for a blank glyph
  };
  const Case cases[] = {{0xB3, 1}, {0x82, 2}, {'A', 3}, {0xB0, 5}, {'B', 0}, {0xDB, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(table.glyphs[c.code].rows, Rows(16, c.rows)) << c.code;
  }
  // The headers and their names stay; the header comment says where the glyphs came from.
  EXPECT_EQ(fonttable::HeaderLine(0xB3, table.glyphs[0xB3]),
            "0xB3 U+2502 BOX DRAWINGS LIGHT VERTICAL");
  std::string comments;
  for (const std::string& line : table.comments) comments += line + "\n";
  EXPECT_NE(comments.find("  a.psf: 3 glyphs\n  b.psf: 1 glyphs\n"), std::string::npos) << comments;
  EXPECT_NE(comments.find("0x3F 0x40 0x42"), std::string::npos) << comments;
}

TEST(FontConv, ConvertRefusesWhatItCannotUseAndLeavesTheTable) {
  Scratch scratch;
  fs::copy_file(QOR_SOURCE_DIR "/pc/fonts/font8x8.txt", scratch / "table.txt");
  std::string before = ReadFile(scratch / "table.txt");
  std::string no_table = PsfFont({});
  no_table[2] = 0x00;  // no character table
  struct Case {
    const char* name;
    std::string font;
    const char* message;
  };
  const Case cases[] = {
      {"tall.psf", PsfFont({{0x0041}}), "the font is 16 rows high, not 8"},
      {"plain.txt", "not a font at all", "not a PSF font of version 1"},
      {"untabled.psf", no_table, "the font has no table of the characters its glyphs show"},
      {"short.psf", PsfFont({}).substr(0, 2000), "the glyphs run past the end of the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(scratch / c.name, c.font);
    Result run = RunTool(QOR_FONTCONV " convert 8 " + (scratch / "table.txt").string() + " " +
                             (scratch / c.name).string(),
                         scratch / "log");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(c.name), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(ReadFile(scratch / "table.txt"), before);
  }
}

// A picture of the chart as the check reads it: light grey dots of `glyph(code)` on black, the
// ninth dot repeating the eighth for 0xC0-0xDF.
template <typename GlyphOf>
pc::Image ChartPicture(int height, GlyphOf glyph) {
  pc::Image image;
  image.width = 80 * fontcheck::kCellWidth;
  image.height = fontcheck::kChartRows * height;
  image.rgb.assign(static_cast<std::size_t>(image.width * image.height * 3), 0);
  for (int code = 0; code < 256; ++code) {
    fontcheck::Cell cell = fontcheck::CellOf(code);
    std::vector<std::uint8_t> rows = glyph(code);
    for (int y = 0; y < height; ++y) {
      unsigned bits = rows[static_cast<std::size_t>(y)];
      unsigned nine = bits << 1 | ((code >= 0xC0 && code <= 0xDF) ? (bits & 1) : 0u);
      for (int x = 0; x < fontcheck::kCellWidth; ++x) {
        if (!((nine >> (8 - x)) & 1)) continue;
        std::size_t at = (static_cast<std::size_t>(cell.row * height + y) * 720 +
                          static_cast<std::size_t>(cell.column * 9 + x)) *
                         3;
        image.rgb[at] = image.rgb[at + 1] = image.rgb[at + 2] = 0xAA;
      }
    }
  }
  return image;
}

TEST(FontConv, CorrectSetsTheGlyphsThatDifferFromThePictureAndTheCheckSeesThem) {
  Scratch scratch;
  fs::copy_file(QOR_SOURCE_DIR "/pc/fonts/font8x8.txt", scratch / "table.txt");
  fonttable::Table original = ReadTable(scratch / "table.txt", 8);
  // The picture differs from the table in 0x41, 0xC4 and 0x0A (a code the viewer cannot show).
  auto changed = [&](int code) {
    std::vector<std::uint8_t> rows = original.glyphs[code].rows;
    if (code == 0x41 || code == 0xC4 || code == 0x0A) rows[3] ^= 0x81;
    return rows;
  };
  std::string error;
  ASSERT_TRUE(pc::WritePng((scratch / "vga.png").string(), ChartPicture(8, changed), error))
      << error;
  ASSERT_TRUE(pc::WritePng((scratch / "ours.png").string(),
                           ChartPicture(8, [&](int code) { return original.glyphs[code].rows; }),
                           error))
      << error;

  Result check = RunTool(QOR_FONTCHECK " compare 8 " + (scratch / "vga.png").string() + " " +
                             (scratch / "ours.png").string(),
                         scratch / "log");
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.output.find("8x8 font: 244 of 246 codes show the VGA's dots; these differ: "
                              "0x41 0xC4\n"),
            std::string::npos)
      << check.output;
  Result same = RunTool(QOR_FONTCHECK " compare 8 " + (scratch / "ours.png").string() + " " +
                            (scratch / "ours.png").string(),
                        scratch / "log");
  EXPECT_EQ(same.status, 0);
  EXPECT_NE(same.output.find("8x8 font: 246 of 246 codes show the VGA's dots\n"), std::string::npos)
      << same.output;

  Result run = RunTool(QOR_FONTCONV " correct 8 " + (scratch / "table.txt").string() + " " +
                           (scratch / "vga.png").string(),
                       scratch / "log");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("3 glyphs corrected\n  0x0A 0x41 0xC4\n"), std::string::npos)
      << run.output;
  fonttable::Table table = ReadTable(scratch / "table.txt", 8);
  for (int code = 0; code < 256; ++code) EXPECT_EQ(table.glyphs[code].rows, changed(code)) << code;
  // The header's note lists the codes corrected now with those corrected before.
  std::set<std::string> before, after;
  auto listed = [](const fonttable::Table& t, std::set<std::string>& codes) {
    bool in_note = false;
    for (const std::string& line : t.comments) {
      if (line.rfind("Then every glyph", 0) == 0) in_note = true;
      std::istringstream words(line);
      std::string word;
      while (in_note && words >> word) {
        if (word.rfind("0x", 0) == 0) codes.insert(word);
      }
    }
  };
  listed(original, before);
  listed(table, after);
  before.insert({"0x0A", "0x41", "0xC4"});
  EXPECT_EQ(after, before);

  // Once the table is the picture's, correcting again changes nothing.
  std::string corrected = ReadFile(scratch / "table.txt");
  Result again = RunTool(QOR_FONTCONV " correct 8 " + (scratch / "table.txt").string() + " " +
                             (scratch / "vga.png").string(),
                         scratch / "log");
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_NE(again.output.find("0 glyphs corrected"), std::string::npos) << again.output;
  EXPECT_EQ(ReadFile(scratch / "table.txt"), corrected);
}

TEST(FontConv, CorrectRefusesAPictureWhoseNinthDotIsNotTheComposersRule) {
  Scratch scratch;
  fs::copy_file(QOR_SOURCE_DIR "/pc/fonts/font8x8.txt", scratch / "table.txt");
  std::string before = ReadFile(scratch / "table.txt");
  fonttable::Table original = ReadTable(scratch / "table.txt", 8);
  pc::Image picture = ChartPicture(8, [&](int code) { return original.glyphs[code].rows; });
  // A ninth dot beside 0xB3's first row, where the VGA leaves it blank.
  fontcheck::Cell cell = fontcheck::CellOf(0xB3);
  std::size_t at = (static_cast<std::size_t>(cell.row * 8) * 720 +
                    static_cast<std::size_t>(cell.column * 9 + 8)) *
                   3;
  picture.rgb[at] = picture.rgb[at + 1] = picture.rgb[at + 2] = 0xAA;
  std::string error;
  ASSERT_TRUE(pc::WritePng((scratch / "vga.png").string(), picture, error)) << error;
  Result run = RunTool(QOR_FONTCONV " correct 8 " + (scratch / "table.txt").string() + " " +
                           (scratch / "vga.png").string(),
                       scratch / "log");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("ninth dot differs from the frame composer's rule for:\n  0xB3\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(ReadFile(scratch / "table.txt"), before);
}

}  // namespace
