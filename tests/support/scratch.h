#pragma once
// A fresh, empty directory for one test, named after it. It goes when the test passes and stays
// (its path on standard error) when it fails, for a look at what the program left.

#include <filesystem>
#include <string_view>

namespace qor_test {

class ScratchDirectory {
 public:
  explicit ScratchDirectory(std::string_view prefix = "qor-test");
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace qor_test
