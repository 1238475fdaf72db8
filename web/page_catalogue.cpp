// The catalogue the page makes for a folder of the user's that has none: the companion's own
// catalogue writer (qorart/catalogue/catalogue_writer.h) over the files the page put in the
// viewer's working directory, so the viewer lists them as `qorart catalogue` would, each file
// read one at a time and only as far as the catalogue needs.

#include <dirent.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "qorart/catalogue/art_scan.h"
#include "qorart/catalogue/art_source.h"
#include "qorart/catalogue/catalogue_writer.h"

// The directory is read with the C library's calls, which the page's script carries anyway
// (the file streams and std::filesystem would more than double its size).

namespace {

// A file of the page's memory, read where asked: the catalogue takes its record from its end and
// its text up to the first 26, never a copy of the whole.
class PageFile final : public qorart::ArtSource {
 public:
  PageFile(std::FILE* file, std::uint64_t size) : file_(file), size_(size) {}
  ~PageFile() override { std::fclose(file_); }
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;
  std::uint64_t Size() const override { return size_; }
  std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return std::nullopt;
    const std::size_t n = std::fread(out.data(), 1, out.size(), file_);
    if (n < out.size() && std::ferror(file_)) return std::nullopt;
    return n;
  }

 private:
  std::FILE* file_;
  std::uint64_t size_;
};

std::string report;
std::size_t heap_bytes = 0;

}  // namespace

// Writes CONFIG.DAT for the files of the current directory. Returns what the page tells the
// user: the long names and the aliases the viewer lists them under, the files left out and why,
// and those that will not show as their author meant, a line each.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qor_write_catalogue() {
  std::vector<std::string> names;
  if (DIR* dir = opendir(".")) {
    while (const dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  std::vector<qorart::DirectoryEntry> entries;
  for (const std::string& name : names) {
    qorart::DirectoryEntry entry;
    entry.name = name;
    struct stat status {};
    if (stat(name.c_str(), &status) != 0 ||
        (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))) {
      entry.kind = qorart::EntryKind::kOther;
    } else if (S_ISDIR(status.st_mode)) {
      entry.kind = qorart::EntryKind::kDirectory;
    } else if (std::FILE* file = std::fopen(name.c_str(), "rb")) {
      PageFile source(file, static_cast<std::uint64_t>(status.st_size));
      qorart::ArtFacts facts;
      std::string error;
      if (qorart::ReadArtFacts(source, facts, error))
        entry.facts = std::move(facts);
      else
        entry.unreadable = "cannot read it: " + error;
    } else {
      entry.unreadable = "cannot open it";
    }
    entries.push_back(std::move(entry));
  }
  const qorart::CatalogueFile catalogue = qorart::MakeCatalogue(entries);
  report.clear();
  if (std::FILE* file = std::fopen(std::string(qorart::kCatalogueName).c_str(), "wb")) {
    std::fwrite(catalogue.text.data(), 1, catalogue.text.size(), file);
    std::fclose(file);
  } else {
    report += "CONFIG.DAT could not be written\n";
  }
  for (const qorart::Alias& a : catalogue.aliases) {
    report += a.name + ": listed as " + a.dos_name + "\n";
  }
  for (const qorart::LeftOut& l : catalogue.left_out) {
    report += l.name + ": left out, " + l.reason + "\n";
  }
  // The page gives the viewer the heap its catalogue needs (qor_catalogue_heap_bytes), so the
  // warning of the usual heap's limit does not hold here.
  for (const qorart::Remark& r : catalogue.warnings) {
    if (r.name != qorart::kCatalogueName) report += r.name + ": " + r.text + "\n";
  }
  heap_bytes = qorart::ViewerHeapFor(catalogue.listed.size());
  return report.c_str();
}

// The heap the viewer needs for the catalogue last written, for the page to give the PC.
extern "C" EMSCRIPTEN_KEEPALIVE double qor_catalogue_heap_bytes() {
  return static_cast<double>(heap_bytes);
}
