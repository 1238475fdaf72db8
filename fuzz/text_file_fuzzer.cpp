// Fuzzes the run-time library's text-file reads, which the catalogue rests on: any file reads as
// lines of at most 255 characters that hold no Ctrl-Z, and the reads always come to an end.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pc/dos_text_file.h"

namespace {

// The input as a file that lives in memory only and goes with the process, so that no run
// leaves one behind: a memory file, opened by the name the process's own descriptors give it.
const std::string& InputFile() {
  static const std::string path = [] {
    const int fd = memfd_create("qor-text-fuzz", 0);
    if (fd < 0) std::abort();
    return "/proc/self/fd/" + std::to_string(fd);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = InputFile();
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    std::abort();
  }
  pc::DosError error;
  pc::DosTextFile file = pc::DosTextFile::Open(path, error);
  if (!file.is_open()) std::abort();
  std::size_t lines = 0;
  while (!file.AtEnd(error)) {
    std::string line = file.ReadLine(error);
    if (line.size() > pc::DosTextFile::kMaxLine) std::abort();
    if (line.find('\x1A') != std::string::npos) std::abort();
    if (++lines > size + 1) std::abort();  // every line but an empty last one takes a byte
  }
  if (file.ReadChar(error) != pc::DosTextFile::kEndOfText) std::abort();
  file.Close(error);
  return 0;
}
