/*
 * Lists an archive once, then reads files out of it by walking it again from the start. OpenPack
 * checks the path, reads the headers and hands path and entries to an ArchiveDirectory, which
 * keeps no archive open between calls. An entry is found again by its slot, the number of headers
 * before it, so the listing and both ways of reading must count headers alike, folders included.
 * OpenRead gives its file an archive of its own; ReadEach makes one pass and lends the same
 * archive to each file in turn.
 */
#include "pc/archive_directory.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "pc/ascii_case.h"
#include "pc/dos_names.h"

namespace pc {

namespace {

// The names packs go by; ARJ among them so that the archive library's refusal is explained.
constexpr std::string_view kPackEndings[] = {
    ".zip", ".7z",     ".lzh",     ".lha",    ".rar",     ".tar", ".tgz", ".tbz", ".tbz2",
    ".txz", ".tar.gz", ".tar.bz2", ".tar.xz", ".tar.zst", ".cab", ".iso", ".arj"};

// How much the library reads from the disk at a time, 64 KiB; it sets no limit on the size of a
// pack or a file.
constexpr std::size_t kBlockBytes = 65536;

struct ArchiveCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveCloser>;

// The length test comes first because the subtraction would wrap for a text shorter than the
// ending. For "ART.ZIP" and ".zip" it compares from 7 - 4 = 3, so ".ZIP" matches.
bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() &&
         EqualsIgnoringCase(text.substr(text.size() - ending.size()), ending);
}

// The pack opened from its start, or nullptr with the library's reason; `is_archive` false when
// the library finds no format of its own in it.
ArchivePtr OpenArchive(const std::string& path, std::string& error, bool* is_archive = nullptr) {
  ArchivePtr a(archive_read_new());
  if (!a) {
    error = "out of memory";
    return nullptr;
  }
  // Filters undo the outer compression and formats read what is inside, so a .tar.gz needs no
  // format of its own: the gzip filter feeds the tar reader.
  archive_read_support_filter_all(a.get());
  for (auto support : {archive_read_support_format_zip, archive_read_support_format_7zip,
                       archive_read_support_format_lha, archive_read_support_format_rar,
                       archive_read_support_format_rar5, archive_read_support_format_tar,
                       archive_read_support_format_cab, archive_read_support_format_iso9660}) {
    support(a.get());
  }
  if (archive_read_open_filename(a.get(), path.c_str(), kBlockBytes) != ARCHIVE_OK) {
    // The text belongs to the archive, which is freed on return, so it is copied into `error`
    // here.
    const char* why = archive_error_string(a.get());
    error = why != nullptr ? why : "it cannot be read";
    // No format took it, and the file could be read: its bytes are no archive.
    const int err = archive_errno(a.get());
    // Written only on this failure, so the caller has to set it beforehand. A disk error, a
    // refused permission or a lack of memory says nothing about the bytes, and the file still
    // counts as an archive.
    if (is_archive != nullptr)
      *is_archive = archive_format(a.get()) != 0 || err == EIO || err == EACCES || err == ENOMEM;
    return nullptr;
  }
  return a;
}

// Returns a copy of the library's text, so callers can free the archive afterwards; they must call
// this before they do.
std::string LibraryError(archive* a) {
  const char* why = archive_error_string(a);
  std::string text = why != nullptr ? why : "the archive library cannot read it";
  // The early PKZIP methods: the library names them, the user needs a way round.
  if (text.find("compression method") != std::string::npos)
    text += "; unpack the pack with `unzip`, which reads every PKZIP method, and open the folder";
  return text;
}

// The bytes of the entry the archive stands at, up to the bound.
class EntrySource final : public DosByteSource {
 public:
  // `owned` keeps the archive open for as long as the file is; without it the archive belongs
  // to whoever walks through it.
  EntrySource(archive* a, ArchivePtr owned) : archive_(a), owned_(std::move(owned)) {}
  // Returns the number of bytes read, 0 at the end of the entry, or -1 with `error` set.
  long Read(std::uint8_t* out, std::size_t size, std::string& error) override {
    const la_ssize_t n = archive_read_data(archive_, out, size);
    if (n < 0) {
      error = LibraryError(archive_);
      return -1;
    }
    // Counts across calls, because a header may give no size and Describe can then refuse nothing.
    // A total of exactly 67108864 bytes still passes; the first byte beyond it fails the read.
    read_ += static_cast<std::uint64_t>(n);
    if (read_ > kMaxPackFileBytes) {
      error = "it expands beyond the " + std::to_string(kMaxPackFileBytes >> 20) +
              " MiB a file of a pack may have";
      return -1;
    }
    return static_cast<long>(n);
  }

