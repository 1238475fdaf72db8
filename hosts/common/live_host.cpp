/*
 * Drives a host's servicing by a clock that starts at Attach, with the actual work left to hooks
 * such as Service and Sleep. Both ways of servicing here stamp last_service_us_, which SupplyKey
 * uses to space out services while a program peeks. Setting changes and history moves end in
 * AfterHistoryMove, so the gate is reopened before the refresh.
 */
#include "hosts/common/live_host.h"

#include <algorithm>
#include <cstdio>

#include "pc/machine.h"
#include "pc/retrace.h"

namespace pc {

void LiveHost::Attach(Pc& machine) {
  Host::Attach(machine);
  power_on_ = Clock::now();
  Refresh();
}

void LiveHost::AfterHistoryMove() {
  gate_.Reopen();
  Refresh();
}

void LiveHost::ChangeSetting(SettingKey key) {
  ApplySettingKey(*machine_, key);
  AfterHistoryMove();
}

void LiveHost::MoveHistoryView(HistoryMove move) {
  history_view_.Move(machine_->ViewAfterOutput().vga(), move);
  AfterHistoryMove();
}

void LiveHost::ScrollHistoryView(int rows) {
  history_view_.Scroll(machine_->ViewAfterOutput().vga(), rows);
  AfterHistoryMove();
}

void LiveHost::ReturnToLive() {
  // A view already live causes no refresh.
  if (history_view_.is_live()) return;
  history_view_.ToLive();
  AfterHistoryMove();
}

void LiveHost::ConsoleLine(std::string_view line, bool /*in_text_mode*/) {
  hand_back_.ConsoleLine(line);
}

void LiveHost::FailureDetail(std::string_view detail) {
  hand_back_.FailureDetail(detail);
}

void LiveHost::Finish(int exit_code) {
  Leave();
  hand_back_.Write(machine_->ViewAfterOutput().vga());
  AfterHandBack(exit_code);
}

void LiveHost::SayWhereTheFileWent(int exit_code) const {
  if (exit_code != 0 || created_file_.empty()) return;
  std::printf("Saved to %s\n", created_file_.c_str());
  std::fflush(stdout);
}

std::uint64_t LiveHost::now_us() const {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - power_on_).count());
}

void LiveHost::ServiceNow() {
  last_service_us_ = now_us();
  Service();
}

void LiveHost::SleepAndService(std::uint64_t t_us) {
  Sleep(t_us);
  // Stamped after the sleep, so time asleep does not count towards the peek interval.
  last_service_us_ = now_us();
  ServiceAfterSleep();
}

void LiveHost::IdleUntil(std::uint64_t deadline_us) {
  // Runs once even if the deadline has already passed.
  ServiceNow();
  while (now_us() < deadline_us) SleepAndService(std::min(deadline_us, NextOwnWakeUs()));
}

void LiveHost::SupplyKey(KeyDemand demand) {
  if (demand == KeyDemand::kPeek) {
    // Peeks are counted to spare clock reads: if the limit were 4, three would return at once and
    // the fourth would read the clock.
    if (++peeks_unclocked_ < peeks_per_clock_read_) return;
    peeks_unclocked_ = 0;
    if (now_us() - last_service_us_ >= peek_interval_us_) ServiceNow();
    return;
  }
  KeyWanted(demand);
  // Taken before servicing, so a key delivered by that very call ends the wait without a sleep.
  const std::uint64_t delivered = keys_delivered_;
  ServiceNow();
  if (demand == KeyDemand::kTest) {
    // A program that loops over key tests dozes until the next retrace between them.
    if (keys_delivered_ == delivered) {
      // Sleeps once at most; a test returns even when no key came.
      SleepAndService(
          std::min(Retrace::FrameStartUs(Retrace::FrameAt(now_us()) + 1), NextOwnWakeUs()));
    }
    return;
  }
  while (keys_delivered_ == delivered) SleepAndService(NextOwnWakeUs());
}

}  // namespace pc
