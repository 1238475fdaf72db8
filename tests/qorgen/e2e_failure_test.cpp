// The real qorgen when the application file cannot be written: the run-time error report on
// standard output, the DOS error number as the exit code, the screen left as it was; and the
// closing screen's key, which the program leaves in the queue.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "e2e_run.h"
#include "tests/support/run_time_error.h"

namespace qorgen_e2e {
namespace {

bool EndsInTextMode(const RunResult& run) {
  for (const TraceLine& t : run.Trace()) {
    if (t.event == "mode 3") return true;
  }
  return false;
}

bool ShowedClosingScreen(const RunResult& run) {
  for (const TraceLine& t : run.Trace()) {
    if (t.event.rfind("keytest", 0) == 0) return true;
  }
  return false;
}

void ExpectReport(const RunResult& run, int code) {
  EXPECT_TRUE(qor_test::IsRunTimeErrorReport(run.out, code)) << run.out;
  EXPECT_FALSE(run.err.empty());  // the plain account of what failed
  // Ended where it failed: no closing screen, no return to the text screen.
  EXPECT_FALSE(ShowedClosingScreen(run));
  EXPECT_FALSE(EndsInTextMode(run));
}

TEST(ApplicationFailure, DirectoryOfThatNameIsInTheWay) {
  for (const char* name : {"AB-qora.nsi", "ab-QORA.NSI"}) {
    SCOPED_TRACE(name);
    RunOptions options;
    options.prepare = [name](const fs::path& work) { fs::create_directory(work / name); };
    RunResult run = RunQorgen(Application().Keys(), options);
    EXPECT_EQ(run.exit_code, 5);
    ExpectReport(run, 5);
    EXPECT_TRUE(fs::is_directory(run.work / name));
  }
}

TEST(ApplicationFailure, FullDiskIsAWriteError) {
  RunOptions options;
  options.prepare = [](const fs::path& work) {
    fs::create_symlink("/dev/full", work / "AB-qora.nsi");
  };
  RunResult run = RunQorgen(Application().Keys(), options);
  EXPECT_EQ(run.exit_code, 101);
  ExpectReport(run, 101);
  EXPECT_TRUE(fs::is_symlink(run.work / "AB-qora.nsi"));  // the link is followed, not replaced
}

// A write that fails part way leaves the bytes written before it in the file.
TEST(ApplicationFailure, BytesBeforeAFailedWriteStay) {
  RunOptions options;
  options.file_size_limit = 100;
  options.capture = false;  // the capture's own files would meet the limit too
  RunResult run = RunQorgen(Application().Keys(), options);
  EXPECT_EQ(run.exit_code, 101);
  EXPECT_TRUE(qor_test::IsRunTimeErrorReport(run.out, 101)) << run.out;
  auto files = run.Files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].second, Fixture("empty-qora.nsi").substr(0, 100));
}

TEST(ClosingScreen, ItsKeyIsLeftInTheQueue) {
  RunResult run = RunQorgen(Application().Keys());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::vector<TraceLine> trace = run.Trace();
  std::size_t last_test = 0;
  for (std::size_t i = 0; i < trace.size(); ++i) {
    if (trace[i].event == "keytest 1") last_test = i;
  }
  ASSERT_GT(last_test, 0u);
  for (std::size_t i = last_test; i < trace.size(); ++i) {
    EXPECT_NE(trace[i].event.rfind("key ", 0), 0u)
        << "read after the closing screen: " << trace[i].event;
  }
  EXPECT_EQ(trace.back().event, "exit 0");
}

// The closing screen does not end by itself: with no key left in the script it waits for one.
TEST(ClosingScreen, WaitsForAKey) {
  Application app;
  app.closing_key = "";
  RunResult run = RunQorgen(app.Keys());
  EXPECT_EQ(run.exit_code, 254);
  EXPECT_NE(run.err.find("key script exhausted"), std::string::npos);
  // It stopped at the key test of the closing screen, which a full run shows the same.
  const std::string waiting = run.LastSnapshot();
  ASSERT_EQ(waiting.size(), 64000u + 768u);
  EXPECT_EQ(waiting, RunQorgen(Application().Keys()).SnapshotAtLastKeyTest());
  // The file was written and closed before the closing screen came up.
  EXPECT_EQ(run.Files().at(0).second, Fixture("empty-qora.nsi"));
}

// Ctrl-Break at a key read ends the program where it is: "^C", exit code 255, no file.
TEST(CtrlBreak, InAFieldEndsTheProgram) {
  RunResult run = RunQorgen("{Enter}za{CtrlBreak}p{Enter}");
  EXPECT_EQ(run.exit_code, 255);
  EXPECT_EQ(run.out, "^C\r\n");
  EXPECT_TRUE(run.Files().empty());
  EXPECT_FALSE(EndsInTextMode(run));
}

// At the closing screen Ctrl-Break is a key waiting like any other; it is not read, so the
// program ends normally.
TEST(CtrlBreak, AtTheClosingScreenEndsItLikeAKey) {
  Application app;
  app.closing_key = "{CtrlBreak}";
  RunResult run = RunQorgen(app.Keys());
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(EndsInTextMode(run));
  EXPECT_EQ(run.Files().at(0).second, Fixture("empty-qora.nsi"));
}

}  // namespace
}  // namespace qorgen_e2e
