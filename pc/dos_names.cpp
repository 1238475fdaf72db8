#include "pc/dos_names.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <set>

namespace pc {

namespace {

constexpr std::size_t kMaxBase = 8;
constexpr std::size_t kMaxExtension = 3;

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

// The length of the valid UTF-8 character of two or more bytes that starts at `at`, or 0 when
// the byte there starts none (ASCII, a stray continuation byte, an overlong or cut sequence).
std::size_t Utf8CharacterLength(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t lead = byte(at);
  std::size_t length;
  std::uint32_t code;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > s.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate || code > 0x10FFFF) return 0;
  return length;
}

// `part` of a long name in DOS's characters: upper case, blanks and dots dropped, anything else
// DOS does not take one `_` (a whole UTF-8 character counts as one).
std::string DosCharacters(std::string_view part) {
  std::string out;
  for (std::size_t i = 0; i < part.size();) {
    const char c = part[i];
    if (c == ' ' || c == '.') {
      ++i;
    } else if (IsDosNameCharacter(c)) {
      out.push_back(Upper(c));
      ++i;
    } else {
      out.push_back('_');
      i += std::max<std::size_t>(1, Utf8CharacterLength(part, i));
    }
  }
  return out;
}

// The aliases made so far, and for each base and extension the first number not yet tried:
// every number below it is taken for good, so a directory of many names alike is aliased
// without trying them all again for each name.
struct AliasBook {
  std::set<std::string> taken;
  std::map<std::pair<std::string, std::string>, unsigned> next;
};

std::string MakeAlias(std::string_view name, AliasBook& book) {
  std::string_view rest = name;
  while (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
  const std::size_t dot = rest.rfind('.');
  std::string base = DosCharacters(rest.substr(0, dot));
  std::string extension = dot == std::string_view::npos ? "" : DosCharacters(rest.substr(dot + 1));
  if (base.size() > kMaxBase) base.resize(kMaxBase);
  if (extension.size() > kMaxExtension) extension.resize(kMaxExtension);
  unsigned& n = book.next[{base, extension}];
  for (n = std::max(n, 1u);; ++n) {
    const std::string tail = "~" + std::to_string(n);
    // ~1 to ~9 leave six characters of the base, ~10 to ~99 five, and so on.
    std::string alias = base.substr(0, kMaxBase - tail.size()) + tail;
    if (!extension.empty()) alias += "." + extension;
    if (book.taken.insert(alias).second) {
      ++n;
      return alias;
    }
  }
}

}  // namespace

bool IsDosNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         kDosPunctuation.find(c) != std::string_view::npos;
}

bool IsDosName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > kMaxBase || extension.size() > kMaxExtension) return false;
  if (dot != std::string_view::npos && extension.empty()) return false;
  return std::all_of(base.begin(), base.end(), IsDosNameCharacter) &&
         std::all_of(extension.begin(), extension.end(), IsDosNameCharacter);
}

std::vector<std::string> DosAliases(std::span<const std::string> names) {
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
  std::vector<std::string> aliases(names.size());
  std::vector<bool> done(names.size(), false);
  AliasBook book;
  for (std::size_t i : order) {
    if (IsDosName(names[i]) && book.taken.insert(UpperCase(names[i])).second) {
      aliases[i] = names[i];
      done[i] = true;
    }
  }
  for (std::size_t i : order) {
    if (!done[i]) aliases[i] = MakeAlias(names[i], book);
  }
  return aliases;
}

std::string EscapedName(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    const auto byte = static_cast<std::uint8_t>(name[i]);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out.push_back(name[i++]);
    } else if (const std::size_t length = Utf8CharacterLength(name, i);
               length > 0 && !(byte == 0xC2 && static_cast<std::uint8_t>(name[i + 1]) < 0xA0)) {
      // A whole character, but not one of the C1 controls U+0080..U+009F.
      out.append(name.substr(i, length));
      i += length;
    } else {
      out += "\\x";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
      ++i;
    }
  }
  return out;
}

}  // namespace pc
