/*
 * Turns script text into keys, with ReadKey as the single reader that knows the syntax.
 * ParseKeyScript collects its keys in a vector, while KeyScript::Check runs it over the whole text
 * only to find errors and then keeps the text. Next reads again from a saved byte offset, one key
 * a call, and can ignore errors because a script with text in it is made through Check.
 */
#include "hosts/headless/key_script.h"

#include <cstdio>

namespace pc {

namespace {

// The key a name in braces stands for: a named key of the keyboard, or Ctrl-Break.
std::optional<ScriptKey> KeyNamed(std::string_view name) {
  // The stroke is a filler here: the flag sends this key down its own path in the host.
  if (name == "CtrlBreak") return ScriptKey{{0, 0}, true};
  for (const NamedKeyWord& k : NamedKeyWords()) {
    if (name == k.name) return ScriptKey{k.stroke};
  }
  return std::nullopt;
}

// Where a reading of a script stands: the next byte, and its line and column (1-based).
struct Place {
  std::size_t at = 0;
  int line = 1;
  int column = 1;
};

enum class Step { kKey, kEnd, kError };

// Reads the key at `place` into `key` and moves past it; line ends on the way are skipped.
Step ReadKey(std::string_view text, Place& place, ScriptKey& key, KeyScriptError& error) {
  // Reports the place as it stands, so it must be called before the place moves past the offending
  // character.
  auto fail = [&](std::string message) {
    error = {place.line, place.column, std::move(message)};
    return Step::kError;
  };
  while (place.at < text.size()) {
    const char c = text[place.at];
    if (c == '\n') {
      ++place.at;
      ++place.line;
      place.column = 1;
      continue;
    }
    if (c == '\r') {
      ++place.at;
      ++place.column;
      continue;
    }
    if (c == '{') {
      // Tested before the search for a name, which would otherwise take the second brace as the
      // start of one.
      if (place.at + 1 < text.size() && text[place.at + 1] == '{') {
        key = {{'{', UsScanCode('{')}};
        place.at += 2;
        place.column += 2;
        return Step::kKey;
      }
      const std::size_t close = text.find('}', place.at + 1);
      const std::size_t newline = text.find('\n', place.at + 1);
      // A name has to close on its own line, so a forgotten brace is reported where it stands and
      // not matched with one further down.
      if (close == std::string_view::npos ||
          (newline != std::string_view::npos && newline < close)) {
        return fail("unclosed '{' (write {{ for a literal brace)");
      }
      const std::string_view name = text.substr(place.at + 1, close - place.at - 1);
      const std::optional<ScriptKey> named = KeyNamed(name);
      if (!named) return fail("unknown key {" + std::string(name) + "}");
      key = *named;
      // Both braces count: for {Tab} at offset 10, close is 14, the column grows by 5 and reading
      // goes on at 15.
      place.column += static_cast<int>(close - place.at + 1);
      place.at = close + 1;
      return Step::kKey;
    }
    const auto byte = static_cast<unsigned char>(c);
    // A raw tab (0x09) is refused, and so is the first byte of any non-ASCII UTF-8 character.
    if (byte < 0x20 || byte > 0x7E) {
      char shown[8];
      std::snprintf(shown, sizeof shown, "0x%02X", byte);
      return fail(std::string("character ") + shown +
                  " is not a key; name keys in braces, e.g. {Tab}");
    }
    key = {{static_cast<std::uint8_t>(byte), UsScanCode(c)}};
    ++place.at;
    ++place.column;
    return Step::kKey;
  }
  return Step::kEnd;
}

}  // namespace

std::optional<std::vector<ScriptKey>> ParseKeyScript(std::string_view text, KeyScriptError& error) {
  std::vector<ScriptKey> keys;
  Place place;
  ScriptKey key;
  for (;;) {
    switch (ReadKey(text, place, key, error)) {
      case Step::kKey:
        keys.push_back(key);
        break;
      case Step::kEnd:
        return keys;
      case Step::kError:
        return std::nullopt;
    }
  }
}

std::optional<KeyScript> KeyScript::Check(std::string text, KeyScriptError& error) {
  Place place;
  ScriptKey key;
  Step step;
  while ((step = ReadKey(text, place, key, error)) == Step::kKey) {
  }
  if (step == Step::kError) return std::nullopt;
  return KeyScript(std::move(text));
}

std::optional<ScriptKey> KeyScript::Next() {
  // Line and column restart at 1 on each call; they serve only error messages, which cannot arise
  // here.
  Place place{position_};
  ScriptKey key;
  KeyScriptError unused;  // the script was checked whole
  if (ReadKey(text_, place, key, unused) != Step::kKey) {
    // Moving to the end makes is_all_taken true from here on.
    position_ = text_.size();  // only line ends were left
    return std::nullopt;
  }
  position_ = place.at;
  return key;
}

}  // namespace pc
