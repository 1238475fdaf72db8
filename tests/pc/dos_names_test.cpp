// DOS's names for the files of a long-name disk: which names stand as they are, the aliases of
// the others, and how a name is printed.
#include "pc/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pc {
namespace {

TEST(DosNames, EightThreeNamesInDosCharactersStandAsTheyAre) {
  for (const char* name :
       {"A", "CONFIG.DAT", "file_id.diz", "12345678.ABC", "{~}!#$%&.'()", "-@^_`.~"}) {
    EXPECT_TRUE(IsDosName(name)) << name;
  }
  for (const char* name : {"", ".ANS", "A.", "123456789.ANS", "A.ANSI", "A.B.C", "A B.ANS",
                           "A+B.ANS", "caf\xC3\xA9.ans", "A\x01.ANS", "A[1].ANS"}) {
    EXPECT_FALSE(IsDosName(name)) << name;
  }
}

TEST(DosNames, LongNamesGetTheFirstSixCharactersATildeNumberAndThreeOfTheExtension) {
  struct Case {
    const char* name;
    const char* alias;
  };
  const Case cases[] = {
      {"a_long_name.ans", "A_LONG~1.ANS"},
      {"Skyline.ansi", "SKYLIN~1.ANS"},
      {"two words.asc", "TWOWOR~1.ASC"},         // the blank dropped
      {"v1.2.final.nfo", "V12FIN~1.NFO"},        // all dots but the last dropped
      {"a+b=c;[d].txt", "A_B_C_~1.TXT"},         // what DOS does not take becomes _
      {"caf\xC3\xA9 noir.ans", "CAF_NO~1.ANS"},  // a UTF-8 character is one _
      {"bad\xFF\xFEname.ans", "BAD__N~1.ANS"},   // each byte of no character is one
      {"tab\there.ans", "TAB_HE~1.ANS"},
      {".hidden", "HIDDEN~1"},  // leading dots dropped
      {"noextension_at_all", "NOEXTE~1"},
      {"x.", "X~1"},
      {"A.ANSI", "A~1.ANS"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> names = {c.name};
    EXPECT_EQ(DosAliases(names), std::vector<std::string>{c.alias}) << c.name;
  }
}

TEST(DosNames, AliasesAreUniqueStableAndNeverTakeAnEightThreeName) {
  std::vector<std::string> names = {"skyline_night.ans", "SKYLIN~1.ANS", "skyline_day.ans",
                                    "Readme.txt",        "README.TXT",   "skyline_dusk.ans"};
  for (int i = 0; i < 12; ++i) names.push_back("skyline_" + std::to_string(100 + i) + ".ans");
  const std::vector<std::string> aliases = DosAliases(names);
  // The real 8.3 file keeps its name; the long ones are numbered in their names' byte order.
  EXPECT_EQ(aliases[1], "SKYLIN~1.ANS");
  EXPECT_EQ(aliases[6], "SKYLIN~2.ANS");   // skyline_100.ans
  EXPECT_EQ(aliases[13], "SKYLIN~9.ANS");  // skyline_107.ans
  EXPECT_EQ(aliases[14], "SKYLI~10.ANS");  // past ~9 the base gives up a character
  EXPECT_EQ(aliases[2], "SKYLI~14.ANS");   // skyline_day
  EXPECT_EQ(aliases[5], "SKYLI~15.ANS");   // skyline_dusk
  EXPECT_EQ(aliases[0], "SKYLI~16.ANS");   // skyline_night
  // Two names alike but for case are one to DOS: the first in byte order keeps it.
  EXPECT_EQ(aliases[4], "README.TXT");
  EXPECT_EQ(aliases[3], "README~1.TXT");
  std::vector<std::string> sorted = aliases;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  for (const std::string& alias : aliases) EXPECT_TRUE(IsDosName(alias)) << alias;

  // The same files found in another order get the same aliases.
  std::vector<std::string> reversed(names.rbegin(), names.rend());
  std::vector<std::string> again = DosAliases(reversed);
  std::reverse(again.begin(), again.end());
  EXPECT_EQ(again, aliases);
}

TEST(DosNames, ANameIsPrintedWithWhatCouldActOnATerminalEscaped) {
  struct Case {
    const char* name;
    const char* shown;
  };
  const Case cases[] = {
      {"plain.ans", "plain.ans"},
      {"caf\xC3\xA9.ans", "caf\xC3\xA9.ans"},
      {"esc\x1B[2J.ans", "esc\\x1B[2J.ans"},
      {"bad\xFF.ans", "bad\\xFF.ans"},
      {"c1\xC2\x9B.ans", "c1\\xC2\\x9B.ans"},  // the C1 control CSI as UTF-8
      {"back\\slash", "back\\x5Cslash"},
      {"cut\xE2\x94", "cut\\xE2\\x94"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapedName(c.name), c.shown) << c.shown;
}

}  // namespace
}  // namespace pc
