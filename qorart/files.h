#pragma once
// Reading and writing whole files for the commands, with failures said in Linux terms.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qorart {

// The bytes of `path`; false with "cannot read 'path': reason" in `error`.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);

// Writes `bytes` to `path` through a temporary file in the same directory that is renamed over
// it, so a failure leaves any earlier file as it was.
bool ReplaceFile(const std::string& path, const void* bytes, std::size_t size, std::string& error);

// `text` with every control byte written as \xNN, so that a file's name or a field of its record
// can never act on the user's terminal when a message shows it.
std::string Shown(std::string_view text);

// The UTF-8 text of CP437 bytes, as a terminal should show them.
std::string Cp437ToUtf8(const std::string& cp437);

}  // namespace qorart
