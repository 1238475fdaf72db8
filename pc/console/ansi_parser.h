#pragma once
// The byte parser of the ANSI console driver: turns the bytes DOS hands the driver into actions.
//
// Four states: text, after ESC, parameters (after ESC [), quoted string. In parameters, digits
// build the current slot in byte arithmetic (mod 256), `;` opens the next slot, `=` and `?` are
// skipped wherever they stand, `"` and `'` open a string whose every byte is a parameter of its
// own, a byte of the command table (A B C D H J K R f h l m n p q s u) runs the command, and any
// other byte drops the sequence and goes out as ordinary output. There is no length limit and no
// timeout: the state lasts from one call to the next, so a sequence cut off at the end of one file
// goes on with the next byte the driver gets.

#include <array>
#include <cstdint>
#include <span>

namespace pc {

// One command sequence as it reached its final byte.
class AnsiCommand {
 public:
  static constexpr int kSlots = 256;  // one for every value of a byte
  using Slots = std::array<std::uint8_t, kSlots>;

  AnsiCommand(std::uint8_t final_byte, int count, const Slots& slots)
      : final_byte_(final_byte), count_(count), slots_(slots) {}

  std::uint8_t final_byte() const { return final_byte_; }
  // Parameters given: slots 0 to count() - 1 (at least one, as an empty sequence has slot 0).
  int count() const { return count_; }
  // Any slot may be read: slots 0 and 1 are zeroed when a sequence starts, so a command that takes
  // two numbers reads 0 for the second one when only one was given. The index wraps in a byte, as
  // the count of slots does.
  std::uint8_t slot(int i) const { return slots_[static_cast<std::uint8_t>(i)]; }

 private:
  std::uint8_t final_byte_;
  int count_;
  const Slots& slots_;
};

// What a parser hands its actions to: any class with these members (the parser calls them
// directly, so that the driver's path for ordinary text stays free of indirect calls).
// Output bytes are split as the driver acts on them: CR, LF, BS and BEL are controls, every other
// byte (ESC included, where it arrives inside parameters) a glyph. OnDropped says a sequence was
// dropped (ESC followed by anything but `[` or ESC, or a byte outside the command table inside
// parameters); the byte that dropped it follows as output.
template <class T>
concept AnsiHandler = requires(T& h, std::uint8_t byte, const AnsiCommand& command) {
  h.OnGlyph(byte);
  h.OnControl(byte);
  h.OnCommand(command);
  h.OnDropped();
};

// The command bytes: A B C D H J K R f h l m n p q s u (case matters).
constexpr std::array<bool, 256> AnsiCommandTable() {
  std::array<bool, 256> table{};
  for (char c :
       {'A', 'B', 'C', 'D', 'H', 'J', 'K', 'R', 'f', 'h', 'l', 'm', 'n', 'p', 'q', 's', 'u'}) {
    table[static_cast<unsigned char>(c)] = true;
  }
  return table;
}

class AnsiParser {
 public:
  enum class State : std::uint8_t {
    kText,        // ordinary output
    kEscape,      // after ESC
    kParameters,  // after ESC [
    kString,      // inside a quoted string parameter
  };

  static constexpr std::uint8_t kEsc = 0x1B;

  static bool IsCommandByte(std::uint8_t byte) {
    static constexpr std::array<bool, 256> kTable = AnsiCommandTable();
    return kTable[byte];
  }
  static bool IsControl(std::uint8_t byte) {
    return byte == 0x0D || byte == 0x0A || byte == 0x08 || byte == 0x07;
  }

  template <AnsiHandler Handler>
  void Feed(std::uint8_t byte, Handler& handler) {
    if (state_ == State::kText && byte != kEsc) {
      Output(byte, handler);
      return;
    }
    if (state_ == State::kParameters) {
      // Numbers are most of a sequence's bytes: one decimal digit more, in byte arithmetic, or
      // the next slot.
      if (byte >= '0' && byte <= '9') {
        slots_[count_] = static_cast<std::uint8_t>(slots_[count_] * 10 + (byte - '0'));
        return;
      }
      if (byte == ';') {
        ++count_;
        slots_[count_] = 0;
        return;
      }
    }
    switch (Advance(byte)) {
      case Effect::kNothing:
        return;
      case Effect::kDropAndOutput:
        handler.OnDropped();
        Output(byte, handler);
        return;
      case Effect::kCommand:
        handler.OnCommand(command(byte));
        return;
    }
  }
  template <AnsiHandler Handler>
  void Feed(std::span<const std::uint8_t> bytes, Handler& handler) {
    for (std::uint8_t b : bytes) Feed(b, handler);
  }

