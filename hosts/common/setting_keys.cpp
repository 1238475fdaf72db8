// The keys for the PC's settings, acted on and shown, for every live host.
#include "hosts/common/setting_keys.h"

#include "pc/machine.h"
#include "pc/pc_settings.h"

namespace pc {

void ApplySettingKey(Pc& pc, SettingKey key) {
  switch (key) {
    case SettingKey::kSwitchIceColours:
      pc.SwitchIceColours();
      break;
    case SettingKey::kFullSpeed:
      pc.FinishDisplayAtFullSpeed();
      break;
    case SettingKey::kFaster:
      pc.set_baud(NextBaudRate(pc.settings().baud));
      break;
    case SettingKey::kSlower:
      pc.set_baud(PreviousBaudRate(pc.settings().baud));
      break;
  }
}

std::string SettingsState(const Pc& pc) {
  std::string state;
  auto add = [&state](const std::string& part) {
    if (!state.empty()) state += ", ";
    state += part;
  };
  if (pc.settings().baud != 0) {
    add(BaudRateText(pc.settings().baud));
    if (!pc.is_output_paced()) add("this display at full speed");
  }
  if (pc.are_ice_colours_on()) add("iCE colours");
  return state;
}

}  // namespace pc
