#include "hosts/window/screenshot_places.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pc {

namespace {

// The path without "." or ".." steps and without a trailing "/", so one place has one spelling.
std::filesystem::path Tidy(const std::filesystem::path& path) {
  std::filesystem::path normal = path.lexically_normal();
  if (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
  return normal;
}

}  // namespace

std::string PicturesDirOfUserDirs(std::string_view text, const std::string& home) {
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
  std::string found;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == text.npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.starts_with(kKey)) continue;
    line.remove_prefix(kKey.size());
    const std::size_t quote = line.find('"');
    if (quote == line.npos) continue;
    std::string value(line.substr(0, quote));
    if (value.starts_with("$HOME")) {
      if (home.empty()) continue;
      value = home + value.substr(5);
    }
    if (!value.starts_with("/")) continue;
    found = value;  // the last such line counts, as the shell that sources the file would
  }
  if (!found.empty() && !home.empty() && Tidy(found) == Tidy(home)) return {};
  return found;
}

std::vector<std::filesystem::path> ScreenshotPlaces(const PlaceSettings& settings) {
  std::vector<std::filesystem::path> places{""};
  auto add = [&](const std::filesystem::path& place) {
    if (!place.is_absolute()) return;
    const std::filesystem::path normal = Tidy(place);
    if (std::find(places.begin(), places.end(), normal) == places.end()) places.push_back(normal);
  };
  if (!settings.pictures_variable.empty()) {
    add(settings.pictures_variable);
  } else {
    const std::string configured = PicturesDirOfUserDirs(settings.user_dirs, settings.home);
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
  auto variable = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v != nullptr ? v : "");
  };
  settings.pictures_variable = variable("XDG_PICTURES_DIR");
  settings.home = variable("HOME");
  std::filesystem::path config = variable("XDG_CONFIG_HOME");
  if (!config.is_absolute()) {
    config = settings.home.empty() ? "" : std::filesystem::path(settings.home) / ".config";
  }
  if (!config.empty()) {
    std::ifstream in(config / "user-dirs.dirs");
    std::stringstream text;
    text << in.rdbuf();
    settings.user_dirs = text.str();
  }
  return settings;
}

}  // namespace pc
