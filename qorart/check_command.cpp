// qorart check PATH...: for each art file of the files, directories and packs named, what DOS
// shows differently from what its author meant (art_check.h), one line a finding and a summary,
// or the same as JSON for scripts.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "pc/archive_directory.h"
#include "pc/ascii_case.h"
#include "pc/dos_directory.h"
#include "qorart/art_check.h"
#include "qorart/commands.h"
#include "qorart/files.h"
#include "qorart/packs.h"

namespace qorart {

namespace {

namespace fs = std::filesystem;

// Larger files are named as not checked: art is a few hundred kilobytes at most.
constexpr std::size_t kMostBytesChecked = 64u << 20;

struct CheckedFile {
  std::string label;  // as messages name it: a path, or "pack.zip: NAME"
  std::vector<Finding> findings;
};

struct Report {
  std::vector<CheckedFile> files;
  bool is_whole = true;  // every file could be read
};

// The files the viewer never shows as art.
bool IsArt(const pc::DosEntry& entry) {
  return entry.kind == pc::DosEntryKind::kFile &&
         !pc::EqualsIgnoringCase(entry.dos_name, "CONFIG.DAT") &&
         !pc::EqualsIgnoringCase(entry.dos_name, "FILE_ID.DIZ");
}

void CannotRead(Report& report, const std::string& label, const std::string& why) {
  std::fprintf(stderr, "qorart: cannot check %s: %s\n", Shown(label).c_str(), Shown(why).c_str());
  report.is_whole = false;
}

void Check(Report& report, const std::string& label, const pc::DosEntry& entry,
           const std::vector<std::uint8_t>& bytes) {
  CheckedFile checked{label, CheckArt(entry.name, bytes)};
  if (entry.dos_name != entry.name) checked.findings.push_back(AliasFinding(entry.dos_name));
  report.files.push_back(std::move(checked));
}

// Every art file of a directory's backing, read one at a time (a pack in its own order) and
// reported in the order of their DOS names; `label` names each.
void CheckEach(Report& report, pc::DosDirectory& directory, const std::string& only,
               const auto& label) {
  const std::size_t first = report.files.size();
  std::vector<std::string> order;  // the DOS name of each file reported, as they come
  directory.ReadEach([&](const pc::DosEntry& e, pc::DosFile& file, const pc::DosError& opened) {
    if (!IsArt(e) || (!only.empty() && e.name != only)) return;
    if (opened.code != 0) {
      CannotRead(report, label(e), opened.detail.empty() ? e.problem : opened.detail);
      return;
    }
    std::vector<std::uint8_t> bytes;
    pc::DosError error;
    for (;;) {
      const std::span<const std::uint8_t> block = file.Buffered(error);
      if (block.empty()) break;
      if (bytes.size() + block.size() > kMostBytesChecked) {
        CannotRead(report, label(e),
                   "larger than " + std::to_string(kMostBytesChecked >> 20) +
                       " MB, not art this viewer shows");
        return;
      }
      bytes.insert(bytes.end(), block.begin(), block.end());
      file.Skip(block.size());
    }
    if (error.code != 0) {
      CannotRead(report, label(e), error.detail);
      return;
    }
    Check(report, label(e), e, bytes);
    order.push_back(e.dos_name);
  });
  std::vector<std::size_t> index(order.size());
  for (std::size_t i = 0; i < index.size(); ++i) index[i] = i;
  std::stable_sort(index.begin(), index.end(),
                   [&](std::size_t a, std::size_t b) { return order[a] < order[b]; });
  std::vector<CheckedFile> sorted;
  for (std::size_t i : index) sorted.push_back(std::move(report.files[first + i]));
  report.files.resize(first);
  for (CheckedFile& f : sorted) report.files.push_back(std::move(f));
}

// The files of `folder` (not its directories), as DOS would see them there.
std::unique_ptr<pc::DosDirectory> FolderFiles(const fs::path& folder, std::string& error) {
  std::vector<std::string> paths;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_error;
    if (it->is_regular_file(type_error)) paths.push_back(it->path().string());
  }
  if (ec) {
    error = "cannot read directory '" + folder.string() + "': " + ec.message();
    return nullptr;
  }
  std::sort(paths.begin(), paths.end());
  return pc::MakeFileListDirectory(std::move(paths));
}

void CheckPath(Report& report, const std::string& path) {
  std::error_code ec;
  const fs::path p(path);
  if (fs::is_directory(p, ec)) {
    std::string error;
    std::unique_ptr<pc::DosDirectory> folder = FolderFiles(p, error);
    if (!folder) return CannotRead(report, path, error);
    CheckEach(report, *folder, "", [&](const pc::DosEntry& e) { return (p / e.name).string(); });
    return;
  }
  if (pc::HasPackName(path)) {
    std::unique_ptr<pc::DosDirectory> pack = OpenPackOrSay(path);
    if (!pack) {
      report.is_whole = false;
      return;
    }
    CheckEach(report, *pack, "", [&](const pc::DosEntry& e) { return PackFileName(path, e); });
    return;
  }
  if (!fs::is_regular_file(p, ec))
    return CannotRead(report, path, ec ? ec.message() : "not a file");
  // A file by itself: its name among the others of its folder gives the alias DOS sees.
  const fs::path folder_path = p.has_parent_path() ? p.parent_path() : fs::path(".");
  std::string error;
  std::unique_ptr<pc::DosDirectory> folder = FolderFiles(folder_path, error);
  if (!folder) return CannotRead(report, path, error);
  CheckEach(report, *folder, p.filename().string(), [&](const pc::DosEntry&) { return path; });
}

// `text` as a JSON string: control characters and bytes that are not UTF-8 escaped.
std::string Json(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else {
      // A whole UTF-8 sequence passes; a byte that starts none is U+FFFD.
      const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
      bool is_sequence = length != 0 && i + length <= text.size() && c < 0xF5;
      for (std::size_t k = 1; is_sequence && k < length; ++k)
        is_sequence = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
      if (is_sequence) {
        out.append(text.substr(i, length));
        i += length;
      } else {
        out += "\\ufffd";
        ++i;
      }
    }
  }
  return out + "\"";
}

