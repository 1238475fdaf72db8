// qor_fontcheck: compares a text font of ours with the VGA's, dot for dot, cell for cell.
//
//   qor_fontcheck chart DIR
//       writes the chart of all 256 codes: DIR/CHART.BIN, screen memory for a peer renderer,
//       and DIR/CHART.ANS with the DIR/CONFIG.DAT that lists it, for the viewer.
//   qor_fontcheck compare 16|8 VGA.png OURS.png
//       compares the chart's cells in the two pictures (the peer renderer's with the VGA's font,
//       and the viewer's capture of CHART.ANS) over the codes the viewer can show that have
//       dots, all nine dots of each; lists each code that differs with both glyphs, and exits
//       with 1 if any does.
//
// check_fonts.sh runs the whole comparison for both fonts.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "tools/fontcheck/chart.h"

namespace {

int Usage() {
  std::cerr << "usage: qor_fontcheck chart DIR\n"
               "       qor_fontcheck compare 16|8 VGA.png OURS.png\n";
  return 2;
}

int Fail(const std::string& message) {
  std::cerr << "qor_fontcheck: " << message << "\n";
  return 2;
}

bool Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  return static_cast<bool>(out);
}

int Chart(const std::filesystem::path& dir) {
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  // The catalogue line: the name in columns 1 to 18, the description to column 59, the artist;
  // the viewer never lists the last line, so an empty one follows.
  std::string entry =
      "CHART.ANS         All 256 codes of the font                qor_fontcheck\r\n\r\n";
  if (!Write(dir / "CHART.BIN", fontcheck::ScreenChart()) ||
      !Write(dir / "CHART.ANS", fontcheck::AnsiChart()) || !Write(dir / "CONFIG.DAT", entry)) {
    return Fail(dir.string() + ": the chart cannot be written there");
  }
  return 0;
}

std::string Describe(int code) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%02X U+%04X", code,
                static_cast<unsigned>(pc::Cp437ToUnicode(static_cast<std::uint8_t>(code))));
  return text;
}

std::string Dots(std::uint16_t row) {
  std::string text;
  for (int x = 0; x < fontcheck::kCellWidth; ++x) text += (row & (0x100 >> x)) ? '#' : '.';
  return text;
}

int Compare(int height, const std::string& vga_path, const std::string& ours_path) {
  fontcheck::Picture vga, ours;
  std::string error;
  if (!fontcheck::ReadPicture(vga_path, vga, error) ||
      !fontcheck::ReadPicture(ours_path, ours, error)) {
    return Fail(error);
  }
  for (const auto* picture : {&vga, &ours}) {
    if (!fontcheck::FitsChart(*picture, height)) {
      return Fail((picture == &vga ? vga_path : ours_path) + ": not a chart in a font " +
                  std::to_string(height) + " rows high");
    }
  }
  int compared = 0;
  std::vector<int> differ;
  for (int code = 0; code < 256; ++code) {
    if (!fontcheck::Compared(code)) continue;
    ++compared;
    std::vector<std::uint16_t> a = fontcheck::CellDots(vga, code, height);
    std::vector<std::uint16_t> b = fontcheck::CellDots(ours, code, height);
    if (a == b) continue;
    differ.push_back(code);
    std::cout << Describe(code) << " differs:   VGA        ours\n";
    for (std::size_t y = 0; y < a.size(); ++y) {
      std::cout << "                      " << Dots(a[y]) << "  " << Dots(b[y])
                << (a[y] == b[y] ? "" : "  <") << "\n";
    }
  }
  std::cout << "8x" << height << " font: " << compared - static_cast<int>(differ.size()) << " of "
            << compared << " codes show the VGA's dots";
  if (!differ.empty()) {
    std::cout << "; these differ:";
    for (int code : differ) std::cout << " " << Describe(code).substr(0, 4);
  }
  std::cout << "\n";
  return differ.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "chart") return Chart(args[1]);
  if (args.size() == 4 && args[0] == "compare" && (args[1] == "16" || args[1] == "8")) {
    return Compare(std::stoi(args[1]), args[2], args[3]);
  }
  return Usage();
}
