/*
 * Turns the paths typed after a command into one DOS directory that has a catalogue.
 * ChooseDosDirectory picks the kind of directory from the number and kind of paths, and on failure
 * returns early with the error set and no directory. Otherwise AddCatalogue keeps the directory's
 * own catalogue or wraps the directory in one that adds a catalogue held in memory. Notes for the
 * user gather in the same result along the way. StartAnewOver replaces the whole process, so that
 * the choice is made afresh over other paths.
 */
#include "hosts/dos_directory_choice.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pc/archive_directory.h"
#include "pc/dos_names.h"
#include "qorart/catalogue/directory_catalogue.h"

namespace pc {

namespace {

// The first bytes of the directory's own catalogue, enough to see its line ends.
std::vector<std::uint8_t> CatalogueStart(DosDirectory& directory) {
  // A point to stop at, not an exact cap: the block that crosses it is still taken whole.
  constexpr std::size_t kLook = 64 * 1024;
  std::vector<std::uint8_t> bytes;
  DosError error;
  DosFile file = directory.OpenRead(qorart::kCatalogueName, error, {});
  while (file.is_open() && bytes.size() < kLook) {
    const std::span<const std::uint8_t> block = file.Buffered(error);
    // Skipping an empty block would move nothing forward, so the loop has to end here.
    if (block.empty()) break;
    bytes.insert(bytes.end(), block.begin(), block.end());
    file.Skip(block.size());
  }
  return bytes;
}

// The directory with its catalogue: its own, or one made in memory.
void AddCatalogue(DirectoryChoice& choice) {
  DosDirectory& directory = *choice.directory;
  const std::vector<DosEntry> entries = directory.Entries();
  if (const DosEntry* own = FindDosEntry(entries, qorart::kCatalogueName)) {
    // The catalogue may name a file that cannot be read: say so before the viewer meets it.
    for (const DosEntry& e : entries) {
      if (!e.problem.empty())
        choice.notes.push_back("cannot read '" + EscapedName(e.name) + "': " + e.problem);
    }
    // An entry of another kind under this name is not opened to look at its line ends.
    if (own->kind == DosEntryKind::kFile) {
      if (auto problem = qorart::CatalogueLineEndProblem(CatalogueStart(directory)))
        choice.notes.push_back("warning: " + *problem);
    }
    return;
  }
  const qorart::CatalogueFile made = qorart::MakeDirectoryCatalogue(directory);
  for (const qorart::LeftOut& l : made.left_out)
    choice.notes.push_back("left out '" + EscapedName(l.name) + "': " + EscapedName(l.reason));
  for (const qorart::Remark& r : made.warnings)
    choice.notes.push_back("warning: '" + EscapedName(r.name) + "': " + r.text);
  // Ownership passes into the wrapping directory here, so the catalogue has to be made from the
  // bare directory first.
  choice.directory =
      WithMemoryFile(std::move(choice.directory), std::string(qorart::kCatalogueName),
                     std::vector<std::uint8_t>(made.text.begin(), made.text.end()));
}

bool IsDirectory(const std::string& path) {
  struct stat status {};
  // stat follows symbolic links, so a link to a directory counts as one. A path that cannot be
  // looked up gives false and is left for the later branches to report.
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

DirectoryChoice ChooseDosDirectory(const std::vector<std::string>& paths) {
  DirectoryChoice choice;
  const bool is_one_directory = paths.size() == 1 && IsDirectory(paths[0]);
  if (is_one_directory) {
    // As `cd` would: everything after, the settings' relative paths included, starts from there.
    if (chdir(paths[0].c_str()) != 0) {
      choice.error = "cannot start in '" + EscapedName(paths[0]) + "': " + std::strerror(errno);
      return choice;
    }
  }
  if (paths.empty() || is_one_directory) {
    // No path is passed: for a directory that was named, the chdir above has already made it the
    // current folder.
    choice.directory = MakeFolderDirectory();
  } else if (paths.size() == 1 && HasPackName(paths[0])) {
    PackOpening pack = OpenPack(paths[0]);
    if (!pack.directory) {
      choice.error = pack.error;
      return choice;
    }
    choice.directory = std::move(pack.directory);
    choice.notes = std::move(pack.notes);
  } else {
    // Every path is checked before the list is made, so one bad path refuses them all. A single
    // file that is not a pack comes this way too.
    for (const std::string& path : paths) {
      struct stat status {};
      if (::stat(path.c_str(), &status) != 0) {
        choice.error = "cannot start in '" + EscapedName(path) + "': " + std::strerror(errno);
        return choice;
      }
      if (S_ISDIR(status.st_mode) || HasPackName(path)) {
        choice.error = "cannot start in '" + EscapedName(path) + "': a " +
                       (S_ISDIR(status.st_mode) ? "directory" : "pack") +
                       " is given alone, not among files";
        return choice;
      }
    }
    choice.directory = MakeFileListDirectory(paths);
  }
  AddCatalogue(choice);
  return choice;
}

std::string StartAnewOver(const char* name, const std::vector<std::string>& paths) {
  // By the usual convention "--" ends the options, so a path that begins with a dash is still
  // taken as a path.
  std::vector<std::string> words = {name, "--"};
  words.insert(words.end(), paths.begin(), paths.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `words`, which must not change or go away before execv;
  // the null pointer after them ends the list.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // execv throws away what stdio still holds in its buffers, so both streams are flushed first.
  std::fflush(stdout);
  std::fflush(stderr);
  ::execv("/proc/self/exe", argv.data());
  return std::string("cannot start anew: ") + std::strerror(errno);
}

}  // namespace pc
