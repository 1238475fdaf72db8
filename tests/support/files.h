#pragma once
// Whole files as bytes, for tests: what a program wrote, a fixture, a capture's snapshot.

#include <filesystem>
#include <string>
#include <string_view>

namespace qor_test {

// The bytes of `path`; empty when it cannot be read (a test then fails on what it expected).
std::string ReadFile(const std::filesystem::path& path);
// Writes `bytes` as the whole of `path`; a test fails when it cannot.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace qor_test
