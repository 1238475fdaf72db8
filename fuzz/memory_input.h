#pragma once
// A fuzzer's input as a file that lives in memory only and goes with the process, so that no run
// leaves one behind: a memory file, opened by the name the process's own descriptors give it.
// For the fuzzers of code that reads files by name.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace qor_fuzz {

// Writes `data` as the whole of the memory file and returns its name; the same file each time.
inline const std::string& MemoryInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    const int fd = memfd_create("qor-fuzz-input", 0);
    if (fd < 0) std::abort();
    return "/proc/self/fd/" + std::to_string(fd);
  }();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}

}  // namespace qor_fuzz
