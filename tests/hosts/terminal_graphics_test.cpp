// The terminal's pictures, piece by piece: the answers a terminal gives read back, the choice they
// make with the setting, where the picture goes and how large, and the bytes of both picture
// languages decoded again (sixel by libsixel's own decoder, kitty graphics by the test's).

#include <gtest/gtest.h>
#include <sixel.h>

#include <string>
#include <vector>

#include "hosts/terminal/graphics_probe.h"
#include "hosts/terminal/terminal_picture.h"
#include "tests/hosts/terminal_canvas.h"

namespace pc {
namespace {

TEST(GraphicsProbe, AnswersReadBack) {
  struct Row {
    const char* what;
    std::string bytes;
    TerminalAnswers expected;
  };
  // Two replies share the same item number, 2. The first fills the current sixel geometry,
  // 480x312, and the second the largest one, 1000x1000.
  TerminalAnswers xterm_vt340;
  xterm_vt340.has_device_attributes = true;
  xterm_vt340.has_sixel = true;
  xterm_vt340.sixel_width = 480;
  xterm_vt340.sixel_height = 312;
  xterm_vt340.sixel_max_width = 1000;
  xterm_vt340.sixel_max_height = 1000;
  xterm_vt340.colour_registers = 1024;
  // The window reports give height before width: "4;400;639t" is 639 wide and 400 high, and
  // "6;20;9t" is a cell 9 wide and 20 high.
  TerminalAnswers kitty;
  kitty.has_device_attributes = true;
  kitty.has_kitty_graphics = true;
  kitty.text_width = 639;
  kitty.text_height = 400;
  kitty.cell_width = 9;
  kitty.cell_height = 20;
  TerminalAnswers plain;
  plain.has_device_attributes = true;
  // Left at its defaults: typed keys, even an arrow key's escape sequence, must not be taken for a
  // reply.
  TerminalAnswers keys_only;
  const Row rows[] = {
      {"xterm as a VT340: sixel and its geometry, no window reports",
       "\x1b[?2;0;480;312S\x1b[?2;0;1000;1000S\x1b[?1;0;1024S\x1b[?63;1;2;4;6;9;15;16;22;28c",
       xterm_vt340},
      {"kitty: the query image, the window and cell sizes",
       "\x1b_Gi=31;OK\x1b\\\x1b[4;400;639t\x1b[6;20;9t\x1b[?62;c", kitty},
      // Attribute 4 in the first place is the class, not sixel; an error status is no size.
      {"a terminal of class 4 without sixel, refusing the geometry", "\x1b[?2;3S\x1b[?4;1;6c",
       plain},
      {"the kitty query refused", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?64;1c", plain},
      {"keys typed meanwhile, no reply", "abc\x1b[A", keys_only},
      {"nothing", "", keys_only},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ReadAnswers(row.bytes), row.expected) << row.what;
  }
}

// With kAuto the answers decide, and kitty graphics come before sixel. A setting that names a kind
// wins even when the answers do not offer it, as in the kSixel row with no answers at all.
TEST(GraphicsProbe, TheSettingAndTheAnswersChoose) {
  TerminalAnswers none;
  TerminalAnswers sixel;
  sixel.has_device_attributes = sixel.has_sixel = true;
  TerminalAnswers both = sixel;
  both.has_kitty_graphics = true;
  struct Row {
    GraphicsSetting setting;
    const TerminalAnswers* answers;
    bool is_multiplexed;
    GraphicsKind expected;
  };
  const Row rows[] = {
      {GraphicsSetting::kAuto, &none, false, GraphicsKind::kCells},
      {GraphicsSetting::kAuto, &sixel, false, GraphicsKind::kSixel},
      {GraphicsSetting::kAuto, &both, false, GraphicsKind::kKitty},
      // A multiplexer passes no kitty pictures; sixel where it names it itself.
      {GraphicsSetting::kAuto, &both, true, GraphicsKind::kSixel},
      {GraphicsSetting::kAuto, &none, true, GraphicsKind::kCells},
      {GraphicsSetting::kCells, &both, false, GraphicsKind::kCells},
      {GraphicsSetting::kSixel, &none, true, GraphicsKind::kSixel},
      {GraphicsSetting::kKitty, &sixel, false, GraphicsKind::kKitty},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ChooseGraphics(row.setting, *row.answers, row.is_multiplexed), row.expected)
        << static_cast<int>(row.setting) << " " << row.is_multiplexed;
  }
  // Starts at a value other than kAuto, so the check after the null setting shows that the call
  // really wrote it.
  GraphicsSetting setting = GraphicsSetting::kCells;
  std::string error;
  EXPECT_TRUE(ReadGraphicsSetting(nullptr, setting, error));
  EXPECT_EQ(setting, GraphicsSetting::kAuto);
  EXPECT_TRUE(ReadGraphicsSetting("kitty", setting, error));
  EXPECT_EQ(setting, GraphicsSetting::kKitty);
  // Names are matched with their case, and the message for a wrong one lists those accepted.
  EXPECT_FALSE(ReadGraphicsSetting("Sixel", setting, error));
  EXPECT_NE(error.find("use auto, kitty, sixel or cells"), std::string::npos) << error;
}

TEST(PicturePlacement, LargestWholeScaleCentredAboveTheLastLine) {
  struct Row {
    const char* what;
    PictureRoom room;
    int width, height;
    PicturePlacement expected;
  };
  const Row rows[] = {
      // 130x36 cells of 6x13: 780x455 above the last line holds 720x400 once.
      {"text in xterm", {130, 36, 0, 0, 6, 13, 1000, 1000}, 720, 400, {1, 6, 13, 2, 5, 31, 33}},
      // 320x200 three times is 960x600, within the largest sixel picture of 1000x1000.
      {"mode 13h in xterm",
       {200, 60, 0, 0, 6, 13, 1000, 1000},
       320,
       200,
       {3, 6, 13, 6, 20, 47, 53}},
      {"mode 13h, the sixel bound",
       {400, 100, 0, 0, 6, 13, 700, 700},
       320,
       200,
       {2, 6, 13, 34, 146, 31, 65}},
      // The cell from the text area.
      {"no cell size", {100, 30, 1000, 600, 0, 0, 0, 0}, 320, 200, {2, 10, 20, 4, 18, 20, 24}},
      {"no sizes at all: a VT340's cell",
       {80, 25, 0, 0, 0, 0, 0, 0},
       320,
       200,
       {2, 10, 20, 2, 8, 20, 22}},
      {"too small", {80, 24, 0, 0, 6, 13, 0, 0}, 720, 400, {0, 6, 13, 0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(PlacePicture(row.room, row.width, row.height), row.expected) << row.what;
  }
}

// Draws diagonal steps three pixels wide and two high, with the colour number going up by one per
// step. Up to 257 colour numbers give different RGB values: the green byte differs for the first
// 256, and red tells number 256 from number 0. `seed` shifts the pattern.
Image Pattern(int width, int height, int colours, int seed = 0) {
  Image image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int c = (x / 3 + y / 2 + seed) % colours;
      image.rgb.push_back(static_cast<std::uint8_t>(c * 255 / colours));
      image.rgb.push_back(static_cast<std::uint8_t>((c * 37) % 256));
      image.rgb.push_back(static_cast<std::uint8_t>((c * 91) % 256));
    }
  }
  return image;
}

TEST(TerminalPicture, EnlargedByBlocksAndChangedRowsFound) {
  const Image small = Pattern(5, 4, 7);
  Image big;
  EnlargeImage(small, 3, big);
  ASSERT_EQ(big.width, 15);
  ASSERT_EQ(big.height, 12);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 15; ++x) {
      for (int c = 0; c < 3; ++c) {
        // Each source pixel must fill a 3x3 block, so dividing the large coordinates by 3 finds it
        // again.
        ASSERT_EQ(big.rgb[(y * 15 + x) * 3 + c], small.rgb[((y / 3) * 5 + x / 3) * 3 + c])
            << x << "," << y;
      }
    }
  }
  Image changed = small;
  EXPECT_TRUE(ChangedRows(small, changed).empty());
  // One bit changes in the last pixel of row 1 and one in the first pixel of row 2, so a
  // comparison that misses either end of a row would fail. The band's end is exclusive: rows 1 and
  // 2 are {1, 3}.
  changed.rgb[(1 * 5 + 4) * 3] ^= 1;
  changed.rgb[(2 * 5 + 0) * 3 + 2] ^= 1;
  EXPECT_EQ(ChangedRows(small, changed), (RowBand{1, 3}));
  // Pictures of different size have no rows to compare, so the whole new picture counts as
  // changed.
  EXPECT_EQ(ChangedRows(small, Pattern(5, 5, 7)), (RowBand{0, 5}));
}

