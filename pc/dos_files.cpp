#include "pc/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "pc/ascii_case.h"
#include "pc/dos_directory.h"
#include "pc/dos_names.h"

namespace pc {

namespace {

std::string CurrentDirectory() {
  char buffer[4096];
  if (getcwd(buffer, sizeof buffer) == nullptr) return ".";
  return buffer;
}

// The DOS error number for a failed open or create.
int OpenErrorCode(int err, bool creating) {
  switch (err) {
    case ENOENT:
      return creating ? 3 : 2;
    case ENOTDIR:
    case ENAMETOOLONG:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    default:
      return 5;  // access denied: EACCES, EPERM, EISDIR, EROFS, ELOOP, ...
  }
}

std::string Describe(std::string_view what, std::string_view name, std::string_view where,
                     std::string_view why) {
  std::string s(what);
  s += " '";
  s += EscapedName(name);
  s += "' in ";
  s += EscapedName(where);
  s += ": ";
  s += why;
  return s;
}

// Why an entry of this kind is no DOS file, or nullptr for a file or a device.
const char* RefusedKind(mode_t mode) {
  if (S_ISFIFO(mode)) return "it is a named pipe, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  if (S_ISDIR(mode)) return "it is a directory, not a file";
  return nullptr;
}

struct Opened {
  int fd = -1;
  int err = 0;                    // the open's errno when fd < 0 and nothing was refused
  const char* refused = nullptr;  // what the name is instead of a file or a device
  bool is_device = false;
};

// Opens `path` without ever waiting (an ordinary open of a named pipe waits for its other end,
// which may never come), refuses what is neither a file nor a device, then makes the handle's
// reads and writes block again as a file's do.
Opened OpenFileOrDevice(const std::string& path, int flags) {
  Opened opened;
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  struct stat status {};
  if (fd < 0) {
    opened.err = errno;
    // A named pipe without a reader refuses a writer, a socket every open: say what it is.
    if (::stat(path.c_str(), &status) == 0) opened.refused = RefusedKind(status.st_mode);
    return opened;
  }
  if (::fstat(fd, &status) != 0) {
    opened.err = errno;
  } else if ((opened.refused = RefusedKind(status.st_mode)) == nullptr) {
    const int flags_now = ::fcntl(fd, F_GETFL);
    if (flags_now >= 0 && ::fcntl(fd, F_SETFL, flags_now & ~O_NONBLOCK) == 0) {
      opened.fd = fd;
      opened.is_device = !S_ISREG(status.st_mode);
      return opened;
    }
    opened.err = errno;
  }
  ::close(fd);
  return opened;
}

// The failure of an open as a program sees it.
DosError OpenFailure(const Opened& opened, std::string_view what, const std::string& name,
                     const std::string& where, bool creating) {
  if (opened.refused != nullptr) return {5, Describe(what, name, where, opened.refused)};
  return {OpenErrorCode(opened.err, creating),
          Describe(what, name, where, std::strerror(opened.err))};
}

}  // namespace

std::string ResolveDosName(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string wanted(name);
  if (wanted.empty() || wanted.find('/') != std::string::npos) return wanted;
  if (access(wanted.c_str(), F_OK) == 0) return wanted;
  DIR* dir = opendir(".");
  if (dir == nullptr) return wanted;
  std::string found;
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    if (EqualsIgnoringCase(entry->d_name, wanted)) {
      found = entry->d_name;
      break;
    }
    names.emplace_back(entry->d_name);
  }
  closedir(dir);
  if (!found.empty()) return found;
  // Not a name of its own: perhaps the alias of a long one. Aliases are only ever 8.3.
  if (!IsDosName(wanted)) return wanted;
  std::erase_if(names, [](const std::string& n) { return n == "." || n == ".."; });
  const std::vector<std::string> aliases = DosAliases(names);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (EqualsIgnoringCase(aliases[i], wanted)) return names[i];
  }
  return wanted;
}

DosFile::DosFile(DosFile&& other) noexcept {
  *this = std::move(other);
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    source_ = std::move(other.source_);
    where_ = std::move(other.where_);
    writing_ = other.writing_;
    is_device_ = other.is_device_;
    service_point_ = std::move(other.service_point_);
    name_ = std::move(other.name_);
    buffer_ = std::move(other.buffer_);
    position_ = other.position_;
    at_end_ = other.at_end_;
  }
  return *this;
}

DosFile::~DosFile() {
  if (fd_ >= 0) ::close(fd_);
}

