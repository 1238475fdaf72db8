// The catalogue writer: which names DOS can open, one entry line per art file, CR LF and the
// empty last line the viewer expects.
#include "qorart/catalogue/catalogue_writer.h"

#include <algorithm>

#include "pc/cp437.h"
#include "pc/dos_names.h"

namespace qorart {

namespace {

constexpr std::size_t kDescriptionColumn = 19;
constexpr std::size_t kArtistColumn = 60;
constexpr std::size_t kLastColumn = 80;
constexpr std::size_t kMaxBase = 8;
constexpr std::size_t kMaxExtension = 3;

// The files that say what a pack is, shown before its art.
constexpr std::string_view kPackDescriptions[] = {"FILE_ID.DIZ", "FILE_ID.ANS"};

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

using pc::IsDosNameCharacter;

// A long name as the screen shows it: each UTF-8 character in code page 437 where it has one,
// else '?'; a byte of no character '?' too.
std::string ScreenText(std::string_view name) {
  std::string out;
  while (!name.empty()) {
    const pc::Utf8Character next = pc::NextUtf8(name);
    std::optional<std::uint8_t> code;
    if (next.character) code = pc::UnicodeToCp437(*next.character);
    out.push_back(code ? static_cast<char>(*code) : '?');
    name.remove_prefix(next.length);
  }
  return out;
}

// Where a file goes in the catalogue: the pack's descriptions first, in their order.
std::size_t Rank(const std::string& dos_name) {
  const std::string upper = UpperCase(dos_name);
  for (std::size_t i = 0; i < std::size(kPackDescriptions); ++i)
    if (upper == kPackDescriptions[i]) return i;
  return std::size(kPackDescriptions);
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

std::string CatalogueLine(std::string_view name, const std::optional<SauceRecord>& sauce,
                          std::string_view long_name) {
  std::string description = long_name.empty() ? std::string(name) : ScreenText(long_name);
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
  return ScanArtFile(file).bare_line_feeds;
}

std::string BareLineFeedWarning(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " line ends with" : " lines end with") +
         " a bare LF (no CR): it draws as a staircase, as on DOS; `qorart render --lf-as-crlf`"
         " shows it as meant";
}

std::optional<std::string> CatalogueLineEndProblem(std::span<const std::uint8_t> catalogue) {
  const bool has_lf = std::find(catalogue.begin(), catalogue.end(), '\n') != catalogue.end();
  const bool has_cr = std::find(catalogue.begin(), catalogue.end(), '\r') != catalogue.end();
  if (!has_lf || has_cr) return std::nullopt;
  return std::string(kCatalogueName) +
         " has its lines end in a bare LF (no CR): DOS reads it as one line and the viewer lists "
         "nothing; `unix2dos " +
         std::string(kCatalogueName) + "` mends it";
}

CatalogueFile MakeCatalogue(std::span<const DirectoryEntry> entries) {
  // Every list is made at its full size at once: a folder may hold a hundred thousand names.
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (const DirectoryEntry& e : entries) names.push_back(e.name);
  const std::vector<std::string> dos_names = pc::DosAliases(names);
  std::vector<std::size_t> sorted(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) sorted[i] = i;
  std::sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) {
    const std::size_t ra = Rank(dos_names[a]), rb = Rank(dos_names[b]);
    if (ra != rb) return ra < rb;
    std::string ua = UpperCase(names[a]), ub = UpperCase(names[b]);
    return ua != ub ? ua < ub : names[a] < names[b];
  });

  CatalogueFile out;
  out.listed.reserve(entries.size());
  for (std::size_t i : sorted) {
    const DirectoryEntry* e = &entries[i];
    const std::string& dos_name = dos_names[i];
    if (UpperCase(dos_name) == kCatalogueName) continue;  // the catalogue is not art
    std::optional<std::string> problem;
    if (e->kind == EntryKind::kDirectory)
      problem = "a directory";
    else if (e->kind == EntryKind::kOther)
      problem = "not a regular file";
    else if (!e->unreadable.empty())
      problem = e->unreadable;
    if (problem) {
      out.left_out.push_back({e->name, *problem});
      continue;
    }
    const ArtFacts facts = e->facts ? *e->facts : ScanArtFile(e->bytes);
    const bool is_alias = dos_name != e->name;
    out.text += CatalogueLine(dos_name, facts.sauce, is_alias ? e->name : std::string_view{});
    out.text += "\r\n";
    out.listed.push_back(dos_name);
    if (is_alias) out.aliases.push_back({e->name, dos_name});
    if (facts.bare_line_feeds > 0)
      out.warnings.push_back({e->name, BareLineFeedWarning(facts.bare_line_feeds)});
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
