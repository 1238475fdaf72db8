#pragma once
// Text files of the programs' run-time library, read over the DOS file services (dos_files.h).
//
// A text file ends at the end of the file or at its first byte 26 (Ctrl-Z), whichever comes
// first: nothing after a 26 is ever read. A line ends at a carriage return; the line feed that
// follows it belongs to the line end, while a lone line feed is an ordinary character. Lines are
// read as the library's strings hold them: at most 255 characters, the rest of the line skipped.
// Reading goes through the DOS file's buffer, a block at a time: the first 26 in a block is looked
// for once, when the block comes, and a line is looked for in the block as a whole, so a byte read
// costs a comparison and a file of any length, or one that never ends, takes the same memory, and
// a read allocates nothing.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pc/dos_end_of_text.h"
#include "pc/dos_files.h"

namespace pc {

class DosTextFile {
 public:
  static constexpr std::uint8_t kEndOfText = kDosEndOfText;
  static constexpr std::size_t kMaxLine = 255;

  // The text left in the block being read: from `next` up to its first 26 or its end. A value,
  // so that a loop reading characters may hold it in hand (in registers) while it reads nothing
  // else, and give it back (set_cursor) before any other read or service of the file.
  struct Cursor {
    const std::uint8_t* next = nullptr;
    const std::uint8_t* end = nullptr;

    bool has_text() const { return next != end; }
  };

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
  // Inline: the display reads every byte this way, and only the first one past a block needs
  // the file.
  std::uint8_t ReadChar(DosError& error) {
    if (text_.has_text()) [[likely]]
      return *text_.next++;
    return FetchText(error) ? *text_.next++ : kEndOfText;
  }
  // True at the end of the file or when the next byte is 26.
  bool AtEnd(DosError& error) { return !text_.has_text() && !FetchText(error); }
  // True while bytes of the block being read are left before its end or its 26: reading them
  // needs no file service, so it can neither fail nor reach a service point.
  bool has_text_in_block() const { return text_.has_text(); }
  bool Close(DosError& error);

  // The reading taken in hand, and given back.
  Cursor cursor() const { return text_; }
  void set_cursor(Cursor cursor) { text_ = cursor; }

 private:
  explicit DosTextFile(DosFile file) : file_(std::move(file)) {}

  // Makes text_ the text that follows, fetching the next block when the one being read is used
  // up; false at the end of the text (a 26, the end of the file, or a fault).
  bool FetchText(DosError& error);

  DosFile file_;
  // The block is the file's buffer, which keeps its place when the file is moved.
  Cursor text_;
  std::size_t block_size_ = 0;     // how many bytes the block being read has
  bool block_ends_at_26_ = false;  // text_.end is at a 26: the text ends there
};

}  // namespace pc
