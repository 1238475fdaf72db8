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
    const std::string number = std::to_string(n);
    std::string line = "/tmp/.X11-unix/X";
    line.append(number);
    const bool has_file = std::filesystem::exists(line);
    line.push_back('\n');
    if (!has_file && sockets.find(line) == std::string::npos) {
      std::string display(1, ':');
      display.append(number);
      return display;
    }
  }
}

}  // namespace host_test
