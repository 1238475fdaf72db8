// The line editors on a headless PC in mode 0x13 with the picture font captured: what they
// store in the EditBuffer, where they draw and erase, and where the right edge stops them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/key_script.h"
#include "pc/machine.h"
#include "qorgen/font/glyph_font.h"
#include "qorgen/font/line_editor.h"
#include "qorgen/services/services.h"

namespace {

constexpr std::uint8_t kBackground = 0xEE;  // painted under the field to show what is written

class Editor : public ::testing::Test {
 protected:
  // Powers on a PC whose keyboard will deliver `script`, in mode 0x13 with the font captured.
  void Keys(const std::string& script) {
    pc::KeyScriptError error;
    auto keys = pc::KeyScript::Check(script, error);
    ASSERT_TRUE(keys) << error.message;
    host_ = std::make_unique<pc::HeadlessHost>(std::move(*keys), std::nullopt);
    machine_ = std::make_unique<pc::Pc>(*host_, "qorgen");
    AttachServices(*machine_);
    SetVideoMode(0x13);
    CaptureFont();
    BuildPunctuationGlyphs();
    std::uint8_t* screen = FrameBuffer();
    std::fill(screen, screen + 64000, kBackground);
    EditBuffer.fill(0xAA);  // the editor starts from an empty buffer, whatever was in it
  }

  std::uint8_t At(int x, int y) const { return FrameBuffer()[y * 320 + x]; }

  // Whether columns x0 to x1 of rows y0 to y1 all hold `value`.
  bool Box(int x0, int x1, int y0, int y1, std::uint8_t value) const {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        if (At(x, y) != value) return false;
      }
    }
    return true;
  }

  // The codes stored from position 2 up to the first 0; positions 1 and after it must be 0.
  std::vector<int> Stored() const {
    EXPECT_EQ(EditBuffer[1], 0);
    std::vector<int> codes;
    std::size_t p = 2;
    for (; p <= 100 && EditBuffer[p] != 0; ++p) codes.push_back(EditBuffer[p]);
    for (; p <= 100; ++p) EXPECT_EQ(EditBuffer[p], 0) << "position " << p;
    return codes;
  }

  std::unique_ptr<pc::HeadlessHost> host_;
  std::unique_ptr<pc::Pc> machine_;
};

