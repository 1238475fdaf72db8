// The keys for the PC's settings, acted on and shown, for every live host.
#include "hosts/common/setting_keys.h"

#include "pc/machine.h"
#include "pc/pc_settings.h"

namespace pc {

void ApplySettingKey(Pc& machine, SettingKey key) {
  switch (key) {
    case SettingKey::kSwitchIceColours:
      machine.SwitchIceColours();
      break;
    case SettingKey::kFullSpeed:
      machine.FinishDisplayAtFullSpeed();
      break;
    case SettingKey::kFaster:
      // The step starts from the rate set now, so repeated presses walk through the rates one by
      // one.
      machine.set_baud(NextBaudRate(machine.settings().baud));
      break;
    case SettingKey::kSlower:
      machine.set_baud(PreviousBaudRate(machine.settings().baud));
      break;
  }
}

std::string SettingsState(const Pc& machine) {
  std::string state;
  auto add = [&state](const std::string& part) {
    if (!state.empty()) state += ", ";
    state += part;
  };
  // A rate of 0 means unpaced and is not mentioned. The full-speed remark sits inside this test
  // because it only makes sense as an exception to a rate that is set.
  if (machine.settings().baud != 0) {
    add(BaudRateText(machine.settings().baud));
    if (!machine.is_output_paced()) add("this display at full speed");
  }
  if (machine.are_ice_colours_on()) add("iCE colours");
  return state;
}

}  // namespace pc
