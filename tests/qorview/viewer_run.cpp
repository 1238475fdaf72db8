// Runs of the real viewer headless: fork, change into the scratch directory, exec with the host
// settings, then read standard output, the trace and the snapshots back.
#include "tests/qorview/viewer_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace qorview_test {

namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Padded(std::string_view s, std::size_t width) {
  std::string out(s);
  if (out.size() < width) out.resize(width, ' ');
  return out;
}

}  // namespace

TextScreen::TextScreen(std::vector<std::uint8_t> bytes) {
  if (bytes.size() < 768) {
    ADD_FAILURE() << "a snapshot of " << bytes.size() << " bytes";
    return;
  }
  std::copy(bytes.end() - 768, bytes.end(), dac_.begin());
  bytes.resize(bytes.size() - 768);
  cells_ = std::move(bytes);
}

std::string TextScreen::Text(int column, int row, int length) const {
  std::string s;
  for (int i = 0; i < length; ++i) s.push_back(static_cast<char>(Char(column + i, row)));
  return s;
}

std::string TextScreen::RowTrimmed(int row) const {
  std::string s = Row(row);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Entry(std::string_view name, std::string_view description, std::string_view artist) {
  return Padded(name, 18) + Padded(description, 41) + std::string(artist);
}

bool IsErrorReport(std::string_view text, int code) {
  char head[32];
  std::snprintf(head, sizeof head, "Runtime error %03d at ", code);
  std::string_view h(head);
  if (text.size() != h.size() + 12 || text.substr(0, h.size()) != h) return false;
  std::string_view where = text.substr(h.size(), 9);
  for (std::size_t i = 0; i < where.size(); ++i) {
    char c = where[i];
    bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    if (i == 4 ? c != ':' : !hex) return false;
  }
  return text.substr(h.size() + 9) == ".\r\n";
}

std::string DosLines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& line : lines) s += line + "\r\n";
  return s;
}

ViewerRun::ViewerRun() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("qorview-") + (info ? info->test_suite_name() : "run") + "-" +
                     (info ? info->name() : "") + "-" + std::to_string(::getpid());
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  directory_ = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(directory_);
  std::filesystem::create_directories(directory_);
}

ViewerRun::~ViewerRun() {
  // A failed test keeps its directory (capture PNGs included) for a look.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (info != nullptr && info->result()->Failed()) {
    std::fprintf(stderr, "kept %s\n", directory_.c_str());
    return;
  }
  std::error_code ec;
  std::filesystem::remove_all(directory_, ec);
}

void ViewerRun::WriteFile(std::string_view name, std::string_view bytes) {
  std::ofstream out(directory_ / std::string(name), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ViewerRun::Link(std::string_view name, const std::filesystem::path& target) {
  std::filesystem::create_symlink(target, directory_ / std::string(name));
}

int ViewerRun::Run(std::string_view keys) {
  const std::filesystem::path capture = directory_ / "capture";
  std::filesystem::remove_all(capture);
  WriteFile("keys.txt", keys);
  const std::string keys_path = (directory_ / "keys.txt").string();
  const std::string out_path = (directory_ / "stdout.txt").string();
  const std::string err_path = (directory_ / "stderr.txt").string();

  pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(directory_.c_str()) != 0) ::_exit(120);
    int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) ::_exit(121);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::setenv("QOR_HOST", "headless", 1);
    ::setenv("QOR_KEYS", keys_path.c_str(), 1);
    ::setenv("QOR_CAPTURE", capture.c_str(), 1);
    ::unsetenv("QOR_HEAP");
    for (const std::string& setting : environment) ::putenv(const_cast<char*>(setting.c_str()));
    ::execl(QORVIEW_BINARY, "qorview", static_cast<char*>(nullptr));
    ::_exit(122);
  }
  int status = 0;
  exit_code = -1;
  auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  for (;;) {
    pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) {
      exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (std::chrono::steady_clock::now() > give_up) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      ADD_FAILURE() << "the viewer did not end within a minute";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  output = ReadAll(out_path);
  errors = ReadAll(err_path);
  snaps.clear();
  for (int n = 1;; ++n) {
    char stem[16];
    std::snprintf(stem, sizeof stem, "%04d.bin", n);
    std::filesystem::path path = capture / stem;
    if (!std::filesystem::exists(path)) break;
    std::string bytes = ReadAll(path);
    snaps.emplace_back(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  std::string final_bytes = ReadAll(capture / "final.bin");
  final_screen = TextScreen(std::vector<std::uint8_t>(final_bytes.begin(), final_bytes.end()));
  trace.clear();
  std::istringstream lines(ReadAll(capture / "trace.txt"));
  for (std::string line; std::getline(lines, line);) trace.push_back(line);
  return exit_code;
}

std::vector<std::string> ViewerRun::Events(std::string_view event) const {
  std::vector<std::string> found;
  for (const std::string& line : trace) {
    std::size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    std::string_view rest = std::string_view(line).substr(space + 1);
    if (rest.substr(0, rest.find(' ')) == event) found.emplace_back(rest);
  }
  return found;
}

}  // namespace qorview_test
