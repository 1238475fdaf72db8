#pragma once
// The texts of the closing screen that are made from the build settings, and where they stand.

#include <cstdint>
#include <string>
#include <string_view>

#include "qorgen_closing_settings.h"

namespace closing {

inline constexpr std::int16_t kBoard1X = 36, kBoard1Y = 60;
inline constexpr std::int16_t kBoard2X = 64, kBoard2Y = 75;
inline constexpr std::int16_t kLoginX = 62, kLoginY = 90;
inline constexpr std::int16_t kPasswordX = 95, kPasswordY = 105;

inline constexpr std::string_view kLoginLine = "Login as   vantrelis with           ";
inline constexpr std::string_view kLoginName = "vantrelis";
inline constexpr std::size_t kLoginNameAt = kLoginLine.find(kLoginName);
inline constexpr std::string_view kPasswordWord = "password ";
inline constexpr std::size_t kPasswordAt = kPasswordWord.size();

constexpr std::string PaddedTo(std::string text, std::size_t length) {
  if (text.size() < length) text.append(length - text.size(), ' ');
  return text;
}

// "to NAME - PHONE", padded to 32 characters.
constexpr std::string Board1Line() {
  return PaddedTo("to " + std::string(kBoard1Name) + " - " + std::string(kBoard1Phone), 32);
}
// "or NAME - PHONE.", padded to 32 characters.
constexpr std::string Board2Line() {
  return PaddedTo("or " + std::string(kBoard2Name) + " - " + std::string(kBoard2Phone) + ".", 32);
}
// "password PASSWORD.", padded to 31 characters.
constexpr std::string PasswordLine() {
  return PaddedTo(std::string(kPasswordWord) + std::string(kUploadPassword) + ".", 31);
}

}  // namespace closing
