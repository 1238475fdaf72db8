// qorview: the art viewer. Shows the menu of the art files that CONFIG.DAT names, displays the
// chosen ones through the ANSI console driver, and leaves with its version and credit lines.
#include "pc/host/hosts.h"
#include "pc/machine.h"
#include "qorview/catalogue.h"
#include "qorview/console.h"
#include "qorview/menu_loop.h"

namespace {

void Qorview(pc::Pc& machine) {
  AttachConsole(machine);
  StartConsole();
  LoadCatalogue();
  DrawMenuScreen();
  RunViewerMenu();
  ShowExitCredits();
}

}  // namespace

int main() {
  return pc::Run({"qorview", true}, &Qorview);
}
