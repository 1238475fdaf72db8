// The catalogue writer: which names DOS can open, one entry line per art file, CR LF and the
// empty last line the viewer expects.
#include "qorart/catalogue/catalogue_writer.h"

#include <algorithm>

namespace qorart {

namespace {

constexpr std::size_t kDescriptionColumn = 19;
constexpr std::size_t kArtistColumn = 60;
constexpr std::size_t kLastColumn = 80;
constexpr std::size_t kMaxBase = 8;
constexpr std::size_t kMaxExtension = 3;
constexpr std::uint8_t kEndOfText = 26;

// The punctuation DOS accepts in a file name besides letters and digits.
constexpr std::string_view kDosPunctuation = "!#$%&'()-@^_`{}~";

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

bool IsDosNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         kDosPunctuation.find(c) != std::string_view::npos;
}

// A field of the entry: bytes the viewer would act on (line ends, 26, other controls) become
// blanks, and it is cut to `width`.
std::string Printable(std::string_view s, std::size_t width) {
  std::string out;
  for (char c : s) {
    if (out.size() == width) break;
    out.push_back(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
  }
  return out;
}

void PadTo(std::string& s, std::size_t column) {
  if (s.size() < column - 1) s.resize(column - 1, ' ');
}

}  // namespace

std::optional<std::string> DosNameProblem(std::string_view name) {
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > kMaxBase || extension.size() > kMaxExtension ||
      extension.find('.') != std::string_view::npos ||
      (dot != std::string_view::npos && extension.empty()))
    return "not an 8.3 name";
  for (char c : name) {
    if (c == '.' || IsDosNameCharacter(c)) continue;
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) return std::string("a name DOS cannot open (it has a byte outside ASCII)");
    if (byte < 0x20) return std::string("a name DOS cannot open (it has a control character)");
    return std::string("a name DOS cannot open (it has the character '") + c + "')";
  }
  return std::nullopt;
}

std::string CatalogueLine(std::string_view name, const std::optional<SauceRecord>& sauce) {
  std::string description(name);
  std::string artist;
  if (sauce) {
    if (!sauce->title.empty()) description = sauce->title;
    artist = sauce->author;
  }
  std::string line(name);
  PadTo(line, kDescriptionColumn);
  // One blank always parts the description from the artist.
  line += Printable(description, kArtistColumn - kDescriptionColumn - 1);
  if (!artist.empty()) {
    PadTo(line, kArtistColumn);
    line += Printable(artist, kLastColumn - kArtistColumn + 1);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::size_t CountBareLineFeeds(std::span<const std::uint8_t> file) {
  std::size_t count = 0;
  std::uint8_t previous = 0;
  for (std::uint8_t b : file) {
    if (b == kEndOfText) break;
    if (b == '\n' && previous != '\r') ++count;
    previous = b;
  }
  return count;
}

std::string BareLineFeedWarning(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " line ends with" : " lines end with") +
         " a bare LF (no CR): it draws as a staircase, as on DOS; `qorart render --lf-as-crlf`"
         " shows it as meant";
}

CatalogueFile MakeCatalogue(std::span<const DirectoryEntry> entries) {
  std::vector<const DirectoryEntry*> sorted;
  for (const DirectoryEntry& e : entries) sorted.push_back(&e);
  std::sort(sorted.begin(), sorted.end(), [](const DirectoryEntry* a, const DirectoryEntry* b) {
    std::string ua = UpperCase(a->name), ub = UpperCase(b->name);
    return ua != ub ? ua < ub : a->name < b->name;
  });

  CatalogueFile out;
  for (const DirectoryEntry* e : sorted) {
    if (UpperCase(e->name) == kCatalogueName) continue;  // the catalogue is not art
    std::optional<std::string> problem;
    if (e->kind == EntryKind::kDirectory)
      problem = "a directory";
    else if (e->kind == EntryKind::kOther)
      problem = "not a regular file";
    else
      problem = DosNameProblem(e->name);
    if (problem) {
      out.left_out.push_back({e->name, *problem});
      continue;
    }
    out.text += CatalogueLine(e->name, ReadSauce(e->bytes));
    out.text += "\r\n";
    out.listed.push_back(e->name);
    if (std::size_t bare = CountBareLineFeeds(e->bytes); bare > 0)
      out.warnings.push_back({e->name, BareLineFeedWarning(bare)});
  }
  // The viewer never lists the line it reads last.
  out.text += "\r\n";
  if (out.listed.size() > kViewerHeapEntries)
    out.warnings.push_back({std::string(kCatalogueName),
                            std::to_string(out.listed.size()) + " entries, and the viewer holds " +
                                std::to_string(kViewerHeapEntries) +
                                " in its usual memory: it stops with run-time error 203 unless "
                                "QOR_HEAP gives it more"});
  return out;
}

}  // namespace qorart
