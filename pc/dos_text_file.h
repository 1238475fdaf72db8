#pragma once
// Text files of the programs' run-time library, read over the DOS file services (dos_files.h).
//
// A text file ends at the end of the file or at its first byte 26 (Ctrl-Z), whichever comes
// first: nothing after a 26 is ever read. A line ends at a carriage return; the line feed that
// follows it belongs to the line end, while a lone line feed is an ordinary character. Lines are
// read as the library's strings hold them: at most 255 characters, the rest of the line skipped.
// Reading goes through the DOS file's buffer, a block at a time (a line is looked for in the block
// as a whole), so a file of any length, or one that never ends, takes the same memory, and a read
// allocates nothing.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pc/dos_files.h"

namespace pc {

class DosTextFile {
 public:
  static constexpr std::uint8_t kEndOfText = 26;
  static constexpr std::size_t kMaxLine = 255;

  DosTextFile() = default;

  // Opens for reading only; `service_point` is called between the blocks of the reading.
  static DosTextFile Open(std::string_view name, DosError& error,
                          DosServicePoint service_point = {});

  bool is_open() const { return file_.is_open(); }

  // The characters before the next carriage return or the end of the text, at most kMaxLine;
  // then moves past the carriage return and one line feed right after it.
  std::string ReadLine(DosError& error);
  // The same line into `line`; returns its length.
  std::size_t ReadLine(std::span<char, kMaxLine> line, DosError& error);
  // The next byte, line ends included; at the end of the text kEndOfText, without moving.
  std::uint8_t ReadChar(DosError& error) {
    int b = file_.PeekByte(error);
    if (b < 0 || b == kEndOfText) return kEndOfText;
    file_.Skip(1);
    return static_cast<std::uint8_t>(b);
  }
  // True at the end of the file or when the next byte is 26.
  bool AtEnd(DosError& error) {
    int b = file_.PeekByte(error);
    return b < 0 || b == kEndOfText;
  }
  bool Close(DosError& error);

 private:
  explicit DosTextFile(DosFile file) : file_(std::move(file)) {}

  DosFile file_;
  // The first 26 of the block being read, looked for once a block (nullptr: none in it), from
  // where reading in it began.
  std::uint64_t end_of_text_block_ = ~std::uint64_t{0};
  const std::uint8_t* end_of_text_ = nullptr;
};

}  // namespace pc
