/*
 * Takes a program from the command line to a running emulated PC. The Run with argc and argv deals
 * with the command line, enters a documents folder if asked, settles the DOS directory and then
 * calls the shorter Run, which reads the environment settings, selects a host and starts the
 * program. The working directory is therefore already changed when ChooseDosDirectory is called. A
 * step that fails prints its reason after the program's name and returns 1, or 2 for a usage
 * error, before any host is made.
 */
#include "hosts/run.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "hosts/command_line.h"
#include "hosts/common/program_run.h"
#include "hosts/dos_directory_choice.h"
#include "hosts/headless/headless_host.h"
#include "hosts/user_dirs.h"
#include "pc/machine.h"

namespace pc {

namespace {

bool HasDisplay() {
  // A variable set to nothing counts as not set.
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// With no choice made, this tries hosts in turn and falls back from window to terminal. A host
// named in QOR_HOST is tried alone, and its failure is final.
std::unique_ptr<Host> SelectHost(const ProgramInfo& info, std::string& error) {
  const char* setting = std::getenv("QOR_HOST");
  std::string_view choice = setting != nullptr ? setting : "";
  if (choice.empty()) {
    if (HasDisplay()) {
      std::unique_ptr<Host> window = MakeWindowHost(info, error);
      if (window) return window;
      // A display that cannot be reached is as good as none: the terminal, if there is one.
      std::string terminal_error;
      if (std::unique_ptr<Host> terminal = MakeTerminalHost(info, terminal_error)) {
        // The window's reason is still in error and would otherwise outlive a successful
        // selection.
        error.clear();
        return terminal;
      }
      // Both attempts failed, so the message carries both reasons, the window's first.
      error += "; " + terminal_error;
      return nullptr;
    }
    if (info.has_terminal_host) {
      // Goes on to the comparison below, as if the terminal had been named in the setting.
      choice = "terminal";
    } else {
      // A program that draws pixels runs in a terminal that shows pictures.
      std::string terminal_error;
      if (std::unique_ptr<Host> terminal = MakeTerminalHost(info, terminal_error)) return terminal;
      error = std::string(info.name) +
              " needs a window or a terminal that shows pictures: no display found (DISPLAY and "
              "WAYLAND_DISPLAY are not set), and " +
              terminal_error +
              ". Start it on a desktop, or set QOR_HOST=headless to run it without a display.";
      return nullptr;
    }
  }
  if (choice == "headless") {
    std::unique_ptr<Host> host = HeadlessHost::FromEnvironment(error);
    return host;
  }
  if (choice == "window") return MakeWindowHost(info, error);
  if (choice == "terminal") return MakeTerminalHost(info, error);
  error = "QOR_HOST='" + std::string(choice) + "' is not a host; use window, terminal or headless";
  return nullptr;
}

// Leaves bytes alone when nothing is set, so the caller's default stands. On failure bytes is also
// untouched.
bool HeapSetting(std::size_t& bytes, std::string& error) {
  const char* v = std::getenv("QOR_HEAP");
  if (v == nullptr || *v == '\0') return true;
  // Digits only: strtoull itself would pass over blanks and take a sign, " -1" wrapping round
  // to a huge heap.
  const bool is_digits =
      std::all_of(v, v + std::strlen(v), [](char c) { return c >= '0' && c <= '9'; });
  char* end = nullptr;
  // strtoull sets errno on overflow but does not clear it on success, so an old value would make a
  // good number look bad.
  errno = 0;
  unsigned long long n = std::strtoull(v, &end, 10);
  // "65536" passes; "64k" fails the digits test, and a number too large for unsigned long long
  // fails on errno.
  if (!is_digits || errno != 0 || end == v || *end != '\0') {
    error = std::string("QOR_HEAP='") + v + "' is not a number of bytes";
    return false;
  }
  bytes = static_cast<std::size_t>(n);
  return true;
}

}  // namespace

int Run(const ProgramInfo& info, void (*program)(Pc&)) {
  // A reader that has gone (`qorview | true`) makes a write fail, which the writer handles; it
  // does not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  std::string error;
  std::size_t heap = Pc::kDefaultHeapBytes;
  PcSettings settings;
  // The second reader runs only if the first succeeded, so error holds one reason.
  if (!HeapSetting(heap, error) || !ReadPcSettings(settings, error)) {
    std::fprintf(stderr, "%s: %s\n", info.name, error.c_str());
    return 1;
  }
  std::unique_ptr<Host> host = SelectHost(info, error);
  if (!host) {
    std::fprintf(stderr, "%s: %s\n", info.name, error.c_str());
    return 1;
  }
  // The host is passed by reference and stays owned here, so it lives until the program has ended.
  return RunProgram(*host, info.name, heap, settings, program);
}

int Run(const ProgramInfo& info, int argc, char** argv, void (*program)(Pc&)) {
  // Drops the program's own name; the test on argc keeps the range empty and valid when there is
  // not even that.
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const CommandLine line = ReadCommandLine(info, args);
  // Help, version and usage errors return from here, before the working directory is touched.
  switch (line.action) {
    case CommandLine::Action::kHelp:
      std::fputs(HelpText(info).c_str(), stdout);
      return 0;
    case CommandLine::Action::kVersion:
      std::fputs(VersionText(info).c_str(), stdout);
      return 0;
    case CommandLine::Action::kUsage:
      std::fprintf(stderr, "%s: %s\n%s", info.name, line.complaint.c_str(),
                   UsageText(info).c_str());
      return 2;
    case CommandLine::Action::kRun:
      break;
  }
  if (line.in_documents) {
    // The first place that can be entered: a documents folder named but never made is passed by.
    bool is_entered = false;
    for (const std::filesystem::path& place : DocumentsPlaces(DocumentsSettingsOfThisUser())) {
      std::error_code error;
      // The error_code form does not throw, so a place that cannot be entered just leads to the
      // next one.
      std::filesystem::current_path(place, error);
      if (!error) {
        is_entered = true;
        break;
      }
    }
    // Running on in the directory the user started from would put the program somewhere other than
    // asked, so this ends the run.
    if (!is_entered) {
      std::fprintf(stderr, "%s: --documents: no documents folder or home directory to run in\n",
                   info.name);
      return 1;
    }
  }
  if (info.takes_directory) {
    DirectoryChoice choice = ChooseDosDirectory(line.paths);
    if (!choice.directory) {
      std::fprintf(stderr, "%s: %s\n", info.name, choice.error.c_str());
      return 1;
    }
    // Notes are remarks on a choice that succeeded; they are printed and the run goes on.
    for (const std::string& note : choice.notes)
      std::fprintf(stderr, "%s: %s\n", info.name, note.c_str());
    // Has to come before Run, which does not return until the program has ended.
    UseDosDirectory(std::move(choice.directory));
  }
  return Run(info, program);
}

}  // namespace pc
