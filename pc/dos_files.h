#pragma once
// DOS file services (INT 21h handle functions) over the files of the current directory, which
// the host backs with a folder, a pack or a set of files (dos_directory.h).
//
// Names are looked up as DOS does: case-insensitively, trailing blanks ignored, a long name found
// under its alias (dos_names.h). A failure carries
// the DOS error number a program would see (2 file not found, 3 path not found, 4 too many open
// files, 5 access denied, 100 read fault, 101 write fault) and a plain account in Linux terms.
// Files are opened under their own names: a created file that exists is truncated in place (a
// link is followed), and nothing is written to a temporary file; bytes written before a failure
// stay in the file.
//
// Only files and character devices are opened. A named pipe, a socket or a directory is refused
// at once with error 5 (access denied) and never waited on: a DOS program has no way to wait for
// a writer that may never come. A character device keeps working (an endless one reads on
// forever), and a long read is never beyond reach: before every block is fetched, and every few
// milliseconds while a device has nothing yet, the file calls its service point, which may end
// the program.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct DosError {
  int code = 0;        // 0: no error
  std::string detail;  // e.g. "cannot open 'CONFIG.DAT' in /home/u/art: No such file or directory"
};

// The name a DOS lookup of `name` finds in the current folder: trailing blanks dropped, and an
// existing entry whose name differs only in case, or whose alias it is, taken in its place.
std::string ResolveDosName(std::string_view name);

// The bytes of a file that is not one of the host's own (an entry of a pack, a file held in
// memory), a block at a time.
class DosByteSource {
 public:
  virtual ~DosByteSource() = default;
  // Up to `size` bytes into `out`: how many, 0 at the end, -1 on a fault, said in `error`.
  virtual long Read(std::uint8_t* out, std::size_t size, std::string& error) = 0;
};

// Called between the blocks of a long read: the machine looks at its keyboard and its signals
// there, and may end the program by throwing.
using DosServicePoint = std::function<void()>;

class DosFile {
 public:
  static constexpr std::size_t kBufferBytes = 65536;
  // How long a read waits on a device that has nothing yet before it calls the service point
  // again.
  static constexpr int kDeviceWaitMs = 20;

  DosFile() = default;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  ~DosFile();

  // Opens for reading (INT 21h AH=3Dh) in the current directory.
  static DosFile OpenRead(std::string_view name, DosError& error,
                          DosServicePoint service_point = {});
  // Creates or truncates (INT 21h AH=3Ch) in the current directory.
  static DosFile Create(std::string_view name, DosError& error);

  // A host file at `path`, for reading or for writing; `name` is what messages call it.
  static DosFile OpenHostFile(const std::string& path, std::string name, DosError& error,
                              DosServicePoint service_point = {});
  static DosFile CreateHostFile(const std::string& path, std::string name, DosError& error);
  // A file whose bytes come from `source`; `where` names its directory in messages.
  static DosFile FromSource(std::string name, std::string where,
                            std::unique_ptr<DosByteSource> source,
                            DosServicePoint service_point = {});

  bool is_open() const { return fd_ >= 0 || source_ != nullptr; }
  // A character device (CON, NUL, a terminal) rather than a file.
  bool is_device() const { return is_device_; }
  // The file's path on this machine, absolute where the current directory can be named.
  std::string HostPath() const;
  const std::string& name() const { return name_; }

  // The next byte without taking it, or -1 at the end of the file; `error` is set on a fault.
  // Only every kBufferBytes-th needs the file system.
  int PeekByte(DosError& error) {
    if (position_ < buffer_.size()) [[likely]]
      return buffer_[position_];
    return PeekNextBlock(error);
  }
  // The next byte, or -1 at the end of the file.
  int ReadByte(DosError& error) {
    int b = PeekByte(error);
    if (b >= 0) ++position_;
    return b;
  }
  // The bytes read ahead from the file and not yet taken, fetching the next block when none are
  // left: empty only at the end of the file or on a fault (`error` set). They stay valid until
  // the next read; Skip takes some of them.
  std::span<const std::uint8_t> Buffered(DosError& error) {
    if (position_ >= buffer_.size()) PeekNextBlock(error);
    return std::span<const std::uint8_t>(buffer_).subspan(std::min(position_, buffer_.size()));
  }
  // Takes `n` of the Buffered bytes.
  void Skip(std::size_t n) { position_ += n; }
  // Writes all bytes (INT 21h AH=40h); a short write is error 101.
  bool Write(std::span<const std::uint8_t> bytes, DosError& error);
  bool Write(std::string_view text, DosError& error);
  // Flushes written bytes to the disk, then closes (INT 21h AH=3Eh).
  bool Close(DosError& error);

 private:
  bool Fill(DosError& error);
  // PeekByte when every buffered byte has been taken.
  int PeekNextBlock(DosError& error);
  // Waits until the device has bytes (or an end) to give, calling the service point meanwhile.
  void AwaitDevice();
  void CallServicePoint() {
    if (service_point_) service_point_();
  }
  // The file's directory in messages; empty for the current folder.
  std::string Where() const;

  int fd_ = -1;
  std::unique_ptr<DosByteSource> source_;  // instead of fd_, for a file that is no host file
  std::string where_;
  bool writing_ = false;
  bool is_device_ = false;
  DosServicePoint service_point_;
  std::string name_;
  std::vector<std::uint8_t> buffer_;
  std::size_t position_ = 0;
  bool at_end_ = false;
};

}  // namespace pc
