#include "tests/hosts/unused_display.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace host_test {

std::string UnusedDisplay() {
  std::ifstream in("/proc/net/unix");
  std::stringstream text;
  text << in.rdbuf();
  const std::string sockets = text.str();
  for (int n = 93;; ++n) {
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
    if (!std::filesystem::exists(name) && sockets.find(name + "\n") == std::string::npos) {
      return ":" + std::to_string(n);
    }
  }
}

}  // namespace host_test
