#pragma once
// The PC's settings beyond DOS's defaults. Each is off unless asked for, and no program sees any
// of them: they are the machine's, like a switch on its board or a resident utility loaded before
// the program.
//
//   QOR_BAUD=N             DOS character output paced as over a modem line of N bits a second
//                          (10 bits a character); unset: as fast as the PC goes
//   QOR_ICE=off|on|sauce   the VGA's blink off, so attribute bit 7 is a bright background: never,
//                          always (set again after every mode set), or for the display of a file
//                          whose SAUCE record asks for iCE colours
//   QOR_SCROLL_FILL=attribute|black   the row a scroll brings in: blanks in the console's current
//                          attribute (the driver's own way), or in light grey on black

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

enum class IceColours { kOff, kOn, kSauce };
enum class ScrollFill { kAttribute, kBlack };

struct PcSettings {
  // The line speeds a modem of the time offered, in bits a second.
  static constexpr std::array<std::uint32_t, 11> kBaudRates = {
      300, 1200, 2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200};
  static constexpr std::uint32_t kBitsPerCharacter = 10;

  std::uint32_t baud = 0;  // 0: unpaced
  IceColours ice = IceColours::kOff;
  ScrollFill scroll_fill = ScrollFill::kAttribute;
};

// The settings from the environment; false with `error` saying which value is wrong and what
// it may be.
bool ReadPcSettings(PcSettings& settings, std::string& error);
// The same from given values (nullptr or empty: unset), for the hosts that have no environment.
bool ParsePcSettings(const char* baud, const char* ice, const char* scroll_fill,
                     PcSettings& settings, std::string& error);

// The next line speed up from `baud` (0, unpaced, after the fastest), and down (the fastest
// after 0).
std::uint32_t NextBaudRate(std::uint32_t baud);
std::uint32_t PreviousBaudRate(std::uint32_t baud);
// "9600 bit/s", or "full speed" for 0.
std::string BaudRateText(std::uint32_t baud);

}  // namespace pc
