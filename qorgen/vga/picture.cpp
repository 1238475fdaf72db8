// The picture stored in the program: a 320x200, 256-colour PCX file decoded into the frame
// buffer at segment 0xA000 through a work buffer taken from the heap.

#include "qorgen/vga/picture.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "qorgen/services/services.h"
#include "qorgen/vga/picture_file.h"

namespace {

constexpr std::uint32_t kWorkBufferBytes = 65'521;
constexpr std::size_t kLeadingZeros = 60;
constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kPaletteBytes = 1 + 768;  // marker 0x0C and the 256 colours
constexpr std::uint8_t kCountFlag = 0xC0;

// The target is a 64 KB segment: an offset that passes its end wraps to its start, as a 16-bit
// offset register does.
void Fill(std::uint8_t* segment, std::uint16_t offset, std::uint8_t value, std::uint8_t count) {
  const std::size_t to_end = 0x10000u - offset;
  const std::size_t first = std::min<std::size_t>(count, to_end);
  std::fill_n(segment + offset, first, value);
  std::fill_n(segment, count - first, value);
}

}  // namespace

RleDecoder Decoder;

void ShowPicture() {
  std::uint8_t* buffer = GetHeapBlock(kWorkBufferBytes);
  std::fill_n(buffer, kLeadingZeros, 0);
  // The loader's numbers follow from the file's length: the input is the run-length data less
  // its first byte, behind the leading zeros, so the first run's count byte is never read.
  const std::span<const std::uint8_t> file = PictureFile();
  const std::size_t input_length = file.size() - kHeaderBytes - kPaletteBytes;
  std::copy_n(file.begin() + kHeaderBytes + 1, input_length - kLeadingZeros,
              buffer + kLeadingZeros);
  Decoder.input = buffer;
  Decoder.input_length = static_cast<std::uint16_t>(input_length);
  Decoder.output_offset = 0;
  Decoder.pending_count = 0;
  DecodeRle();
}

void DecodeRle() {
  for (std::uint16_t i = 0; i < Decoder.input_length; ++i) {
    const std::uint8_t b = Decoder.input[i];
    if (Decoder.pending_count > 0) {
      Fill(Decoder.target, Decoder.output_offset, b, Decoder.pending_count);
      Decoder.output_offset =
          static_cast<std::uint16_t>(Decoder.output_offset + Decoder.pending_count);
      Decoder.pending_count = 0;
    } else if (b < kCountFlag) {
      Decoder.target[Decoder.output_offset] = b;
      ++Decoder.output_offset;
    } else {
      Decoder.pending_count = b - kCountFlag;
    }
  }
}
