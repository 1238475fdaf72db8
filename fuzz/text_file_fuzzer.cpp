// Fuzzes the run-time library's text-file reads, which the catalogue rests on: any file reads as
// lines of at most 255 characters that hold no Ctrl-Z, and the reads always come to an end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/memory_input.h"
#include "pc/dos_text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = qor_fuzz::MemoryInput(data, size);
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