void PrintLines(const Report& report) {
  std::size_t differing = 0, findings = 0;
  for (const CheckedFile& f : report.files) {
    if (!f.findings.empty()) ++differing;
    findings += f.findings.size();
    for (const Finding& finding : f.findings)
      std::printf("%s: %s\n", Shown(f.label).c_str(), Shown(finding.text).c_str());
  }
  const std::size_t n = report.files.size();
  if (differing == 0) {
    std::printf("%zu %s checked: DOS shows %s as meant\n", n, n == 1 ? "file" : "files",
                n == 1 ? "it" : "each");
  } else {
    std::printf("%zu %s checked: %zu shown differently under DOS, %zu %s\n", n,
                n == 1 ? "file" : "files", differing, findings,
                findings == 1 ? "finding" : "findings");
  }
}

void PrintJson(const Report& report) {
  std::size_t differing = 0;
  std::printf("{\"files\": [");
  for (std::size_t i = 0; i < report.files.size(); ++i) {
    const CheckedFile& f = report.files[i];
    if (!f.findings.empty()) ++differing;
    std::printf("%s\n  {\"file\": %s, \"findings\": [", i == 0 ? "" : ",", Json(f.label).c_str());
    for (std::size_t k = 0; k < f.findings.size(); ++k) {
      const Finding& finding = f.findings[k];
      std::printf("%s\n    {\"kind\": %s, \"count\": %zu, \"text\": %s}", k == 0 ? "" : ",",
                  Json(finding.kind).c_str(), finding.count, Json(finding.text).c_str());
    }
    std::printf("%s]}", f.findings.empty() ? "" : "\n  ");
  }
  std::printf("%s],\n \"checked\": %zu, \"differing\": %zu, \"complete\": %s}\n",
              report.files.empty() ? "" : "\n", report.files.size(), differing,
              report.is_whole ? "true" : "false");
}

}  // namespace

int CheckCommand(const std::vector<std::string>& args) {
  std::vector<std::string> paths;
  bool json = false;
  bool options_over = false;
  for (const std::string& a : args) {
    if (!options_over && a == "--") {
      options_over = true;
    } else if (!options_over && a == "--json") {
      json = true;
    } else if (!options_over && a.size() > 1 && a[0] == '-') {
      return UsageError("check: unknown option '" + a + "'");
    } else {
      paths.push_back(a);
    }
  }
  if (paths.empty()) return UsageError("check: name at least one file, directory or pack");
  Report report;
  for (const std::string& path : paths) CheckPath(report, path);
  if (json) {
    PrintJson(report);
  } else {
    PrintLines(report);
  }
  const bool differs = std::any_of(report.files.begin(), report.files.end(),
                                   [](const CheckedFile& f) { return !f.findings.empty(); });
  return differs || !report.is_whole ? kExitFailed : kExitDone;
}

}  // namespace qorart