 private:
  archive* archive_;
  ArchivePtr owned_;
  std::uint64_t read_ = 0;
};

// What the pack's header says of one entry.
DosEntry Describe(archive_entry* header, std::size_t slot, std::string& path) {
  const char* name = archive_entry_pathname(header);
  path = name != nullptr ? name : "";
  DosEntry entry;
  entry.slot = slot;
  // A view into `path`, which the caller owns. Trailing slashes go first, so "art/disk1/" gives
  // "disk1" and "art/A.ANS" gives "A.ANS".
  std::string_view last = path;
  while (!last.empty() && last.back() == '/') last.remove_suffix(1);
  last = last.substr(last.rfind('/') == std::string_view::npos ? 0 : last.rfind('/') + 1);
  entry.name = std::string(last);
  const mode_t type = archive_entry_filetype(header);
  if (type == AE_IFDIR) {
    entry.kind = DosEntryKind::kDirectory;
  } else if (type != AE_IFREG || entry.name.empty() || entry.name == "." || entry.name == "..") {
    entry.kind = DosEntryKind::kOther;
    if (entry.name.empty()) entry.name = path.empty() ? "(no name)" : path;
  } else if (archive_entry_is_encrypted(header)) {
    // Only `problem` is set here, so the entry stays in the listing and OpenRead refuses it with
    // this reason.
    entry.problem = "it is encrypted, and the archive library reads no encrypted entries";
  } else if (archive_entry_size_is_set(header) &&
             static_cast<std::uint64_t>(archive_entry_size(header)) > kMaxPackFileBytes) {
    entry.problem = "it expands to " + std::to_string(archive_entry_size(header)) +
                    " bytes, beyond the " + std::to_string(kMaxPackFileBytes >> 20) +
                    " MiB a file of a pack may have";
  }
  return entry;
}

class ArchiveDirectory final : public DosDirectory {
 public:
  ArchiveDirectory(std::string path, std::vector<DosEntry> entries)
      : path_(std::move(path)), entries_(std::move(entries)) {}

  std::string Where() const override { return path_; }
  std::vector<DosEntry> Entries() override { return entries_; }

  DosFile OpenRead(std::string_view name, DosError& error, DosServicePoint service_point) override {
    const DosEntry* entry = FindDosEntry(entries_, name);
    const std::string shown = EscapedName(TrimDosName(name));
    if (entry == nullptr) {
      error = {2, "cannot open '" + shown + "' in " + EscapedName(path_) + ": no such file there"};
      return {};
    }
    if (entry->kind != DosEntryKind::kFile || !entry->problem.empty()) {
      error = {5, "cannot open '" + shown + "' in " + EscapedName(path_) + ": " +
                      (entry->problem.empty() ? "it is no file" : entry->problem)};
      return {};
    }
    std::string why;
    ArchivePtr a = OpenArchive(path_, why);
    archive_entry* header = nullptr;
    for (std::size_t slot = 0; a && slot <= entry->slot; ++slot) {
      // ARCHIVE_WARN still leaves a usable header, so only the results below it, failed and fatal,
      // count as errors. Slot 3 takes four headers, 0 to 3.
      if (archive_read_next_header(a.get(), &header) < ARCHIVE_WARN) {
        why = LibraryError(a.get());
        a.reset();
      }
    }
    if (!a) {
      error = {100, "cannot read '" + shown + "' in " + EscapedName(path_) + ": " + why};
      return {};
    }
    error = {};
    // Moving `a` hands over the same archive, so this pointer stays valid inside the source, which
    // then owns it.
    archive* raw = a.get();
    return DosFile::FromSource(entry->dos_name, path_,
                               std::make_unique<EntrySource>(raw, std::move(a)),
                               std::move(service_point));
  }

