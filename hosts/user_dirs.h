#pragma once
// The folders a desktop keeps for its user (pictures, documents), as the user's session records
// them: $XDG_<NAME>_DIR, else the XDG_<NAME>_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs
// (~/.config/user-dirs.dirs), where desktops write them.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// The XDG_<name>_DIR line of user-dirs.dirs text (`name` as "PICTURES", "DOCUMENTS"):
// "$HOME/..." or an absolute path, in double quotes; empty when there is none or it names the
// home directory itself (desktops write that to mean the folder is switched off).
std::string UserDirOfUserDirs(std::string_view text, std::string_view name,
                              const std::string& home);

// The path without "." or ".." steps and without a trailing "/", so one place has one spelling.
std::filesystem::path TidyPath(const std::filesystem::path& path);

// An environment variable of this process, empty when unset.
std::string EnvironmentValue(const char* name);

// The text of this user's user-dirs.dirs, empty when there is none.
std::string UserDirsTextOfThisUser(const std::string& home);

struct DocumentsSettings {
  std::string documents_variable;  // $XDG_DOCUMENTS_DIR, empty when unset
  std::string home;                // $HOME, empty when unset
  std::string user_dirs;           // the text of user-dirs.dirs, empty when there is none
};

// Where a program started in the user's documents folder may run, in order: the documents
// folder the session names, then the home directory; absolute directories, none twice.
std::vector<std::filesystem::path> DocumentsPlaces(const DocumentsSettings& settings);

// DocumentsSettings from this process's environment and files.
DocumentsSettings DocumentsSettingsOfThisUser();

}  // namespace pc