TEST(TerminalPicture, SixelCarriesTheExactPaletteAndEveryPixel) {
  // 256 colours, the most a VGA frame has, and a band of rows from the middle.
  const Image picture = Pattern(64, 50, 256);
  SixelEncoder encoder;
  // One encoder serves both bands, so the second also shows that nothing is left over from the
  // first. Row 13 is not a multiple of six, the height of a sixel row.
  for (auto [first, end] : {std::pair{0, 50}, {13, 29}}) {
    std::string bytes;
    ASSERT_TRUE(encoder.Encode(picture, first, end, bytes));
    // The introducer must be ESC P, not its single-byte form 0x90, which is no valid start of a
    // character in UTF-8.
    ASSERT_TRUE(bytes.starts_with("\x1bP")) << "7-bit controls only";
    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int width = 0, height = 0, colours = 0;
    ASSERT_EQ(sixel_decode_raw(reinterpret_cast<unsigned char*>(bytes.data()),
                               static_cast<int>(bytes.size()), &pixels, &width, &height, &palette,
                               &colours, nullptr),
              SIXEL_OK);
    EXPECT_EQ(width, 64);
    // Sixel data comes in rows six pixels high, so the 16 rows from 13 to 28 may decode as 18.
    EXPECT_GE(height, end - first);
    int worst = 0;
    for (int y = first; y < end; ++y) {
      for (int x = 0; x < 64; ++x) {
        // The decoded picture starts at the band's first row, while the source is addressed by its
        // full height.
        const unsigned char* shown = palette + 3 * pixels[(y - first) * width + x];
        const std::uint8_t* meant = picture.rgb.data() + (y * 64 + x) * 3;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(shown[c] - meant[c]));
      }
    }
    // Sixel colours are percentages: 255/100 apart at worst, rounded to the nearest.
    EXPECT_LE(worst, 2) << first << "-" << end;
    // The decoder allocated both buffers, and the caller has to free them.
    free(pixels);
    free(palette);
  }
  std::string bytes;
  // The colour number changes every three pixels, so a row 3 * 257 wide reaches all 257. The
  // encoder must refuse it rather than merge colours.
  EXPECT_FALSE(encoder.Encode(Pattern(3 * 257, 1, 257), 0, 1, bytes)) << "257 colours";
}

