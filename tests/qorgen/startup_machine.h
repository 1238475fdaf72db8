#pragma once
// A powered-on PC on a headless host for unit tests of qorgen's own procedures: the services
// attached, the status port selected and the decoder aimed at the frame buffer, as the program
// entry does. The recording host keeps the trace in memory and notes whether interrupts were
// enabled each time the machine idled.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "qorgen/services/services.h"
#include "qorgen/vga/palette.h"
#include "qorgen/vga/picture.h"
#include "tests/support/program_end.h"
#include "tests/support/recording_host.h"

namespace qorgen_test {

using qor_test::ExitCodeOf;
using qor_test::RecordingHost;

class QorgenMachine : public testing::Test {
 protected:
  explicit QorgenMachine(std::size_t heap_bytes = pc::Pc::kDefaultHeapBytes)
      : machine_(host_, "qorgen", heap_bytes) {
    AttachServices(machine_);
    SelectStatusPort();
    Decoder = RleDecoder{};
    Decoder.target = FrameBuffer();
  }

  // The DAC as 768 bytes.
  Palette Dac() {
    Palette p{};
    const auto& entries = machine_.ViewAfterOutput().vga().dac().entries();
    for (int i = 0; i < 256; ++i) {
      p[3 * i] = entries[i].red;
      p[3 * i + 1] = entries[i].green;
      p[3 * i + 2] = entries[i].blue;
    }
    return p;
  }

  // Puts `palette` into the DAC with one program write and forgets the trace so far.
  void LoadDac(const Palette& palette) {
    WriteDac(palette);
    host_.Forget();
  }

  std::span<std::uint8_t, 65536> Frame() { return machine_.VgaAfterOutput().frame_buffer(); }

  RecordingHost host_;
  pc::Pc machine_;
};

// What a fade from `from` to `to` costs: one DAC write per step, the largest difference over
// entries 1 to 255 plus one, at most 63.
inline int PredictedFadeWrites(const Palette& from, const Palette& to) {
  int d = 0;
  for (std::size_t b = 3; b < from.size(); ++b) d = std::max(d, std::abs(from[b] - to[b]));
  return std::min(d + 1, 63);
}

// The two start-up palettes made from the picture's: the text colours 60 to 80 hidden, or shown.
inline Palette MaskedPicturePalette() {
  Palette p = PicturePalette;
  std::fill(p.begin() + 3 * 60, p.begin() + 3 * 81, 0);
  return p;
}

}  // namespace qorgen_test
