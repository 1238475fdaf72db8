// Text files of the run-time library: line and character reads with the Ctrl-Z end of text.
#include "pc/dos_text_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "pc/find_byte.h"

namespace pc {

DosTextFile DosTextFile::Open(std::string_view name, DosError& error,
                              DosServicePoint service_point) {
  return DosTextFile(DosFile::OpenRead(name, error, std::move(service_point)));
}

bool DosTextFile::FetchText(DosError& error) {
  if (text_.has_text()) return true;
  if (block_ends_at_26_) return false;  // the 26 stays: the text ends there for every later read
  // The block is used up: the file takes all of it and gives the next one.
  file_.Skip(std::exchange(block_size_, 0));
  text_ = {};
  std::span<const std::uint8_t> block = file_.Buffered(error);
  if (block.empty() || error.code != 0) return false;
  block_size_ = block.size();
  text_.next = block.data();
  const std::uint8_t* end_of_text = FindByte(text_.next, block.size(), kEndOfText);
  block_ends_at_26_ = end_of_text != nullptr;
  text_.end = block_ends_at_26_ ? end_of_text : text_.next + block.size();
  return text_.has_text();
}

std::string DosTextFile::ReadLine(DosError& error) {
  std::array<char, kMaxLine> characters;
  return std::string(characters.data(), ReadLine(characters, error));
}

std::size_t DosTextFile::ReadLine(std::span<char, kMaxLine> line, DosError& error) {
  std::size_t length = 0;
  // The line ends at a carriage return, or with the text; the rest of a line past kMaxLine
  // characters is skipped.
  while (FetchText(error)) {
    const auto left = static_cast<std::size_t>(text_.end - text_.next);
    const std::uint8_t* cr = FindByte(text_.next, left, '\r');
    const std::size_t text = cr != nullptr ? static_cast<std::size_t>(cr - text_.next) : left;
    const std::size_t kept = std::min(text, kMaxLine - length);
    std::memcpy(line.data() + length, text_.next, kept);
    length += kept;
    text_.next += text;
    if (cr != nullptr) {
      ++text_.next;
      // One line feed right after the carriage return belongs to the line end.
      if (FetchText(error) && *text_.next == '\n') ++text_.next;
      break;
    }
  }
  return length;
}

bool DosTextFile::Close(DosError& error) {
  text_ = {};
  block_size_ = 0;
  block_ends_at_26_ = false;
  return file_.Close(error);
}

}  // namespace pc
