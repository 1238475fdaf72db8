// The live hosts' servicing during DOS's looks at the keyboard: fast output looks every 64 bytes,
// and the host must still be serviced as it goes, so that a key or a signal acts mid-display. The
// first look at power-on, which takes nothing in. And the line after the hand-back that says
// where a file the program created went.

#include "hosts/common/live_host.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "pc/machine.h"
#include "tests/support/scratch.h"

namespace {

class CountingHost : public pc::LiveHost {
 public:
  explicit CountingHost(std::uint64_t peek_interval_us,
                        unsigned peeks_per_clock_read = kPeeksPerClockRead)
      : LiveHost(peek_interval_us, peeks_per_clock_read) {}
  void Leave() override {}
  void AfterHandBack(int exit_code) override { SayWhereTheFileWent(exit_code); }
  using LiveHost::created_file;
  int services = 0;
  int refreshes = 0;

 protected:
  void Service() override { ++services; }
  void Sleep(std::uint64_t) override {}
  std::uint64_t NextOwnWakeUs() const override { return kNoWake; }
  void Refresh() override { ++refreshes; }
};

TEST(LiveHostTest, PowerOnShowsTheScreenAndTakesNothingIn) {
  // Keys and a stop wait for the program's first service point: an end thrown at power-on would
  // come out of the PC's constructor, past the run that catches it.
  CountingHost host(0);
  pc::Pc machine(host, "test");
  EXPECT_EQ(host.refreshes, 1);
  EXPECT_EQ(host.services, 0);
}

TEST(LiveHostTest, LooksDuringOutputServiceOncePerClockRead) {
  // An interval of 0 has passed at every clock read, so each read services the host.
  // The looks the host says beforehand will do nothing are exactly those that service nothing.
  // The usual count of looks per clock read, and a host's own (the page's, whose clock costs
  // more), and one that reads it at every look.
  for (unsigned per_read : {pc::LiveHost::kPeeksPerClockRead, 64u, 1u}) {
    SCOPED_TRACE(per_read);
    CountingHost host(0, per_read);
    EXPECT_EQ(host.InertPeeksAhead(), per_read - 1);
    for (unsigned i = 0; i < 10 * per_read; ++i) {
      const std::size_t inert_ahead = host.InertPeeksAhead();
      const int services = host.services;
      host.SupplyKey(pc::KeyDemand::kPeek);
      EXPECT_EQ(host.services == services, inert_ahead > 0) << "look " << i;
      if (inert_ahead > 0) {
        EXPECT_EQ(host.InertPeeksAhead(), inert_ahead - 1) << "look " << i;
      }
    }
    EXPECT_EQ(host.services, 10);
  }
}

TEST(LiveHostTest, LooksDuringOutputWaitForTheInterval) {
  // An hour never passes here: the looks never service the host.
  CountingHost host(3'600'000'000u);
  for (unsigned i = 0; i < 100 * pc::LiveHost::kPeeksPerClockRead; ++i) {
    host.SupplyKey(pc::KeyDemand::kPeek);
  }
  EXPECT_EQ(host.services, 0);
}

TEST(LiveHostTest, AfterANormalEndALineSaysWhereTheCreatedFileWent) {
  struct Row {
    int exit_code;
    bool is_said;
  };
  const Row rows[] = {{0, true}, {255, false}, {101, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.exit_code);
    qor_test::ScratchDirectory scratch("live_host_file");
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(scratch.path());
    CountingHost host(0);
    std::string out;
    {
      pc::Pc machine(host, "test");
      pc::DosError error;
      const pc::DosFile file = machine.CreateDosFile("OUT.TXT", error);
      ASSERT_TRUE(file.is_open());
      EXPECT_EQ(std::filesystem::path(host.created_file()), scratch.path() / "OUT.TXT");
      EXPECT_TRUE(std::filesystem::exists(host.created_file()));
      testing::internal::CaptureStdout();
      host.Finish(row.exit_code);
      out = testing::internal::GetCapturedStdout();
    }
    std::filesystem::current_path(was);
    const std::string line = "Saved to " + (scratch.path() / "OUT.TXT").string() + "\n";
    EXPECT_EQ(out.ends_with(line), row.is_said) << out;
    EXPECT_EQ(out.find("Saved to ") != std::string::npos, row.is_said) << out;
  }
}

}  // namespace
