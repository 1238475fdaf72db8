// The live hosts' servicing during DOS's looks at the keyboard: fast output looks every 64 bytes,
// and the host must still be serviced as it goes, so that a key or a signal acts mid-display.

#include "hosts/common/live_host.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

class CountingHost : public pc::LiveHost {
 public:
  explicit CountingHost(std::uint64_t peek_interval_us) : LiveHost(peek_interval_us) {}
  void Leave() override {}
  int services = 0;

 protected:
  void Service() override { ++services; }
  void Sleep(std::uint64_t) override {}
  std::uint64_t NextOwnWakeUs() const override { return kNoWake; }
};

TEST(LiveHostTest, LooksDuringOutputServiceOncePerClockRead) {
  // An interval of 0 has passed at every clock read, so each read services the host.
  // The looks the host says beforehand will do nothing are exactly those that service nothing.
  CountingHost host(0);
  for (unsigned i = 0; i < 10 * pc::LiveHost::kPeeksPerClockRead; ++i) {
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

TEST(LiveHostTest, LooksDuringOutputWaitForTheInterval) {
  // An hour never passes here: the looks never service the host.
  CountingHost host(3'600'000'000u);
  for (unsigned i = 0; i < 100 * pc::LiveHost::kPeeksPerClockRead; ++i) {
    host.SupplyKey(pc::KeyDemand::kPeek);
  }
  EXPECT_EQ(host.services, 0);
}

}  // namespace
