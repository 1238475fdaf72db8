/*
 * Decides from strings alone which video drivers to try, whether the one SDL took is acceptable,
 * and how to word a failure; it neither calls SDL nor reads the environment. The window host uses
 * DriversToTry before SDL_Init and IsUnaskedInvisibleDriver after it, and NoWindowMessage when
 * either step fails.
 */
#include "hosts/window/video_driver.h"

#include <array>

#include "pc/ascii_case.h"

namespace pc {

namespace {

bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}

}  // namespace

bool IsUnaskedInvisibleDriver(std::string_view driver, std::string_view asked) {
  constexpr std::array<std::string_view, 2> kInvisible = {"offscreen", "dummy"};
  bool is_invisible = false;
  for (std::string_view name : kInvisible)
    is_invisible = is_invisible || EqualsIgnoringCase(driver, name);
  if (!is_invisible) return false;
  while (!asked.empty()) {
    // With "x11, dummy" the first pass compares "x11" and leaves " dummy", whose space is trimmed
    // before the second.
    const std::size_t comma = asked.find(',');
    std::string_view name = asked.substr(0, comma);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (EqualsIgnoringCase(name, driver)) return false;
    // Without the npos test, comma + 1 would wrap to 0 and the last name would repeat forever.
    asked = comma == std::string_view::npos ? std::string_view() : asked.substr(comma + 1);
  }
  return true;
}

std::string DriversToTry(const char* display, const char* wayland_display, const char* runtime_dir,
                         std::string_view asked) {
  if (!asked.empty()) return {};
  std::string drivers;
  if (IsSet(wayland_display) && (wayland_display[0] == '/' || IsSet(runtime_dir)))
    drivers = "wayland";
  // With both displays usable the list is "wayland,x11", Wayland first.
  if (IsSet(display)) drivers += drivers.empty() ? "x11" : ",x11";
  return drivers;
}

std::string NoWindowMessage(const char* display, const char* wayland_display) {
  std::string where;
  if (IsSet(display)) where = std::string("DISPLAY=") + display;
  if (IsSet(wayland_display)) {
    if (!where.empty()) where += " or ";
    where += std::string("WAYLAND_DISPLAY=") + wayland_display;
  }
  if (where.empty()) {
    return "cannot open a window: no display is set (DISPLAY and WAYLAND_DISPLAY are empty)";
  }
  return "cannot open a window on " + where + ": no display server answers there";
}

}  // namespace pc
