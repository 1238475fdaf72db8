#pragma once
// Runs a program of the kit to its end, as a user would from a shell: in a working directory,
// with settings in its environment, standard output and error kept. A program that has not ended
// after the deadline (generous, for a busy machine) is killed and the test fails.

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qor_test {

struct ProcessRequest {
  std::filesystem::path program;
  std::vector<std::string> args;     // after the program's name
  std::filesystem::path directory;   // the working directory; this process's when empty
  std::vector<std::string> set;      // NAME=VALUE added to (or replacing in) the environment
  std::vector<std::string> unset;    // names taken out of it
  bool only_these_settings = false;  // the environment is `set` alone
  // Limits the size of any file the program writes (bytes); a write past it fails.
  std::optional<rlim_t> file_size_limit;
  std::chrono::seconds deadline{120};
};

struct ProcessResult {
  // The exit status, 128 + N for an end by signal N, -1 when it was killed at the deadline.
  int exit_code = -1;
  std::string out;
  std::string err;
};

ProcessResult RunProcess(const ProcessRequest& request);

}  // namespace qor_test
