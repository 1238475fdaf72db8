#pragma once
// Art files with a SAUCE record, laid out byte by byte from the record's published layout, so the
// reader is checked against the format rather than against itself.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qorart_test {

struct SauceFields {
  std::string title;
  std::string author;
  std::string group;
  std::string date;
  std::uint32_t file_size = 0;
  std::uint8_t data_type = 1;
  std::uint8_t file_type = 1;
  std::uint16_t type_info[4] = {80, 25, 0, 0};
  std::uint8_t flags = 0;
  std::string type_info_string;
  std::vector<std::string> comments;
  char padding = ' ';  // what fills the rest of a string field: blanks or zeros
};

// A record with every field an artist's tools fill in: the strings, the font name, 142 lines and
// the non-blink flag; each test sets the size, the comments and any other flags it needs.
inline SauceFields HarbourRecord() {
  SauceFields f;
  f.title = "Harbour at dusk";
  f.author = "oxbrine";
  f.group = "QOR";
  f.date = "19961224";
  f.type_info[1] = 142;
  f.flags = 0x01;
  f.type_info_string = "IBM VGA";
  return f;
}

// `art`, then 0x1A, the comment block when there are comments, and the 128-byte record.
inline std::string WithSauce(std::string_view art, const SauceFields& f) {
  auto field = [&](std::string& out, const std::string& s, std::size_t width, char pad) {
    std::string v = s.substr(0, width);
    v.resize(width, pad);
    out += v;
  };
  std::string out(art);
  out.push_back('\x1A');
  if (!f.comments.empty()) {
    out += "COMNT";
    for (const std::string& c : f.comments) field(out, c, 64, ' ');
  }
  out += "SAUCE00";
  field(out, f.title, 35, f.padding);
  field(out, f.author, 20, f.padding);
  field(out, f.group, 20, f.padding);
  field(out, f.date, 8, f.padding);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((f.file_size >> (8 * i)) & 0xFF));
  out.push_back(static_cast<char>(f.data_type));
  out.push_back(static_cast<char>(f.file_type));
  for (std::uint16_t t : f.type_info) {
    out.push_back(static_cast<char>(t & 0xFF));
    out.push_back(static_cast<char>(t >> 8));
  }
  out.push_back(static_cast<char>(f.comments.size()));
  out.push_back(static_cast<char>(f.flags));
  field(out, f.type_info_string, 22, '\0');
  return out;
}

inline std::vector<std::uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

}  // namespace qorart_test
