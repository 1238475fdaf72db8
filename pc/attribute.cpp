#include "pc/attribute.h"

namespace pc {

void AttributeController::Reset() {
  static constexpr std::array<std::uint8_t, 16> kDefaults = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05,
                                                             0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B,
                                                             0x3C, 0x3D, 0x3E, 0x3F};
  palette_ = kDefaults;
  mode_control_ = 0x0C;  // line graphics and blink, as mode 3 sets them
  colour_select_ = 0;
  expecting_index_ = true;
}

void AttributeController::WritePort(std::uint8_t value) {
  if (expecting_index_) {
    index_ = value & 0x1F;
  } else if (index_ < 0x10) {
    palette_[index_] = value & 0x3F;
  } else if (index_ == 0x10) {
    mode_control_ = value;
  } else if (index_ == 0x14) {
    colour_select_ = value & 0x0F;
  }
  expecting_index_ = !expecting_index_;
}

std::uint8_t AttributeController::ReadData() const {
  if (index_ < 0x10) return palette_[index_];
  if (index_ == 0x10) return mode_control_;
  if (index_ == 0x14) return colour_select_;
  return 0;
}

}  // namespace pc
