#include "tests/support/headless_run.h"

#include "tests/support/files.h"

namespace qor_test {

HeadlessResult RunHeadless(const HeadlessRequest& request) {
  WriteFile(request.keys_file, request.keys);
  ProcessRequest process = request.process;
  process.set.push_back("QOR_HOST=headless");
  process.set.push_back("QOR_KEYS=" + request.keys_file.string());
  if (request.capture.empty()) {
    process.unset.push_back("QOR_CAPTURE");
  } else {
    std::error_code ignored;
    std::filesystem::remove_all(request.capture, ignored);
    process.set.push_back("QOR_CAPTURE=" + request.capture.string());
  }
  bool heap_given = false;
  for (const std::string& s : process.set) heap_given = heap_given || s.starts_with("QOR_HEAP=");
  if (!heap_given) process.unset.push_back("QOR_HEAP");
  HeadlessResult result;
  static_cast<ProcessResult&>(result) = RunProcess(process);
  result.capture = Capture(request.capture);
  return result;
}

}  // namespace qor_test
