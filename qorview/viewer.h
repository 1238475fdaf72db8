#pragma once
// qorview's main sequence: the console's start, the catalogue, the menu screen, the menu loop and
// the farewell, on the machine it is given. The program entry runs it on the host's PC; tests and
// qorart's renders run it, or its display steps (display.h), on PCs of their own.
//
// The viewer's state (the machine, the attributes, the catalogue, the switches, the menu's bar)
// is static, as the program's own, and belongs to the thread that runs it: each thread that runs
// the viewer on a PC of its own has a viewer of its own, so qorart renders on many at once.

namespace pc {
class Pc;
}

void Qorview(pc::Pc& machine);
