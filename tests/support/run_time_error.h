#pragma once
// The report a program ends with on a run-time error.

#include <string_view>

namespace qor_test {

// Whether `text` is exactly the report of run-time error `code` and its line end:
// "Runtime error NNN at SSSS:OOOO." CR LF, the place in capital hexadecimal digits.
bool IsRunTimeErrorReport(std::string_view text, int code);

}  // namespace qor_test
