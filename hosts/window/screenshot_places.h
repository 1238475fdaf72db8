#pragma once
// Where a screenshot goes.
//
// First the current directory, where a DOS user's screen grabber put its pictures too. When that
// cannot be written (an installed art pack, a read-only medium, a directory that went away) the
// picture goes to the user's pictures folder: $XDG_PICTURES_DIR, else the one named in
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), as desktops record it
// (hosts/user_dirs.h), else ~/Pictures, else the home directory. Each place is tried in turn until
// a write succeeds.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct PlaceSettings {
  std::string pictures_variable;  // $XDG_PICTURES_DIR, empty when unset
  std::string home;               // $HOME, empty when unset
  std::string user_dirs;          // the text of user-dirs.dirs, empty when there is none
};

// The places to try, in order: "" for the current directory first, then absolute directories,
// none twice.
std::vector<std::filesystem::path> ScreenshotPlaces(const PlaceSettings& settings);

// PlaceSettings from this process's environment and files.
PlaceSettings PlaceSettingsOfThisUser();

}  // namespace pc
