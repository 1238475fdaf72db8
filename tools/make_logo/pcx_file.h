#pragma once
// The logo picture as a 320x200, 256-colour PCX file of version 5, in the one form the program's
// loader can take: a fixed header, run-length lines that begin with a run of 53 black pixels,
// then the marker 0x0C and the palette in 8-bit components.

#include <cstdint>
#include <vector>

#include "tools/make_logo/logo_art.h"

namespace logo {

// The run-length data of the picture: each line alone, the margins left of column 53 and from
// column 232 on as runs of their own, runs of at most 63, and every value of 0xC0 or more as a
// run, since a byte that high would read as a count.
std::vector<std::uint8_t> EncodeRuns(const Picture& picture);

// The complete file: 128-byte header, EncodeRuns, 0x0C, 768 palette bytes (6-bit value * 4).
std::vector<std::uint8_t> EncodePcx(const Picture& picture);

}  // namespace logo
