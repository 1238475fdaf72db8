// qor_bin2cpp OUT.cpp SYMBOL IN
//
// Embeds the bytes of IN in the program: OUT.cpp defines, in the global namespace,
//   std::span<const std::uint8_t> SYMBOL();
// returning all the bytes of IN, in order. The declaration belongs in a header of the folder that
// keeps IN.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool IsIdentifier(const std::string& s) {
  if (s.empty()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

// The file's name without its folders, for the opening comment of the output.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Source(const std::string& symbol, const std::string& name,
                   const std::vector<unsigned char>& bytes) {
  std::ostringstream out;
  out << "// " << name << " as bytes, written by qor_bin2cpp. Do not edit.\n"
      << "#include <cstdint>\n#include <span>\n\nnamespace {\n"
      // A C++ array cannot be empty; an empty file still gets one element, outside the span.
      << "constexpr std::uint8_t kBytes[" << (bytes.empty() ? 1 : bytes.size()) << "] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out << (i % 16 == 0 ? "\n    " : " ");
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x,", bytes[i]);
    out << hex;
  }
  out << "\n};\n}  // namespace\n\n"
      << "std::span<const std::uint8_t> " << symbol << "() { return {kBytes, " << bytes.size()
      << "}; }\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || !IsIdentifier(argv[2])) {
    std::fprintf(stderr, "usage: qor_bin2cpp OUT.cpp SYMBOL IN (SYMBOL a C++ identifier)\n");
    return 2;
  }
  std::ifstream in(argv[3], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "qor_bin2cpp: cannot read %s\n", argv[3]);
    return 1;
  }
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
  if (in.bad()) {
    std::fprintf(stderr, "qor_bin2cpp: cannot read %s\n", argv[3]);
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << Source(argv[2], BaseName(argv[3]), bytes);
  out.close();
  if (!out) {
    std::fprintf(stderr, "qor_bin2cpp: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
