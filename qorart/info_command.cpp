// qorart info [--] FILE...: the SAUCE record of each file in plain lines, or that it has none; for
// a pack, its FILE_ID.DIZ and then the record of each of its files.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pc/archive_directory.h"
#include "pc/ascii_case.h"
#include "qorart/catalogue/art_scan.h"
#include "qorart/catalogue/sauce.h"
#include "qorart/commands.h"
#include "qorart/files.h"
#include "qorart/packs.h"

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

// The most of a pack's FILE_ID.DIZ that is printed: such a description is a few lines.
constexpr std::size_t kDescriptionBytes = 64 * 1024;

// The pack's description, then each file's record, in name order; false when the pack cannot
// be opened or a file of it read.
bool InfoOfPack(const std::string& path) {
  std::unique_ptr<pc::DosDirectory> pack = OpenPackOrSay(path);
  if (!pack) return false;
  std::map<std::string, std::optional<SauceRecord>> records;
  std::map<std::string, std::string> failures;
  std::string description;
  pack->ReadEach([&](const pc::DosEntry& e, pc::DosFile& file, const pc::DosError& opened) {
    if (opened.code != 0) {
      failures[e.dos_name] = opened.detail.empty() ? e.problem : opened.detail;
      return;
    }
    const bool is_description = pc::EqualsIgnoringCase(e.dos_name, "FILE_ID.DIZ");
    ArtFileScan scan;
    pc::DosError error;
    for (;;) {
      const std::span<const std::uint8_t> block = file.Buffered(error);
      if (block.empty()) break;
      scan.Add(block);
      if (is_description && description.size() < kDescriptionBytes)
        description.append(
            block.begin(),
            block.begin() + static_cast<std::ptrdiff_t>(
                                std::min(block.size(), kDescriptionBytes - description.size())));
      file.Skip(block.size());
    }
    if (error.code != 0) {
      failures[e.dos_name] = error.detail;
      return;
    }
    records[e.dos_name] = scan.Facts().sauce;
  });
  bool is_whole = true;
  if (description.empty()) {
    std::printf("%s: no FILE_ID.DIZ\n", Shown(path).c_str());
  } else {
    std::printf("%s: FILE_ID.DIZ\n", Shown(path).c_str());
    // The text up to its end mark, its lines as they are.
    description = description.substr(0, description.find('\x1A'));
    while (!description.empty() && (description.back() == '\n' || description.back() == '\r'))
      description.pop_back();
    std::string line;
    for (char c : description + "\n") {
      if (c == '\n') {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::printf("    %s\n", Shown(Cp437ToUtf8(line)).c_str());
        line.clear();
      } else {
        line.push_back(c);
      }
    }
  }
  for (const pc::DosEntry& e : PackFiles(*pack)) {
    const std::string name = PackFileName(path, e);
    if (auto failed = failures.find(e.dos_name); failed != failures.end()) {
      std::fprintf(stderr, "qorart: cannot read %s: %s\n", name.c_str(),
                   Shown(failed->second).c_str());
      is_whole = false;
    } else if (auto found = records.find(e.dos_name); found != records.end() && found->second) {
      Print(name, *found->second);
    } else {
      std::printf("%s: no SAUCE record\n", name.c_str());
    }
  }
  return is_whole;
}

}  // namespace

int InfoCommand(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  bool are_options_over = false;
  for (const std::string& a : args) {
    if (!are_options_over && a == "--") {
      are_options_over = true;
    } else if (!are_options_over && a.size() > 1 && a[0] == '-') {
      return UsageError("info: unknown option '" + a + "'");
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) return UsageError("info: name at least one file");
  int status = kExitDone;
  for (const std::string& path : files) {
    if (pc::HasPackName(path)) {
      if (!InfoOfPack(path)) status = kExitFailed;
      continue;
    }
    // Only the record at the end is read, and the comments it names before it.
    std::string error;
    std::unique_ptr<ArtSource> source = OpenArt(path, error);
    bool has_failed = false;
    std::optional<SauceRecord> s;
    if (source) {
      s = ReadSauce(*source, &has_failed);
      if (has_failed) error = "cannot read '" + path + "': " + source->Error();
    }
    if (!source || has_failed) {
      std::fprintf(stderr, "qorart: %s\n", Shown(error).c_str());
      status = kExitFailed;
      continue;
    }
    if (s)
      Print(path, *s);
    else
      std::printf("%s: no SAUCE record\n", Shown(path).c_str());
  }
  return status;
}

}  // namespace qorart
