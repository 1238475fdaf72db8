// DOS's looks at the keyboard during a display, in the viewer's own procedures on a headless PC:
// each comes at the byte DOS's road makes it come before, in order with the look before each
// block of the file is read, on the screen the bytes before it left; and a Ctrl-Break at any of
// them ends the program there, with nothing shown after it and no look after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/console/dos_output.h"
#include "pc/dos_files.h"
#include "pc/machine.h"
#include "qorview/viewer.h"
#include "tests/qorview/viewer_run.h"
#include "tests/support/program_end.h"
#include "tests/support/recording_host.h"
#include "tests/support/scratch.h"
#include "tests/support/screen_hash.h"

namespace qorview_test {
namespace {

using qor_test::ExitCodeOf;
using qor_test::ScreenHash;

// Keys for the menu and the prompt from a script; from the menu's first key on, the screen at
// every look at the keyboard, and a copy of the screen at the first. A Ctrl-Break comes at the
// look numbered `break_at` (from 1; 0: none).
class LookingHost : public qor_test::RecordingHost {
 public:
  LookingHost(std::string_view keys, int break_at) : RecordingHost(keys), break_at_(break_at) {}

  void SupplyKey(pc::KeyDemand demand) override {
    if (demand != pc::KeyDemand::kPeek) {
      ++reads_;
      RecordingHost::SupplyKey(demand);
      return;
    }
    if (reads_ == 0) return;  // the catalogue's reading
    if (!first_screen) first_screen = machine_->ViewAfterOutput().vga();
    looks.push_back(ScreenHash(machine_->ViewAfterOutput().vga()));
    if (static_cast<int>(looks.size()) == break_at_) machine_->DeliverCtrlBreak();
  }

  std::vector<std::size_t> looks;
  std::optional<pc::Vga> first_screen;

 private:
  int break_at_;
  int reads_ = 0;
};

struct Look {
  std::size_t screen;
  bool before_block;  // the look before a block of the file is read, or one of the road's
};

// What byte by byte gives: the road alone over the text on a copy of the screen the display
// began with, a look before the first block and after every whole block (the next one is read
// then, also when it turns out empty), the road's own looks in between. Stops at look `stop_at`
// (from 1) and leaves the screen as it was there.
std::vector<Look> ByteByByte(pc::Vga& screen, const std::string& text, int stop_at = 0) {
  struct Stop {};
  std::vector<Look> looks;
  auto look = [&](bool before_block) {
    looks.push_back({ScreenHash(screen), before_block});
    if (static_cast<int>(looks.size()) == stop_at) throw Stop{};
  };
  pc::DosConsole road(screen);
  road.check_keyboard = [&] { look(false); };
  try {
    look(true);
    for (std::size_t i = 0; i < text.size(); ++i) {
      road.PutChar(static_cast<std::uint8_t>(text[i]));
      if ((i + 1) % pc::DosFile::kBufferBytes == 0) look(true);
    }
  } catch (const Stop&) {
  }
  return looks;
}

// The viewer on `machine` in `directory`; the exit code, or -1 when it ended of its own accord
// (Esc on the menu).
int RunMenu(pc::Pc& machine, const std::filesystem::path& directory) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(directory);
  const int exit_code = ExitCodeOf([&] { Qorview(machine); });
  std::filesystem::current_path(before);
  return exit_code;
}

TEST(DisplayKeyboard, EveryLookComesAtItsByteAndACtrlBreakThereEndsTheDisplay) {
  // Text, colours, cursor moves and TABs (whose blanks count towards the looks) over three
  // blocks of the file, then a Ctrl-Z and bytes never shown.
  std::string text;
  for (int i = 0; text.size() < 2 * pc::DosFile::kBufferBytes + 700; ++i) {
    text += "\x1B[1;3" + std::to_string(i % 8) + "mpiece " + std::to_string(i) + "\t|";
    text += (i % 5 == 0) ? "\x1B[2A\r\n" : "\r\n";
    text.append(static_cast<std::size_t>(i % 23), static_cast<char>('a' + i % 26));
  }
  qor_test::ScratchDirectory scratch("qorview-looks");
  {
    std::ofstream(scratch.path() / "CONFIG.DAT", std::ios::binary)
        << DosLines({Entry("LOOKS.ANS", "every look", "nobody"), ""});
    std::ofstream(scratch.path() / "LOOKS.ANS", std::ios::binary) << text << "\x1A"
                                                                  << "hidden";
  }

  // The whole display without a break gives the looks byte by byte gives.
  std::vector<Look> want;
  {
    LookingHost host("{Enter} {Esc}", 0);
    pc::Pc machine(host, "qorview");
    ASSERT_EQ(RunMenu(machine, scratch.path()), -1);
    ASSERT_TRUE(host.first_screen);
    pc::Vga screen = *host.first_screen;
    screen.set_history(nullptr);
    want = ByteByByte(screen, text);
    std::vector<std::size_t> screens;
    for (const Look& look : want) screens.push_back(look.screen);
    EXPECT_EQ(host.looks, screens);
  }
  // The road's looks over two blocks and more, and the three before the blocks.
  ASSERT_GT(want.size(),
            2 * pc::DosFile::kBufferBytes / pc::DosConsole::kKeyboardCheckInterval + 3);

  // A Ctrl-Break at the first look, the road's first, the last before the second block is read,
  // the one before it is read, the next, and the last of all (looks count from 1).
  int second_block = 2;
  while (!want[static_cast<std::size_t>(second_block - 1)].before_block) ++second_block;
  const std::vector<int> breaks = {
      1, 2, second_block - 1, second_block, second_block + 1, static_cast<int>(want.size())};
  for (int break_at : breaks) {
    SCOPED_TRACE("a Ctrl-Break at look " + std::to_string(break_at));
    LookingHost host("{Enter} {Esc}", break_at);
    pc::Pc machine(host, "qorview");
    EXPECT_EQ(RunMenu(machine, scratch.path()), 255);
    ASSERT_EQ(host.looks.size(), static_cast<std::size_t>(break_at));  // no look after it
    EXPECT_EQ(host.console_lines, std::vector<std::string>{"^C"});
    // The screen byte by byte left at that look, then the "^C" line.
    pc::Vga screen = *host.first_screen;
    screen.set_history(nullptr);
    ByteByByte(screen, text, break_at);
    for (char c : std::string_view("^C\r\n")) screen.Teletype(static_cast<std::uint8_t>(c));
    EXPECT_EQ(ScreenHash(machine.ViewAfterOutput().vga()), ScreenHash(screen));
  }
}

}  // namespace
}  // namespace qorview_test
