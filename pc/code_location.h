#pragma once
// A place in the program's source, as the run-time error report names it. Taken as a default
// argument (`CodeLocation where = CodeLocation::Here()`), it is the caller's place.

namespace pc {

struct CodeLocation {
  const char* file = "";
  unsigned line = 0;

  static constexpr CodeLocation Here(const char* file = __builtin_FILE(),
                                     unsigned line = __builtin_LINE()) {
    return {file, line};
  }
};

}  // namespace pc