TEST(KeyToGlyph, MapsKeysLikeTheTable) {
  struct Case {
    int key;
    int code;
  } cases[] = {
      {'A', 1},  {'a', 1},  {'Z', 26}, {'z', 26}, {'1', 27}, {'9', 35}, {'0', 36},
      {'-', 37}, {'?', 41}, {',', 42}, {'!', 43}, {'.', 44}, {' ', 47}, {13, 100},
      {27, 100}, {8, 101},  {0, 0},    {9, 0},    {10, 0},   {':', 0},  {'/', 0},
      {'(', 0},  {'\'', 0}, {'@', 0},  {'[', 0},  {'`', 0},  {'{', 0},  {'_', 0},
      {127, 0},  {200, 0},  {255, 0},  {72, 8},   {80, 16},  {63, 41},  {59, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyToGlyph(static_cast<std::uint8_t>(c.key)), c.code) << c.key;
}

// A and B at x = 20: A's box is columns 22 to 27, B's 30 to 35, rows 51 to 59 (y = 50).
TEST_F(Editor, GlyphsStandTwoColumnsApartFromColumnXPlus2) {
  Keys("aB{Enter}");
  EditLine(20, 50);
  EXPECT_EQ(Stored(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(Box(0, 21, 49, 61, kBackground));  // column x + 1 is the box corner: untouched
  EXPECT_EQ(At(22, 51), 0);                      // A's top row: . f f f f .
  EXPECT_EQ(At(23, 51), 79);
  EXPECT_TRUE(Box(22, 27, 50, 50, kBackground));  // row y is not drawn
  EXPECT_TRUE(Box(22, 35, 60, 60, kBackground));  // nor row y + 10
  EXPECT_TRUE(Box(28, 29, 51, 59, kBackground));  // the gap
  EXPECT_EQ(At(30, 51), 79);                      // B's top row: f f f f f .
  EXPECT_EQ(At(35, 51), 0);
  EXPECT_TRUE(Box(36, 319, 51, 59, kBackground));
}

TEST_F(Editor, BackspaceBlanksTheLastGlyphAndReturnsThePen) {
  // After A and B, Backspace blanks columns x + 10 to x + 15; the pen goes back from 17 to 9,
  // so the I typed next stands where B stood.
  Keys("AB{Backspace}I{Enter}");
  EditLine(20, 50);
  EXPECT_EQ(Stored(), (std::vector<int>{1, 9}));
  EXPECT_EQ(At(30, 51), 79);  // I: f f
  EXPECT_EQ(At(31, 51), 79);
  EXPECT_TRUE(Box(32, 35, 51, 59, 0));  // rest of B's box, blanked
  EXPECT_TRUE(Box(36, 319, 51, 59, kBackground));
  EXPECT_TRUE(Box(28, 29, 51, 59, kBackground));
}

TEST_F(Editor, SpaceDrawsNothingAndBackspaceBlanksSixColumns) {
  Keys("A {Backspace}{Enter}");
  EditLine(20, 50);
  EXPECT_EQ(Stored(), (std::vector<int>{1}));
  EXPECT_TRUE(Box(30, 35, 51, 59, 0));  // the space's 6 x 9 box at pen offset 9
  EXPECT_TRUE(Box(36, 319, 51, 59, kBackground));
  EXPECT_TRUE(Box(28, 29, 51, 59, kBackground));
  EXPECT_TRUE(Box(30, 35, 50, 50, kBackground));
  EXPECT_TRUE(Box(30, 35, 60, 60, kBackground));
}

TEST_F(Editor, SpaceIsStoredAndMovesThePenBySix) {
  Keys("A B{Enter}");
  EditLine(20, 50);
  EXPECT_EQ(Stored(), (std::vector<int>{1, 47, 2}));
  EXPECT_TRUE(Box(28, 35, 51, 59, kBackground));  // gap and the space: nothing drawn
  EXPECT_EQ(At(36, 51), 79);                      // B at pen offset 15
}

TEST_F(Editor, BackspaceInAnEmptyFieldDoesNothing) {
  Keys("{Backspace}{Backspace}A{Backspace}{Backspace}B{Enter}");
  EditLine(20, 50);
  EXPECT_EQ(Stored(), (std::vector<int>{2}));
  EXPECT_EQ(At(22, 51), 79);  // B at the start of the field
  EXPECT_TRUE(Box(28, 319, 51, 59, kBackground));
}

TEST_F(Editor, EnterOrEscAtOnceLeavesTheBufferEmpty) {
  for (const char* end : {"{Enter}", "{Esc}"}) {
    Keys(end);
    EditLine(20, 50);
    EXPECT_TRUE(Stored().empty()) << end;
    EXPECT_TRUE(Box(0, 319, 0, 199, kBackground));
  }
}

TEST_F(Editor, KeysWithoutAGlyphAreIgnored) {
  Keys("{Tab}:/({F1}{F2}{F3}{F4}{F6}{F11}{F12}a{Enter}");
  EditLine(20, 50);
  EXPECT_EQ(Stored(), (std::vector<int>{1}));
  EXPECT_EQ(At(23, 51), 79);  // A at the start: the ignored keys moved nothing
}

// An extended key reads as 0 (ignored) and then its scan code, mapped like a character.
TEST_F(Editor, ExtendedKeysTypeTheLettersOfTheirScanCodes) {
  Keys("{Up}{Down}{Left}{Right}{Home}{End}{PgUp}{PgDn}{Ins}{Del}{F5}{F7}{F8}{F9}{F10}{Enter}");
  EditLine(0, 50);
  // H P K M G O I Q R S ? A B C D
  EXPECT_EQ(Stored(), (std::vector<int>{8, 16, 11, 13, 7, 15, 9, 17, 18, 19, 41, 1, 2, 3, 4}));
}

// At x = 100 a glyph is accepted while the pen offset is at most 211.
TEST_F(Editor, RightEdgeAcceptsAtPenOffset211) {
  // 25 A and a W take the pen to 1 + 25 * 8 + 10 = 211: B still goes in.
  Keys(std::string(25, 'a') + "wb{Enter}");
  EditLine(100, 50);
  std::vector<int> expected(25, 1);
  expected.push_back(23);
  expected.push_back(2);
  EXPECT_EQ(Stored(), expected);
  EXPECT_EQ(At(100 + 212 + 1, 51), 79);  // B in columns 312 to 317
}

TEST_F(Editor, RightEdgeDropsAtPenOffset212UntilBackspace) {
  // 25 A, a 1 and a space take the pen to 212: B and a second space are dropped without a
  // trace; Backspace takes the space back and B then goes in.
  Keys(std::string(25, 'a') + "1 b {Backspace}b{Enter}");
  EditLine(100, 50);
  std::vector<int> expected(25, 1);
  expected.push_back(27);
  expected.push_back(2);
  EXPECT_EQ(Stored(), expected);
  EXPECT_TRUE(Box(100 + 206 + 1 + 6, 319, 51, 59, kBackground));
}

TEST_F(Editor, FieldAtXZeroHoldsAtMost78Codes) {
  Keys(std::string(100, 'i') + "{Enter}");
  EditLine(0, 50);
  EXPECT_EQ(Stored(), std::vector<int>(78, 9));  // positions 2 to 79
  EXPECT_TRUE(Box(314, 319, 51, 59, kBackground));
}

TEST_F(Editor, EditLineNeverReturnsOnItsOwn) {
  Keys(std::string(38, 'a') + "b{Backspace}{Enter}");
  EditLine(13, 20);
  EXPECT_EQ(Stored(), std::vector<int>(37, 1));  // B dropped at the edge, Backspace took an A
}

// A note line at x = 13 ends by itself after the key that takes the pen offset above 299.
TEST_F(Editor, NoteLineEndsAfterTheKeyThatPassesTheEdge) {
  Keys(std::string(38, 'a') + "b{Enter}");
  EditNoteLine(13, 20);
  EXPECT_EQ(Stored(), std::vector<int>(38, 1));
  // The next key belongs to the next line.
  EditNoteLine(13, 30);
  EXPECT_EQ(Stored(), (std::vector<int>{2}));
  EXPECT_EQ(At(16, 31), 79);  // B at the start of the second line
}

TEST_F(Editor, NoteLineWithPenAt299WaitsForEnter) {
  // 36 A and a W leave the pen at exactly 299: x + c + 8 = 320, not more, so the line goes on,
  // but takes no glyph; Backspace still works.
  Keys(std::string(36, 'a') + "wbc {Backspace}{Enter}");
  EditNoteLine(13, 20);
  std::vector<int> expected(36, 1);
  EXPECT_EQ(Stored(), expected);
}

TEST_F(Editor, NoteLineEndsByASpaceAtTheEdge) {
  // 37 A take the pen to 297; a space takes it to 303 and ends the line, stored.
  Keys(std::string(37, 'a') + " b{Enter}");
  EditNoteLine(13, 20);
  std::vector<int> expected(37, 1);
  expected.push_back(47);
  EXPECT_EQ(Stored(), expected);
}

TEST_F(Editor, ClearEditBufferZeroesEveryPosition) {
  Keys("");
  ClearEditBuffer();
  for (std::size_t p = 1; p <= 100; ++p) EXPECT_EQ(EditBuffer[p], 0);
}

}  // namespace
