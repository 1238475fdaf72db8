// Where the window's screenshots go: the current directory first, then the user's pictures
// folder as the environment and user-dirs.dirs name it, ~/Pictures, the home directory; and, read
// from user-dirs.dirs the same way, where a program started in the documents folder runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hosts/user_dirs.h"
#include "hosts/window/screenshot_places.h"

namespace {

using pc::PlaceSettings;
using Paths = std::vector<std::filesystem::path>;

// The empty path at the head of each list stands for the current directory. A folder reached twice
// is listed once, at its earlier position: when the variable names home, home comes before
// ~/Pictures instead of last.
TEST(ScreenshotPlaces, TheCurrentDirectoryThenThePicturesFolderThenHome) {
  struct Row {
    const char* what;
    // Filled by position: the pictures variable, the home directory, then the text of
    // user-dirs.dirs.
    PlaceSettings settings;
    Paths places;
  };
  // Bilder differs from the built-in ~/Pictures, so a result shows whether the file was read. With
  // the variable set, Bilder is absent: the file is a substitute for the variable, not a further
  // place.
  const std::string desktop =
      "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
      "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  const Row rows[] = {
      {"the variable first",
       {"/data/shots", "/home/u", desktop},
       {"", "/data/shots", "/home/u/Pictures", "/home/u"}},
      {"the desktop's file without it",
       {"", "/home/u", desktop},
       {"", "/home/u/Bilder", "/home/u/Pictures", "/home/u"}},
      {"neither", {"", "/home/u", ""}, {"", "/home/u/Pictures", "/home/u"}},
      {"the variable naming ~/Pictures itself",
       {"/home/u/Pictures/", "/home/u", ""},
       {"", "/home/u/Pictures", "/home/u"}},
      {"the variable naming home",
       {"/home/u/./", "/home/u", ""},
       {"", "/home/u", "/home/u/Pictures"}},
      {"a relative variable is no place",
       {"shots", "/home/u", ""},
       {"", "/home/u/Pictures", "/home/u"}},
      {"no home", {"", "", desktop}, {""}},
      {"no home but the variable", {"/data/shots", "", ""}, {"", "/data/shots"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Paths compare element by element, so a trailing slash or a "." left in a result fails here:
    // "/home/u/Pictures/" has to come back as "/home/u/Pictures".
    EXPECT_EQ(pc::ScreenshotPlaces(row.settings), row.places);
  }
}

TEST(ScreenshotPlaces, ThePicturesLineOfUserDirs) {
  struct Row {
    const char* text;
    // Empty when the text yields no usable folder, be it commented out, relative, missing its
    // closing quote or home itself.
    const char* found;
  };
  const Row rows[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/u/Pictures"},
      {"XDG_PICTURES_DIR=\"/srv/pics\"", "/srv/pics"},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\nXDG_PICTURES_DIR=\"$HOME/Fotos\"\n", "/home/u/Fotos"},
      // The last line counts, as when the shell reads the file.
      {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/u/B"},
      // The home directory itself means the desktop has no pictures folder.
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", ""},
      {"# XDG_PICTURES_DIR=\"$HOME/Old\"\n", ""},
      {"XDG_PICTURES_DIR=\"relative/dir\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOME/unterminated\n", ""},
      {"", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // The key is passed as the part between XDG_ and _DIR, and $HOME in the value becomes the last
    // argument: "$HOME/Fotos" gives /home/u/Fotos.
    EXPECT_EQ(pc::UserDirOfUserDirs(row.text, "PICTURES", "/home/u"), row.found);
  }
}

// Unlike the screenshot places, this list has no current directory at its head and no guessed
// folder under home, so with no settings it is empty.
TEST(UserDirs, DocumentsPlaces) {
  struct Row {
    const char* what;
    pc::DocumentsSettings settings;
    std::vector<std::filesystem::path> places;
  };
  // The pictures line names an unrelated folder, so a lookup that took the wrong key would put /p
  // in the result.
  const std::string desktop = "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_PICTURES_DIR=\"/p\"\n";
  const Row rows[] = {
      {"the variable first", {"/data/docs/", "/home/u", desktop}, {"/data/docs", "/home/u"}},
      {"else user-dirs.dirs", {"", "/home/u", desktop}, {"/home/u/Dokumente", "/home/u"}},
      {"a relative variable is no place",
       {"docs", "/home/u", desktop},
       {"/home/u/Dokumente", "/home/u"}},
      {"no documents folder: home", {"", "/home/u", "XDG_PICTURES_DIR=\"/p\"\n"}, {"/home/u"}},
      {"documents switched off", {"", "/home/u", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n"}, {"/home/u"}},
      {"the variable is home", {"/home/u", "/home/u", ""}, {"/home/u"}},
      {"nothing at all", {"", "", ""}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(pc::DocumentsPlaces(row.settings), row.places);
  }
}

}  // namespace
