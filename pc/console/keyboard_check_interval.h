#pragma once
// How often DOS looks at the keyboard during character output: before every 64th byte that goes
// down its road to the console driver (dos_output.h), each blank of a TAB counted. The machine
// sizes its collecting of output by it without including the road itself.

namespace pc {

inline constexpr int kDosKeyboardCheckInterval = 64;

}  // namespace pc
