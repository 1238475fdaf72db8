// qorart info FILE...: the SAUCE record of each file in plain lines, or that it has none.
#include <cstdio>
#include <string>
#include <vector>

#include "qorart/catalogue/sauce.h"
#include "qorart/commands.h"
#include "qorart/files.h"

namespace qorart {

namespace {

void Line(const char* label, const std::string& value) {
  std::printf("  %-9s %s\n", label, Shown(value).c_str());
}

// What the type information fields mean for the file's type.
std::string Dimensions(const SauceRecord& s) {
  bool is_character = s.data_type == 1 && s.file_type <= 2;
  bool is_bitmap = s.data_type == 2;
  if (!is_character && !is_bitmap) return "";
  if (s.type_info[0] == 0 && s.type_info[1] == 0) return "";
  if (is_character)
    return std::to_string(s.type_info[0]) + " columns, " + std::to_string(s.type_info[1]) +
           " lines";
  return std::to_string(s.type_info[0]) + "x" + std::to_string(s.type_info[1]) + " pixels, " +
         std::to_string(s.type_info[2]) + " bits per pixel";
}

void Print(const std::string& path, const SauceRecord& s) {
  std::printf("%s\n", Shown(path).c_str());
  Line("title:", Cp437ToUtf8(s.title));
  Line("author:", Cp437ToUtf8(s.author));
  Line("group:", Cp437ToUtf8(s.group));
  Line("date:", s.DateText());
  Line("size:", std::to_string(s.file_size) + " bytes");
  std::string type = s.TypeName();
  if (std::string d = Dimensions(s); !d.empty()) type += ", " + d;
  Line("type:", type);
  if (!s.type_info_string.empty()) Line("font:", Cp437ToUtf8(s.type_info_string));
  std::string flags;
  for (const std::string& f : s.FlagNames()) flags += (flags.empty() ? "" : ", ") + f;
  Line("flags:", flags.empty() ? "none" : flags);
  if (s.is_comment_block_missing) {
    Line("comments:", std::to_string(s.comment_count) + " named, but the block is missing");
  } else {
    Line("comments:", std::to_string(s.comments.size()));
    for (const std::string& c : s.comments) std::printf("    %s\n", Shown(Cp437ToUtf8(c)).c_str());
  }
}

}  // namespace

int InfoCommand(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  for (const std::string& a : args) {
    if (a.size() > 1 && a[0] == '-') return UsageError("info: unknown option '" + a + "'");
    files.push_back(a);
  }
  if (files.empty()) return UsageError("info: name at least one file");
  int status = kExitDone;
  for (const std::string& path : files) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path, bytes, error)) {
      std::fprintf(stderr, "qorart: %s\n", Shown(error).c_str());
      status = kExitFailed;
      continue;
    }
    if (std::optional<SauceRecord> s = ReadSauce(bytes))
      Print(path, *s);
    else
      std::printf("%s: no SAUCE record\n", Shown(path).c_str());
  }
  return status;
}

}  // namespace qorart
