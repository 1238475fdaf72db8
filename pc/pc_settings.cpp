// The PC's settings read from their values, and the modem speeds stepped through.
#include "pc/pc_settings.h"

#include <algorithm>
#include <cstdlib>

namespace pc {

namespace {

// The null test has to come first: std::getenv gives nullptr for a variable that is not there, and
// reading through it would be undefined.
bool IsSet(const char* v) {
  return v != nullptr && *v != '\0';
}

std::string RateList() {
  std::string list;
  for (std::uint32_t rate : PcSettings::kBaudRates) {
    if (!list.empty()) list += ", ";
    list += std::to_string(rate);
  }
  return list;
}

}  // namespace

bool ParsePcSettings(const char* baud, const char* ice, const char* scroll_fill,
                     PcSettings& settings, std::string& error) {
  // Values collect in a fresh PcSettings, so an unset one falls back to its default rather than to
  // what the caller's `settings` held, and a refused one leaves `settings` untouched.
  PcSettings s;
  if (IsSet(baud)) {
    const std::string_view v = baud;
    // The rates are compared as text, so just the exact decimal spelling matches: "9600" passes,
    // while "09600", "9600 " and "0" are refused. Leaving the value unset is the way to ask for no
    // pacing.
    auto rate = std::find_if(PcSettings::kBaudRates.begin(), PcSettings::kBaudRates.end(),
                             [v](std::uint32_t r) { return std::to_string(r) == v; });
    if (rate == PcSettings::kBaudRates.end()) {
      error = "QOR_BAUD='" + std::string(v) + "' is not a modem speed; use one of " + RateList();
      return false;
    }
    s.baud = *rate;
  }
  if (IsSet(ice)) {
    const std::string_view v = ice;
    if (v == "off") {
      s.ice = IceColours::kOff;
    } else if (v == "on") {
      s.ice = IceColours::kOn;
    } else if (v == "sauce") {
      s.ice = IceColours::kSauce;
    } else {
      error = "QOR_ICE='" + std::string(v) + "' is not a choice; use off, on or sauce";
      return false;
    }
  }
  if (IsSet(scroll_fill)) {
    const std::string_view v = scroll_fill;
    if (v == "attribute") {
      s.scroll_fill = ScrollFill::kAttribute;
    } else if (v == "black") {
      s.scroll_fill = ScrollFill::kBlack;
    } else {
      error = "QOR_SCROLL_FILL='" + std::string(v) + "' is not a choice; use attribute or black";
      return false;
    }
  }
  settings = s;
  return true;
}

bool ReadPcSettings(PcSettings& settings, std::string& error) {
  return ParsePcSettings(std::getenv("QOR_BAUD"), std::getenv("QOR_ICE"),
                         std::getenv("QOR_SCROLL_FILL"), settings, error);
}

std::uint32_t NextBaudRate(std::uint32_t baud) {
  if (baud == 0) return PcSettings::kBaudRates.front();
  // The search needs kBaudRates in ascending order. It finds the first rate above `baud`: 9600
  // gives 14400, 10000 also gives 14400, and 115200 finds none and so gives 0.
  auto rate = std::upper_bound(PcSettings::kBaudRates.begin(), PcSettings::kBaudRates.end(), baud);
  return rate == PcSettings::kBaudRates.end() ? 0 : *rate;
}

std::uint32_t PreviousBaudRate(std::uint32_t baud) {
  if (baud == 0) return PcSettings::kBaudRates.back();
  // This finds the first rate not below `baud`, and the answer is the entry before it: 9600 gives
  // 4800, 10000 gives 9600. For 300 or less there is no entry before, and stepping back from
  // begin() would be invalid, so the result is 0.
  auto rate = std::lower_bound(PcSettings::kBaudRates.begin(), PcSettings::kBaudRates.end(), baud);
  return rate == PcSettings::kBaudRates.begin() ? 0 : *(rate - 1);
}

std::string BaudRateText(std::uint32_t baud) {
  return baud == 0 ? "full speed" : std::to_string(baud) + " bit/s";
}

}  // namespace pc
