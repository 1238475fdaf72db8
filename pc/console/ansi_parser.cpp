// The byte parser of the ANSI console driver (ansi_parser.h): the four states and their bytes.

#include "pc/console/ansi_parser.h"

namespace pc {

AnsiParser::Effect AnsiParser::Advance(std::uint8_t byte) {
  switch (state_) {
    case State::kText:
      // Only ESC comes here: ordinary text is handed on by Feed itself.
      state_ = State::kEscape;
      return Effect::kNothing;
    case State::kEscape:
      if (byte == '[') {
        count_ = 0;
        slots_[0] = 0;
        slots_[1] = 0;
        state_ = State::kParameters;
        return Effect::kNothing;
      }
      // A second ESC keeps waiting for `[`; anything else loses the ESC and shows as itself.
      if (byte == kEsc) return Effect::kNothing;
      state_ = State::kText;
      return Effect::kDropAndOutput;
    case State::kParameters:
      return AdvanceParameters(byte);
    case State::kString:
      if (byte == quote_) {
        // The slot after the string's last byte was never filled: step back onto that byte. An
        // empty string steps back over the slot before it, but never before the first slot (a
        // count below zero would make a command read all 256 slots, stale ones included).
        if (count_ > 0) --count_;
        state_ = State::kParameters;
      } else {
        slots_[count_] = byte;
        ++count_;
      }
      return Effect::kNothing;
  }
  return Effect::kNothing;
}

AnsiParser::Effect AnsiParser::AdvanceParameters(std::uint8_t byte) {
  // Digits and `;` are taken by Feed itself.
  if (byte == '=' || byte == '?') return Effect::kNothing;  // skipped wherever they stand
  if (byte == '"' || byte == '\'') {
    quote_ = byte;
    state_ = State::kString;
    return Effect::kNothing;
  }
  state_ = State::kText;
  // A byte outside the command table drops the parameters and is output, an ESC here included
  // (as a glyph, not a new sequence).
  return IsCommandByte(byte) ? Effect::kCommand : Effect::kDropAndOutput;
}

}  // namespace pc
