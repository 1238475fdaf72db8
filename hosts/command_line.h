#pragma once
// The command line a host takes, as Linux users expect of any command.
//
// The programs read no command line of their own: what is typed after the command belongs to the
// host that runs them, like a machine setting. `--help` and `--version` print and end before the
// PC is powered on; a program that starts somewhere else (the viewer) takes the paths of what
// its DOS directory is to be (one directory, as if the user had gone there with `cd` first; a
// pack; or files: dos_directory_choice.h); `--` ends the options, so a path whose name starts
// with "-" can be given. A program that starts where it is run (qorgen) may be told
// `--documents`: it then runs in the user's documents folder (user_dirs.h), where a launcher
// from the desktop menu would otherwise leave its file in whatever directory it had. Anything else
// is a short usage message and exit code 2.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/run.h"

namespace pc {

struct CommandLine {
  enum class Action {
    kRun,      // power on the PC and run the program
    kHelp,     // print the help text, exit 0
    kVersion,  // print the version, exit 0
    kUsage,    // print `complaint` and the usage lines on standard error, exit 2
  };
  Action action = Action::kRun;
  std::vector<std::string> paths;  // where to start; none for the current directory
  std::string complaint;           // what was wrong, for kUsage
  bool in_documents = false;       // --documents: run in the user's documents folder
  bool operator==(const CommandLine&) const = default;
};

// Reads the arguments after the command's own name.
CommandLine ReadCommandLine(const ProgramInfo& info, std::span<const std::string_view> args);

// "Usage: qorview [PATH...]" and the hint at --help, each line ending in a line break.
std::string UsageText(const ProgramInfo& info);
// The usage line, what the program is, where it runs, and the settings of the emulated PC.
std::string HelpText(const ProgramInfo& info);
// "qorview 1.0a (QOR kit 1.0)" and the licence line.
std::string VersionText(const ProgramInfo& info);

}  // namespace pc