  // How far TakeSequence got: `taken` bytes, the last of them the command byte `command` when
  // the sequence ended there, or `command` 0 when it goes on past them (in parameters).
  struct SequenceStep {
    std::size_t taken;
    std::uint8_t command;
  };

  // The most common sequence of all, ESC [ numbers and semicolons, then a command byte, taken at
  // once from the start of `bytes[0, size)`: from ordinary text when the bytes start with ESC [
  // (or are a lone ESC, which leaves the parser after ESC), after ESC when they start with `[`,
  // or on from the middle of its numbers. The same slots are filled and the same state left as
  // Feed byte by byte would; the command is not run but named in the step, for the caller to run
  // (its parameters are command(step.command)). Stops before the first byte that is none of
  // these (`=`, `?`, a quote, a byte that drops the sequence) or at `size`, in the parameters
  // state, where Feed goes on. Takes nothing (0 bytes) when none of this applies.
  SequenceStep TakeSequence(const std::uint8_t* bytes, std::size_t size) {
    std::size_t at = 0;
    if (state_ == State::kText || state_ == State::kEscape) {
      // ESC [, or its `[` after an ESC that ended the bytes before; an ESC that ends these bytes
      // waits for it.
      if (state_ == State::kText) {
        if (size == 0 || bytes[0] != kEsc) return {0, 0};
        if (size == 1) {
          state_ = State::kEscape;
          return {1, 0};
        }
        at = 1;
      }
      if (bytes[at] != '[') return {0, 0};
      ++at;
      count_ = 0;
      slots_[0] = 0;
      slots_[1] = 0;
    } else if (state_ != State::kParameters) {
      return {0, 0};
    }
    // The slot being filled is kept in hand and stored when the next one opens or the run ends,
    // which leaves the slots as the byte-by-byte way does.
    std::uint8_t count = count_;
    std::uint8_t value = slots_[count];
    for (; at < size; ++at) {
      std::uint8_t byte = bytes[at];
      unsigned digit = static_cast<unsigned>(byte) - '0';
      if (digit <= 9) {
        value = static_cast<std::uint8_t>(value * 10 + digit);
      } else if (byte == ';') {
        slots_[count] = value;
        ++count;
        value = 0;
      } else {
        break;
      }
    }
    slots_[count] = value;
    count_ = count;
    if (at < size && IsCommandByte(bytes[at])) {
      state_ = State::kText;
      return {at + 1, bytes[at]};
    }
    state_ = State::kParameters;
    return {at, 0};
  }
  // The sequence that just ended at command byte `final_byte`, as Feed hands it to OnCommand.
  AnsiCommand command(std::uint8_t final_byte) const {
    return AnsiCommand(final_byte, count_ + 1, slots_);
  }

  State state() const { return state_; }

 private:
  // What one byte does outside ordinary text.
  enum class Effect : std::uint8_t { kNothing, kDropAndOutput, kCommand };
  // The state tables for the bytes Feed does not take itself (ordinary text, digits and `;` in
  // parameters): moves to the next state and says what becomes of the byte.
  Effect Advance(std::uint8_t byte);
  Effect AdvanceParameters(std::uint8_t byte);

  template <AnsiHandler Handler>
  [[gnu::always_inline]] static void Output(std::uint8_t byte, Handler& handler) {
    if (IsControl(byte)) {
      handler.OnControl(byte);
    } else {
      handler.OnGlyph(byte);
    }
  }

  State state_ = State::kText;
  std::uint8_t quote_ = 0;  // the quote char that ends the current string
  std::uint8_t count_ = 0;  // index of the slot being filled; one byte, it wraps after 256
  AnsiCommand::Slots slots_{};
};

}  // namespace pc