  // One pass over the pack, where calling OpenRead for each file would start from the first header
  // every time. Entries that are no files are not visited. Once the archive fails, each remaining
  // file is still visited, with error 100 and the same reason.
  void ReadEach(const FileVisit& visit) override {
    std::vector<const DosEntry*> by_slot;
    for (const DosEntry& e : entries_) {
      if (e.kind == DosEntryKind::kFile) by_slot.push_back(&e);
    }
    // The archive cannot go back, so the files must be taken in the order they lie in the pack.
    std::sort(by_slot.begin(), by_slot.end(),
              [](const DosEntry* a, const DosEntry* b) { return a->slot < b->slot; });
    std::string why;
    ArchivePtr a = OpenArchive(path_, why);
    std::size_t slot = 0;
    archive_entry* header = nullptr;
    for (const DosEntry* e : by_slot) {
      // `slot` is the number of headers read so far. For files at slots 1 and 4 the first round
      // reads headers 0 and 1, the second 2, 3 and 4. Moving on skips whatever the visitor left
      // unread.
      while (a && slot <= e->slot) {
        if (archive_read_next_header(a.get(), &header) < ARCHIVE_WARN) {
          why = LibraryError(a.get());
          a.reset();
        }
        ++slot;
      }
      DosFile file;
      DosError error;
      if (!a) {
        error = {100, why};
      } else if (!e->problem.empty()) {
        error = {5, e->problem};
      } else {
        // No ownership is passed, so the file is good only during its visit: the next header moves
        // the archive on, and it is freed when the pass ends.
        file = DosFile::FromSource(e->dos_name, path_,
                                   std::make_unique<EntrySource>(a.get(), nullptr));
      }
      visit(*e, file, error);
    }
  }

 private:
  std::string path_;
  std::vector<DosEntry> entries_;
};

std::string NotAnArchive(std::string_view path, const std::string& reason) {
  std::string text = "not an archive (" + reason + ")";
  if (EndsWithIgnoringCase(path, ".arj"))
    text += "; the archive library reads no ARJ packs: unpack it with `7z x` and open the folder";
  return text;
}

}  // namespace

// Looks at the name alone, never at the disk. "art.tar.gz" counts, "art.gz" does not.
bool HasPackName(std::string_view path) {
  return std::any_of(std::begin(kPackEndings), std::end(kPackEndings),
                     [&](std::string_view e) { return EndsWithIgnoringCase(path, e); });
}

PackOpening OpenPack(const std::string& path) {
  PackOpening opening;
  const std::string shown = EscapedName(path);
  struct stat status {};
  // stat follows symbolic links, so a link to a regular file is accepted.
  if (::stat(path.c_str(), &status) != 0) {
    opening.error = "cannot open '" + shown + "': " + std::strerror(errno);
    return opening;
  }
  if (!S_ISREG(status.st_mode)) {
    const char* kind = S_ISDIR(status.st_mode)    ? "a directory"
                       : S_ISFIFO(status.st_mode) ? "a named pipe"
                       : S_ISSOCK(status.st_mode) ? "a socket"
                                                  : "a device";
    opening.error = "cannot open '" + shown + "': it is " + std::string(kind) + ", not a pack";
    return opening;
  }
  std::string why;
  // Starts true because OpenArchive leaves it alone when it runs out of memory, and that must not
  // be reported as "not an archive".
  bool is_archive = true;
  ArchivePtr a = OpenArchive(path, why, &is_archive);
  if (!a) {
    opening.error = "cannot open '" + shown + "': " + (is_archive ? why : NotAnArchive(path, why));
    return opening;
  }
  std::vector<DosEntry> entries;
  archive_entry* header = nullptr;
  for (std::size_t slot = 0;; ++slot) {
    const int got = archive_read_next_header(a.get(), &header);
    if (got == ARCHIVE_EOF) break;
    if (got < ARCHIVE_WARN) {
      const std::string reason = LibraryError(a.get());
      // Failing on the first header with no format recognised means there is no archive; any other
      // failure keeps what was listed so far.
      if (slot == 0 && archive_format(a.get()) == 0) {
        opening.error = "cannot open '" + shown + "': " + NotAnArchive(path, reason);
        return opening;
      }
      opening.notes.push_back("the pack is damaged after its " + std::to_string(slot) +
                              (slot == 1 ? " entry" : " entries") + ": " + reason +
                              "; the entries before it are listed");
      break;
    }
    // Tested after a further header was read, so a pack of exactly kMaxPackEntries files gets no
    // note. Folders are not stored and do not count towards the bound.
    if (entries.size() == kMaxPackEntries) {
      opening.notes.push_back("the pack has more than " + std::to_string(kMaxPackEntries) +
                              " entries: the rest are left out");
      break;
    }
    std::string full_path;
    DosEntry entry = Describe(header, slot, full_path);
    // Folders of the pack are no entries of the directory: their files are.
    if (entry.kind != DosEntryKind::kDirectory) entries.push_back(std::move(entry));
  }
  // Must come before the list moves into the directory, since OpenRead and ReadEach pass on each
  // entry's `dos_name`.
  AssignDosNames(entries);
  opening.directory = std::make_unique<ArchiveDirectory>(path, std::move(entries));
  return opening;
}

}  // namespace pc
