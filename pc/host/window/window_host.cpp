// Placeholder until the window host lands: says so plainly.
#include "pc/host/hosts.h"

namespace pc {
std::unique_ptr<Host> MakeWindowHost(const ProgramInfo&, std::string& error) {
  error = "the window host is not built yet; set QOR_HOST=headless";
  return nullptr;
}
}  // namespace pc
