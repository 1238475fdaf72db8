#pragma once
// The VGA attribute controller, as far as text mode uses it.
//
// Port 0x3C0 (index/data flip-flop, reset by a read of 0x3DA) and 0x3C1 (data read):
//   registers 0x00-0x0F  palette: the DAC entry of each of the 16 text colours
//   register  0x10       mode control: bit 2 line graphics (9th dot of C0-DF), bit 3 blink
//   register  0x14       colour select (bits 2-3 become DAC index bits 6-7)

#include <array>
#include <cstdint>

namespace pc {

class AttributeController {
 public:
  AttributeController() { Reset(); }

  // The values a mode 3 or mode 0x13 set loads.
  void Reset();

  void WritePort(std::uint8_t value);  // port 0x3C0
  std::uint8_t ReadData() const;       // port 0x3C1
  void ResetFlipFlop() { expecting_index_ = true; }

  // The DAC entry that text colour `colour` (0-15) shows in.
  std::uint8_t dac_index(int colour) const {
    return static_cast<std::uint8_t>((palette_[colour & 15] & 0x3F) |
                                     ((colour_select_ & 0x0C) << 4));
  }
  // Characters C0-DF repeat their 8th dot into the 9th column.
  bool is_line_graphics_enabled() const { return (mode_control_ & 0x04) != 0; }
  // Attribute bit 7 blinks the character (else it is a bright background bit).
  bool is_blink_enabled() const { return (mode_control_ & 0x08) != 0; }

  void set_palette(int colour, std::uint8_t dac_entry) { palette_[colour & 15] = dac_entry & 0x3F; }
  // Bit 3 of the mode control register, as the video BIOS sets it (INT 10h AX=1003h).
  void set_blink_enabled(bool on) {
    mode_control_ = static_cast<std::uint8_t>(on ? mode_control_ | 0x08 : mode_control_ & ~0x08);
  }

 private:
  std::array<std::uint8_t, 16> palette_{};
  std::uint8_t mode_control_ = 0;
  std::uint8_t colour_select_ = 0;
  std::uint8_t index_ = 0;
  bool expecting_index_ = true;
};

}  // namespace pc
