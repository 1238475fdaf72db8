// A capture that cannot be written in full (a full disk) is no silent loss: each file that fails
// is named on standard error, and the run ends with exit code 1 though the viewer ended well.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

TEST(CaptureFailure, EachFileThatCannotBeWrittenIsSaidAndTheRunEndsWith1) {
  // One capture file at a time is the full disk: a link to /dev/full, which the capture follows.
  for (const char* full : {"trace.txt", "0001.bin", "0001.png", "final.bin", "final.png"}) {
    SCOPED_TRACE(full);
    qor_test::ScratchDirectory scratch("qorview-capture-full");
    const fs::path capture = scratch.path() / "capture";
    fs::create_directories(capture);
    fs::create_symlink("/dev/full", capture / full);
    qor_test::WriteFile(scratch.path() / "CONFIG.DAT", "A.ANS x\r\n\r\n");
    qor_test::WriteFile(scratch.path() / "keys", "{Esc}");
    qor_test::ProcessRequest request;
    request.program = QORVIEW_BINARY;
    request.directory = scratch.path();
    request.set = {"QOR_HOST=headless", "QOR_KEYS=" + (scratch.path() / "keys").string(),
                   "QOR_CAPTURE=" + capture.string()};
    request.unset = {"QOR_HEAP"};
    const qor_test::ProcessResult run = qor_test::RunProcess(request);
    EXPECT_EQ(run.exit_code, 1) << run.err;
    const std::string said =
        "capture: cannot write '" + (capture / full).string() + "': No space left on device";
    EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
    // The rest of the capture is written as ever.
    if (std::string(full) != "trace.txt") {
      EXPECT_NE(qor_test::ReadFile(capture / "trace.txt").find("exit 0"), std::string::npos);
    }
  }
}

}  // namespace
