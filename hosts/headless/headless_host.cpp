/*
 * Runs a program without a screen: the clock is a plain number that idling moves forward, keys
 * come from a checked script, and events and pictures go to the capture stamped with that clock.
 * FromEnvironment builds the host, reading the script before it opens the capture, so a bad script
 * is reported first. From then on the calls go both ways: SupplyKey hands keys or an end of
 * program to the machine, and Snapshot and Finish fetch the machine's picture. RunExitCode then
 * lets a failed capture override the program's own result.
 */
#include "hosts/headless/headless_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/machine.h"

namespace pc {

HeadlessHost::HeadlessHost(KeyScript keys, std::optional<std::string> capture_directory)
    : keys_(std::move(keys)), capture_directory_(std::move(capture_directory)) {}

namespace {

// The whole of the file `path` into `text`, taking about its size in memory; false with a
// reason when it is no file to read (a directory) or cannot be read.
bool ReadScriptFile(const char* path, std::string& text, std::string& error) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot read key script '") + path + "': " + std::strerror(errno);
    return false;
  }
  struct stat status {};
  // Opening a directory for reading succeeds on Linux, so it is caught here with a clearer reason.
  // If fstat fails, status stays zeroed, neither file type matches, and the read loop decides.
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    error = std::string("cannot read key script '") + path + "': it is a directory";
    return false;
  }
  // The size is only a hint to save regrowing; the loop below reads to end of file whatever it
  // says.
  if (S_ISREG(status.st_mode)) text.reserve(static_cast<std::size_t>(status.st_size));
  char block[65536];
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The message is built before close, which may change errno.
      error = std::string("cannot read key script '") + path + "': " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    text.append(block, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace

std::unique_ptr<HeadlessHost> HeadlessHost::FromEnvironment(std::string& error) {
  KeyScript keys;
  // An empty value counts as unset, which leaves a script with no keys.
  if (const char* path = std::getenv("QOR_KEYS"); path != nullptr && *path != '\0') {
    std::string text;
    if (!ReadScriptFile(path, text, error)) return nullptr;
    KeyScriptError bad;
    auto checked = KeyScript::Check(std::move(text), bad);
    if (!checked) {
      error = std::string("key script '") + path + "', line " + std::to_string(bad.line) +
              ", column " + std::to_string(bad.column) + ": " + bad.message;
      return nullptr;
    }
    keys = std::move(*checked);
  }
  std::optional<std::string> capture;
  if (const char* dir = std::getenv("QOR_CAPTURE"); dir != nullptr && *dir != '\0') capture = dir;
  auto host = std::make_unique<HeadlessHost>(std::move(keys), std::move(capture));
  if (!host->OpenCapture(error)) return nullptr;
  return host;
}

bool HeadlessHost::OpenCapture(std::string& error) {
  if (!capture_directory_) return true;
  return capture_.Open(*capture_directory_, error);
}

void HeadlessHost::IdleUntil(std::uint64_t deadline_us) {
  // The clock never runs backwards: at 1000, a deadline of 400 leaves it at 1000.
  if (deadline_us > now_us_) now_us_ = deadline_us;
}

void HeadlessHost::SupplyKey(KeyDemand demand) {
  if (const std::optional<ScriptKey> key = keys_.Next()) {
    if (key->is_ctrl_break) {
      machine_->DeliverCtrlBreak();
    } else {
      machine_->DeliverKey(key->stroke);
    }
    return;
  }
  if (demand == KeyDemand::kPeek) return;
  // Flushed first, so that output already written comes before the message when both streams go to
  // one place.
  std::fflush(stdout);
  std::fprintf(stderr, "key script exhausted\n");
  machine_->End(254);
}

void HeadlessHost::Trace(std::string_view event) {
  capture_.Trace(now_us_, event);
}

void HeadlessHost::Snapshot(SnapshotReason reason) {
  // Without an open capture the machine is not even asked for its picture.
  if (capture_.is_open())
    capture_.Snapshot(now_us_, machine_->ViewAfterOutput().vga(), machine_->frame_number(), reason);
}

void HeadlessHost::ConsoleLine(std::string_view line, bool /*in_text_mode*/) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputs("\r\n", stdout);
  std::fflush(stdout);
}

void HeadlessHost::FailureDetail(std::string_view detail) {
  // The precision bounds the print, since a string_view need not end in a zero byte.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(detail.size()), detail.data());
}

void HeadlessHost::Finish(int exit_code) {
  capture_.Trace(now_us_, "exit " + std::to_string(exit_code));
  capture_.Final(machine_->ViewAfterOutput().vga(), machine_->frame_number());
}

int HeadlessHost::RunExitCode(int program_exit_code) const {
  return capture_.has_failed() ? 1 : program_exit_code;
}

}  // namespace pc
