// Text files of the run-time library: line and character reads with the Ctrl-Z end of text.
#include "pc/dos_text_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace pc {

DosTextFile DosTextFile::Open(std::string_view name, DosError& error,
                              DosServicePoint service_point) {
  return DosTextFile(DosFile::OpenRead(name, error, std::move(service_point)));
}

std::string DosTextFile::ReadLine(DosError& error) {
  std::array<char, kMaxLine> characters;
  return std::string(characters.data(), ReadLine(characters, error));
}

std::size_t DosTextFile::ReadLine(std::span<char, kMaxLine> line, DosError& error) {
  std::size_t length = 0;
  for (;;) {
    std::span<const std::uint8_t> block = file_.Buffered(error);
    if (block.empty() || error.code != 0) return length;
    // The line ends at a carriage return, the text at a 26 before it; the rest of a line past
    // kMaxLine characters is skipped. Reading only moves on in a block, so its first 26 from
    // where reading in it began is the first from here too.
    if (file_.blocks_read() != end_of_text_block_) {
      end_of_text_block_ = file_.blocks_read();
      end_of_text_ =
          static_cast<const std::uint8_t*>(std::memchr(block.data(), kEndOfText, block.size()));
    }
    std::size_t before_end = end_of_text_ != nullptr
                                 ? static_cast<std::size_t>(end_of_text_ - block.data())
                                 : block.size();
    const auto* cr = static_cast<const std::uint8_t*>(std::memchr(block.data(), '\r', before_end));
    const std::uint8_t* eot = cr == nullptr ? end_of_text_ : nullptr;
    std::size_t text = cr != nullptr ? static_cast<std::size_t>(cr - block.data()) : before_end;
    std::size_t kept = std::min(text, kMaxLine - length);
    std::memcpy(line.data() + length, block.data(), kept);
    length += kept;
    if (eot != nullptr) {
      file_.Skip(text);  // the 26 stays: the text ends there for every later read
      return length;
    }
    if (cr != nullptr) {
      file_.Skip(text + 1);
      break;
    }
    file_.Skip(block.size());
  }
  if (file_.PeekByte(error) == '\n') file_.Skip(1);
  return length;
}

bool DosTextFile::Close(DosError& error) {
  return file_.Close(error);
}

}  // namespace pc
