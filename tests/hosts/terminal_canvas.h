#pragma once
// What a terminal that shows pictures would show of the bytes a program sent it, as pixels: sixel
// pictures decoded (libsixel's decoder) and painted where the cursor stood, kitty graphics
// decoded by the small reader of the protocol here (chunks, base64, zlib, RGB; images
// transmitted and placed, deleted one by one or all at once) and laid over them, the last placed
// on top. Text is not drawn: the cells stay as the pictures left them. Anything the reader does
// not know of the protocol is an error, for a test to report.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "pc/frame.h"

namespace terminal_test {

class TerminalCanvas {
 public:
  TerminalCanvas(int columns, int lines, int cell_width, int cell_height);

  // Takes the next bytes of the terminal's output; a sequence may be cut anywhere.
  void Feed(std::string_view bytes);

  // The screen's pixels in the rectangle given, kitty's placement over the sixel pictures.
  pc::Image Pixels(int x, int y, int width, int height) const;

  // The kitty images placed, and the one on top with where it is.
  int placements() const { return static_cast<int>(images_.size()); }
  const pc::Image& Placed() const;
  int placement_line() const;
  int placement_column() const;

  int sixel_pictures() const { return sixel_pictures_; }
  int kitty_commands() const { return kitty_commands_; }
  const std::string& error() const { return error_; }

 private:
  void Control(std::string_view sequence);
  void Sixel(std::string_view sequence);
  void Kitty(std::string_view body);

  int columns_, lines_, cell_width_, cell_height_;
  pc::Image screen_;
  std::string pending_;
  int line_ = 0, column_ = 0;
  int saved_line_ = 0, saved_column_ = 0;
  // kitty: the chunks of the command on its way, and the image
  std::string kitty_keys_;
  std::string kitty_payload_;
  bool is_kitty_partial_ = false;
  struct Placement {
    pc::Image image;
    int line = 0, column = 0;
    int order = 0;
  };
  std::map<int, Placement> images_;  // by image id
  int placed_ = 0;
  const Placement* Top() const;
  int sixel_pictures_ = 0;
  int kitty_commands_ = 0;
  std::string error_;
};

}  // namespace terminal_test
