#pragma once
// A program's run on a PC powered on for it: what the start-up does once its host is chosen
// (hosts/run.cpp for the native hosts, the web host's own on the page).

#include <cstddef>
#include <string_view>

#include "pc/pc_settings.h"

namespace pc {

class Host;
class Pc;

// Powers a PC on with `host` (a heap of `heap_bytes`, `settings`), runs `program` on it to its
// end (a return, an exit, a run-time error, a Ctrl-Break), sends the output still on its way as
// part of that run, and has the host hand the screen back. Returns the exit code the run ends
// with: the program's, unless the host could not do its own part (Host::RunExitCode).
int RunProgram(Host& host, std::string_view program_name, std::size_t heap_bytes,
               const PcSettings& settings, void (*program)(Pc&));

}  // namespace pc
