// Halving a glyph's height (scale.h). Each zone of the 16-row cell keeps its most telling rows: a
// row that repeats its neighbour (a stem) goes before a row that differs from both (a bar), so
// strokes thin but bars stay.

#include "tools/fontconv/scale.h"

#include <bit>
#include <limits>

namespace fontconv {
namespace {

struct Zone {
  int first, last;  // source rows, inclusive
  int keep;         // how many of them the 8-row glyph has
};

// Rows 0-1 (marks above capitals) fold into the first row; 2-4 above the small letters become
// rows 0-1; the small letters' 7 rows become rows 2-6; the descender's 3 rows become row 7.
constexpr Zone kZones[] = {{0, 4, 2}, {5, 11, 5}, {12, 15, 1}};

int Difference(std::uint8_t a, std::uint8_t b) {
  return std::popcount(static_cast<unsigned>(a ^ b));
}

}  // namespace

std::vector<std::uint8_t> ScaleTo8Rows(const std::vector<std::uint8_t>& rows) {
  std::vector<std::uint8_t> out;
  for (const Zone& zone : kZones) {
    // Rows still in play, as source indices; neighbours may lie outside the zone.
    std::vector<int> kept;
    for (int y = zone.first; y <= zone.last; ++y) kept.push_back(y);
    while (static_cast<int>(kept.size()) > zone.keep) {
      std::size_t drop = 0;
      int best = std::numeric_limits<int>::max();
      for (std::size_t i = 0; i < kept.size(); ++i) {
        int y = kept[i];
        std::uint8_t row = rows[static_cast<std::size_t>(y)];
        int above = i > 0 ? kept[i - 1] : y - 1;
        int below = i + 1 < kept.size() ? kept[i + 1] : y + 1;
        int cost = std::numeric_limits<int>::max();
        if (above >= 0) cost = Difference(row, rows[static_cast<std::size_t>(above)]);
        if (below < static_cast<int>(rows.size())) {
          cost = std::min(cost, Difference(row, rows[static_cast<std::size_t>(below)]));
        }
        if (cost < best) {
          best = cost;
          drop = i;
        }
      }
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    for (int y : kept) out.push_back(rows[static_cast<std::size_t>(y)]);
  }
  return out;
}

}  // namespace fontconv
