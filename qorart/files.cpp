#include "qorart/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "pc/cp437.h"

namespace qorart {

namespace {

std::string Reason(std::string_view what, const std::string& path, int err) {
  return std::string(what) + " '" + path + "': " + std::strerror(err);
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  bytes.clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = Reason("cannot read", path, errno);
    return false;
  }
  std::uint8_t buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Reason("cannot read", path, errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  close(fd);
  return true;
}

bool ReplaceFile(const std::string& path, const void* bytes, std::size_t size, std::string& error) {
  std::filesystem::path target(path);
  std::string temporary =
      (target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path()) /
      (".qorart-XXXXXX");
  int fd = mkstemp(temporary.data());
  if (fd < 0) {
    error = Reason("cannot write in the directory of", path, errno);
    return false;
  }
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  std::size_t left = size;
  int err = 0;
  while (left > 0 && err == 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // A new file gets the usual permissions, as if created with the user's umask.
  mode_t mask = umask(0);
  umask(mask);
  if (err == 0 && fchmod(fd, 0666 & ~mask) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    std::remove(temporary.c_str());
    error = Reason("cannot write", path, err);
    return false;
  }
  return true;
}

std::string Shown(std::string_view text) {
  std::string out;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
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
