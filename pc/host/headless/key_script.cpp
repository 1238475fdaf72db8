#include "pc/host/headless/key_script.h"

#include <array>
#include <cstdio>

namespace pc {

namespace {

struct NamedKey {
  const char* name;
  ScriptKey key;
};

constexpr std::array<NamedKey, 27> kNamedKeys = {{
    {"Enter", {{13, 0x1C}}}, {"Esc", {{27, 0x01}}}, {"Backspace", {{8, 0x0E}}},
    {"Tab", {{9, 0x0F}}},    {"Up", {{0, 72}}},     {"Down", {{0, 80}}},
    {"Left", {{0, 75}}},     {"Right", {{0, 77}}},  {"Home", {{0, 71}}},
    {"End", {{0, 79}}},      {"PgUp", {{0, 73}}},   {"PgDn", {{0, 81}}},
    {"Ins", {{0, 82}}},      {"Del", {{0, 83}}},    {"F1", {{0, 59}}},
    {"F2", {{0, 60}}},       {"F3", {{0, 61}}},     {"F4", {{0, 62}}},
    {"F5", {{0, 63}}},       {"F6", {{0, 64}}},     {"F7", {{0, 65}}},
    {"F8", {{0, 66}}},       {"F9", {{0, 67}}},     {"F10", {{0, 68}}},
    {"F11", {{0, 133}}},     {"F12", {{0, 134}}},   {"CtrlBreak", {{0, 0}, true}},
}};

}  // namespace

std::optional<std::vector<ScriptKey>> ParseKeyScript(std::string_view text, KeyScriptError& error) {
  std::vector<ScriptKey> keys;
  int line = 1, column = 1;
  auto fail = [&](int at_column, std::string message) {
    error = {line, at_column, std::move(message)};
    return std::nullopt;
  };
  for (std::size_t i = 0; i < text.size(); ++i, ++column) {
    char c = text[i];
    if (c == '\n') {
      ++line;
      column = 0;
      continue;
    }
    if (c == '\r') continue;
    if (c == '{') {
      if (i + 1 < text.size() && text[i + 1] == '{') {
        keys.push_back({{'{', UsScanCode('{')}});
        ++i;
        ++column;
        continue;
      }
      std::size_t close = text.find('}', i + 1);
      std::size_t newline = text.find('\n', i + 1);
      if (close == std::string_view::npos ||
          (newline != std::string_view::npos && newline < close)) {
        return fail(column, "unclosed '{' (write {{ for a literal brace)");
      }
      std::string_view name = text.substr(i + 1, close - i - 1);
      const NamedKey* found = nullptr;
      for (const NamedKey& k : kNamedKeys) {
        if (name == k.name) found = &k;
      }
      if (found == nullptr) return fail(column, "unknown key {" + std::string(name) + "}");
      keys.push_back(found->key);
      column += static_cast<int>(close - i);
      i = close;
      continue;
    }
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7E) {
      char shown[8];
      std::snprintf(shown, sizeof shown, "0x%02X", byte);
      return fail(column, std::string("character ") + shown +
                              " is not a key; name keys in braces, e.g. {Tab}");
    }
    keys.push_back({{static_cast<std::uint8_t>(byte), UsScanCode(c)}});
  }
  return keys;
}

}  // namespace pc
