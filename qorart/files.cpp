#include "qorart/files.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "pc/cp437.h"
#include "pc/dos_end_of_text.h"
#include "pc/dos_names.h"

namespace qorart {

namespace {

std::string Reason(std::string_view what, const std::string& path, int err) {
  return std::string(what) + " '" + path + "': " + std::strerror(err);
}

// A regular file, read where asked.
class FileArtSource final : public ArtSource {
 public:
  FileArtSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~FileArtSource() override { close(fd_); }
  FileArtSource(const FileArtSource&) = delete;
  FileArtSource& operator=(const FileArtSource&) = delete;

  std::uint64_t Size() const override { return size_; }
  std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
    std::size_t done = 0;
    while (done < out.size()) {
      ssize_t n =
          pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        errno_ = errno;
        return std::nullopt;
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }
  std::string Error() const override { return std::strerror(errno_); }

 private:
  int fd_;
  std::uint64_t size_;
  int errno_ = 0;
};

// What came down a pipe, held in memory.
class HeldArtSource final : public ArtSource {
 public:
  explicit HeldArtSource(std::vector<std::uint8_t> bytes)
      : bytes_(std::move(bytes)), view_(bytes_) {}
  std::uint64_t Size() const override { return view_.Size(); }
  std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
    return view_.ReadAt(offset, out);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  MemoryArtSource view_;
};

std::string BoundText(std::uint64_t bytes) {
  return std::to_string(bytes >> 20) + " MiB";
}

// The mode a new file gets: the usual permissions under the user's umask, read once at start
// (reading the umask means setting it, which must not race with other threads' files).
mode_t NewFileMode() {
  static const mode_t mode = [] {
    mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

// The temporaries being written, for the signal handler: fixed slots it can read safely.
constexpr std::size_t kTemporarySlots = 256;
constexpr std::size_t kTemporaryPathBytes = 4096;
struct TemporarySlot {
  std::atomic<bool> is_claimed{false};
  std::atomic<bool> is_live{false};
  char path[kTemporaryPathBytes];
};
TemporarySlot temporary_slots[kTemporarySlots];

// Set by the signal handler: no new temporary may be made once the process is ending.
std::atomic<bool> is_ending{false};
// The temporaries being made (mkstemp under way): the handler waits for them to be known.
std::atomic<int> in_creation{0};

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kEndingSignals) sigaddset(&set, s);
  return set;
}

// Makes a temporary from the template `path` ("...XXXXXX"), known to the signal handler from the
// moment it exists: the file descriptor, and the slot holding its name (nullptr when the name
// is too long for one, or every slot is taken: such a temporary may outlive a signal).
int MakeTemporary(std::string& path, TemporarySlot*& slot) {
  slot = nullptr;
  // The handler waits for a temporary under way, so it must not run on this thread meanwhile.
  const sigset_t ending = EndingSignals();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &ending, &before);
  ++in_creation;
  int fd = -1;
  if (!is_ending) {
    for (TemporarySlot& candidate : temporary_slots) {
      if (path.size() >= kTemporaryPathBytes) break;
      bool expected = false;
      if (candidate.is_claimed.compare_exchange_strong(expected, true)) {
        slot = &candidate;
        break;
      }
    }
    if (slot != nullptr) {
      std::memcpy(slot->path, path.c_str(), path.size() + 1);
      fd = mkstemp(slot->path);
      if (fd >= 0) {
        path = slot->path;
        slot->is_live = true;
      } else {
        slot->is_claimed = false;
        slot = nullptr;
      }
    } else {
      fd = mkstemp(path.data());
    }
  }
  const int err = errno;
  --in_creation;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  // The process is ending: the handler is about to end it.
  while (is_ending) pause();
  errno = err;
  return fd;
}

void ReleaseSlot(TemporarySlot* slot) {
  if (slot == nullptr) return;
  slot->is_live = false;
  slot->is_claimed = false;
}

extern "C" void RemoveTemporariesAndEnd(int signal_number) {
  is_ending = true;
  // A temporary being made on another thread is named in its slot a moment later.
  while (in_creation > 0) sched_yield();
  for (TemporarySlot& slot : temporary_slots)
    if (slot.is_live) unlink(slot.path);
  // SA_RESETHAND put the default action back: the signal now ends the process as it would have.
  raise(signal_number);
}

bool is_utf8_terminal = true;

}  // namespace

std::unique_ptr<ArtSource> OpenArt(const std::string& path, std::string& error) {
  // Not blocking: a FIFO without a writer opens at once rather than waiting for one.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = Reason("cannot read", path, errno);
    return nullptr;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    error = Reason("cannot read", path, errno);
    close(fd);
    return nullptr;
  }
  if (S_ISREG(status.st_mode))
    return std::make_unique<FileArtSource>(fd, static_cast<std::uint64_t>(status.st_size));
  if (S_ISDIR(status.st_mode)) {
    error = "'" + path + "' is a directory";
    close(fd);
    return nullptr;
  }
  if (!S_ISFIFO(status.st_mode) && !S_ISSOCK(status.st_mode)) {
    error = "cannot read '" + path + "': not a regular file (a device, whose reading may not end)";
    close(fd);
    return nullptr;
  }
  // A pipe ends when its writer does; what it brings is held, up to the bound.
  std::vector<std::uint8_t> bytes;
  std::uint8_t block[65536];
  for (;;) {
    ssize_t n = read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Reason("cannot read", path, errno);
      close(fd);
      return nullptr;
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<std::size_t>(n) > kTextScanBytes) {
      error = "cannot read '" + path + "': a pipe bringing more than " + BoundText(kTextScanBytes) +
              " (a file may be any size)";
      close(fd);
      return nullptr;
    }
    bytes.insert(bytes.end(), block, block + n);
  }
  close(fd);
  return std::make_unique<HeldArtSource>(std::move(bytes));
}

