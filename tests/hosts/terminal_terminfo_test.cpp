// The terminal types the terminal host accepts: a description, and cursor addressing to draw a
// screen with.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "hosts/terminal/terminfo_check.h"

namespace pc {
namespace {

TEST(Terminfo, OnlyATypeThatCanMoveTheCursorDrawsAScreen) {
  struct Row {
    const char* name;
    bool is_described;
    bool can_address_cursor;
  };
  const Row rows[] = {
      {"tmux-256color", true, true},
      {"xterm", true, true},
      {"vt100", true, true},
      {"dumb", true, false},
      {"no-such-terminal-type", false, false},
  };
  const int fd = open("/dev/null", O_RDWR);
  ASSERT_GE(fd, 0);
  for (const Row& row : rows) {
    EXPECT_EQ(HasTerminfoDescription(row.name, fd), row.is_described) << row.name;
    EXPECT_EQ(CanAddressCursor(row.name, fd), row.can_address_cursor) << row.name;
  }
  close(fd);
}

}  // namespace
}  // namespace pc
