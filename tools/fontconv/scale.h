#pragma once
// A first 8-row version of an 8x16 glyph, to be finished by hand: rows are dropped, never made up,
// zone by zone so that every glyph keeps the same baseline and x-height.

#include <cstdint>
#include <vector>

namespace fontconv {

// `rows` are the 16 rows of a glyph laid out as the 8x16 table has them (capitals on rows 2-11,
// small letters from row 5, descenders on rows 12-14); the result has capitals on rows 0-6, small
// letters from row 2 and descenders on row 7.
std::vector<std::uint8_t> ScaleTo8Rows(const std::vector<std::uint8_t>& rows);

}  // namespace fontconv
