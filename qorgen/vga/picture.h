#pragma once
// The picture stored in the program and its run-length decoder.

#include <cstdint>

// The decoder's state, kept between calls: a run whose count byte ends one input is completed by
// the next call.
struct RleDecoder {
  // The frame buffer segment, 64 KB: the offset is 16 bits and wraps at the segment's end.
  std::uint8_t* target = nullptr;
  std::uint16_t output_offset = 0;
  std::uint8_t pending_count = 0;  // 0 to 63
  const std::uint8_t* input = nullptr;
  std::uint16_t input_length = 0;
};
extern RleDecoder Decoder;

// Decodes the stored picture into the frame buffer, through a work buffer of 65,521 bytes from the
// heap (run-time error 203 when the heap cannot supply it).
void ShowPicture();
// Decodes Decoder's input into its target from the output offset on.
void DecodeRle();
