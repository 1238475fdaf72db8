// The README's code map against the tree: every source folder of the PC, the hosts, the programs,
// the companion and the page has its row (or is named in its parent's), and a row that names the
// units of its folder names every one of them, so a file added is a file the map must mention.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = QOR_SOURCE_DIR;

// The code map's rows: the folder of the first cell ("pc/console"), and the names in backticks
// in the second.
std::map<std::string, std::set<std::string>> ReadCodeMap() {
  std::ifstream in(kSource / "README.md");
  std::map<std::string, std::set<std::string>> rows;
  std::string line;
  bool in_map = false;
  const std::regex row(R"(^\| `([^`]+)/`(?:, `([^`]+)/`)? \| (.*) \|$)");
  const std::regex name("`([^`]+)`");
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) in_map = line == "## Code map";
    std::smatch m;
    if (!in_map || !std::regex_match(line, m, row)) continue;
    std::set<std::string> names;
    const std::string text = m[3];
    for (std::sregex_iterator i(text.begin(), text.end(), name), end; i != end; ++i) {
      std::string n = (*i)[1];
      if (!n.empty() && n.back() == '/') n.pop_back();
      names.insert(n);
    }
    rows[m[1]] = names;
    if (m[2].matched) rows[m[2]] = names;
  }
  return rows;
}

bool IsSource(const fs::path& p) {
  return p.extension() == ".cpp" || p.extension() == ".h";
}

// Folders (from the top) under the mapped roots that hold sources, with their units: the names
// of their sources without the extension.
std::map<std::string, std::set<std::string>> SourceFolders() {
  std::map<std::string, std::set<std::string>> folders;
  for (const char* root : {"pc", "hosts", "qorgen", "qorview", "qorart", "web"}) {
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(kSource / root)) {
      if (!e.is_regular_file() || !IsSource(e.path())) continue;
      const std::string folder = fs::relative(e.path().parent_path(), kSource).generic_string();
      folders[folder].insert(e.path().stem().string());
    }
  }
  return folders;
}

TEST(CodeMap, EverySourceFolderHasItsRow) {
  const auto rows = ReadCodeMap();
  ASSERT_FALSE(rows.empty()) << "no code map in README.md";
  for (const auto& [folder, units] : SourceFolders()) {
    if (rows.contains(folder)) continue;
    const fs::path p(folder);
    const std::string parent = p.parent_path().generic_string();
    const auto row = rows.find(parent);
    EXPECT_TRUE(row != rows.end() && row->second.contains(p.filename().string()))
        << "README.md's code map has no row for " << folder << "/, and "
        << (row == rows.end() ? "no row for " + parent + "/ either"
                              : parent + "/'s row names it not");
  }
}

TEST(CodeMap, ARowThatNamesUnitsNamesThemAll) {
  const auto rows = ReadCodeMap();
  for (const auto& [folder, units] : SourceFolders()) {
    const auto row = rows.find(folder);
    if (row == rows.end()) continue;
    std::vector<std::string> named, missing;
    for (const std::string& unit : units) {
      if (unit == "main") continue;  // a program's entry
      (row->second.contains(unit) ? named : missing).push_back(unit);
    }
    if (named.empty()) continue;  // the row describes the folder in words
    for (const std::string& unit : missing)
      ADD_FAILURE() << "README.md's code map row for " << folder << "/ names some of its units "
                    << "but not " << unit;
  }
}

}  // namespace
