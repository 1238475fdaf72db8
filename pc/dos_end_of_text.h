#pragma once
// DOS's end of a text: the byte 26 (Ctrl-Z). DOS's text reads stop before it, so an art file's
// picture ends there and a SAUCE record may follow unseen; the catalogue and the renders that
// read art files without the PC stop at the same byte.

#include <cstdint>

namespace pc {

inline constexpr std::uint8_t kDosEndOfText = 26;

}  // namespace pc
