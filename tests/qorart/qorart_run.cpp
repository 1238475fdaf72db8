/*
 * Starts programs for the tests: RunQorart puts the built binary's path before the caller's words,
 * and RunProgram turns such a list into a request for RunProcess and returns its result.
 */
#include "tests/qorart/qorart_run.h"

namespace qorart_test {

QorartResult RunQorart(const std::filesystem::path& directory,
                       const std::vector<std::string>& args) {
  std::vector<std::string> argv = {QORART_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(directory, argv);
}

QorartResult RunProgram(const std::filesystem::path& directory, std::vector<std::string> argv) {
  qor_test::ProcessRequest request;
  // at() throws on an empty argv, before begin() + 1 below could pass the end.
  request.program = argv.at(0);
  request.args.assign(argv.begin() + 1, argv.end());
  request.directory = directory;
  return qor_test::RunProcess(request);
}

}  // namespace qorart_test
