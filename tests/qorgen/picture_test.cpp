// The run-length decoder and the loading of the stored picture into the frame buffer.

#include <gtest/gtest.h>

#include <vector>

#include "picture_reference.h"
#include "qorgen/vga/picture_file.h"
#include "startup_machine.h"

namespace qorgen_test {
namespace {

constexpr std::uint8_t kUntouched = 0xEE;

struct DecodeCase {
  const char* name;
  std::uint16_t start_offset;
  std::vector<std::vector<std::uint8_t>> inputs;  // one DecodeRle call each
  std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>> written;  // offset, bytes
  std::uint16_t end_offset;
  std::uint8_t pending;
};

TEST(DecodeRle, WritesLiteralsAndRunsAndCarriesACountIntoTheNextCall) {
  const DecodeCase cases[] = {
      {"a run of three", 0, {{0xC3, 0x05}}, {{0, {5, 5, 5}}}, 3, 0},
      {"a literal below 0xC0", 0, {{0x41}}, {{0, {0x41}}}, 1, 0},
      {"0xC0 and above only through a run", 0, {{0xC1, 0xC8}}, {{0, {0xC8}}}, 1, 0},
      {"a run's value byte is never a count",
       0,
       {{0x01, 0xC2, 0xC0, 0x03}},
       {{0, {0x01, 0xC0, 0xC0, 0x03}}},
       4,
       0},
      {"a count of 0 leaves the next byte a literal", 0, {{0xC0, 0x41}}, {{0, {0x41}}}, 1, 0},
      {"a count of 0 followed by a count", 0, {{0xC0, 0xC2, 0x07}}, {{0, {7, 7}}}, 2, 0},
      {"a count that ends the input writes nothing", 10, {{0x09, 0xC4}}, {{10, {9}}}, 11, 4},
      {"the next call completes it", 10, {{0xC4}, {0x07, 0x08}}, {{10, {7, 7, 7, 7, 8}}}, 15, 0},
      {"the longest run", 0, {{0xFF, 0x02}}, {{0, std::vector<std::uint8_t>(63, 2)}}, 63, 0},
      {"an empty input", 5, {{}}, {}, 5, 0},
      // The segment is 64 KB and the offset 16 bits: a run past its end goes on at offset 0.
      {"a run across the segment's end",
       65534,
       {{0xC4, 0x09}},
       {{65534, {9, 9}}, {0, {9, 9}}},
       2,
       0},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> segment(65536, kUntouched);
    Decoder = RleDecoder{};
    Decoder.target = segment.data();
    Decoder.output_offset = c.start_offset;
    for (const auto& input : c.inputs) {
      Decoder.input = input.data();
      Decoder.input_length = static_cast<std::uint16_t>(input.size());
      DecodeRle();
    }
    std::vector<std::uint8_t> expected(65536, kUntouched);
    for (const auto& [offset, bytes] : c.written)
      std::copy(bytes.begin(), bytes.end(), expected.begin() + offset);
    EXPECT_EQ(segment, expected);
    EXPECT_EQ(Decoder.output_offset, c.end_offset);
    EXPECT_EQ(Decoder.pending_count, c.pending);
  }
}

using ShowPictureTest = QorgenMachine;

TEST_F(ShowPictureTest, LoadsThePictureEightPixelsOnAndLeavesTheRestOfTheSegment) {
  auto frame = Frame();
  std::fill(frame.begin(), frame.end(), kUntouched);
  ShowPicture();

  const auto file = PictureFile();
  const std::vector<std::uint8_t> loaded = LoadedPicture(file);
  const std::vector<std::uint8_t> stored = StoredPicture(file);
  ASSERT_EQ(stored.size(), 64000u);
  ASSERT_LE(loaded.size(), 64000u);
  RecordProperty("pixels_written", static_cast<int>(loaded.size()));

  EXPECT_TRUE(std::equal(loaded.begin(), loaded.end(), frame.begin()));
  EXPECT_TRUE(std::all_of(frame.begin() + loaded.size(), frame.end(),
                          [](std::uint8_t v) { return v == kUntouched; }));
  // What the loader leaves unwritten is black in the stored picture too.
  EXPECT_TRUE(std::all_of(stored.end() - (64000 - loaded.size() + kLoaderShift), stored.end(),
                          [](std::uint8_t v) { return v == 0; }));
  // The first shown pixel is black, and row 0's logo starts 8 columns right of its stored place.
  EXPECT_EQ(frame[0], 0);
  const auto first_lit = [](auto begin, auto end) {
    return std::find_if(begin, end, [](auto v) { return v != 0; });
  };
  const auto stored_row0 = first_lit(stored.begin(), stored.begin() + 320) - stored.begin();
  const auto shown_row0 = first_lit(frame.begin(), frame.begin() + 320) - frame.begin();
  ASSERT_LT(stored_row0, 320);
  EXPECT_EQ(shown_row0, stored_row0 + 8);
  EXPECT_EQ(Decoder.output_offset, loaded.size());
}

TEST_F(ShowPictureTest, TakesItsWorkBufferFromTheHeapOnce) {
  ShowPicture();
  // The buffer is 65,521 bytes: the heap has that much less.
  EXPECT_EQ(machine_.AllocateHeap(pc::Pc::kDefaultHeapBytes - 65'521 + 1), nullptr);
  EXPECT_NE(machine_.AllocateHeap(pc::Pc::kDefaultHeapBytes - 65'521), nullptr);
}

class SmallHeap : public QorgenMachine {
 protected:
  SmallHeap() : QorgenMachine(65'520) {}
};

TEST_F(SmallHeap, NoRoomForTheWorkBufferIsRunTimeError203) {
  auto frame = Frame();
  std::fill(frame.begin(), frame.end(), kUntouched);
  EXPECT_EQ(ExitCodeOf([] { ShowPicture(); }), 203);
  ASSERT_EQ(host_.console_lines.size(), 1u);
  EXPECT_TRUE(host_.console_lines[0].starts_with("Runtime error 203 at "))
      << host_.console_lines[0];
  EXPECT_EQ(frame[100], kUntouched);
}

}  // namespace
}  // namespace qorgen_test
