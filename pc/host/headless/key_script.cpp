#include "pc/host/headless/key_script.h"

#include <cstdio>

namespace pc {

namespace {

// The key a name in braces stands for: a named key of the keyboard, or Ctrl-Break.
std::optional<ScriptKey> KeyNamed(std::string_view name) {
  if (name == "CtrlBreak") return ScriptKey{{0, 0}, true};
  for (const NamedKeyWord& k : NamedKeyWords()) {
    if (name == k.name) return ScriptKey{k.stroke};
  }
  return std::nullopt;
}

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
      const std::optional<ScriptKey> named = KeyNamed(name);
      if (!named) return fail(column, "unknown key {" + std::string(name) + "}");
      keys.push_back(*named);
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
