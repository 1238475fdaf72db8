#pragma once
// Starting a program on the emulated PC with the host the user's setting picks.
//
// QOR_HOST=window|terminal|headless picks the host; without it, the window when a display is
// available (DISPLAY or WAYLAND_DISPLAY), else the terminal for a program that has a terminal
// host, else a clear message and exit code 1. A display that is set but where no window opens
// counts as none, unless QOR_HOST=window asked for the window. QOR_HEAP=BYTES sets the heap
// (default 400,000); QOR_BAUD, QOR_ICE and QOR_SCROLL_FILL the PC's settings (pc_settings.h).

#include <memory>
#include <string>

#include "pc/host_interface.h"

namespace pc {

class Pc;

struct ProgramInfo {
  const char* name;        // the command typed at the DOS prompt, e.g. "qorgen"
  bool has_terminal_host;  // whether the program can be shown in a text terminal
  // For the command line (command_line.h): the version the program shows of itself, if any;
  // what it is and does, in lines that end in a line break; whether it may start elsewhere.
  const char* version = nullptr;
  const char* about = nullptr;
  // Where it may start: a directory, a pack or files (command_line.h).
  bool takes_directory = false;
};

// Runs `program` on a freshly powered-on PC; returns the exit code.
int Run(const ProgramInfo& info, void (*program)(Pc&));
// The same, after the host's command line (command_line.h): --help, --version, the paths of
// the DOS directory to start in, or a usage message and exit code 2.
int Run(const ProgramInfo& info, int argc, char** argv, void (*program)(Pc&));

// The hosts that need a display or a terminal; each returns nullptr with a reason on failure.
std::unique_ptr<Host> MakeWindowHost(const ProgramInfo& info, std::string& error);
std::unique_ptr<Host> MakeTerminalHost(const ProgramInfo& info, std::string& error);

}  // namespace pc
