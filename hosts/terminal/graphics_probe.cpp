// Asking the terminal whether and how large it shows pictures (graphics_probe.h).

#include "hosts/terminal/graphics_probe.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace pc {

namespace {

// The kitty query's image id: any number; the reply names it back.
constexpr std::string_view kKittyQueryId = "i=31";

// The numbers of a control sequence's parameter string ("2;0;720;400"); a missing one is 0.
std::vector<int> Numbers(std::string_view parameters) {
  // Starts with one number, so the result is never empty and callers may read the first element
  // unchecked. "4;;8" gives 4, 0, 8, and an empty string gives a single 0.
  std::vector<int> numbers(1, 0);
  for (char c : parameters) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      // The cap keeps a long run of digits from overflowing int: the largest value before capping
      // is 1,000,000 * 10 + 9.
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 1'000'000);
    }
  }
  return numbers;
}

// Stores what one complete sequence says in answers and ignores the kinds it does not know.
// geometry_replies belongs to the caller because it must last from one sequence to the next.
void TakeControlSequence(char private_mark, std::string_view parameters, char final_byte,
                         int& geometry_replies, TerminalAnswers& answers) {
  const std::vector<int> n = Numbers(parameters);
  // For ESC [ ? 62 ; 4 ; 22 c the numbers are 62, 4, 22. The search starts at the second, so a
  // class of 4 is not mistaken for sixel support.
  if (private_mark == '?' && final_byte == 'c') {
    answers.has_device_attributes = true;
    // The first number is the terminal's class; the rest are what it can do.
    answers.has_sixel = std::find(n.begin() + 1, n.end(), 4) != n.end();
    return;
  }
  // Height comes before width in these replies: ESC [ 4 ; 400 ; 720 t means 720 wide and 400 high.
  if (private_mark == 0 && final_byte == 't' && n.size() == 3) {
    if (n[0] == 4) {
      answers.text_height = n[1];
      answers.text_width = n[2];
    } else if (n[0] == 6) {
      answers.cell_height = n[1];
      answers.cell_width = n[2];
    }
    return;
  }
  // Graphics attributes: item, status (0 is success), values.
  if (private_mark == '?' && final_byte == 'S' && n.size() >= 3 && n[1] == 0) {
    if (n[0] == 1) {
      // Both geometry replies have the same form, so only their order tells them apart. Here width
      // comes first, unlike in the text area reply.
      answers.colour_registers = n[2];
    } else if (n[0] == 2 && n.size() == 4) {
      // The current geometry was asked first, the largest second.
      if (geometry_replies++ == 0) {
        answers.sixel_width = n[2];
        answers.sixel_height = n[3];
      } else {
        answers.sixel_max_width = n[2];
        answers.sixel_max_height = n[3];
      }
    }
  }
}

}  // namespace

// The order is relied on elsewhere: ReadAnswers takes the first geometry reply as the current one,
// and AskTerminal stops at the device attributes. The image id must agree with kKittyQueryId.
std::string_view GraphicsQueries() {
  return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"  // kitty graphics: a 1x1 query image
         "\x1b[14t"                                    // the text area in pixels
         "\x1b[16t"                                    // the character cell in pixels
         "\x1b[?2;1;0S"                                // the sixel geometry now
         "\x1b[?2;4;0S"                                // the largest sixel geometry
         "\x1b[?1;1;0S"                                // the sixel colour registers
         "\x1b[c";                                     // device attributes: the end
}

// Keeps nothing between calls and reads from the first byte each time. A reply cut in two by a
// read is thus understood once the caller passes the longer text.
TerminalAnswers ReadAnswers(std::string_view bytes) {
  TerminalAnswers answers;
  int geometry_replies = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] != '\x1b' || i + 1 >= bytes.size()) {
      ++i;
      continue;
    }
    const char kind = bytes[i + 1];
    if (kind == '_') {
      // An application program command, up to the string terminator.
      const std::size_t end = bytes.find("\x1b\\", i + 2);
      const std::string_view body =
          bytes.substr(i + 2, (end == std::string_view::npos ? bytes.size() : end) - (i + 2));
      if (body.starts_with('G')) {
        const std::size_t semicolon = body.find(';');
        // For "Gi=31;OK" the semicolon is at 5, so keys is "i=31" and message is "OK". With no
        // semicolon the count becomes huge, and substr cuts it to the rest of the body.
        const std::string_view keys = body.substr(1, semicolon - 1);
        const std::string_view message =
            semicolon == std::string_view::npos ? std::string_view() : body.substr(semicolon + 1);
        if (keys.find(kKittyQueryId) != std::string_view::npos && message == "OK") {
          answers.has_kitty_graphics = true;
        }
      }
      // An unterminated command uses up all the bytes, which ends the loop.
      i = end == std::string_view::npos ? bytes.size() : end + 2;
      continue;
    }
    // Some other escape sequence, such as a function key's: its first two bytes are passed over
    // and the rest is skipped as ordinary text.
    if (kind != '[') {
      i += 2;
      continue;
    }
    std::size_t j = i + 2;
    char private_mark = 0;
    if (j < bytes.size() && (bytes[j] == '?' || bytes[j] == '>' || bytes[j] == '=')) {
      private_mark = bytes[j++];
    }
    const std::size_t parameters_start = j;
    while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) ++j;
    // The sequence is still incomplete, with no final byte yet. What was found before it is kept.
    if (j >= bytes.size()) break;
    TakeControlSequence(private_mark, bytes.substr(parameters_start, j - parameters_start),
                        bytes[j], geometry_replies, answers);
    i = j + 1;
  }
  return answers;
}

