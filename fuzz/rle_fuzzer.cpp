// Fuzzes the picture's run-length decoder: any input, cut anywhere into two calls, decodes into
// the 64 KB segment without touching memory outside it and leaves a run count of 0 to 63.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "qorgen/vga/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 0xFFFF) return 0;
  static std::array<std::uint8_t, 0x10000> segment;
  std::size_t cut = data[0] % size;
  Decoder = RleDecoder{};
  Decoder.target = segment.data();
  Decoder.output_offset = static_cast<std::uint16_t>(data[size - 1] << 8);
  Decoder.input = data + 1;
  Decoder.input_length = static_cast<std::uint16_t>(cut);
  DecodeRle();
  if (Decoder.pending_count > 63) std::abort();
  Decoder.input = data + 1 + cut;
  Decoder.input_length = static_cast<std::uint16_t>(size - 1 - cut);
  DecodeRle();
  if (Decoder.pending_count > 63) std::abort();
  return 0;
}
