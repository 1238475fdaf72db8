// The catalogue the page makes for a folder of the user's that has none: the companion's own
// catalogue writer (qorart/catalogue/catalogue_writer.h) over the files the page put in the
// viewer's working directory, so the viewer lists them as `qorart catalogue` would.

#include <dirent.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "qorart/catalogue/catalogue_writer.h"

// The directory is read with the C library's calls, which the page's script carries anyway
// (the file streams and std::filesystem would more than double its size).

namespace {

std::vector<std::uint8_t> ReadAll(const std::string& name) {
  std::vector<std::uint8_t> bytes;
  if (std::FILE* file = std::fopen(name.c_str(), "rb")) {
    std::uint8_t block[16384];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) {
      bytes.insert(bytes.end(), block, block + n);
    }
    std::fclose(file);
  }
  return bytes;
}

std::string report;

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
  std::vector<std::vector<std::uint8_t>> contents;
  contents.reserve(names.size());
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
    } else {
      contents.push_back(ReadAll(name));
      entry.bytes = contents.back();
    }
    entries.push_back(entry);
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
  for (const qorart::Remark& r : catalogue.warnings) report += r.name + ": " + r.text + "\n";
  return report.c_str();
}
