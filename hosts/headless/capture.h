#pragma once
// The capture directory: what the user would have seen, for tests and automation.
//
//   trace.txt           one line per event: "<virtual ms, 3 decimals> <event> [arguments]"
//   NNNN.bin, NNNN.png  snapshots from 0001: the frame buffer (64,000 bytes) or the shown text
//                       screen (4,000 or 8,000 bytes), then the 768 DAC bytes; the picture as
//                       the frame composer makes it
//   NNNN.history.bin    beside a snapshot when the text history holds rows: those rows, oldest
//                       first, 160 bytes each (text_history.h)
//   final.bin, final.png  the same when the program ends
//
// A file that cannot be written (a full disk) is said on standard error when it happens, and
// the run ends with exit code 1 however the program ended: the record is not whole.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "pc/host_interface.h"
#include "pc/vga.h"

namespace pc {

class Capture {
 public:
  Capture() = default;
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  ~Capture();

  // Creates `directory` if it is missing; false with a reason when it cannot be used.
  bool Open(const std::string& directory, std::string& error);
  bool is_open() const { return trace_ != nullptr; }

  void Trace(std::uint64_t now_us, std::string_view event);
  // Writes NNNN.bin/.png unless this is a key test that follows a key test with the screen
  // unchanged, which shares the earlier snapshot.
  void Snapshot(std::uint64_t now_us, const Vga& vga, std::uint64_t frame, SnapshotReason reason);
  void Final(const Vga& vga, std::uint64_t frame);

  // Closes the trace; false when any file of the capture could not be written in full (each
  // failure was said on standard error when it happened).
  bool Close();
  bool has_failed() const { return failures_ > 0; }

  // The bytes of a snapshot: shown memory, then the DAC.
  static std::vector<std::uint8_t> SnapshotBytes(const Vga& vga);

 private:
  void WriteFiles(const std::string& stem, const Vga& vga, std::uint64_t frame,
                  const std::vector<std::uint8_t>& bytes);
  // Writes `bytes` as the file `path`, whole or not at all said so.
  void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
  // A file that could not be written: said at once, counted for the end.
  void Fail(const std::string& what);
  std::string directory_;
  std::FILE* trace_ = nullptr;
  bool is_trace_failed_ = false;
  int failures_ = 0;
  int count_ = 0;
  bool last_was_key_test_ = false;
  std::vector<std::uint8_t> last_bytes_;
};

}  // namespace pc
