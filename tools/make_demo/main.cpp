// qor_make_demo DIR [--screens DIR2]
// Draws the demo art pack and writes its files and the catalogue CONFIG.DAT into DIR. With
// --screens, also writes into DIR2 the screen each file leaves (NAME.bin, character and
// attribute per cell), for comparing with a console that renders the files.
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

  std::string catalogue;
  for (const Piece& piece : pieces) {
    if (piece.description.size() > 41 || piece.artist.size() > 20) {
      std::cerr << piece.file_name << ": catalogue text too long\n";
      return 1;
    }
    catalogue += CatalogueLine(piece);
    if (!Write(dir + "/" + piece.file_name, piece.bytes)) {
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
