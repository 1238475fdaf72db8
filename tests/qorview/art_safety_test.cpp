// What an art file cannot do to the viewer: a status request gets no reply that a key read could
// take, and a key reassignment is shown as nothing and changes no key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/qorview/viewer_run.h"

namespace qorview_test {
namespace {

TEST(ArtSafety, AStatusRequestLeavesThePromptWaitingForARealKey) {
  ViewerRun run;
  run.WriteFile("CONFIG.DAT", DosLines({Entry("ASK.ANS", "asks", "someone"), ""}));
  run.WriteFile("ASK.ANS", "before\x1b[6nafter\x1b[5n");
  ASSERT_EQ(run.Run("{Enter}x{Esc}"), 0) << run.errors;
  // The prompt read the script's x, not a reply; the menu then read Esc and nothing else.
  EXPECT_EQ(run.Events("key"), (std::vector<std::string>{"key 13", "key 120", "key 27"}));
  ASSERT_GE(run.snaps.size(), 2u);
  EXPECT_EQ(run.snaps[1].RowTrimmed(1), "beforeafter");
}

TEST(ArtSafety, AKeyReassignmentShowsNothingAndChangesNoKey) {
  ViewerRun run;
  run.WriteFile("CONFIG.DAT", DosLines({Entry("BOMB.ANS", "redefines", "someone"), ""}));
  // Enter would type "DEL *.*" and Enter; x would type Esc; F10 a command.
  run.WriteFile("BOMB.ANS", "a\x1b[13;\"DEL *.*\";13pb\x1b[120;27pc\x1b[0;68;\"dir\";13pd");
  ASSERT_EQ(run.Run("{Enter}x{Enter}x{Esc}"), 0) << run.errors;
  EXPECT_EQ(run.Events("key"),
            (std::vector<std::string>{"key 13", "key 120", "key 13", "key 120", "key 27"}));
  ASSERT_GE(run.snaps.size(), 2u);
  EXPECT_EQ(run.snaps[1].RowTrimmed(1), "abcd");
}

}  // namespace
}  // namespace qorview_test