DosFile DosFile::OpenRead(std::string_view name, DosError& error, DosServicePoint service_point) {
  return CurrentDosDirectory().OpenRead(name, error, std::move(service_point));
}

DosFile DosFile::Create(std::string_view name, DosError& error) {
  return CurrentDosDirectory().Create(name, error);
}

DosFile DosFile::OpenHostFile(const std::string& path, std::string name, DosError& error,
                              DosServicePoint service_point) {
  DosFile file;
  file.name_ = std::move(name);
  if (path.find('/') != std::string::npos && file.name_.find('/') == std::string::npos)
    file.where_ = path.substr(0, path.rfind('/') + 1);
  file.service_point_ = std::move(service_point);
  const Opened opened = OpenFileOrDevice(path, O_RDONLY);
  file.fd_ = opened.fd;
  file.is_device_ = opened.is_device;
  error = file.fd_ < 0 ? OpenFailure(opened, "cannot open", file.name_, file.Where(), false)
                       : DosError{};
  return file;
}

DosFile DosFile::CreateHostFile(const std::string& path, std::string name, DosError& error) {
  DosFile file;
  file.name_ = std::move(name);
  file.writing_ = true;
  const Opened opened = OpenFileOrDevice(path, O_WRONLY | O_CREAT | O_TRUNC);
  file.fd_ = opened.fd;
  file.is_device_ = opened.is_device;
  error = file.fd_ < 0 ? OpenFailure(opened, "cannot create", file.name_, file.Where(), true)
                       : DosError{};
  return file;
}

DosFile DosFile::FromSource(std::string name, std::string where,
                            std::unique_ptr<DosByteSource> source, DosServicePoint service_point) {
  DosFile file;
  file.name_ = std::move(name);
  file.where_ = std::move(where);
  file.source_ = std::move(source);
  file.service_point_ = std::move(service_point);
  return file;
}

std::string DosFile::HostPath() const {
  if (name_.starts_with('/')) return name_;
  if (!where_.empty()) return where_ + name_;  // where_ ends with its "/"
  return CurrentDirectory() + "/" + name_;
}

std::string DosFile::Where() const {
  return where_.empty() ? CurrentDirectory() : where_;
}

void DosFile::AwaitDevice() {
  pollfd ready{fd_, POLLIN, 0};
  for (;;) {
    const int n = ::poll(&ready, 1, kDeviceWaitMs);
    if (n > 0 || (n < 0 && errno != EINTR)) return;  // bytes, an end, or a fault the read reports
    CallServicePoint();
  }
}

bool DosFile::Fill(DosError& error) {
  if (at_end_) return false;
  CallServicePoint();
  if (is_device_) AwaitDevice();
  buffer_.resize(kBufferBytes);
  long n;
  std::string why;
  if (source_) {
    n = source_->Read(buffer_.data(), buffer_.size(), why);
  } else {
    while ((n = ::read(fd_, buffer_.data(), buffer_.size())) < 0 && errno == EINTR) {
      CallServicePoint();
    }
    if (n < 0) why = std::strerror(errno);
  }
  if (n < 0) {
    error = {100, Describe("cannot read", name_, Where(), why)};
    buffer_.clear();
    at_end_ = true;
    return false;
  }
  buffer_.resize(static_cast<std::size_t>(n));
  position_ = 0;
  if (n == 0) at_end_ = true;
  return n > 0;
}

int DosFile::PeekNextBlock(DosError& error) {
  if (!is_open()) return -1;
  if (position_ >= buffer_.size() && !Fill(error)) return -1;
  return buffer_[position_];
}

bool DosFile::Write(std::span<const std::uint8_t> bytes, DosError& error) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = n < 0 ? errno : ENOSPC;
      error = {101, Describe("cannot write", name_, Where(), std::strerror(err))};
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool DosFile::Write(std::string_view text, DosError& error) {
  return Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

bool DosFile::Close(DosError& error) {
  source_.reset();
  if (fd_ < 0) return true;
  int fd = std::exchange(fd_, -1);
  if (writing_ && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    int err = errno;
    ::close(fd);
    error = {101, Describe("cannot write", name_, Where(), std::strerror(err))};
    return false;
  }
  if (::close(fd) != 0) {
    int err = errno;
    error = {writing_ ? 101 : 100, Describe("cannot close", name_, Where(), std::strerror(err))};
    return false;
  }
  return true;
}

}  // namespace pc
