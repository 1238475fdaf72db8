#pragma once
// A display setting that no X server on this machine answers.

#include <string>

namespace host_test {

// ":N" for the first N from 93 with neither a socket file nor an abstract socket of that number.
std::string UnusedDisplay();

}  // namespace host_test
