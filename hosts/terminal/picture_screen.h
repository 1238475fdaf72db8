#pragma once
// The terminal host's screen when the terminal shows pictures: the VGA's own frame, composed as
// the window composes it, in the middle of the terminal, and one line of text below it.
//
// The frame is looked at once per retrace like the cells (the host's gate); it is composed only
// when its inputs changed (picture_check.h) and goes to the terminal through TerminalGraphics,
// which sends only what changed and no faster than the terminal takes it. The line below the
// picture is curses' to draw, and only when no picture is on its way, so text never lands inside
// a picture's bytes. Everything else on the terminal is left blank. A resize or a screen drawn by
// another hand (after Ctrl-Z) clears the terminal and sends everything anew.

#include <cstdint>
#include <memory>
#include <string>

#include "hosts/common/picture_check.h"
#include "hosts/terminal/graphics_probe.h"
#include "hosts/terminal/terminal_graphics.h"
#include "hosts/terminal/terminal_picture.h"
#include "pc/vga.h"

namespace pc {

class PictureScreen {
 public:
  enum class Outcome {
    kDrawn,   // the picture and its line are as the frame asks, or on their way
    kOwed,    // the terminal has not taken the last picture yet: the host looks again later
    kNoRoom,  // the frame does not fit the terminal even at its own size
  };

  // For a terminal of `kind` (kSixel or kKitty) that gave `answers`, `columns` x `lines` cells
  // now; `pixels_wide` x `pixels_high` is the window's size in pixels as the system knows it (0
  // when it does not).
  PictureScreen(GraphicsKind kind, const TerminalAnswers& answers, int columns, int lines,
                int pixels_wide, int pixels_high);

  bool Open(std::string& error) { return graphics_.Open(error); }
  GraphicsKind kind() const { return graphics_.kind(); }

  // The terminal's size changed.
  void FollowSize(int columns, int lines);
  // Everything goes out anew at the next drawing.
  void Invalidate();

  // Draws `vga` at display frame `frame`, with `line` (empty for none) in reverse below it.
  Outcome Draw(const Vga& vga, std::uint64_t frame, std::uint64_t now_us, const std::string& line);

  // When the host must wake for the picture: a blink phase that shows, or a picture owed that the
  // terminal may take by then.
  std::uint64_t NextWakeUs() const;

  // The descriptor pictures are written to, and whether bytes wait for it to take them.
  int fd() const { return graphics_.fd(); }
  bool has_queued() const { return graphics_.has_queued(); }
  void Pump() { graphics_.Pump(); }
  void TakeReply() { graphics_.TakeReply(); }
  // Before the terminal is handed back or curses writes outside Draw.
  void Leave();

  const PictureRoom& room() const { return room_; }

 private:
  TerminalGraphics graphics_;
  PictureCheck check_;
  PictureRoom room_;
  PicturePlacement placement_;
  bool is_screen_drawn_ = false;
  bool is_owed_ = false;
  std::string line_;
};

}  // namespace pc
