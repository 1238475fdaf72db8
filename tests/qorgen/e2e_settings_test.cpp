// The PC's settings as a user meets them: a setting that cannot be used stops the program with a
// clear message and exit code 1 before it starts, and a key script that runs out ends the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_run.h"

namespace qorgen_e2e {
namespace {

struct Outcome {
  int exit_code = -1;
  std::string err;
  bool started = false;  // the trace shows the program ran
};

// Runs qorgen with exactly the environment `env` in a scratch directory that holds `files`; an
// "@" in a setting stands for that directory.
Outcome RunWith(const std::vector<std::string>& env,
                const std::vector<std::pair<std::string, std::string>>& files = {}) {
  qor_test::ScratchDirectory scratch("qorgen-settings");
  const fs::path& base = scratch.path();
  for (const auto& [name, bytes] : files) WriteFile(base / name, bytes);
  qor_test::ProcessRequest request;
  request.program = QORGEN_BINARY;
  request.directory = base;
  request.only_these_settings = true;
  request.set = env;
  for (std::string& e : request.set) {
    if (auto at = e.find("@"); at != std::string::npos) e.replace(at, 1, base.string() + "/");
  }
  const qor_test::ProcessResult run = qor_test::RunProcess(request);
  Outcome outcome;
  outcome.exit_code = run.exit_code;
  outcome.err = run.err;
  outcome.started = ReadFile(base / "capture" / "trace.txt").find("mode 13") != std::string::npos;
  return outcome;
}

TEST(Settings, UnusableOnesStopBeforeTheProgramStarts) {
  struct Case {
    const char* what;
    std::vector<std::string> env;
    std::vector<std::pair<std::string, std::string>> files;
    const char* says;
  };
  const Case cases[] = {
      {"unknown key",
       {"QOR_HOST=headless", "QOR_KEYS=@keys", "QOR_CAPTURE=@capture"},
       {{"keys", "ab\n{Down}{Entr}"}},
       "line 2, column 7: unknown key {Entr}"},
      {"unclosed brace",
       {"QOR_HOST=headless", "QOR_KEYS=@keys", "QOR_CAPTURE=@capture"},
       {{"keys", "{Esc"}},
       "line 1, column 1: unclosed"},
      {"missing script",
       {"QOR_HOST=headless", "QOR_KEYS=@nothing-here"},
       {},
       "cannot read key script"},
      {"capture dir is a file",
       {"QOR_HOST=headless", "QOR_CAPTURE=@taken"},
       {{"taken", "x"}},
       "cannot use capture directory"},
      {"no display", {"PATH=/usr/bin:/bin"}, {}, "needs a window"},
      {"terminal",
       {"QOR_HOST=terminal", "QOR_TERMINAL_GRAPHICS=cells"},
       {},
       "cannot run in a text terminal"},
      {"unknown host", {"QOR_HOST=teletype"}, {}, "is not a host"},
      {"script a directory",
       {"QOR_HOST=headless", "QOR_KEYS=@", "QOR_CAPTURE=@capture"},
       {},
       "it is a directory"},
      {"heap not a number", {"QOR_HOST=headless", "QOR_HEAP=lots"}, {}, "QOR_HEAP='lots'"},
      {"heap negative", {"QOR_HOST=headless", "QOR_HEAP=-1"}, {}, "QOR_HEAP='-1'"},
      {"heap negative after a blank", {"QOR_HOST=headless", "QOR_HEAP= -1"}, {}, "QOR_HEAP=' -1'"},
      {"heap with a sign", {"QOR_HOST=headless", "QOR_HEAP=+5"}, {}, "QOR_HEAP='+5'"},
      {"heap with a blank after", {"QOR_HOST=headless", "QOR_HEAP=5 "}, {}, "QOR_HEAP='5 '"},
  };
  for (const Case& c : cases) {
    Outcome o = RunWith(c.env, c.files);
    EXPECT_EQ(o.exit_code, 1) << c.what;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.what << ": " << o.err;
    EXPECT_FALSE(o.started) << c.what;
  }
}

TEST(Settings, AKeyScriptThatRunsOutEndsTheRunWith254) {
  Outcome o = RunWith({"QOR_HOST=headless", "QOR_KEYS=@keys", "QOR_CAPTURE=@capture"},
                      {{"keys", "{Down}"}});
  EXPECT_EQ(o.exit_code, 254);
  EXPECT_NE(o.err.find("key script exhausted"), std::string::npos) << o.err;
  EXPECT_TRUE(o.started);
}

}  // namespace
}  // namespace qorgen_e2e
