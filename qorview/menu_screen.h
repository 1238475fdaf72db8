// The menu screen image of the viewer, built into the program from menu_screen.txt.
#pragma once
#include <array>
#include <cstdint>
// The viewer's menu screen: 25 rows of 80 cells, character then attribute, as in screen memory.
extern const std::array<std::uint8_t, 4000> MenuScreen;
