#pragma once
// The keys that change the PC's settings (pc_settings.h) while a program runs, the same in every
// live host; none of them reaches the program.
//
//   F7         iCE colours on or off (the VGA's blink), until the next file under QOR_ICE=sauce
//   F8         the display under way goes on at full speed, until the program next wants a key
//   F9         the next modem speed up: 300, 1200 ... 115200, then unpaced, then 300 again
//   Shift+F9   the next speed down

#include <string>

namespace pc {

class Pc;

enum class SettingKey { kSwitchIceColours, kFullSpeed, kFaster, kSlower };

void ApplySettingKey(Pc& machine, SettingKey key);

// The settings beyond DOS's own as a host shows them beside its other state, e.g.
// "9600 bit/s, iCE colours"; empty when there are none.
std::string SettingsState(const Pc& machine);

}  // namespace pc