// Returns empty answers when fd is not a terminal or its mode cannot be set. Past that point it
// always reaches the restoring call at the end.
TerminalAnswers AskTerminal(int fd, std::chrono::milliseconds deadline) {
  termios before{};
  if (tcgetattr(fd, &before) != 0) return {};
  termios raw = before;
  // In the usual line mode the replies would be echoed on the screen and held back until a line
  // end, which they do not contain.
  cfmakeraw(&raw);
  if (tcsetattr(fd, TCSANOW, &raw) != 0) return {};
  std::string_view queries = GraphicsQueries();
  // A write may take only part of the text, so the rest is sent in further rounds.
  while (!queries.empty()) {
    const ssize_t n = write(fd, queries.data(), queries.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    queries.remove_prefix(static_cast<std::size_t>(n));
  }
  std::string replies;
  TerminalAnswers answers;
  // The end is fixed once, on a clock that is not affected by changes to the system time. Neither
  // partial replies nor interrupted waits can lengthen it.
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    // The cast drops fractions, so less than a millisecond left counts as none.
    if (left.count() <= 0) break;
    pollfd in{fd, POLLIN, 0};
    const int ready = poll(&in, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (in.revents & POLLIN) == 0) break;
    char buffer[512];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    replies.append(buffer, static_cast<std::size_t>(n));
    // All bytes so far are read again, since a reply may have been split between two reads.
    answers = ReadAnswers(replies);
    // The device attributes reply comes last of all: nothing more is on its way.
    if (answers.has_device_attributes) break;
  }
  // Every way out of the loop above is a break, so the terminal's first mode is put back on a
  // timeout or read failure too.
  tcsetattr(fd, TCSANOW, &before);
  return answers;
}

// A null value, as getenv gives for an unset variable, is taken like an empty one and means auto.
// On a bad value the setting is left as it was.
bool ReadGraphicsSetting(const char* value, GraphicsSetting& setting, std::string& error) {
  const std::string_view v = value != nullptr ? value : "";
  if (v.empty() || v == "auto") {
    setting = GraphicsSetting::kAuto;
  } else if (v == "cells") {
    setting = GraphicsSetting::kCells;
  } else if (v == "sixel") {
    setting = GraphicsSetting::kSixel;
  } else if (v == "kitty") {
    setting = GraphicsSetting::kKitty;
  } else {
    error = "QOR_TERMINAL_GRAPHICS='" + std::string(v) +
            "' is not a way to draw; use auto, kitty, sixel or cells";
    return false;
  }
  return true;
}

GraphicsKind ChooseGraphics(GraphicsSetting setting, const TerminalAnswers& answers,
                            bool is_multiplexed) {
  // A choice made by hand is returned without a look at the answers, so it holds even where the
  // terminal said nothing.
  switch (setting) {
    case GraphicsSetting::kCells:
      return GraphicsKind::kCells;
    case GraphicsSetting::kSixel:
      return GraphicsKind::kSixel;
    case GraphicsSetting::kKitty:
      return GraphicsKind::kKitty;
    case GraphicsSetting::kAuto:
      break;
  }
  // Kitty graphics win when both kinds were answered; inside a multiplexer the same answers give
  // sixel.
  if (answers.has_kitty_graphics && !is_multiplexed) return GraphicsKind::kKitty;
  if (answers.has_sixel) return GraphicsKind::kSixel;
  return GraphicsKind::kCells;
}

const char* GraphicsName(GraphicsKind kind) {
  switch (kind) {
    case GraphicsKind::kSixel:
      return "sixel";
    case GraphicsKind::kKitty:
      return "kitty";
    // Shares the return after the switch, so the result is never null.
    case GraphicsKind::kCells:
      break;
  }
  return "cells";
}

}  // namespace pc
