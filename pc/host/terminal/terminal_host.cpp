// Placeholder until the terminal host lands: says so plainly.
#include "pc/host/hosts.h"

namespace pc {
std::unique_ptr<Host> MakeTerminalHost(const ProgramInfo&, std::string& error) {
  error = "the terminal host is not built yet; set QOR_HOST=headless";
  return nullptr;
}
}  // namespace pc
