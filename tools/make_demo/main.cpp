// qor_make_demo DIR [--screens DIR2]
// Draws the demo art pack and writes its files, each with its SAUCE record, and the catalogue
// CONFIG.DAT into DIR. With
// --screens, also writes into DIR2 the screen each file leaves (NAME.bin, character and
// attribute per cell), for comparing with a console that renders the files.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/make_demo/pieces.h"

namespace {

using make_demo::Piece;

// One catalogue line: the file name in columns 1-13, the description from column 19 and the
// artist from column 60, CR LF.
std::string CatalogueLine(const Piece& piece) {
  std::string line = piece.file_name;
  line.resize(18, ' ');
  line += piece.description;
  line.resize(59, ' ');
  line += piece.artist;
  return line + "\r\n";
}

// The SAUCE record every piece ends with: its catalogue description as the title, its artist,
// the group, a date, and what it is (ANSi text, 80 columns, its rows). It follows a Ctrl-Z, where
// the viewer stops, so the display is the same with it as without it. The file size counts the
// bytes before that Ctrl-Z (a piece that has its own Ctrl-Z keeps what follows it too).
std::string WithSauce(const Piece& piece, const std::string& date) {
  std::string bytes = piece.bytes;
  const bool has_own_end = bytes.find('\x1a') != std::string::npos;
  const std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
  if (!has_own_end) bytes += '\x1a';
  auto field = [&](const std::string& text, std::size_t width) {
    std::string padded = text;
    padded.resize(width, ' ');
    bytes += padded;
  };
  auto little_endian = [&](std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  const std::size_t start = bytes.size();
  bytes += "SAUCE00";
  field(piece.description, 35);
  field(piece.artist, 20);
  field("QOR", 20);
  field(date, 8);
  little_endian(size, 4);
  bytes += '\x01';  // character data
  bytes += '\x01';  // ANSi
  little_endian(make_demo::kColumns, 2);
  little_endian(static_cast<std::uint32_t>(piece.screen.rows()), 2);
  little_endian(0, 2);
  little_endian(0, 2);
  bytes += '\0';  // no comments
  bytes += '\0';  // no flags: blink as blink, 8-dot letters
  bytes += std::string(22, '\0');
  if (bytes.size() - start != 128) return {};
  return bytes;
}

bool Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

std::string ScreenBytes(const make_demo::Canvas& screen) {
  std::string bytes;
  for (int r = 1; r <= screen.rows(); ++r) {
    for (int c = 1; c <= make_demo::kColumns; ++c) {
      bytes += static_cast<char>(screen.At(r, c).code);
      bytes += static_cast<char>(screen.At(r, c).attribute);
    }
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--screens")) {
    std::cerr << "usage: qor_make_demo DIR [--screens DIR]\n";
    return 2;
  }
  const std::string dir = argv[1];
  const std::vector<Piece> pieces = {make_demo::MakeLogo(),     make_demo::MakeSkyline(),
                                     make_demo::MakeAbyss(),    make_demo::MakeInfo(),
                                     make_demo::MakeStarfall(), make_demo::MakeTestCard()};

  // Each piece's date, in the pack's month.
  const char* const dates[] = {"19940502", "19940503", "19940504",
                               "19940507", "19940505", "19940506"};
  std::string catalogue;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    // The record's title holds 35 characters, and the catalogue's description is the title.
    if (piece.description.size() > 35 || piece.artist.size() > 20) {
      std::cerr << piece.file_name << ": catalogue text too long\n";
      return 1;
    }
    catalogue += CatalogueLine(piece);
    const std::string bytes = WithSauce(piece, dates[i]);
    if (bytes.empty() || !Write(dir + "/" + piece.file_name, bytes)) {
      std::cerr << dir << "/" << piece.file_name << ": cannot be written\n";
      return 1;
    }
    if (argc == 4 &&
        !Write(std::string(argv[3]) + "/" + piece.file_name + ".bin", ScreenBytes(piece.screen))) {
      std::cerr << argv[3] << ": cannot be written\n";
      return 1;
    }
  }
  // The viewer never lists the line it reads last: an empty line closes the catalogue.
  catalogue += "\r\n";
  if (!Write(dir + "/CONFIG.DAT", catalogue)) {
    std::cerr << dir << "/CONFIG.DAT: cannot be written\n";
    return 1;
  }
  return 0;
}
