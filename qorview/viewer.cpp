// qorview's main sequence (viewer.h).
#include "qorview/viewer.h"

#include "qorview/catalogue.h"
#include "qorview/console.h"
#include "qorview/menu_loop.h"

// Attaches the machine first, and loads the catalogue before the menu loop needs its entries.
void Qorview(pc::Pc& machine) {
  AttachConsole(machine);
  StartConsole();
  LoadCatalogue();
  DrawMenuScreen();
  RunViewerMenu();
  ShowExitCredits();
}
