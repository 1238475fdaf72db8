// A small program of the emulated PC for the terminal host's tests: it writes a line through DOS
// output and reads keys until Esc; "t" makes it throw an exception it does not catch, as a fault
// in a program would.

#include <stdexcept>
#include <string_view>

#include "hosts/run.h"
#include "pc/machine.h"

namespace {

void Demo(pc::Pc& machine) {
  for (char c : std::string_view("terminal demo: t throws, Esc ends\r\n"))
    machine.DosPutChar(static_cast<std::uint8_t>(c));
  for (;;) {
    const std::uint8_t key = machine.NextKey();
    if (key == 't') throw std::runtime_error("a fault in the program");
    if (key == 27) return;
  }
}

}  // namespace

int main() {
  return pc::Run({"demo", true}, &Demo);
}
