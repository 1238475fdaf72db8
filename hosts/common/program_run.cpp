// A program's run on a PC powered on for it (program_run.h).
#include "hosts/common/program_run.h"

#include "pc/host_interface.h"
#include "pc/machine.h"

namespace pc {

int RunProgram(Host& host, std::string_view program_name, std::size_t heap_bytes,
               const PcSettings& settings, void (*program)(Pc&)) {
  int exit_code = 0;
  Pc machine(host, program_name, heap_bytes, settings);
  try {
    program(machine);
    // Output still on its way belongs to the program's run: a Ctrl-C waiting for it ends it.
    machine.SendPendingOutput();
  } catch (const ProgramEnd& end) {
    exit_code = end.exit_code;
  }
  host.Finish(exit_code);
  return host.RunExitCode(exit_code);
}

}  // namespace pc
