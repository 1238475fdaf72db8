/*
 * Serves DOS file names from the current folder, a fixed list of host files, or either of these
 * with one file held in memory laid over it. One directory object is current for the whole
 * process: CurrentDosDirectory makes the folder one on demand, and UseDosDirectory replaces it.
 * Listings carry a DOS name for each entry, and lookups ignore case and trailing blanks. Opening
 * hands back a DosFile or fills in a DosError, and creating is refused unless a directory
 * overrides Create.
 */
#include "pc/dos_directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "pc/ascii_case.h"
#include "pc/dos_names.h"

namespace pc {

namespace {

// Built at the first call, so it is ready even for code that runs during static initialisation. It
// holds null until a directory is set or first asked for.
std::unique_ptr<DosDirectory>& Current() {
  static std::unique_ptr<DosDirectory> current;
  return current;
}

// stat follows symbolic links, so a link to a regular file counts as a file, and a dangling one
// fails and becomes kOther.
DosEntryKind KindOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return DosEntryKind::kOther;
  if (S_ISREG(status.st_mode)) return DosEntryKind::kFile;
  if (S_ISDIR(status.st_mode)) return DosEntryKind::kDirectory;
  return DosEntryKind::kOther;
}

DosError NotFound(std::string_view name, const std::string& where) {
  return {2, "cannot open '" + EscapedName(TrimDosName(name)) + "' in " + EscapedName(where) +
                 ": no such file there"};
}

DosError ReadOnly(std::string_view name, const std::string& where) {
  return {5, "cannot create '" + EscapedName(TrimDosName(name)) + "' in " + EscapedName(where) +
                 ": it is read-only"};
}

// The user's folder: today's DOS disk. Its files are opened by their own names, so a device or
// a named pipe there is met as dos_files.h says.
class FolderDirectory final : public DosDirectory {
 public:
  std::string Where() const override {
    char buffer[4096];
    // getcwd fails when the path does not fit the buffer or the folder is gone; "." then still
    // names the place.
    return getcwd(buffer, sizeof buffer) != nullptr ? buffer : ".";
  }
  std::vector<DosEntry> Entries() override {
    std::vector<DosEntry> entries;
    // A folder that cannot be opened lists as empty, with no error reported.
    if (DIR* dir = opendir(".")) {
      while (const dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        // The bare name is enough for KindOf because the folder being listed is the process's
        // current one.
        entries.push_back({e->d_name, {}, KindOf(e->d_name), {}, 0});
      }
      closedir(dir);
    }
    AssignDosNames(entries);
    return entries;
  }
  DosFile OpenRead(std::string_view name, DosError& error, DosServicePoint service_point) override {
    std::string found = ResolveDosName(name);
    return DosFile::OpenHostFile(found, found, error, std::move(service_point));
  }
  DosFile Create(std::string_view name, DosError& error) override {
    std::string found = ResolveDosName(name);
    return DosFile::CreateHostFile(found, found, error);
  }
  // Each file by its own name: a lookup by alias lists the folder again, once for every file.
  void ReadEach(const FileVisit& visit) override {
    for (const DosEntry& entry : Entries()) {
      if (entry.kind != DosEntryKind::kFile) continue;
      DosError error;
      DosFile file = DosFile::OpenHostFile(entry.name, entry.name, error);
      visit(entry, file, error);
    }
  }
};

class FileListDirectory final : public DosDirectory {
 public:
  // Name and path travel as a pair through the sort, then are split into two vectors that share an
  // index.
  explicit FileListDirectory(std::vector<std::string> paths) {
    std::vector<std::pair<DosEntry, std::string>> files;
    for (std::string& path : paths) {
      std::string name = path;
      while (name.size() > 1 && name.back() == '/') name.pop_back();
      // "a/b/" has become "a/b" and gives "b". Without a slash rfind returns npos, npos + 1 wraps
      // to 0, and the whole name stays.
      name = name.substr(name.rfind('/') + 1);
      files.push_back({{name, {}, KindOf(path), {}, 0}, std::move(path)});
    }
    // Must use the same key as AssignDosNames and be stable too: that later sort then moves
    // nothing, and entries_[i] still belongs to paths_[i]. Files of equal name from different
    // folders keep the order given.
    std::stable_sort(files.begin(), files.end(),
                     [](const auto& a, const auto& b) { return a.first.name < b.first.name; });
    for (auto& [entry, path] : files) {
      entries_.push_back(std::move(entry));
      paths_.push_back(std::move(path));
    }
    AssignDosNames(entries_);  // already in order: it keeps it
  }
  std::string Where() const override {
    return paths_.size() == 1 ? "the file given" : "the files given";
  }
  std::vector<DosEntry> Entries() override { return entries_; }
  DosFile OpenRead(std::string_view name, DosError& error, DosServicePoint service_point) override {
    const DosEntry* entry = FindDosEntry(entries_, name);
    if (entry == nullptr) {
      error = NotFound(name, Where());
      return {};
    }
    // FindDosEntry points into entries_ itself, so the distance from its start is also the index
    // of the path.
    const std::size_t i = static_cast<std::size_t>(entry - entries_.data());
    return DosFile::OpenHostFile(paths_[i], paths_[i], error, std::move(service_point));
  }

