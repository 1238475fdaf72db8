#pragma once
// Runs of the real qorart: a working directory, the words after the program name, and what it
// wrote and returned.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/process.h"

namespace qorart_test {

// exit_code -1: it had to be stopped at the deadline, which fails the test.
using QorartResult = qor_test::ProcessResult;

QorartResult RunQorart(const std::filesystem::path& directory,
                       const std::vector<std::string>& args);
// The same with NAME=VALUE settings added to its environment (LC_ALL=C ...).
QorartResult RunQorart(const std::filesystem::path& directory, const std::vector<std::string>& args,
                       const std::vector<std::string>& set);
// Any program, `argv[0]` its path.
QorartResult RunProgram(const std::filesystem::path& directory, std::vector<std::string> argv);

}  // namespace qorart_test
