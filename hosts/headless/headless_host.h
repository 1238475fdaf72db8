#pragma once
// The headless host: no display, a virtual clock, keys from a script, and the capture.
//
// The clock starts at 0 and moves only when the machine idles (waits, retrace waits), without
// sleeping. A key read or key test takes the script's next key when the BIOS queue is empty;
// with the script used up it stops the program: "key script exhausted", exit code 254. DOS's
// look at the keyboard during output takes the next key into the queue as typed ahead, and never
// ends a script. {CtrlBreak} is pressed when the keys before it have been taken.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/capture.h"
#include "hosts/headless/key_script.h"
#include "pc/host_interface.h"

namespace pc {

class HeadlessHost : public Host {
 public:
  HeadlessHost(KeyScript keys, std::optional<std::string> capture_directory);
  // Reads QOR_KEYS and QOR_CAPTURE; false with a message (naming line and column for a bad
  // script) when either is unusable.
  static std::unique_ptr<HeadlessHost> FromEnvironment(std::string& error);

  bool OpenCapture(std::string& error);

  std::uint64_t now_us() const override { return now_us_; }
  void IdleUntil(std::uint64_t deadline_us) override;
  void SupplyKey(KeyDemand demand) override;
  // A look delivers the script's next key while there is one, and does nothing after.
  std::size_t InertPeeksAhead() const override {
    return keys_.is_all_taken() ? kEveryPeekInert : 0;
  }
  void Trace(std::string_view event) override;
  void Snapshot(SnapshotReason reason) override;
  void ConsoleLine(std::string_view line, bool in_text_mode) override;
  void FailureDetail(std::string_view detail) override;
  void Finish(int exit_code) override;
  // 1 when the capture could not be written in full.
  int RunExitCode(int program_exit_code) const override;

 private:
  KeyScript keys_;
  std::optional<std::string> capture_directory_;
  Capture capture_;
  std::uint64_t now_us_ = 0;
};

}  // namespace pc
