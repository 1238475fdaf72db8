/*
 * Records a run in one directory: a trace of timed events, and snapshots of the shown memory, the
 * DAC and the composed picture. Open makes the directory and the trace file; Trace, Snapshot and
 * Final do nothing unless that trace is open. Failed writes are reported and counted through Fail,
 * and Close turns the count into its result. Final writes the last screen and then closes the
 * trace, so it belongs after all other events.
 */
#include "hosts/headless/capture.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "hosts/png_file.h"
#include "pc/frame.h"

namespace pc {

Capture::~Capture() {
  Close();
}

void Capture::Fail(const std::string& what) {
  ++failures_;
  std::fprintf(stderr, "capture: %s\n", what.c_str());
}

bool Capture::Close() {
  if (trace_ != nullptr) {
    // ferror also finds a write that failed earlier, which a successful flush now would not show.
    const bool is_written = std::fflush(trace_) == 0 && std::ferror(trace_) == 0;
    const int error = errno;
    const bool is_closed = std::fclose(trace_) == 0;
    trace_ = nullptr;
    // A trace failure already reported by Trace is not reported and counted a second time.
    if ((!is_written || !is_closed) && !is_trace_failed_) {
      Fail("cannot write '" + directory_ + "/trace.txt': " + std::strerror(error));
    }
  }
  // The count covers snapshots as well as the trace, and a repeated call gives the same answer
  // without closing anything twice.
  return failures_ == 0;
}

void Capture::WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    Fail("cannot write '" + path + "': " + std::strerror(errno));
    return;
  }
  errno = 0;
  bool is_written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The call stands before `&& is_written` so that the flush, and the close below, run even after
  // a failed write; the other way round the file could stay open.
  is_written = std::fflush(f) == 0 && is_written;
  const int error = errno;
  is_written = std::fclose(f) == 0 && is_written;
  // The first error is preferred, since fclose may have changed errno by now.
  if (!is_written)
    Fail("cannot write '" + path + "': " + std::strerror(error != 0 ? error : errno));
}

bool Capture::Open(const std::string& directory, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec || !std::filesystem::is_directory(directory)) {
    error = "cannot use capture directory '" + directory +
            "': " + (ec ? ec.message() : "not a directory");
    return false;
  }
  directory_ = directory;
  std::string path = directory_ + "/trace.txt";
  trace_ = std::fopen(path.c_str(), "w");
  if (trace_ == nullptr) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  return true;
}

void Capture::Trace(std::uint64_t now_us, std::string_view event) {
  if (trace_ == nullptr) return;
  // 1,234,567 us is written as 1234.567. The length is passed along because a string_view need not
  // end in a null byte.
  const int n = std::fprintf(
      trace_, "%llu.%03llu %.*s\n", static_cast<unsigned long long>(now_us / 1000),
      static_cast<unsigned long long>(now_us % 1000), static_cast<int>(event.size()), event.data());
  // Only the first failed line is reported, so a full disk does not repeat the message for every
  // event.
  if (n < 0 && !is_trace_failed_) {
    is_trace_failed_ = true;
    Fail("cannot write '" + directory_ + "/trace.txt': " + std::strerror(errno));
  }
}

std::vector<std::uint8_t> Capture::SnapshotBytes(const Vga& vga) {
  std::vector<std::uint8_t> bytes;
  if (vga.is_graphics_mode()) {
    auto fb = vga.frame_buffer();
    bytes.assign(fb.begin(), fb.begin() + Vga::kFrameBytes);
  } else {
    auto text = vga.visible_text();
    bytes.assign(text.begin(), text.end());
  }
  for (const Rgb6& e : vga.dac().entries()) {
    bytes.push_back(e.red);
    bytes.push_back(e.green);
    bytes.push_back(e.blue);
  }
  return bytes;
}

void Capture::WriteFiles(const std::string& stem, const Vga& vga, std::uint64_t frame,
                         const std::vector<std::uint8_t>& bytes) {
  WriteFile(directory_ + "/" + stem + ".bin", bytes);
  // The rows scrolled off the top of the screen, oldest first, when there are any.
  if (const TextHistory* history = vga.history(); history != nullptr && history->rows() > 0) {
    WriteFile(directory_ + "/" + stem + ".history.bin", history->Bytes());
  }
  std::string error;
  if (!WritePng(directory_ + "/" + stem + ".png", ComposeFrame(vga, frame), error)) Fail(error);
}

void Capture::Snapshot(std::uint64_t now_us, const Vga& vga, std::uint64_t frame,
                       SnapshotReason reason) {
  if (trace_ == nullptr) return;
  std::vector<std::uint8_t> bytes = SnapshotBytes(vga);
  bool is_key_test = reason == SnapshotReason::kKeyTest;
  // Both this snapshot and the last one written must be key tests. One for another reason is
  // written even when nothing changed, and so is the first key test after it.
  if (is_key_test && last_was_key_test_ && bytes == last_bytes_) return;
  last_was_key_test_ = is_key_test;
  char stem[16];
  // Counted up before use, so names begin at 0001, and a skipped snapshot uses no number. Past
  // 9999 the name simply grows longer, which the buffer has room for.
  std::snprintf(stem, sizeof stem, "%04d", ++count_);
  Trace(now_us, std::string("snap ") + stem);
  WriteFiles(stem, vga, frame, bytes);
  // Kept for the next comparison, and moved only now because WriteFiles still needed the bytes.
  last_bytes_ = std::move(bytes);
}

void Capture::Final(const Vga& vga, std::uint64_t frame) {
  if (trace_ == nullptr) return;
  WriteFiles("final", vga, frame, SnapshotBytes(vga));
  Close();
}

}  // namespace pc