 private:
  std::vector<DosEntry> entries_;
  std::vector<std::string> paths_;  // beside entries_
};

// Each source has its own position but shares the bytes, so files opened side by side read
// independently and may outlive the directory.
class MemorySource final : public DosByteSource {
 public:
  explicit MemorySource(std::shared_ptr<const std::vector<std::uint8_t>> bytes)
      : bytes_(std::move(bytes)) {}
  long Read(std::uint8_t* out, std::size_t size, std::string& /*error*/) override {
    // at_ never passes the size, so the subtraction cannot wrap. Ten bytes read eight at a time
    // give 8, 2, then 0 at the end.
    const std::size_t n = std::min(size, bytes_->size() - at_);
    std::copy_n(bytes_->data() + at_, n, out);
    at_ += n;
    return static_cast<long>(n);
  }

 private:
  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
  std::size_t at_ = 0;
};

// The memory file hides a base entry whose DOS name matches name_, ignoring case; everything else
// goes to the base, which must not be null.
class MemoryFileDirectory final : public DosDirectory {
 public:
  MemoryFileDirectory(std::unique_ptr<DosDirectory> base, std::string name,
                      std::vector<std::uint8_t> bytes)
      : base_(std::move(base)),
        name_(std::move(name)),
        bytes_(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))) {}
  std::string Where() const override { return base_->Where(); }
  std::vector<DosEntry> Entries() override {
    std::vector<DosEntry> entries = base_->Entries();
    std::erase_if(entries,
                  [&](const DosEntry& e) { return EqualsIgnoringCase(e.dos_name, name_); });
    // name_ serves as its own DOS name. AssignDosNames is not run again, so the other entries keep
    // the DOS names under which the base finds them.
    entries.push_back({name_, name_, DosEntryKind::kFile, {}, 0});
    std::sort(entries.begin(), entries.end(),
              [](const DosEntry& a, const DosEntry& b) { return a.name < b.name; });
    return entries;
  }
  DosFile OpenRead(std::string_view name, DosError& error, DosServicePoint service_point) override {
    if (!EqualsIgnoringCase(TrimDosName(name), name_))
      return base_->OpenRead(name, error, std::move(service_point));
    error = {};
    return DosFile::FromSource(name_, Where(), std::make_unique<MemorySource>(bytes_),
                               std::move(service_point));
  }
  DosFile Create(std::string_view name, DosError& error) override {
    if (EqualsIgnoringCase(TrimDosName(name), name_)) {
      error = ReadOnly(name, Where());
      return {};
    }
    return base_->Create(name, error);
  }
  void ReadEach(const FileVisit& visit) override {
    base_->ReadEach([&](const DosEntry& entry, DosFile& file, const DosError& error) {
      if (!EqualsIgnoringCase(entry.dos_name, name_)) visit(entry, file, error);
    });
    // Visited after the base's files, not at its sorted place in Entries.
    DosFile file = DosFile::FromSource(name_, Where(), std::make_unique<MemorySource>(bytes_));
    visit({name_, name_, DosEntryKind::kFile, {}, 0}, file, {});
  }

 private:
  std::unique_ptr<DosDirectory> base_;
  std::string name_;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
};

}  // namespace

DosFile DosDirectory::Create(std::string_view name, DosError& error) {
  error = ReadOnly(name, Where());
  return {};
}

// Opens by DOS name, since that is what lookups compare. The visitor is called even when the open
// failed, with the error filled in.
void DosDirectory::ReadEach(const FileVisit& visit) {
  for (const DosEntry& entry : Entries()) {
    if (entry.kind != DosEntryKind::kFile) continue;
    DosError error;
    DosFile file = OpenRead(entry.dos_name, error, {});
    visit(entry, file, error);
  }
}

// The reference holds only until the next UseDosDirectory, which destroys the object behind it.
DosDirectory& CurrentDosDirectory() {
  std::unique_ptr<DosDirectory>& current = Current();
  if (!current) current = MakeFolderDirectory();
  return *current;
}

// Passing null brings the folder directory back at the next CurrentDosDirectory.
void UseDosDirectory(std::unique_ptr<DosDirectory> directory) {
  Current() = std::move(directory);
}

std::unique_ptr<DosDirectory> MakeFolderDirectory() {
  return std::make_unique<FolderDirectory>();
}

std::unique_ptr<DosDirectory> MakeFileListDirectory(std::vector<std::string> paths) {
  return std::make_unique<FileListDirectory>(std::move(paths));
}

std::unique_ptr<DosDirectory> WithMemoryFile(std::unique_ptr<DosDirectory> base, std::string name,
                                             std::vector<std::uint8_t> bytes) {
  return std::make_unique<MemoryFileDirectory>(std::move(base), std::move(name), std::move(bytes));
}

// The result views the caller's characters and must not outlive them; a name of blanks only
// becomes empty.
std::string_view TrimDosName(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

// The first match wins. The pointer leads into the caller's entries and is good only while they
// stay unchanged.
const DosEntry* FindDosEntry(std::span<const DosEntry> entries, std::string_view name) {
  name = TrimDosName(name);
  for (const DosEntry& e : entries) {
    if (EqualsIgnoringCase(e.dos_name, name)) return &e;
  }
  return nullptr;
}

// Sorting comes first so that the aliases do not depend on the order in which the host lists a
// folder. DosAliases gets all the names at once, and its answers are matched back by index.
void AssignDosNames(std::vector<DosEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const DosEntry& a, const DosEntry& b) { return a.name < b.name; });
  std::vector<std::string> names;
  for (const DosEntry& e : entries) names.push_back(e.name);
  const std::vector<std::string> aliases = DosAliases(names);
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i].dos_name = aliases[i];
}

}  // namespace pc
