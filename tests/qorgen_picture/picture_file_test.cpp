// The embedded logo picture, checked as a file: the PCX header, run-length lines that a loader
// without a header reader decodes correctly, the colours the program's palettes allow, and the
// black areas where the program draws its text. The decoder here is the checker's own.

#include "qorgen/vga/picture_file.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kPaletteBytes = 769;  // marker and 256 entries

int Word(std::span<const std::uint8_t> file, std::size_t at) {
  return file[at] | (file[at + 1] << 8);
}

struct Decoded {
  std::vector<std::uint8_t> pixels;
  std::string fault;  // empty when the data is sound
};

// Decodes run-length lines of width pixels: a byte below 0xC0 is one pixel, 0xC0 + n and a value
// byte are n pixels. Every line must end on a run boundary, no run may be empty (the program's
// loader would read the value byte of an empty run as a new byte), and the data must hold exactly
// height lines.
Decoded DecodeLines(std::span<const std::uint8_t> data, int width, int height) {
  Decoded out;
  const std::size_t total = static_cast<std::size_t>(width) * height;
  std::size_t i = 0;
  while (i < data.size()) {
    if (out.pixels.size() == total) {
      out.fault = "bytes after the last line at " + std::to_string(i);
      return out;
    }
    std::size_t count = 1;
    std::uint8_t value = data[i];
    if (value >= 0xC0) {
      count = value - 0xC0u;
      if (count == 0) {
        out.fault = "empty run at " + std::to_string(i);
        return out;
      }
      if (i + 1 == data.size()) {
        out.fault = "count byte without a value at the end";
        return out;
      }
      value = data[i + 1];
      ++i;
    }
    const std::size_t column = out.pixels.size() % static_cast<std::size_t>(width);
    if (column + count > static_cast<std::size_t>(width)) {
      out.fault = "run crosses the end of line " +
                  std::to_string(out.pixels.size() / static_cast<std::size_t>(width));
      return out;
    }
    out.pixels.insert(out.pixels.end(), count, value);
    ++i;
  }
  if (out.pixels.size() != total) out.fault = "data ends inside the picture";
  return out;
}

std::span<const std::uint8_t> RunLengthData(std::span<const std::uint8_t> file) {
  return file.subspan(kHeaderBytes, file.size() - kHeaderBytes - kPaletteBytes);
}

std::vector<std::uint8_t> Pixels() {
  const Decoded d = DecodeLines(RunLengthData(PictureFile()), kWidth, kHeight);
  EXPECT_EQ(d.fault, "");
  return d.pixels;
}

TEST(PictureDecoder, RejectsMalformedLines) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> data;
    bool sound;
  };
  // Lines of 4 pixels, 2 lines.
  const Case cases[] = {
      {"two runs", {0xC4, 0x00, 0xC2, 0x81, 0x05, 0xC1, 0xC8}, true},
      {"run across the line end", {0xC3, 0x00, 0xC3, 0x00, 0x01, 0x02}, false},
      {"empty run", {0xC4, 0x00, 0xC0, 0x41, 0xC4, 0x00}, false},
      {"one line short", {0xC4, 0x00}, false},
      {"bytes after the last line", {0xC4, 0x00, 0xC4, 0x00, 0x00}, false},
      {"count byte at the end", {0xC4, 0x00, 0xC3, 0x00, 0xC1}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeLines(c.data, 4, 2).fault.empty(), c.sound) << c.what;
  }
  EXPECT_EQ(DecodeLines(cases[0].data, 4, 2).pixels,
            (std::vector<std::uint8_t>{0, 0, 0, 0, 0x81, 0x81, 0x05, 0xC8}));
}

TEST(PictureFile, HeaderHoldsTheFixedFields) {
  const std::span<const std::uint8_t> file = PictureFile();
  ASSERT_GT(file.size(), kHeaderBytes + kPaletteBytes);
  struct Field {
    const char* name;
    std::size_t at;
    int value;
    bool is_word;
  };
  const Field fields[] = {
      {"manufacturer", 0, 10, false},
      {"version", 1, 5, false},
      {"encoding", 2, 1, false},
      {"bits per pixel", 3, 8, false},
      {"x min", 4, 0, true},
      {"y min", 6, 0, true},
      {"x max", 8, 319, true},
      {"y max", 10, 199, true},
      {"h resolution", 12, 320, true},
      {"v resolution", 14, 200, true},
      {"reserved", 64, 0, false},
      {"planes", 65, 1, false},
      {"bytes per line", 66, 320, true},
      {"palette information", 68, 1, true},
      {"screen width", 70, 320, true},
      {"screen height", 72, 200, true},
  };
  for (const Field& f : fields) {
    EXPECT_EQ(f.is_word ? Word(file, f.at) : file[f.at], f.value) << f.name;
  }
  for (std::size_t at = 16; at < 64; ++at) EXPECT_EQ(file[at], 0) << "16-colour palette " << at;
  for (std::size_t at = 74; at < 128; ++at) EXPECT_EQ(file[at], 0) << "filler " << at;
}

