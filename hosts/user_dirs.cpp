// The desktop's folders of its user: the reading of user-dirs.dirs and the documents places.
#include "hosts/user_dirs.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pc {

// Finds the folders where a program started in the user's documents may run.
// DocumentsSettingsOfThisUser gathers the environment and the text of user-dirs.dirs into plain
// strings, and DocumentsPlaces decides from those strings alone. Paths are compared by spelling,
// after TidyPath, without looking at the disk, so links are not followed.
std::filesystem::path TidyPath(const std::filesystem::path& path) {
  std::filesystem::path normal = path.lexically_normal();
  // A trailing "/" leaves an empty filename, which parent_path drops; the root keeps its slash.
  if (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
  return normal;
}

std::string UserDirOfUserDirs(std::string_view text, std::string_view name,
                              const std::string& home) {
  const std::string key = "XDG_" + std::string(name) + "_DIR=\"";
  std::string found;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == text.npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // The key must start the line, so commented-out and indented lines are passed over.
    if (!line.starts_with(key)) continue;
    line.remove_prefix(key.size());
    const std::size_t quote = line.find('"');
    if (quote == line.npos) continue;
    std::string value(line.substr(0, quote));
    if (value.starts_with("$HOME")) {
      if (home.empty()) continue;
      // 5 is the length of "$HOME": with home "/home/user", "$HOME/Documents" becomes
      // "/home/user/Documents".
      value = home + value.substr(5);
    }
    // A relative value is skipped and leaves an earlier match standing.
    if (!value.starts_with("/")) continue;
    found = value;  // the last such line counts, as the shell that sources the file would
  }
  if (!found.empty() && !home.empty() && TidyPath(found) == TidyPath(home)) return {};
  return found;
}

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return std::string(value != nullptr ? value : "");
}

std::string UserDirsTextOfThisUser(const std::string& home) {
  std::filesystem::path config = EnvironmentValue("XDG_CONFIG_HOME");
  // Unset, empty and relative values all end here and fall back to ~/.config.
  if (!config.is_absolute()) {
    config = home.empty() ? "" : std::filesystem::path(home) / ".config";
  }
  if (config.empty()) return {};
  std::ifstream in(config / "user-dirs.dirs");
  std::stringstream text;
  // A file that could not be opened adds nothing, so the result is empty.
  text << in.rdbuf();
  return text.str();
}

std::vector<std::filesystem::path> DocumentsPlaces(const DocumentsSettings& settings) {
  std::vector<std::filesystem::path> places;
  auto add = [&](const std::filesystem::path& place) {
    if (!place.is_absolute()) return;
    const std::filesystem::path normal = TidyPath(place);
    if (std::find(places.begin(), places.end(), normal) == places.end()) places.push_back(normal);
  };
  // An absolute variable wins outright, and the file's text is then not consulted.
  if (std::filesystem::path(settings.documents_variable).is_absolute()) {
    add(settings.documents_variable);
  } else {
    const std::string configured =
        UserDirOfUserDirs(settings.user_dirs, "DOCUMENTS", settings.home);
    if (!configured.empty()) add(configured);
  }
  // Added last, so it comes second to a documents folder, and `add` drops it if both are the same
  // place.
  if (!settings.home.empty()) add(settings.home);
  return places;
}

DocumentsSettings DocumentsSettingsOfThisUser() {
  DocumentsSettings settings;
  settings.documents_variable = EnvironmentValue("XDG_DOCUMENTS_DIR");
  settings.home = EnvironmentValue("HOME");
  // Needs `home` already filled in, to find ~/.config.
  settings.user_dirs = UserDirsTextOfThisUser(settings.home);
  return settings;
}

}  // namespace pc
