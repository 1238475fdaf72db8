/*
 * Keeps a position in rows above the live screen and, when it is not zero, composes a page from
 * history rows followed by live ones. Scroll and Shown first call Follow, which fits the position
 * to the history as it is now. Mark and Note only read the position, so they match the picture
 * once one of those calls has brought it up to date.
 */
#include "hosts/common/history_view.h"

#include <algorithm>
#include <cstring>

namespace pc {

int HistoryView::MostRowsBack(const Vga& live) const {
  const TextHistory* history = live.history();
  if (history == nullptr || live.is_graphics_mode()) return 0;
  return static_cast<int>(history->rows());
}

void HistoryView::Follow(const Vga& live) {
  const TextHistory* history = live.history();
  std::uint64_t clears = history != nullptr ? history->clears() : 0;
  // Comparing clear counts also catches a history that was cleared and has filled again since the
  // last call.
  if (clears != clears_seen_ || live.is_graphics_mode()) rows_back_ = 0;
  clears_seen_ = clears;
  rows_back_ = std::min(rows_back_, MostRowsBack(live));
}

void HistoryView::Move(const Vga& live, HistoryMove move) {
  // At least 1, so that a one-row screen still moves.
  const int page = std::max(1, live.text_rows() - 1);
  switch (move) {
    case HistoryMove::kPageBack:
      Scroll(live, page);
      break;
    case HistoryMove::kPageForward:
      Scroll(live, -page);
      break;
    case HistoryMove::kOldest:
      // Records the clear count before the jump; with a stale count the next Follow would undo it.
      Follow(live);
      rows_back_ = MostRowsBack(live);
      break;
    case HistoryMove::kLive:
      rows_back_ = 0;
      break;
  }
}

void HistoryView::Scroll(const Vga& live, int rows) {
  Follow(live);
  rows_back_ = std::clamp(rows_back_ + rows, 0, MostRowsBack(live));
}

const Vga& HistoryView::Shown(const Vga& live) {
  Follow(live);
  // Past this line the position is above zero, which Follow allows only with a history present, so
  // the pointer below can be followed.
  if (rows_back_ == 0) return live;
  if (!view_) view_ = std::make_unique<Vga>();
  *view_ = live;
  view_->set_history(nullptr);
  // The shown page, from the top: the last `rows_back_` history rows that fit, then the live
  // screen's rows from its top.
  const TextHistory& history = *live.history();
  const int rows = live.text_rows();
  auto page = view_->visible_text();
  auto shown = live.visible_text();
  const int kept = static_cast<int>(history.rows());
  for (int row = 0; row < rows; ++row) {
    // With 100 rows kept, 10 back and 25 shown, lines run from 90 to 114: ten history rows, then
    // live rows 0 to 14.
    int line = kept - rows_back_ + row;  // in the long page: history rows, then the live ones
    std::uint8_t* to = page.data() + static_cast<std::size_t>(row) * TextHistory::kRowBytes;
    if (line < kept) {
      auto from = history.Row(static_cast<std::size_t>(line));
      std::memcpy(to, from.data(), from.size());
    } else {
      std::memcpy(to, shown.data() + static_cast<std::size_t>(line - kept) * TextHistory::kRowBytes,
                  TextHistory::kRowBytes);
    }
  }
  // No cursor over the past: a start line below the end line hides it.
  view_->crtc().cursor_start = 0x20;
  return *view_;
}

std::string HistoryView::Mark(const Vga& live) const {
  const int kept = MostRowsBack(live);
  const int rows = live.text_rows();
  // Counted from 1: 117 kept and 117 back gives 1, and a live view gives 118.
  const int first = kept - rows_back_ + 1;
  return "rows " + std::to_string(first) + "-" + std::to_string(first + rows - 1) + " of " +
         std::to_string(kept + rows);
}

std::string HistoryView::Note(const Vga& live, std::string_view keys) const {
  const int kept = MostRowsBack(live);
  if (rows_back_ > 0 && kept > 0) return "looking back, " + Mark(live);
  if (kept == 0) return {};
  std::string note = std::to_string(kept) + (kept == 1 ? " row" : " rows") + " above; ";
  note += keys;
  note += " looks back";
  return note;
}

}  // namespace pc
