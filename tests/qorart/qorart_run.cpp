/*
 * Turns a directory and a command line into a process request and hands back the runner's result.
 * The shorter RunQorart only adds a locale and calls the longer one, so a caller that passes its
 * own settings does not get that locale.
 */
#include "tests/qorart/qorart_run.h"

namespace qorart_test {

QorartResult RunQorart(const std::filesystem::path& directory,
                       const std::vector<std::string>& args) {
  // Messages are checked as a UTF-8 terminal shows them, whatever the test's own locale.
  return RunQorart(directory, args, {"LC_ALL=C.UTF-8"});
}

QorartResult RunQorart(const std::filesystem::path& directory, const std::vector<std::string>& args,
                       const std::vector<std::string>& set) {
  qor_test::ProcessRequest request;
  request.program = QORART_BINARY;
  request.args = args;
  request.directory = directory;
  request.set = set;
  return qor_test::RunProcess(request);
}

// An empty argv throws at at(0), before begin() + 1 is formed.
QorartResult RunProgram(const std::filesystem::path& directory, std::vector<std::string> argv) {
  qor_test::ProcessRequest request;
  request.program = argv.at(0);
  request.args.assign(argv.begin() + 1, argv.end());
  request.directory = directory;
  return qor_test::RunProcess(request);
}

}  // namespace qorart_test
