#include "hosts/window/screenshot_places.h"

#include <algorithm>

#include "hosts/user_dirs.h"

namespace pc {

std::vector<std::filesystem::path> ScreenshotPlaces(const PlaceSettings& settings) {
  std::vector<std::filesystem::path> places{""};
  auto add = [&](const std::filesystem::path& place) {
    if (!place.is_absolute()) return;
    const std::filesystem::path normal = TidyPath(place);
    if (std::find(places.begin(), places.end(), normal) == places.end()) places.push_back(normal);
  };
  if (!settings.pictures_variable.empty()) {
    add(settings.pictures_variable);
  } else {
    const std::string configured = UserDirOfUserDirs(settings.user_dirs, "PICTURES", settings.home);
    if (!configured.empty()) add(configured);
  }
  if (!settings.home.empty()) {
    add(std::filesystem::path(settings.home) / "Pictures");
    add(settings.home);
  }
  return places;
}

PlaceSettings PlaceSettingsOfThisUser() {
  PlaceSettings settings;
  settings.pictures_variable = EnvironmentValue("XDG_PICTURES_DIR");
  settings.home = EnvironmentValue("HOME");
  settings.user_dirs = UserDirsTextOfThisUser(settings.home);
  return settings;
}

}  // namespace pc
