// qorart catalogue [--force] [--] [DIR]: lists the directory, reads of each file in its turn
// what the catalogue writer needs (its record, its line ends), and writes CONFIG.DAT, saying
// what was left out and why. For a pack, which is never written to, the catalogue the viewer
// makes for it goes to standard output.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "pc/archive_directory.h"
#include "qorart/catalogue/art_source.h"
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

// What the words after the command ask for.
struct CatalogueRequest {
  std::string directory = ".";
  bool force = false;
};

// False with `complaint` for a command line that cannot be used.
bool ReadCatalogueRequest(const std::vector<std::string>& args, CatalogueRequest& request,
                          std::string& complaint) {
  bool has_directory = false;
  bool are_options_over = false;
  for (const std::string& a : args) {
    if (!are_options_over && a == "--") {
      are_options_over = true;
    } else if (!are_options_over && (a == "--force" || a == "-f")) {
      request.force = true;
    } else if (!are_options_over && !a.empty() && a[0] == '-') {
      complaint = "catalogue: unknown option '" + a + "'";
      return false;
    } else if (has_directory) {
      complaint = "catalogue: one directory at a time";
      return false;
    } else {
      request.directory = a;
      has_directory = true;
    }
  }
  return true;
}

// A folder's names and kinds, the catalogue apart, and the path of the catalogue DOS would open
// there: an existing one under any case of its name.
struct Listing {
  std::vector<DirectoryEntry> entries;
  std::string catalogue_path;
  bool has_catalogue = false;
};

void SayCannotList(const std::string& directory, const std::error_code& ec) {
  std::fprintf(stderr, "qorart: cannot list '%s': %s\n", Shown(directory).c_str(),
               ec.message().c_str());
}

// False, said on standard error, when the folder cannot be listed to its end.
bool ListDirectory(const std::string& directory, Listing& listing) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(directory, ec);
  if (ec) {
    SayCannotList(directory, ec);
    return false;
  }
  listing.catalogue_path = (fs::path(directory) / kCatalogueName).string();
  // The names and kinds first, then the entries made at their full count: a folder may hold a
  // hundred thousand files, and an entry has room for a whole record.
  std::vector<std::pair<std::string, EntryKind>> found;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path& path = it->path();
    std::string name = path.filename().string();
    if (IsCatalogueName(name)) {
      listing.has_catalogue = true;
      listing.catalogue_path = path.string();
      continue;
    }
    // The listing's own type where it gives one (a symlink is followed), without a stat a name.
    std::error_code status_error;
    const bool is_directory = it->is_directory(status_error);
    const bool is_file = !status_error && !is_directory && it->is_regular_file(status_error);
    EntryKind kind = EntryKind::kFile;
    if (status_error || (!is_directory && !is_file))
      kind = EntryKind::kOther;
    else if (is_directory)
      kind = EntryKind::kDirectory;
    found.emplace_back(std::move(name), kind);
  }
  listing.entries.resize(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    listing.entries[i].name = std::move(found[i].first);
    listing.entries[i].kind = found[i].second;
  }
  if (ec) {
    SayCannotList(directory, ec);
    return false;
  }
  return true;
}

// One file at a time, each only as far as needed: the record at its end, its text. Returns how
// many could not be read.
std::size_t ReadEachFile(const std::string& directory, std::vector<DirectoryEntry>& entries) {
  std::size_t unreadable = 0;
  for (DirectoryEntry& entry : entries) {
    if (entry.kind != EntryKind::kFile) continue;
    std::string error;
    ArtFacts facts;
    const std::string path = (std::filesystem::path(directory) / entry.name).string();
    std::unique_ptr<ArtSource> source = OpenArt(path, error);
    if (source && !ReadArtFacts(*source, facts, error))
      error = "cannot read '" + path + "': " + error;
    if (source && error.empty()) {
      entry.facts = std::move(facts);
    } else {
      // Still a name of the directory: the aliases of the others count it.
      entry.unreadable = error;
      ++unreadable;
    }
  }
  return unreadable;
}

// Writes the catalogue at `path` and says how many entries it lists; false, said, when the
// write failed.
bool WriteCatalogue(const std::string& path, const CatalogueFile& catalogue) {
  std::string error;
  if (!ReplaceFile(path, catalogue.text.data(), catalogue.text.size(), error)) {
    std::fprintf(stderr, "qorart: %s\n", Shown(error).c_str());
    return false;
  }
  std::printf("%s: %zu %s", Shown(path).c_str(), catalogue.listed.size(),
              catalogue.listed.size() == 1 ? "entry" : "entries");
  if (!catalogue.aliases.empty())
    std::printf(" (%zu under the 8.3 aliases DOS sees for long names)", catalogue.aliases.size());
  std::printf("\n");
  return true;
}

}  // namespace

int CatalogueCommand(const std::vector<std::string>& args) {
  CatalogueRequest request;
  std::string complaint;
  if (!ReadCatalogueRequest(args, request, complaint)) return UsageError(complaint);

  std::error_code ec;
  if (pc::HasPackName(request.directory) && !std::filesystem::is_directory(request.directory, ec)) {
    if (request.force)
      return UsageError("catalogue: a pack is never written to; --force has no use");
    return CatalogueOfPack(request.directory);
  }

  Listing listing;
  if (!ListDirectory(request.directory, listing)) return kExitFailed;
  if (listing.has_catalogue && !request.force) {
    std::fprintf(stderr, "qorart: '%s' exists; --force replaces it\n",
                 Shown(listing.catalogue_path).c_str());
    return kExitFailed;
  }
  const std::size_t unreadable = ReadEachFile(request.directory, listing.entries);
  const CatalogueFile catalogue = MakeCatalogue(listing.entries);
  SayWhatWasLeftOut(catalogue);
  if (!WriteCatalogue(listing.catalogue_path, catalogue)) return kExitFailed;
  return unreadable == 0 ? kExitDone : kExitFailed;
}

}  // namespace qorart
