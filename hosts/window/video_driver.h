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

// The drivers worth SDL's trying for the display the user's settings name, as a list for SDL's
// video driver hint: "x11" where DISPLAY is set, "wayland" where WAYLAND_DISPLAY names a socket
// that can be found (an absolute path, or a name in XDG_RUNTIME_DIR). Empty where none can be:
// SDL then tries its own list, and its Wayland library would say on standard error what the
// user never asked about ("XDG_RUNTIME_DIR is invalid or not set"). `asked` is SDL_VIDEODRIVER;
// when it is set the choice is the user's and this is empty too.
std::string DriversToTry(const char* display, const char* wayland_display, const char* runtime_dir,
                         std::string_view asked);

// Why no window could be opened where the user's settings point: "cannot open a window on
// DISPLAY=:93: ..." (`display` and `wayland_display` are DISPLAY and WAYLAND_DISPLAY, null when
// unset).
std::string NoWindowMessage(const char* display, const char* wayland_display);

}  // namespace pc
