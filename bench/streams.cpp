// The benchmarks' byte streams (streams.h).

#include "bench/streams.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

namespace bench {

namespace {

constexpr std::size_t kStreamBytes = 16u << 20;

// A small fixed generator, so that every run sees the same bytes.
class Lcg {
 public:
  std::uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t state_ = 0x51A7u;
};

void Put(std::vector<std::uint8_t>& out, std::string_view s) {
  out.insert(out.end(), s.begin(), s.end());
}

}  // namespace

std::vector<std::uint8_t> ArtStream(std::size_t size) {
  std::vector<std::uint8_t> pack;
  std::vector<std::filesystem::path> pieces;
  for (const auto& entry : std::filesystem::directory_iterator(QOR_DEMO_DIR)) {
    if (entry.path().extension() == ".ANS") pieces.push_back(entry.path());
  }
  std::sort(pieces.begin(), pieces.end());
  for (const auto& path : pieces) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The viewer sends a file up to its first Ctrl-Z (a record may follow it).
    bytes = bytes.substr(0, bytes.find('\x1A'));
    Put(pack, bytes);
  }
  if (pack.empty()) throw std::runtime_error("no art in " QOR_DEMO_DIR);
  std::vector<std::uint8_t> out;
  out.reserve(size);
  while (out.size() < size) {
    out.insert(
        out.end(), pack.begin(),
        pack.begin() + static_cast<std::ptrdiff_t>(std::min(pack.size(), size - out.size())));
  }
  return out;
}

std::vector<std::uint8_t> TextStream(std::size_t size) {
  static const char* const kWords[] = {
      "the",     "art",     "of",    "a",     "group", "drawn",   "in",     "colour",
      "blocks",  "and",     "shade", "every", "night", "file",    "screen", "with",
      "letters", "that",    "fall",  "from",  "sky",   "harbour", "city",   "logo",
      "chrome",  "viewer",  "menu",  "line",  "by",    "one",     "more",   "pixels",
      "palette", "written", "for",   "those", "who",   "read",    "it",     "again"};
  Lcg rng;
  std::vector<std::uint8_t> out;
  out.reserve(size + 128);
  while (out.size() < size) {
    std::string line;
    int length = 40 + rng.Below(40);
    while (static_cast<int>(line.size()) < length) {
      std::string word = kWords[rng.Below(static_cast<int>(std::size(kWords)))];
      if (line.size() + word.size() + 1 > 79) break;
      if (!line.empty()) line += rng.Below(12) == 0 ? ", " : " ";
      line += word;
    }
    line += rng.Below(3) == 0 ? ".\r\n" : "\r\n";
    Put(out, line);
  }
  out.resize(size);
  return out;
}

std::vector<std::uint8_t> SgrStream(std::size_t size) {
  static const char kGlyphs[] = "\xB0\xB1\xB2\xDB\xDC\xDF ab";
  Lcg rng;
  std::vector<std::uint8_t> out;
  out.reserve(size + 64);
  char sequence[32];
  while (out.size() < size) {
    if (rng.Below(40) == 0) {
      std::snprintf(sequence, sizeof sequence, "\x1B[%d;%dH", 1 + rng.Below(25), 1 + rng.Below(80));
    } else {
      std::snprintf(sequence, sizeof sequence, "\x1B[%d;%d;%dm", rng.Below(2), 30 + rng.Below(8),
                    40 + rng.Below(8));
    }
    Put(out, sequence);
    for (int i = 0, n = 1 + rng.Below(2); i < n; ++i) {
      out.push_back(static_cast<std::uint8_t>(kGlyphs[rng.Below(8)]));
    }
  }
  out.resize(size);
  return out;
}

const std::vector<std::uint8_t>& Stream(std::string_view name) {
  static std::map<std::string, std::vector<std::uint8_t>, std::less<>> streams;
  auto it = streams.find(name);
  if (it != streams.end()) return it->second;
  std::vector<std::uint8_t> bytes = name == "art"    ? ArtStream(kStreamBytes)
                                    : name == "text" ? TextStream(kStreamBytes)
                                                     : SgrStream(kStreamBytes);
  return streams.emplace(std::string(name), std::move(bytes)).first->second;
}

}  // namespace bench
