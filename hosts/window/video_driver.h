#pragma once
// Which of SDL's video drivers may show the window.
//
// Where no display server answers, SDL settles quietly on a driver that draws into memory only
// (offscreen, dummy): the program would then wait for keys nobody can type in a window nobody
// can see. Such a driver is taken only when the user's SDL_VIDEODRIVER setting names it.

#include <string>
#include <string_view>

namespace pc {

// Whether `driver` (as SDL names the one it chose) shows nothing and `asked` (SDL_VIDEODRIVER,
// a comma-separated list of names, empty when unset) does not name it.
bool IsUnaskedInvisibleDriver(std::string_view driver, std::string_view asked);

// Why no window could be opened where the user's settings point: "cannot open a window on
// DISPLAY=:93: ..." (`display` and `wayland_display` are DISPLAY and WAYLAND_DISPLAY, null when
// unset).
std::string NoWindowMessage(const char* display, const char* wayland_display);

}  // namespace pc
