/*
 * Turns a host's arguments into a CommandLine and builds the usage, help and version texts from
 * the same ProgramInfo. ReadCommandLine makes one pass from left to right: it returns early with
 * the first help, version or usage outcome, or reaches the end with kRun and the paths gathered.
 * Nothing here prints or exits; the caller acts on the returned action and strings.
 * takes_directory decides both which arguments are accepted and which the texts describe, so the
 * two have to change together.
 */
#include "hosts/command_line.h"

#include <string>

namespace pc {

namespace {

// Shared by the usage and help texts so that both show the same operands; the leading space lets
// it follow the name directly.
std::string Operands(const ProgramInfo& info) {
  return info.takes_directory ? " [PATH...]" : " [--documents]";
}

}  // namespace

// The first deciding argument wins: `--help --bad` gives help, `--bad --help` a complaint. Early
// returns build a fresh result, so paths read before them are dropped.
CommandLine ReadCommandLine(const ProgramInfo& info, std::span<const std::string_view> args) {
  CommandLine line;
  // Once set, it turns off each option branch, the one for `--` included: `-- --` gives a program
  // that takes a directory the path `--`.
  bool are_options_over = false;
  for (std::string_view arg : args) {
    if (!are_options_over && arg == "--") {
      are_options_over = true;
    } else if (!are_options_over && arg == "--help") {
      return {CommandLine::Action::kHelp, {}, {}};
    } else if (!are_options_over && arg == "--version") {
      return {CommandLine::Action::kVersion, {}, {}};
    } else if (!are_options_over && arg == "--documents" && !info.takes_directory) {
      // With takes_directory set, --documents misses this branch and ends as an unknown option
      // below.
      line.in_documents = true;
    } else if (!are_options_over && arg.size() > 1 && arg[0] == '-') {
      // A lone `-` is too short for this branch and is treated as an operand.
      return {CommandLine::Action::kUsage, {}, "unknown option '" + std::string(arg) + "'"};
    } else if (!info.takes_directory) {
      // Tested before the empty name, so "" is reported here as an unwanted argument.
      return {CommandLine::Action::kUsage, {}, "takes no arguments ('" + std::string(arg) + "')"};
    } else if (arg.empty()) {
      // "" is no path; `cd ""` staying put would hide a variable that expanded to nothing.
      return {CommandLine::Action::kUsage, {}, "a path is an empty name"};
    } else {
      // Makes an owned string from the view, so the result does not depend on the arguments'
      // storage; order and duplicates are kept.
      line.paths.emplace_back(arg);
    }
  }
  return line;
}

std::string UsageText(const ProgramInfo& info) {
  const std::string name = info.name;
  return "Usage: " + name + Operands(info) + "\nTry '" + name + " --help' for more information.\n";
}

std::string HelpText(const ProgramInfo& info) {
  const std::string name = info.name;
  // The parts up to the operands' description end in a blank line. The later ones end in a single
  // line break and the settings bring their own blank line, so the history part can drop out
  // without leaving a gap.
  std::string text =
      "Usage: " + name + Operands(info) + "\n       " + name + " --help | --version\n\n";
  if (info.about != nullptr) text += std::string(info.about) + "\n";
  if (info.takes_directory) {
    text +=
        "PATH is a directory to start in, as after 'cd DIRECTORY' (the settings below are then\n"
        "read there too); or a pack (zip, 7z, LHA, RAR, tar), opened read-only; or one or more\n"
        "files, which are then the whole directory. Long names are seen under 8.3 aliases, and\n"
        "a directory or pack without CONFIG.DAT gets one made in memory.\n\n";
  }
  if (!info.takes_directory) {
    text +=
        "It runs in the current directory and leaves its file there; --documents runs it in\n"
        "your documents folder instead ($XDG_DOCUMENTS_DIR, else the one user-dirs.dirs\n"
        "names, else your home directory), as the desktop menu starts it.\n\n";
  }
  if (info.has_terminal_host) {
    text +=
        "It runs in a window when a display is found (DISPLAY or WAYLAND_DISPLAY), else in\n"
        "this terminal: as the VGA's own picture where the terminal shows sixel or kitty\n"
        "graphics, else in characters, whole in 80x25 (80x50 for 50-line text); a smaller\n"
        "one shows part.\n";
  } else {
    text +=
        "It runs in a window when a display is found (DISPLAY or WAYLAND_DISPLAY), else in\n"
        "this terminal if it shows sixel or kitty graphics (over SSH too).\n";
  }
  text +=
      "In the window: Alt+Enter full screen; PrintScreen or F12 saves the screen as a PNG\n"
      "(in the current directory, or your pictures folder if that cannot be written).\n";
  // A program whose text screens scroll (the one with a terminal host) leaves history to see.
  if (info.has_terminal_host) {
    text +=
        "Looking back: the rows a tall piece scrolled off the top are kept. The mouse wheel,\n"
        "Shift+PgUp and Shift+PgDn move through them, Shift+Home goes to the top, Shift+End\n"
        "back; in a terminal that keeps Shift+PgUp for itself, Ctrl with the same keys. In a\n"
        "terminal smaller than the screen they also scroll over the rows that do not fit.\n";
  }
  // Names, values and defaults are plain text here; a change where a setting is read has to be
  // repeated by hand.
  text +=
      "\n"
      "Settings of the emulated PC (environment variables):\n"
      "  QOR_HOST=window|terminal|headless  the host (default: as above)\n"
      "  QOR_HEAP=BYTES                     memory the heap offers (default 400000)\n"
      "  QOR_BAUD=BITS_A_SECOND             DOS output paced as by a modem: 300, 1200, 2400,\n"
      "                                     4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200\n"
      "  QOR_ICE=off|on|sauce               bright backgrounds for blink: never, always, or\n"
      "                                     as a file's SAUCE record asks (default off)\n"
      "  QOR_SCROLL_FILL=attribute|black    a scrolled-in row in the current colour, or black\n"
      "  QOR_TERMINAL_GRAPHICS=auto|kitty|sixel|cells\n"
      "                                     the terminal's pictures: as it answers, or chosen\n"
      "  QOR_KEYS=FILE                      headless: the keys typed, e.g. abc{Enter}{Esc}\n"
      "  QOR_CAPTURE=DIR                    headless: a trace and snapshots of the screen\n\n"
      "Manual: man 6 " +
      name + "\n";
  return text;
}

std::string VersionText(const ProgramInfo& info) {
  std::string text = info.name;
  if (info.version != nullptr) text += std::string(" ") + info.version;
  // QOR_KIT_VERSION must be a string literal, since it is joined to its neighbours at compile
  // time.
  text +=
      " (QOR kit " QOR_KIT_VERSION
      ")\n"
      "MIT licence; the text-mode fonts carry their own permission notice (LICENSE-font.txt).\n";
  return text;
}

}  // namespace pc
