// qorart catalogue [DIR] [--force]: lists the directory, hands the names and bytes to the
// catalogue writer, and writes CONFIG.DAT, saying what was left out and why. For a pack, which
// is never written to, the catalogue the viewer makes for it goes to standard output.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/archive_directory.h"
#include "qorart/catalogue/catalogue_writer.h"
#include "qorart/catalogue/directory_catalogue.h"
#include "qorart/commands.h"
#include "qorart/files.h"
#include "qorart/packs.h"

namespace qorart {

namespace {

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsCatalogueName(const std::string& name) {
  if (name.size() != kCatalogueName.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (Upper(name[i]) != kCatalogueName[i]) return false;
  return true;
}

void SayWhatWasLeftOut(const CatalogueFile& catalogue) {
  for (const LeftOut& l : catalogue.left_out)
    std::fprintf(stderr, "qorart: left out '%s': %s\n", Shown(l.name).c_str(),
                 Shown(l.reason).c_str());
  for (const Remark& w : catalogue.warnings)
    std::fprintf(stderr, "qorart: warning: '%s': %s\n", Shown(w.name).c_str(), w.text.c_str());
}

int CatalogueOfPack(const std::string& path) {
  std::unique_ptr<pc::DosDirectory> pack = OpenPackOrSay(path);
  if (!pack) return kExitFailed;
  const std::vector<pc::DosEntry> entries = pack->Entries();
  if (pc::FindDosEntry(entries, kCatalogueName) != nullptr)
    std::fprintf(stderr,
                 "qorart: '%s' has a CONFIG.DAT of its own, which the viewer uses; this is the "
                 "one it would make without it\n",
                 Shown(path).c_str());
  const CatalogueFile catalogue = MakeDirectoryCatalogue(*pack);
  SayWhatWasLeftOut(catalogue);
  std::fwrite(catalogue.text.data(), 1, catalogue.text.size(), stdout);
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitDone : kExitFailed;
}

}  // namespace

int CatalogueCommand(const std::vector<std::string>& args) {
  std::string directory = ".";
  bool force = false;
  bool has_directory = false;
  for (const std::string& a : args) {
    if (a == "--force" || a == "-f") {
      force = true;
    } else if (!a.empty() && a[0] == '-') {
      return UsageError("catalogue: unknown option '" + a + "'");
    } else if (has_directory) {
      return UsageError("catalogue: one directory at a time");
    } else {
      directory = a;
      has_directory = true;
    }
  }

  namespace fs = std::filesystem;
  std::error_code ec;
  if (pc::HasPackName(directory) && !fs::is_directory(directory, ec)) {
    if (force) return UsageError("catalogue: a pack is never written to; --force has no use");
    return CatalogueOfPack(directory);
  }
  fs::directory_iterator it(directory, ec);
  if (ec) {
    std::fprintf(stderr, "qorart: cannot list '%s': %s\n", Shown(directory).c_str(),
                 ec.message().c_str());
    return kExitFailed;
  }

  // The catalogue DOS would open: an existing one under any case of its name.
  std::string catalogue_path = (fs::path(directory) / kCatalogueName).string();
  bool exists = false;
  std::vector<std::vector<std::uint8_t>> contents;
  std::vector<DirectoryEntry> entries;
  std::size_t unreadable = 0;
  std::vector<std::pair<std::string, fs::path>> found;
  for (const fs::directory_entry& e : it)
    found.emplace_back(e.path().filename().string(), e.path());
  contents.reserve(found.size());
  for (const auto& [name, path] : found) {
    if (IsCatalogueName(name)) {
      exists = true;
      catalogue_path = path.string();
      continue;
    }
    DirectoryEntry entry;
    entry.name = name;
    fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
      entry.kind = EntryKind::kOther;
    } else if (fs::is_directory(status)) {
      entry.kind = EntryKind::kDirectory;
    } else if (!fs::is_regular_file(status)) {
      entry.kind = EntryKind::kOther;
    } else {
      std::vector<std::uint8_t> bytes;
      std::string error;
      if (!ReadWholeFile(path.string(), bytes, error)) {
        // Still a name of the directory: the aliases of the others count it.
        entry.unreadable = error;
        ++unreadable;
      }
      contents.push_back(std::move(bytes));
      entry.bytes = contents.back();
    }
    entries.push_back(std::move(entry));
  }
  if (exists && !force) {
    std::fprintf(stderr, "qorart: '%s' exists; --force replaces it\n",
                 Shown(catalogue_path).c_str());
    return kExitFailed;
  }

  CatalogueFile catalogue = MakeCatalogue(entries);
  SayWhatWasLeftOut(catalogue);

  std::string error;
  if (!ReplaceFile(catalogue_path, catalogue.text.data(), catalogue.text.size(), error)) {
    std::fprintf(stderr, "qorart: %s\n", Shown(error).c_str());
    return kExitFailed;
  }
  std::printf("%s: %zu %s", Shown(catalogue_path).c_str(), catalogue.listed.size(),
              catalogue.listed.size() == 1 ? "entry" : "entries");
  if (!catalogue.aliases.empty())
    std::printf(" (%zu under the 8.3 aliases DOS sees for long names)", catalogue.aliases.size());
  std::printf("\n");
  return unreadable == 0 ? kExitDone : kExitFailed;
}

}  // namespace qorart
