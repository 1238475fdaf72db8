#pragma once
// A headless host for tests of the machine and of a program's own procedures: keys from a
// script, no capture directory, and what the machine told the host kept in memory.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/headless_host.h"

namespace qor_test {

class RecordingHost : public pc::HeadlessHost {
 public:
  // `script` in the key-script language; a script that does not parse fails the test.
  explicit RecordingHost(std::string_view script = "");

  void Trace(std::string_view event) override;
  void IdleUntil(std::uint64_t deadline_us) override;
  void ConsoleLine(std::string_view line, bool in_text_mode) override;
  void FailureDetail(std::string_view detail) override;

  // How many times `event` was traced.
  int Count(std::string_view event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }
  // Forgets the events and idles so far (the console lines stay).
  void Forget();

  std::vector<std::string> events;          // every trace event
  std::vector<std::uint64_t> dac_times_us;  // the virtual time of every "dac" event
  // For every idle, whether the machine had interrupts enabled.
  std::vector<bool> idled_with_interrupts_enabled;
  std::vector<std::string> console_lines;  // run-time error reports, "^C"
  std::vector<std::string> failure_details;
};

}  // namespace qor_test
