// A long key script takes about its own size in memory: the viewer's peak memory with a script of
// 20 MB is measured against its peak with a script of one key.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/files.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

// The viewer's peak resident memory in bytes over a run with `keys`, or -1 if it did not end
// well.
long long PeakMemory(const fs::path& directory, const fs::path& keys) {
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(directory.c_str()) != 0) _exit(120);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    setenv("QOR_HOST", "headless", 1);
    setenv("QOR_KEYS", keys.c_str(), 1);
    unsetenv("QOR_CAPTURE");
    unsetenv("QOR_HEAP");
    execl(QORVIEW_BINARY, "qorview", static_cast<char*>(nullptr));
    _exit(122);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1;
  }
  return static_cast<long long>(usage.ru_maxrss) * 1024;
}

TEST(KeyScriptMemory, AScriptTakesAboutItsOwnSize) {
  qor_test::ScratchDirectory scratch("qorview-script-memory");
  qor_test::WriteFile(scratch.path() / "CONFIG.DAT", "A.ANS x\r\n\r\n");
  constexpr long long kBig = 20'000'000;
  // Esc ends the viewer at once: the rest of the script is held but never taken.
  qor_test::WriteFile(scratch.path() / "small.keys", "{Esc}");
  qor_test::WriteFile(scratch.path() / "big.keys",
                      "{Esc}" + std::string(static_cast<std::size_t>(kBig), 'a'));
  const long long small = PeakMemory(scratch.path(), scratch.path() / "small.keys");
  const long long big = PeakMemory(scratch.path(), scratch.path() / "big.keys");
  ASSERT_GT(small, 0);
  ASSERT_GT(big, 0);
  EXPECT_LT(big - small, 2 * kBig)
      << "peak " << big << " bytes with the long script, " << small << " with one key";
}

}  // namespace
