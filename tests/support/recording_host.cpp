#include "tests/support/recording_host.h"

#include <gtest/gtest.h>

#include <optional>

#include "pc/machine.h"

namespace qor_test {

namespace {

pc::KeyScript ScriptKeys(std::string_view script) {
  pc::KeyScriptError error;
  auto keys = pc::KeyScript::Check(std::string(script), error);
  if (!keys) {
    ADD_FAILURE() << "key script line " << error.line << " column " << error.column << ": "
                  << error.message;
    return {};
  }
  return std::move(*keys);
}

}  // namespace

RecordingHost::RecordingHost(std::string_view script)
    : HeadlessHost(ScriptKeys(script), std::nullopt) {}

void RecordingHost::Trace(std::string_view event) {
  events.emplace_back(event);
  if (event == "dac") dac_times_us.push_back(now_us());
}

void RecordingHost::IdleUntil(std::uint64_t deadline_us) {
  idled_with_interrupts_enabled.push_back(machine_->are_interrupts_enabled());
  HeadlessHost::IdleUntil(deadline_us);
}

void RecordingHost::ConsoleLine(std::string_view line, bool) {
  console_lines.emplace_back(line);
}

void RecordingHost::FailureDetail(std::string_view detail) {
  failure_details.emplace_back(detail);
}

void RecordingHost::Forget() {
  events.clear();
  dac_times_us.clear();
  idled_with_interrupts_enabled.clear();
}

}  // namespace qor_test
