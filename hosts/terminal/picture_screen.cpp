// The terminal host's screen as a picture (picture_screen.h).

#include "hosts/terminal/picture_screen.h"

#include <curses.h>

#include <algorithm>

namespace pc {

// Fits the VGA's frame and one line of text into a terminal's cells, for both sixel and kitty.
// Each Draw places the frame in room_, stops if the terminal cannot take a picture yet, lets
// curses clear the screen or rewrite the line, and only then passes the frame to graphics_. What
// curses last drew is remembered, so an unchanged line is not written again until Invalidate.
PictureScreen::PictureScreen(GraphicsKind kind, const TerminalAnswers& answers, int columns,
                             int lines, int pixels_wide, int pixels_high)
    : graphics_(kind) {
  room_.columns = columns;
  room_.lines = lines;
  // The cell is what stays when the window changes size; the text area follows from it.
  room_.cell_width = answers.cell_width;
  room_.cell_height = answers.cell_height;
  int width = answers.text_width, height = answers.text_height;
  // Width and height are replaced as a pair, so the two never come from different sources.
  if (width <= 0 || height <= 0) {
    width = pixels_wide;
    height = pixels_high;
  }
  if (width <= 0 || height <= 0) {
    width = answers.sixel_width;
    height = answers.sixel_height;
  }
  if ((room_.cell_width <= 0 || room_.cell_height <= 0) && width > 0 && height > 0 && columns > 0 &&
      lines > 0) {
    // Rounded down: 1000 pixels over 80 columns give cells of 12.
    room_.cell_width = width / columns;
    room_.cell_height = height / lines;
  }
  if (kind == GraphicsKind::kSixel) {
    room_.max_width = answers.sixel_max_width;
    room_.max_height = answers.sixel_max_height;
  }
}

void PictureScreen::FollowSize(int columns, int lines) {
  room_.columns = columns;
  room_.lines = lines;
  Invalidate();
}

void PictureScreen::Invalidate() {
  is_screen_drawn_ = false;
  graphics_.Invalidate();
}

PictureScreen::Outcome PictureScreen::Draw(const Vga& vga, std::uint64_t frame,
                                           std::uint64_t now_us, const std::string& line) {
  const int width = vga.is_graphics_mode() ? 320 : 720;
  const int height = vga.is_graphics_mode() ? 200 : 400;
  const PicturePlacement placement = PlacePicture(room_, width, height);
  if (placement.scale < 1) {
    // The caller draws cells instead, so a picture that fits again must start from a cleared
    // screen.
    Invalidate();
    return Outcome::kNoRoom;
  }
  // Pumped first, since IsReady refuses while bytes are queued.
  graphics_.Pump();
  if (!graphics_.IsReady(now_us)) {
    is_owed_ = true;
    return Outcome::kOwed;
  }
  is_owed_ = false;
  check_.Look(vga, frame);
  if (!is_screen_drawn_ || placement != placement_) {
    werase(stdscr);
    line_.clear();
    // The erase takes the old picture too, so a band of changed rows would not be enough.
    graphics_.Invalidate();
  }
  if (!is_screen_drawn_ || placement != placement_ || line != line_) {
    wmove(stdscr, placement.status_line, 0);
    wclrtoeol(stdscr);
    if (!line.empty()) {
      wattr_set(stdscr, A_REVERSE, 0, nullptr);
      mvwaddnstr(stdscr, placement.status_line, std::max(0, placement.column), line.c_str(), COLS);
      wattr_set(stdscr, A_NORMAL, 0, nullptr);
    }
    wrefresh(stdscr);
    line_ = line;
  }
  is_screen_drawn_ = true;
  placement_ = placement;
  graphics_.Show(check_.shown(), placement, now_us);
  return Outcome::kDrawn;
}

std::uint64_t PictureScreen::NextWakeUs() const {
  std::uint64_t wake = check_.phase_change_us();
  // While bytes are queued ReadyAtUs is kNoWake, which leaves the blink phase to decide.
  if (is_owed_) wake = std::min(wake, graphics_.ReadyAtUs());
  return wake;
}

void PictureScreen::Leave() {
  graphics_.Leave();
  Invalidate();
}

}  // namespace pc
