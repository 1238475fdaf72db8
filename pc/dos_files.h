#pragma once
// DOS file services (INT 21h handle functions) over the files of the current directory.
//
// Names are looked up as DOS does: case-insensitively, trailing blanks ignored. A failure carries
// the DOS error number a program would see (2 file not found, 3 path not found, 4 too many open
// files, 5 access denied, 100 read fault, 101 write fault) and a plain account in Linux terms.
// Files are opened under their own names: a created file that exists is truncated in place (a
// link is followed), and nothing is written to a temporary file; bytes written before a failure
// stay in the file.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct DosError {
  int code = 0;        // 0: no error
  std::string detail;  // e.g. "cannot open 'CONFIG.DAT' in /home/u/art: No such file or directory"
};

// The name a DOS lookup of `name` finds in the current directory: trailing blanks dropped, and
// an existing entry whose name differs only in case taken in its place.
std::string ResolveDosName(std::string_view name);

class DosFile {
 public:
  static constexpr std::size_t kBufferBytes = 16384;

  DosFile() = default;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  ~DosFile();

  // Opens for reading (INT 21h AH=3Dh).
  static DosFile OpenRead(std::string_view name, DosError& error);
  // Creates or truncates (INT 21h AH=3Ch).
  static DosFile Create(std::string_view name, DosError& error);

  bool is_open() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }

  // The next byte without taking it, or -1 at the end of the file; `error` is set on a fault.
  int PeekByte(DosError& error);
  // The next byte, or -1 at the end of the file.
  int ReadByte(DosError& error);
  // Writes all bytes (INT 21h AH=40h); a short write is error 101.
  bool Write(std::span<const std::uint8_t> bytes, DosError& error);
  bool Write(std::string_view text, DosError& error);
  // Flushes written bytes to the disk, then closes (INT 21h AH=3Eh).
  bool Close(DosError& error);

 private:
  bool Fill(DosError& error);
  int fd_ = -1;
  bool writing_ = false;
  std::string name_;
  std::vector<std::uint8_t> buffer_;
  std::size_t position_ = 0;
  bool at_end_ = false;
};

}  // namespace pc
