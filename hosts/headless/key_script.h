#pragma once
// Key scripts: keys typed in advance, for the headless host.
//
// Every printable ASCII character (space included) is one key with that character code and its
// US-keyboard scan code. Named keys are written in braces: {Enter} {Esc} {Backspace} {Tab} {Up}
// {Down} {Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del} {F1}..{F12} {CtrlBreak}; "{{" is
// a literal "{". Line ends are ignored, so a script may be spread over lines.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keyboard.h"

namespace pc {

struct ScriptKey {
  KeyStroke stroke;
  bool is_ctrl_break = false;
  bool operator==(const ScriptKey&) const = default;
};

struct KeyScriptError {
  int line = 0;    // 1-based
  int column = 0;  // 1-based, of the offending character
  std::string message;
};

// The keys of `text`, or the first error in it.
std::optional<std::vector<ScriptKey>> ParseKeyScript(std::string_view text, KeyScriptError& error);

// A checked script that gives its keys one at a time. It holds its text alone, so a script
// takes about its own size in memory however many keys it has.
class KeyScript {
 public:
  KeyScript() = default;  // no keys
  // The script `text`, or nothing with the first error in it.
  static std::optional<KeyScript> Check(std::string text, KeyScriptError& error);
  // The next key, or nothing when all have been taken.
  std::optional<ScriptKey> Next();
  // Whether Next will give nothing from now on, as far as known: line ends after the last key
  // count as more to take until a Next has found nothing there.
  bool is_all_taken() const { return position_ == text_.size(); }

 private:
  explicit KeyScript(std::string text) : text_(std::move(text)) {}
  std::string text_;
  std::size_t position_ = 0;
};

}  // namespace pc