TEST(TerminalPicture, KittyPlacesANewImageOverTheOldAndDeletesIt) {
  const Image first = Pattern(100, 60, 16);
  Image second = first;
  // Only the green of rows 20 to 30 changes, so the two images differ in part and cannot be
  // mistaken for each other below.
  for (int y = 20; y < 31; ++y) {
    for (int x = 0; x < 100; ++x) second.rgb[(y * 100 + x) * 3 + 1] = 200;
  }
  std::string bytes = "\x1b[3;5H";
  KittyPlace(first, 1, bytes);
  terminal_test::TerminalCanvas screen(80, 30, 8, 16);
  screen.Feed(bytes);
  // A canvas error ends the test here, since the comparisons after it would say nothing about the
  // cause.
  ASSERT_TRUE(screen.error().empty()) << screen.error();
  EXPECT_EQ(screen.Placed(), first);
  EXPECT_EQ(screen.placement_column(), 4);
  EXPECT_EQ(screen.placement_line(), 2);
  // 18,000 bytes of RGB: more than one chunk of 4096 base64 bytes, each within the bound.
  for (std::size_t at = 0; (at = bytes.find("\x1b_G", at)) != std::string::npos; ++at) {
    // The distance from the semicolon to the terminator includes the semicolon itself, hence the
    // extra 1.
    EXPECT_LE(bytes.find("\x1b\\", at) - bytes.find(';', at), 4096u + 1u);
  }
  bytes = "\x1b[3;5H";
  // The new image is placed under another id before the old one is deleted, so at no point in the
  // stream is the place without a picture. The canvas must end with the second image alone.
  KittyPlace(second, 2, bytes);
  KittyDelete(1, bytes);
  screen.Feed(bytes);
  ASSERT_TRUE(screen.error().empty()) << screen.error();
  EXPECT_EQ(screen.placements(), 1);
  EXPECT_EQ(screen.Placed(), second);
  screen.Feed(std::string(KittyClear()));
  EXPECT_EQ(screen.placements(), 0);
}

TEST(TerminalPicture, Base64AsTheStandardHasIt) {
  // One, two and three bytes give two, one and no padding characters. The last row has an explicit
  // length because it ends in a NUL, and its high bytes show that input is taken as unsigned: FF
  // FE 00 splits into 63, 63, 56 and 0, which is "//4A".
  const std::pair<std::string, std::string> rows[] = {
      {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xff\xfe\x00", 3), "//4A"}};
  for (const auto& [in, out] : rows) {
    EXPECT_EQ(Base64(reinterpret_cast<const std::uint8_t*>(in.data()), in.size()), out);
  }
}

}  // namespace
}  // namespace pc
