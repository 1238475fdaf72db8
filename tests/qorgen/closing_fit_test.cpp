// The test that a closing-screen line fits, which the build runs over every line: the three
// ways a line can fail, the edge of the screen, and what a message may show.

#include <gtest/gtest.h>

#include <string>

#include "qorgen/flow/closing_text.h"
#include "qorgen/font/glyph_font.h"
#include "qorgen_closing_settings.h"

namespace {

class ClosingFit : public ::testing::Test {
 protected:
  void SetUp() override {
    CaptureFont();
    BuildPunctuationGlyphs();
  }
};

TEST_F(ClosingFit, JudgesLengthGlyphsAndRightEdge) {
  struct Case {
    int x;
    std::string text;
    bool fits;
  } cases[] = {
      {36, "to Neon Cathedral - 555-0142    ", true},
      {1, std::string(30, 'i') + "      ", true},  // 30 drawn, the blanks behind them are free
      {1, std::string(31, 'i'), false},            // a 31st character would not be drawn
      {1, std::string(30, 'i') + " x", false},
      {50, "board: one", false},  // ':' has no glyph
      {50, "it's", false},
      {50, "tab\there", false},
      {50, "cr\rhere", false},  // a control code draws nothing either
      {50, "all glyphs 0-9, ok?! yes.", true},
      // W is 8 columns: at x = 309 its box is columns 310 to 317; two more columns are free.
      {309, "w", true},
      {311, "w", true},                   // columns 312 to 319: the last column of the screen
      {312, "w", false},                  // column 320 is off the screen
      {311, "w  ", true},                 // blanks draw nothing, however far right
      {50, std::string(28, 'w'), false},  // the 28th would end at column 328
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " at " + std::to_string(c.x));
    EXPECT_EQ(!closing::Misfit({static_cast<std::int16_t>(c.x), 0, c.text, {}, true}), c.fits);
  }
}

TEST_F(ClosingFit, PasswordNeverAppearsInTheMessage) {
  const std::string secret = "sesame:";
  auto why = closing::Misfit({95, 105, "password " + secret + ".", "QOR_UPLOAD_PASSWORD", false});
  ASSERT_TRUE(why);
  EXPECT_EQ(why->find("sesame"), std::string::npos);
  EXPECT_EQ(why->find(':'), std::string::npos);
  EXPECT_NE(why->find("character 16"), std::string::npos) << *why;
}

TEST_F(ClosingFit, TheBuiltLinesFitAndCarryTheSettings) {
  auto lines = closing::ClosingLines();
  ASSERT_EQ(lines.size(), 11u);
  for (const auto& line : lines) EXPECT_FALSE(closing::Misfit(line)) << line.y;
  for (const auto& line : closing::WidestFileNameLines()) EXPECT_FALSE(closing::Misfit(line));
  EXPECT_EQ(lines[3].text.substr(0, 3), "to ");
  EXPECT_NE(lines[3].text.find(std::string(closing::kBoard1Name) + " - " +
                               std::string(closing::kBoard1Phone)),
            std::string::npos);
  EXPECT_GE(lines[3].text.size(), 32u);
  EXPECT_NE(lines[4].text.find(std::string(closing::kBoard2Phone) + "."), std::string::npos);
  const auto& password = lines[closing::kPasswordLine];
  EXPECT_EQ(password.text.substr(0, closing::kPasswordAt), "password ");
  EXPECT_EQ(password.text.substr(closing::kPasswordAt, closing::kUploadPassword.size() + 1),
            std::string(closing::kUploadPassword) + ".");
  EXPECT_GE(password.text.size(), 31u);
  EXPECT_FALSE(password.may_show);
  EXPECT_EQ(lines[closing::kLoginLine].text.substr(closing::kLoginNameAt, 9), "vantrelis");
}

}  // namespace
