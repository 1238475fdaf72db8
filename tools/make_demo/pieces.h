// The pieces of the demo art pack. Each returns the bytes of its file and the screen the console
// driver shows at its end, as AnsiPen follows it.
#pragma once

#include <string>

#include "tools/make_demo/canvas.h"

namespace make_demo {

struct Piece {
  std::string file_name;    // DOS 8.3, upper case
  std::string description;  // for the catalogue and the SAUCE title, at most 35 characters
  std::string artist;       // for the catalogue, at most 20 characters
  std::string bytes;
  Canvas screen{25};  // the last screen, 25 rows (50 for the tall piece)
};

Piece MakeLogo();
Piece MakeSkyline();
Piece MakeAbyss();
Piece MakeInfo();
Piece MakeStarfall();
Piece MakeTestCard();

}  // namespace make_demo
