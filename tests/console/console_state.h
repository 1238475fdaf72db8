#pragma once
// What DOS character output leaves behind in the machine: screen memory, the BIOS and CRTC
// cursors, the DOS column count and the driver's state. The byte-by-byte road and the writes that
// take runs of text the fast way must leave the same; the case runner and the differential fuzzer
// take and compare it here, so both hold the two roads to the same parts.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pc/console/dos_output.h"
#include "pc/vga.h"

namespace console_test {

inline const char* StateName(pc::AnsiParser::State s) {
  switch (s) {
    case pc::AnsiParser::State::kText:
      return "text";
    case pc::AnsiParser::State::kEscape:
      return "escape";
    case pc::AnsiParser::State::kParameters:
      return "parameters";
    case pc::AnsiParser::State::kString:
      return "string";
  }
  return "?";
}

struct ConsoleState {
  std::vector<std::uint8_t> memory;
  std::array<std::uint8_t, 16> bios_cursors{};
  std::uint8_t rows_minus_one = 0;
  std::uint8_t video_mode = 0;
  std::uint16_t crtc_cursor = 0;
  std::uint8_t carpos = 0;
  std::uint8_t attribute = 0;
  bool wrap_on = false;
  pc::AnsiParser::State parser_state = pc::AnsiParser::State::kText;
};

inline ConsoleState TakeConsoleState(pc::Vga& vga, pc::DosConsole& console) {
  ConsoleState s;
  auto memory = vga.text_memory();
  s.memory.assign(memory.begin(), memory.end());
  s.bios_cursors = vga.bios().cursor;
  s.rows_minus_one = vga.bios().rows_minus_one;
  s.video_mode = vga.bios().video_mode;
  s.crtc_cursor = vga.crtc().cursor_location;
  s.carpos = console.carpos();
  s.attribute = console.driver().attribute();
  s.wrap_on = console.driver().is_wrap_on();
  s.parser_state = console.driver().parser_state();
  return s;
}

// A line for each part in which `got` differs from `want` (the byte-by-byte road's); none when
// they agree.
inline std::vector<std::string> ConsoleStateDifferences(const ConsoleState& got,
                                                        const ConsoleState& want) {
  std::vector<std::string> out;
  auto differ = [&](const char* part, const std::string& g, const std::string& w) {
    if (g != w) out.push_back(std::string(part) + ": " + g + ", byte by byte " + w);
  };
  auto hex = [](unsigned value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", value);
    return std::string(buf);
  };
  auto cursors = [](const std::array<std::uint8_t, 16>& c) {
    std::string text;
    for (std::size_t page = 0; page < 8; ++page) {
      text += (page == 0 ? "" : " ") + std::to_string(c[2 * page]) + "," +
              std::to_string(c[2 * page + 1]);
    }
    return text;
  };
  differ("BIOS cursors", cursors(got.bios_cursors), cursors(want.bios_cursors));
  differ("BIOS rows less one", std::to_string(got.rows_minus_one),
         std::to_string(want.rows_minus_one));
  differ("BIOS video mode", std::to_string(got.video_mode), std::to_string(want.video_mode));
  differ("CRTC cursor location", std::to_string(got.crtc_cursor), std::to_string(want.crtc_cursor));
  differ("DOS column count", std::to_string(got.carpos), std::to_string(want.carpos));
  differ("driver attribute", hex(got.attribute), hex(want.attribute));
  differ("line wrap", got.wrap_on ? "on" : "off", want.wrap_on ? "on" : "off");
  differ("parser state", StateName(got.parser_state), StateName(want.parser_state));
  if (got.memory.size() != want.memory.size()) {
    differ("screen memory size", std::to_string(got.memory.size()),
           std::to_string(want.memory.size()));
  } else {
    auto [g, w] = std::mismatch(got.memory.begin(), got.memory.end(), want.memory.begin());
    if (g != got.memory.end()) {
      out.push_back("screen memory differs first at offset " +
                    std::to_string(g - got.memory.begin()) + ": " + hex(*g) + ", byte by byte " +
                    hex(*w));
    }
  }
  return out;
}

}  // namespace console_test
