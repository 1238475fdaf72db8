#pragma once
// Looking back through the text history: what the window and the terminal show when the user
// moves the view up from the live screen, and the keys that move it.
//
// The view stands `rows_back` rows above the live screen, over the rows the history kept and
// the live screen below them, as if the piece were one long page. At 0 it is the live screen and
// the host draws the PC as it is. Otherwise the host draws a copy of the VGA state whose shown
// page holds the rows looked at, with the cursor off; the composers are the same, so colours,
// fonts and blinking look as they did. The program never sees any of it: the keys that move the
// view (Shift+PgUp/PgDn, Shift+Home/End, the mouse wheel) never reach it, any other key returns
// the view to the live screen and then goes to the program as usual. A mode set or a whole-screen
// clear (the history starting anew) or a graphics mode also returns it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pc/vga.h"

namespace pc {

enum class HistoryMove { kPageBack, kPageForward, kOldest, kLive };

class HistoryView {
 public:
  static constexpr int kWheelRows = 3;  // rows per notch of the mouse wheel

  bool is_live() const { return rows_back_ == 0; }
  int rows_back() const { return rows_back_; }

  // Moves the view; a page is the screen's height less one row, so one row stays in sight.
  void Move(const Vga& live, HistoryMove move);
  // Moves by `rows` (positive: back in time), as a wheel does; stops at the ends.
  void Scroll(const Vga& live, int rows);
  void ToLive() { rows_back_ = 0; }

  // The VGA state to draw: `live` itself when live, else the copy showing the rows looked at.
  const Vga& Shown(const Vga& live);
  // Where the view is, for a window title or a status line: "rows 1-25 of 142".
  std::string Mark(const Vga& live) const;
  // What a host says beside the picture so that a tall piece's top is not missed: nothing while
  // the history is empty and the view live; "117 rows above; `keys` looks back" while live;
  // "looking back, rows 1-25 of 142" while not.
  std::string Note(const Vga& live, std::string_view keys) const;
  // The rows the history holds now (none in a graphics mode).
  int kept_rows(const Vga& live) const { return MostRowsBack(live); }

 private:
  // Back to live when the history started anew or the screen is not text.
  void Follow(const Vga& live);
  int MostRowsBack(const Vga& live) const;

  int rows_back_ = 0;
  std::uint64_t clears_seen_ = 0;
  std::unique_ptr<Vga> view_;
};

}  // namespace pc
