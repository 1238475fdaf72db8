#include "tests/qorart/qorart_run.h"

namespace qorart_test {

QorartResult RunQorart(const std::filesystem::path& directory,
                       const std::vector<std::string>& args) {
  std::vector<std::string> argv = {QORART_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(directory, argv);
}

QorartResult RunProgram(const std::filesystem::path& directory, std::vector<std::string> argv) {
  qor_test::ProcessSpec spec;
  spec.program = argv.at(0);
  spec.args.assign(argv.begin() + 1, argv.end());
  spec.directory = directory;
  return qor_test::RunProcess(spec);
}

}  // namespace qorart_test
