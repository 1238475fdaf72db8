#pragma once
// The picture stored in the program and its run-length decoder.

#include <cstdint>

struct RleDecoder {
  std::uint8_t* target = nullptr;      // the frame buffer
  std::uint16_t output_offset = 0;
  std::uint8_t pending_count = 0;      // 0 to 63
  const std::uint8_t* input = nullptr;
  std::uint16_t input_length = 0;
};
extern RleDecoder Decoder;

void ShowPicture();
void DecodeRle();