TEST(PictureFile, RunLengthDataIsExactlyOneScreenOfWholeLines) {
  const std::span<const std::uint8_t> data = RunLengthData(PictureFile());
  ASSERT_GE(data.size(), 2u);
  // The loader skips the first byte and keeps the second as a pixel: it must be a black run.
  EXPECT_EQ(data[0], 0xF5);
  EXPECT_EQ(data[1], 0x00);
  const Decoded d = DecodeLines(data, kWidth, kHeight);
  EXPECT_EQ(d.fault, "");
  EXPECT_EQ(d.pixels.size(), 64000u);
}

TEST(PictureFile, UsesOnlyBlackAndTheLogoColours) {
  const std::vector<std::uint8_t> pixels = Pixels();
  ASSERT_EQ(pixels.size(), 64000u);
  std::size_t logo_pixels = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    ASSERT_TRUE(pixels[i] == 0 || pixels[i] >= 128)
        << "index " << int{pixels[i]} << " at column " << i % kWidth << ", row " << i / kWidth;
    if (pixels[i] != 0) ++logo_pixels;
  }
  EXPECT_GT(logo_pixels, 5000u) << "the logo is missing";
}

TEST(PictureFile, TextAreasAreBlack) {
  const std::vector<std::uint8_t> pixels = Pixels();
  ASSERT_EQ(pixels.size(), 64000u);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool is_logo_area = x >= 53 && x <= 231 && y <= 108;
      if (!is_logo_area) {
        ASSERT_EQ(pixels[static_cast<std::size_t>(y * kWidth + x)], 0)
            << "column " << x << ", row " << y;
      }
    }
  }
}

TEST(PictureFile, PaletteFollowsTheMarkerInEightBitSteps) {
  const std::span<const std::uint8_t> file = PictureFile();
  ASSERT_GT(file.size(), kPaletteBytes);
  EXPECT_EQ(file[file.size() - kPaletteBytes], 0x0C);
  const std::span<const std::uint8_t> palette = file.last(768);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    EXPECT_EQ(palette[i] % 4, 0) << "byte " << i;
    if (i < 128 * 3) {
      EXPECT_EQ(palette[i], 0) << "entry " << i / 3 << " is not black";
    }
  }
}

// The program's loader reads no header: 60 zero bytes, then the run-length data from its second
// byte, as many bytes in all as the file has less header and palette; a count byte at the end
// stays pending. So the picture must come out shifted by 8 pixels, within the frame buffer, with
// nothing but black in what the loader never reads.
TEST(PictureFile, LoaderWithoutHeaderShowsThePictureShifted) {
  const std::span<const std::uint8_t> file = PictureFile();
  const std::vector<std::uint8_t> pixels = Pixels();
  ASSERT_EQ(pixels.size(), 64000u);
  const std::size_t length = file.size() - kHeaderBytes - kPaletteBytes;
  ASSERT_GT(length, 60u);
  std::vector<std::uint8_t> input(60, 0);
  const std::span<const std::uint8_t> rest = file.subspan(kHeaderBytes + 1, length - 60);
  input.insert(input.end(), rest.begin(), rest.end());

  std::vector<std::uint8_t> screen;
  int pending = 0;
  for (std::uint8_t b : input) {
    if (pending > 0) {
      screen.insert(screen.end(), static_cast<std::size_t>(pending), b);
      pending = 0;
    } else if (b < 0xC0) {
      screen.push_back(b);
    } else {
      pending = b - 0xC0;
    }
  }
  ASSERT_LE(screen.size(), 64000u);
  constexpr std::size_t kShift = 8;
  for (std::size_t i = 0; i < 64000; ++i) {
    const std::uint8_t shown = i < screen.size() ? screen[i] : 0;
    const std::uint8_t stored = i < kShift ? 0 : pixels[i - kShift];
    ASSERT_EQ(shown, stored) << "screen offset " << i;
  }
  for (std::size_t i = 64000 - kShift; i < 64000; ++i) EXPECT_EQ(pixels[i], 0);
}

TEST(PictureFile, EmbedsTheFileOfTheRepository) {
  std::ifstream in(QOR_PICTURE_SOURCE, std::ios::binary);
  ASSERT_TRUE(in) << QOR_PICTURE_SOURCE;
  const std::vector<std::uint8_t> stored{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
  const std::span<const std::uint8_t> embedded = PictureFile();
  EXPECT_EQ(std::vector<std::uint8_t>(embedded.begin(), embedded.end()), stored);
}

}  // namespace
