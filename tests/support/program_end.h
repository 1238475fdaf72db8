#pragma once
// How a program's procedure run in a test ended.

#include "pc/machine.h"

namespace qor_test {

// The exit code of a body that ends the program, or -1 when it returns.
int ExitCodeOf(auto&& body) {
  try {
    body();
  } catch (const pc::ProgramEnd& end) {
    return end.exit_code;
  }
  return -1;
}

}  // namespace qor_test
