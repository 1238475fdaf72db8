// qorview: the art viewer. Shows the menu of the art files that CONFIG.DAT names, displays the
// chosen ones through the ANSI console driver, and leaves with its version and credit lines.
#include <string>

#include "hosts/run.h"
#include "qorview/catalogue.h"
#include "qorview/viewer.h"

namespace {

// What --help says of the viewer; the host adds where it runs and the PC's settings.
constexpr const char* kAbout =
    "The QOR art viewer: a menu of the art files that CONFIG.DAT in the current directory names,\n"
    "each shown through an ANSI console driver. Up and Down choose, Enter shows, any key comes\n"
    "back, D switches a delay of 1 ms a byte, M switches between 25 and 50 lines, Esc ends.\n";

}  // namespace

int main(int argc, char** argv) {
  const std::string version(VersionText);
  return pc::Run({.name = "qorview",
                  .has_terminal_host = true,
                  .version = version.c_str(),
                  .about = kAbout,
                  .takes_directory = true},
                 argc, argv, &Qorview);
}
