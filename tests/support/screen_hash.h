#pragma once
// A fingerprint of the text screen, for telling two moments of output apart.

#include <cstddef>
#include <functional>
#include <string_view>

#include "pc/vga.h"

namespace qor_test {

inline std::size_t ScreenHash(const pc::Vga& vga) {
  auto memory = vga.text_memory();
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(memory.data()), memory.size()));
}

}  // namespace qor_test
