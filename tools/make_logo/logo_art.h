#pragma once
// The QOR logo as pixels and colours: drawn from letter geometry, not stored as artwork.
//
// The picture is the full 320x200 screen of mode 0x13. The logo keeps to columns 53 to 231 and
// rows 0 to 108 and to the palette indices 128 to 255; everything else is index 0, because the
// program draws its text in indices 64 to 79 below the logo.

#include <array>
#include <cstdint>

namespace logo {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 200;
inline constexpr int kLogoLeft = 53;     // first column the logo may use
inline constexpr int kLogoRight = 232;   // first column after the logo
inline constexpr int kLogoBottom = 109;  // first row after the logo
inline constexpr int kFirstLogoColour = 128;

struct Picture {
  std::array<std::uint8_t, kWidth * kHeight> pixels{};  // palette index per pixel, row by row
  std::array<std::uint8_t, 768> palette{};              // red, green, blue per entry, 0 to 63
};

// Always draws the same picture: integer palette, and only the correctly rounded operations of
// double arithmetic (+, -, *, /, sqrt) in the drawing, so the bytes do not depend on the run.
Picture DrawLogo();

}  // namespace logo
