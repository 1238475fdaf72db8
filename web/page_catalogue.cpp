// The catalogue the page makes for a folder of the user's that has none: the companion's own
// catalogue writer (qorart/catalogue.h) over the files the page put in the viewer's working
// directory, so the viewer lists them as `qorart catalogue` would.

#include <emscripten.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "qorart/catalogue/catalogue_writer.h"

namespace {

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string report;

}  // namespace

// Writes CONFIG.DAT for the files of the current directory. Returns what the page tells the
// user: the files left out and why, and those that will not show as their author meant, a line
// each.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qor_write_catalogue() {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::directory_entry> found;
  for (const fs::directory_entry& e : fs::directory_iterator(".", ec)) found.push_back(e);
  std::vector<std::vector<std::uint8_t>> contents;
  contents.reserve(found.size());
  std::vector<qorart::DirectoryEntry> entries;
  for (const fs::directory_entry& e : found) {
    qorart::DirectoryEntry entry;
    entry.name = e.path().filename().string();
    if (e.is_directory(ec)) {
      entry.kind = qorart::EntryKind::kDirectory;
    } else if (!e.is_regular_file(ec)) {
      entry.kind = qorart::EntryKind::kOther;
    } else {
      contents.push_back(ReadAll(e.path()));
      entry.bytes = contents.back();
    }
    entries.push_back(entry);
  }
  const qorart::CatalogueFile catalogue = qorart::MakeCatalogue(entries);
  std::ofstream(std::string(qorart::kCatalogueName), std::ios::binary) << catalogue.text;
  report.clear();
  for (const qorart::LeftOut& l : catalogue.left_out) {
    report += l.name + ": left out, " + l.reason + "\n";
  }
  for (const qorart::Remark& r : catalogue.warnings) report += r.name + ": " + r.text + "\n";
  return report.c_str();
}