bool ReadShownText(ArtSource& source, const std::string& path, std::uint64_t bound,
                   std::vector<std::uint8_t>& bytes, std::string& error) {
  bytes.clear();
  // First where the text ends, a block at a time; then only that much is held.
  constexpr std::size_t kBlockBytes = 65536;
  std::vector<std::uint8_t> block(kBlockBytes);
  std::uint64_t length = 0;
  for (;;) {
    std::optional<std::size_t> n = source.ReadAt(length, block);
    if (!n) {
      error = "cannot read '" + path + "': " + source.Error();
      return false;
    }
    // The first byte always goes out; the text ends before the first 26 after it.
    std::size_t from = length == 0 ? 1 : 0;
    const void* mark =
        from < *n ? std::memchr(block.data() + from, pc::kDosEndOfText, *n - from) : nullptr;
    length += mark != nullptr
                  ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(mark) - block.data())
                  : *n;
    if (length > bound) {
      error = "'" + path + "' has more than " + BoundText(bound) +
              " of text before its end, more than a render takes";
      return false;
    }
    if (mark != nullptr || *n == 0) break;
  }
  bytes.resize(static_cast<std::size_t>(length));
  std::optional<std::size_t> n = source.ReadAt(0, bytes);
  if (!n || *n != bytes.size()) {
    error = "cannot read '" + path + "': " + (n ? "it changed while read" : source.Error());
    bytes.clear();
    return false;
  }
  return true;
}

bool WriteThroughTemporary(const std::string& path,
                           const std::function<bool(const std::string&, std::string&)>& write,
                           std::string& error) {
  std::filesystem::path target(path);
  std::string temporary =
      (target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path()) /
      (".qorart-XXXXXX");
  const mode_t mode = NewFileMode();
  TemporarySlot* slot = nullptr;
  int fd = MakeTemporary(temporary, slot);
  if (fd < 0) {
    error = Reason("cannot write in the directory of", path, errno);
    return false;
  }
  int err = 0;
  if (fchmod(fd, mode) != 0) err = errno;
  std::string written_error;
  bool ok = err == 0 && write(temporary, written_error);
  if (close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) {
    unlink(temporary.c_str());
    if (err != 0) {
      error = Reason("cannot write", path, err);
    } else {
      // The writer's message, about the file the user asked for.
      for (std::size_t at; (at = written_error.find(temporary)) != std::string::npos;)
        written_error.replace(at, temporary.size(), path);
      error = written_error;
    }
  }
  ReleaseSlot(slot);
  return ok;
}

bool ReplaceFile(const std::string& path, const void* bytes, std::size_t size, std::string& error) {
  return WriteThroughTemporary(
      path,
      [&](const std::string& temporary, std::string& write_error) {
        int fd = open(temporary.c_str(), O_WRONLY | O_CLOEXEC | O_TRUNC);
        if (fd < 0) {
          write_error = Reason("cannot write", temporary, errno);
          return false;
        }
        const auto* p = static_cast<const std::uint8_t*>(bytes);
        std::size_t left = size;
        int err = 0;
        while (left > 0) {
          ssize_t n = ::write(fd, p, left);
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) {
            err = errno;
            break;
          }
          p += n;
          left -= static_cast<std::size_t>(n);
        }
        if (close(fd) != 0 && err == 0) err = errno;
        if (err != 0) write_error = Reason("cannot write", temporary, err);
        return err == 0;
      },
      error);
}

void RemoveTemporariesOnSignals() {
  NewFileMode();
  struct sigaction action {};
  action.sa_handler = RemoveTemporariesAndEnd;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int s : kEndingSignals) {
    struct sigaction old {};
    // A signal the caller's shell ignores (a background job's SIGINT) stays ignored.
    if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(s, &action, nullptr);
  }
  signal(SIGXFSZ, SIG_IGN);
}

void SetMessagesAreUtf8(bool is_utf8) {
  is_utf8_terminal = is_utf8;
}

std::string Shown(std::string_view text) {
  if (is_utf8_terminal) return pc::EscapedName(text);
  // An 8-bit terminal acts on 0x80-0x9F as on the controls below 0x20; the rest are its letters.
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F && byte != '\\' && (byte < 0x80 || byte > 0x9F)) {
      out.push_back(c);
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    out += escaped;
  }
  return out;
}

std::string Cp437ToUtf8(const std::string& cp437) {
  std::string out;
  for (char c : cp437) pc::AppendUtf8(out, pc::Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

}  // namespace qorart
