#pragma once
// Runs of the real qorart: a working directory, the words after the program name, and what it
// wrote and returned.

#include <filesystem>
#include <string>
#include <vector>

namespace qorart_test {

struct QorartResult {
  int exit_code = -1;  // -1: it had to be stopped after two minutes
  std::string output;
  std::string errors;
};

QorartResult RunQorart(const std::filesystem::path& directory,
                       const std::vector<std::string>& args);
// Any program, `argv[0]` its path.
QorartResult RunProgram(const std::filesystem::path& directory, std::vector<std::string> argv);

std::string ReadFileText(const std::filesystem::path& path);
void WriteFileText(const std::filesystem::path& path, std::string_view bytes);

}  // namespace qorart_test
