#include "tests/support/run_time_error.h"

#include <cstdio>
#include <string>

namespace qor_test {

bool IsRunTimeErrorReport(std::string_view text, int code) {
  char head_text[32];
  std::snprintf(head_text, sizeof head_text, "Runtime error %03d at ", code);
  const std::string_view head = head_text;
  const std::string_view tail = ".\r\n";
  if (text.size() != head.size() + 9 + tail.size() || !text.starts_with(head) ||
      !text.ends_with(tail))
    return false;
  const std::string_view where = text.substr(head.size(), 9);
  for (std::size_t i = 0; i < where.size(); ++i) {
    const char c = where[i];
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    if (i == 4 ? c != ':' : !hex) return false;
  }
  return true;
}

}  // namespace qor_test
