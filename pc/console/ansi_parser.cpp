// The byte parser of the ANSI console driver (ansi_parser.h): the four states and their bytes.

#include "pc/console/ansi_parser.h"

namespace pc {

namespace {

constexpr std::uint8_t kEsc = 0x1B;

constexpr std::array<bool, 256> CommandTable() {
  std::array<bool, 256> table{};
  for (char c :
       {'A', 'B', 'C', 'D', 'H', 'J', 'K', 'R', 'f', 'h', 'l', 'm', 'n', 'p', 'q', 's', 'u'}) {
    table[static_cast<unsigned char>(c)] = true;
  }
  return table;
}

constexpr std::array<bool, 256> kCommandTable = CommandTable();

}  // namespace

bool AnsiParser::IsCommandByte(std::uint8_t byte) {
  return kCommandTable[byte];
}

void AnsiParser::Feed(std::uint8_t byte, Handler& handler) {
  switch (state_) {
    case State::kText:
      if (byte == kEsc) {
        state_ = State::kEscape;
      } else {
        Output(byte, handler);
      }
      return;
    case State::kEscape:
      if (byte == '[') {
        count_ = 0;
        slots_[0] = 0;
        slots_[1] = 0;
        state_ = State::kParameters;
      } else if (byte != kEsc) {
        // A second ESC keeps waiting for `[`; anything else loses the ESC and shows as itself.
        state_ = State::kText;
        handler.OnDropped();
        Output(byte, handler);
      }
      return;
    case State::kParameters:
      FeedParameter(byte, handler);
      return;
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
      return;
  }
}

void AnsiParser::FeedParameter(std::uint8_t byte, Handler& handler) {
  if (byte >= '0' && byte <= '9') {
    slots_[count_] = static_cast<std::uint8_t>(slots_[count_] * 10 + (byte - '0'));
  } else if (byte == ';') {
    ++count_;
    slots_[count_] = 0;
  } else if (byte == '=' || byte == '?') {
    // Skipped wherever they stand.
  } else if (byte == '"' || byte == '\'') {
    quote_ = byte;
    state_ = State::kString;
  } else if (IsCommandByte(byte)) {
    state_ = State::kText;
    handler.OnCommand(AnsiCommand(byte, count_ + 1, slots_));
  } else {
    // Parameters dropped; the byte is output, an ESC here included (as a glyph, not a new
    // sequence).
    state_ = State::kText;
    handler.OnDropped();
    Output(byte, handler);
  }
}

}  // namespace pc
