#include "tests/support/scratch.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

namespace qor_test {

ScratchDirectory::ScratchDirectory(std::string_view prefix) {
  std::string name(prefix);
  if (const auto* info = testing::UnitTest::GetInstance()->current_test_info()) {
    name = name + "-" + info->test_suite_name() + "-" + info->name();
  }
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "no scratch directory " << pattern;
    return;
  }
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  if (path_.empty()) return;
  if (testing::Test::HasFailure()) {
    std::fprintf(stderr, "kept %s\n", path_.c_str());
    return;
  }
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace qor_test
