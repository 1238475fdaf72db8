// The window composes a frame only when the composer's inputs it keeps (PictureState) change:
// every change to the VGA that changes the picture must change them, and what does not show
// must not.

#include "hosts/common/picture_state.h"

#include <gtest/gtest.h>

#include <functional>

#include "pc/frame.h"

namespace pc {
namespace {

// One case of a table. `setup` runs before the first capture and `apply` between the two, while
// `frames_later` moves only the second capture, so a case with a null `apply` tests the passing of
// time alone.
struct Change {
  const char* name;
  std::function<void(Vga&)> apply;  // the change, or nullptr when only time passes
  std::uint64_t frames_later = 0;
  std::function<void(Vga&)> setup = nullptr;  // the screen before the change, if not the usual
};

// The index goes first; the next three writes to 0x3C9 are then taken as red, green and blue, 0 to
// 63 each.
void SetDacEntry(Vga& vga, int index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  vga.Out(0x3C8, static_cast<std::uint8_t>(index));
  vga.Out(0x3C9, r);
  vga.Out(0x3C9, g);
  vga.Out(0x3C9, b);
}

// Port 0x3C0 takes index and value in turn. Reading 0x3DA first resets that turn to the index;
// without it the index could be taken as a value for the register chosen before.
void SetAttributeRegister(Vga& vga, std::uint8_t index, std::uint8_t value) {
  vga.In(0x3DA);
  vga.Out(0x3C0, index);
  vga.Out(0x3C0, value);
}

void SetCrtc(Vga& vga, std::uint8_t index, std::uint8_t value) {
  vga.Out(0x3D4, index);
  vga.Out(0x3D5, value);
}

// A text screen with a character in the first cell, the cursor on row 3, at frame 0.
Vga TextVga() {
  Vga vga;
  vga.SetMode(0x03);
  vga.text_memory()[0] = 'A';
  vga.text_memory()[1] = 0x07;
  vga.SetCursorPosition(0, 5, 2);
  return vga;
}

// Pixel 100 holds colour 1, so that a change of DAC entry 1 shows; a case below relies on it.
Vga GraphicsVga() {
  Vga vga;
  vga.SetMode(0x13);
  vga.frame_buffer()[100] = 1;
  return vga;
}

// The two composed images are compared first, which proves that the case really alters the
// picture; only then does a difference between the two states mean anything. The VGA is the case's
// own, taken by value.
void ExpectSeen(Vga vga, const Change& change) {
  SCOPED_TRACE(change.name);
  const std::uint64_t frame = 0;
  if (change.setup) change.setup(vga);
  PictureState before, after;
  before.Capture(vga, frame);
  const Image image_before = ComposeFrame(vga, frame);
  if (change.apply) change.apply(vga);
  after.Capture(vga, frame + change.frames_later);
  const Image image_after = ComposeFrame(vga, frame + change.frames_later);
  ASSERT_NE(image_before, image_after) << "the change should show";
  EXPECT_NE(before, after);
}

TEST(PictureState, EveryChangeThatShowsIsSeen) {
  const Change text_changes[] = {
      {"a character", [](Vga& v) { v.text_memory()[2] = 'B'; }},
      {"an attribute", [](Vga& v) { v.text_memory()[1] = 0x1F; }},
      {"a DAC entry the screen uses", [](Vga& v) { SetDacEntry(v, 7, 63, 0, 0); }},
      {"an attribute palette register", [](Vga& v) { SetAttributeRegister(v, 0x07, 0x3F); }},
      {"line graphics off", [](Vga& v) { SetAttributeRegister(v, 0x10, 0x08); }, 0,
       [](Vga& v) {
         // 0xC4 is a horizontal line, whose ninth dot repeats the eighth only while bit 2 of
         // register 0x10 is set. Writing 0x08 clears that bit and keeps blinking (bit 3), so only
         // the joint between cells changes.
         v.text_memory()[2] = 0xC4;
         v.text_memory()[3] = 0x07;
       }},
      {"blinking off: attribute bit 7 brightens the background",
       [](Vga& v) { SetAttributeRegister(v, 0x10, 0x04); }, 0,
       [](Vga& v) { v.text_memory()[5] = 0x97; }},
      {"the cursor moved", [](Vga& v) { v.SetCursorPosition(0, 6, 2); }},
      {"the cursor shape", [](Vga& v) { SetCrtc(v, 0x0A, 0x00); }},
      {"the cursor hidden", [](Vga& v) { SetCrtc(v, 0x0A, 0x20); }},
      {"another page shown", [](Vga& v) { v.SelectPage(1); }},
      {"the 8x8 font, 50 rows",
       [](Vga& v) {
         v.Load8x8Font();
         v.text_memory()[0] = 'A';
       }},
      {"the cursor blinking off", nullptr, 8},
      {"a character blinking off", nullptr, 16,
       [](Vga& v) {
         SetCrtc(v, 0x0A, 0x20);
         v.text_memory()[1] = 0x87;
       }},
      {"mode 0x13",
       [](Vga& v) {
         v.SetMode(0x13);
         SetDacEntry(v, 0, 10, 10, 10);
       }},
  };
  for (const Change& change : text_changes) ExpectSeen(TextVga(), change);

  const Change graphics_changes[] = {
      {"a pixel", [](Vga& v) { v.frame_buffer()[63999] = 1; }},
      {"a DAC entry a pixel uses", [](Vga& v) { SetDacEntry(v, 1, 0, 63, 0); }},
      {"text mode", [](Vga& v) { v.SetMode(0x03); }},
  };
  for (const Change& change : graphics_changes) ExpectSeen(GraphicsVga(), change);
}

// Byte 8192 lies past the 4000 bytes (80 x 25 cells of two) that the screen shows. The waits of 8
// and 16 frames are those after which a visible cursor or blinking character would have turned.
TEST(PictureState, WhatDoesNotShowIsNotAChange) {
  const Change text_changes[] = {
      {"a cell of a page not shown", [](Vga& v) { v.text_memory()[8192] = 'Z'; }},
      {"time passing with the cursor hidden", nullptr, 8, [](Vga& v) { SetCrtc(v, 0x0A, 0x20); }},
      {"time passing with blinking off", nullptr, 16,
       [](Vga& v) {
         SetCrtc(v, 0x0A, 0x20);
         v.text_memory()[1] = 0x87;
         SetAttributeRegister(v, 0x10, 0x04);
       }},
  };
  for (const Change& change : text_changes) {
    SCOPED_TRACE(change.name);
    Vga vga = TextVga();
    if (change.setup) change.setup(vga);
    PictureState before, after;
    before.Capture(vga, 0);
    if (change.apply) change.apply(vga);
    after.Capture(vga, change.frames_later);
    EXPECT_EQ(before, after);
  }
  Vga graphics = GraphicsVga();
  PictureState before, after;
  before.Capture(graphics, 0);
  graphics.frame_buffer()[64000] = 5;  // past the 320x200 shown
  // Frame 40 is five cursor turns of 8 frames, an odd number, so a cursor phase kept in graphics
  // mode would show up as a difference.
  after.Capture(graphics, 40);
  EXPECT_EQ(before, after);
}

// The expected frame is the next multiple of 8 for the cursor, or of 16 for a character, strictly
// after the one asked about: 8 gives 16, not 8. Without a visible blink there is no value.
TEST(PictureState, NextPhaseChangeOnlyWhereABlinkShows) {
  struct Row {
    const char* name;
    std::function<void(Vga&)> setup;
    std::uint64_t frame;
    std::optional<std::uint64_t> expected;
  };
  const Row rows[] = {
      {"the cursor shown turns every 8 frames", [](Vga&) {}, 3, 8},
      {"from a turn to the next", [](Vga&) {}, 8, 16},
      {"cursor hidden, no blinking cell", [](Vga& v) { SetCrtc(v, 0x0A, 0x20); }, 3, std::nullopt},
      {"cursor hidden, a blinking cell turns every 16 frames",
       [](Vga& v) {
         SetCrtc(v, 0x0A, 0x20);
         // Byte 3999 is the attribute of the last cell (2 x 1999 + 1), so a search that stops
         // short of the page's end fails here.
         v.text_memory()[3999] = 0x8F;
       },
       17, 32},
      {"blinking off: bit 7 is a bright background",
       [](Vga& v) {
         SetCrtc(v, 0x0A, 0x20);
         v.text_memory()[1] = 0x8F;
         SetAttributeRegister(v, 0x10, 0x04);
       },
       17, std::nullopt},
      {"the cursor off the shown page", [](Vga& v) { v.crtc().cursor_location = 3000; }, 3,
       std::nullopt},
      {"mode 0x13", [](Vga& v) { v.SetMode(0x13); }, 3, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Vga vga = TextVga();
    row.setup(vga);
    PictureState state;
    state.Capture(vga, row.frame);
    EXPECT_EQ(state.NextPhaseChange(row.frame), row.expected);
  }
}

}  // namespace
}  // namespace pc
