// The findings of `qorart check` for one art file (art_check.h).
#include "qorart/art_check.h"

#include <algorithm>
#include <array>
#include <optional>

#include "pc/ascii_case.h"
#include "pc/console/dos_output.h"
#include "pc/vga.h"
#include "qorart/catalogue/sauce.h"
#include "qorart/files.h"

namespace qorart {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kEndOfText = 0x1A;

std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What the bytes do on the way through the console driver.
struct DriverCounts {
  std::size_t blinking_cells = 0;  // glyphs written with attribute bit 7
  std::size_t tabs_off_stops = 0;
  std::size_t coloured_fills = 0;
};

// Plays the text into a fresh screen and console, so nothing carries over from one file to the
// next. Each byte is judged against the state before it is sent, because PutChar may change the
// parser state, the attribute, the cursor and DOS's column count.
DriverCounts RunThroughDriver(std::span<const std::uint8_t> text) {
  pc::Vga vga;
  pc::DosConsole dos(vga);
  DriverCounts counts;
  for (std::uint8_t byte : text) {
    // Bytes inside an escape sequence put no glyph on the screen, so neither the TAB count nor the
    // blink count may take them for text.
    const bool is_text = dos.driver().parser_state() == pc::AnsiParser::State::kText;
    if (byte == 0x09) {
      // DOS sends blanks up to its own count's next multiple of 8; the cursor is elsewhere when
      // escape sequences came before on the line.
      const int blanks = 8 - dos.carpos() % 8;
      // The stop is judged by where the cursor ends. After ESC[31m and "ab", carpos is 7, so DOS
      // sends 1 blank; the cursor goes from column 2 to 3, which is off a stop, and the TAB
      // counts. With no sequence before "ab", carpos is 2, 6 blanks end at column 8, and it does
      // not. Blanks that reach the right edge are left out.
      const int column = vga.bios().cursor_column();
      if (is_text && (column + blanks) % 8 != 0 && column + blanks < vga.bios().columns)
        ++counts.tabs_off_stops;
      // A TAB's blanks are cells too and take the current attribute, so one TAB can add up to 8.
      if (is_text && (dos.driver().attribute() & 0x80) != 0)
        counts.blinking_cells += static_cast<std::size_t>(blanks);
    } else if (is_text && byte != kEsc && byte != 0x0D && byte != 0x0A && byte != 0x08 &&
               byte != 0x07 && (dos.driver().attribute() & 0x80) != 0) {
      // Counts writes, not places on the screen: a cell written twice with the blink bit adds two.
      ++counts.blinking_cells;
    }
    dos.PutChar(byte);
  }
  // The driver keeps this total itself, so it is read once, after the last byte.
  counts.coloured_fills = dos.driver().coloured_fill_rows();
  return counts;
}

// The escape sequences the driver takes without acting on them as their authors meant.
struct SequenceCounts {
  std::size_t true_colour = 0;  // ESC[0;R;G;Bt and ESC[1;R;G;Bt
  std::size_t ice_switch = 0;   // ESC[?33h and ESC[?33l
  // ESC[...h and ESC[...l whose first number is not 2, 3 or 7, other than the iCE switch
  std::size_t ignored_modes = 0;
};

// Looks for ESC[, steps over the parameter characters and sorts by the byte that follows them. In
// ESC[1;255;0;0t the parameters are "1;255;0;0" and the final byte is t. This reads the raw bytes
// and does not depend on the driver's state.
SequenceCounts ScanSequences(std::span<const std::uint8_t> text) {
  SequenceCounts counts;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != kEsc || text[i + 1] != '[') continue;
    std::size_t j = i + 2;
    while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || text[j] == ';' ||
                               text[j] == '=' || text[j] == '?'))
      ++j;
    // The text ended within the parameters. Everything from here to the end is parameter
    // characters, so no other sequence can follow.
    if (j >= text.size()) break;
    const std::string_view params(reinterpret_cast<const char*>(text.data()) + i + 2, j - i - 2);
    const std::uint8_t final_byte = text[j];
    if (final_byte == 't') {
      ++counts.true_colour;
    } else if (final_byte == 'h' || final_byte == 'l') {
      // The driver skips '=' and '?' and acts on the first number: 2 and 3 (the 80-column
      // colour text mode) and 7 (the wrap switch).
      std::string digits;
      // Only the first number matters: "?33" gives 33 and "=3;7" gives 3.
      for (char c : params) {
        if (c == ';') break;
        if (c >= '0' && c <= '9') digits.push_back(c);
      }
      // Four digits at most keep std::stoi within range however long the number in the file is.
      // With no digits at all, as in ESC[h, the mode is 0 and counts as ignored.
      const int mode = digits.empty() ? 0 : std::stoi(digits.substr(0, 4));
      // The question mark is required: ESC[=33h falls through to the ignored modes.
      if (mode == 33 && params.find('?') != std::string_view::npos) {
        ++counts.ice_switch;
      } else if (mode != 2 && mode != 3 && mode != 7) {
        ++counts.ignored_modes;
      }
    }
    i = j;
  }
  return counts;
}

// A line feed that opens the text is bare, and so is the second of two in a row: CR LF, "b", LF,
// LF counts 2.
std::size_t BareLineFeeds(std::span<const std::uint8_t> text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == 0x0A && (i == 0 || text[i - 1] != 0x0D)) ++n;
  return n;
}

// The size is tested first, so a file shorter than the signature is never read past its end. The
// cast makes both sides unsigned, since char may be signed.
bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view signature) {
  return bytes.size() >= signature.size() &&
         std::equal(signature.begin(), signature.end(), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// A picture format of its own, shown by the viewer as text: by signature, SAUCE type or name.
std::optional<std::string> OtherFormat(std::string_view name, std::span<const std::uint8_t> bytes,
                                       const std::optional<SauceRecord>& sauce) {
  // The order sets which reason is given, as the first match returns: the signature, then the
  // SAUCE type, then the name.
  if (StartsWith(bytes, "XBIN\x1A")) return "an XBin picture (by its signature)";
  if (StartsWith(bytes, "\x18TUNDRA24")) return "a TundraDraw picture (by its signature)";
  // The literal is in two pieces because a hex escape takes every hex digit after it: "\x041."
  // would begin with the single byte 0x41.
  if (StartsWith(bytes,
                 "\x04"
                 "1."))
    return "an iCE Draw picture (by its signature)";
  if (sauce) {
    if (sauce->data_type == 5) return "binary text (by its SAUCE type)";
    if (sauce->data_type == 6) return "an XBin picture (by its SAUCE type)";
    if (sauce->data_type == 1 && sauce->file_type == 8)
      return "a TundraDraw picture (by its SAUCE type)";
    if (sauce->data_type == 2 || sauce->data_type == 3 || sauce->data_type == 4 ||
        sauce->data_type == 7 || sauce->data_type == 8)
      return "not text (its SAUCE type is " + sauce->TypeName() + ")";
  }
  // Reached also with a SAUCE record whose type settled nothing. Only what follows the last dot
  // counts, so "A.BIN.ANS" is not taken for binary text.
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    const std::string_view extension = name.substr(dot + 1);
    struct Known {
      const char* extension;
      const char* what;
    };
    static constexpr Known kKnown[] = {{"XB", "an XBin picture"},
                                       {"BIN", "binary text"},
                                       {"TND", "a TundraDraw picture"},
                                       {"ADF", "an Artworx picture"},
                                       {"IDF", "an iCE Draw picture"}};
    for (const Known& k : kKnown)
      if (pc::EqualsIgnoringCase(extension, k.extension))
        return std::string(k.what) + " (by its name)";
  }
  return std::nullopt;
}

// The fonts that are the VGA's own, as SAUCE names them.
bool IsVgaFont(std::string_view font) {
  static constexpr std::array<std::string_view, 4> kVga = {"IBM VGA", "IBM VGA 437", "IBM VGA50",
                                                           "IBM VGA50 437"};
  return std::any_of(kVga.begin(), kVga.end(),
                     [font](std::string_view v) { return pc::EqualsIgnoringCase(font, v); });
}

}  // namespace

// Findings are added in a fixed order and none ends the check: a file reported as another format
// still goes through all the tests below.
std::vector<Finding> CheckArt(std::string_view name, std::span<const std::uint8_t> bytes) {
  std::vector<Finding> findings;
  const std::optional<SauceRecord> sauce = ReadSauce(bytes);
  if (auto format = OtherFormat(name, bytes, sauce)) {
    findings.push_back(
        {"not-text-art", 1, "not text art: " + *format + "; the viewer shows its bytes as text"});
  }
  // What DOS is sent: the text before the first 26.
  const auto end = std::find(bytes.begin(), bytes.end(), kEndOfText);
  const std::span<const std::uint8_t> text(bytes.data(),
                                           static_cast<std::size_t>(end - bytes.begin()));
  const DriverCounts driver = RunThroughDriver(text);
  if (sauce && sauce->is_character_text()) {
    // The flag alone is no finding; some cell must really have been written with the blink bit.
    if (sauce->has_ice_colours() && driver.blinking_cells > 0) {
      findings.push_back({"ice-colours", driver.blinking_cells,
                          "SAUCE asks for iCE colours and " +
                              Plural(driver.blinking_cells, "cell is", "cells are") +
                              " written with the blink bit: DOS blinks them over a dark "
                              "background (QOR_ICE=sauce shows them bright)"});
    }
    // For this data type the first type_info value is the width in columns. A width of 0 or 80
    // gives no finding, 132 does.
    if (sauce->data_type == 1 && sauce->type_info[0] > 80) {
      findings.push_back({"sauce-width", 1,
                          "SAUCE width " + std::to_string(sauce->type_info[0]) +
                              " columns: DOS's screen has 80 and wraps the rest"});
    }
    // Bits 1 and 2 form one number, and only the value 1 asks for 8 dots. Flags 0x13 give 1 here
    // and 2 in the aspect test below, so only this finding is made.
    if (((sauce->flags >> 1) & 0x03) == 1) {
      findings.push_back({"letter-spacing", 1,
                          "SAUCE asks for 8-dot letters: the VGA's text mode shows 9 dots a "
                          "cell, the 9th blank or, for line characters, repeated"});
    }
    // Bits 3 and 4, read the same way: flags 0x08 give 1 here and 0 for the letter spacing.
    if (((sauce->flags >> 3) & 0x03) == 1) {
      findings.push_back({"aspect", 1,
                          "SAUCE asks for the legacy aspect, the stretched pixels of a CRT: "
                          "pictures of the screen are square-pixelled 720x400 unless made at 4:3"});
    }
    // A record that names no font asks for nothing. The name is turned from code page 437 into
    // UTF-8 for the message.
    if (!sauce->type_info_string.empty() && !IsVgaFont(sauce->type_info_string)) {
      findings.push_back({"font", 1,
                          "SAUCE font '" + Cp437ToUtf8(sauce->type_info_string) +
                              "': DOS shows the VGA's own font"});
    }
  }
  // The checks from here on need no SAUCE record; they rest on the text and on the driver's
  // counts.
  const SequenceCounts sequences = ScanSequences(text);
  if (sequences.true_colour > 0) {
    findings.push_back(
        {"true-colour", sequences.true_colour,
         Plural(sequences.true_colour, "24-bit colour sequence", "24-bit colour sequences") +
             " (ESC[...t): the console driver drops the colour and prints the t"});
  }
  if (sequences.ice_switch > 0) {
    findings.push_back({"ice-switch", sequences.ice_switch,
                        Plural(sequences.ice_switch, "iCE colour switch", "iCE colour switches") +
                            " (ESC[?33h): the console driver ignores it; blink stays blink"});
  }
  if (sequences.ignored_modes > 0) {
    findings.push_back({"ignored-mode", sequences.ignored_modes,
                        Plural(sequences.ignored_modes, "mode set", "mode sets") +
                            " (ESC[=Nh, ESC[?Nl ...) the console driver does not act on"});
  }
  if (const std::size_t lf = BareLineFeeds(text); lf > 0) {
    findings.push_back({"bare-lf", lf,
                        Plural(lf, "bare LF line end", "bare LF line ends") +
                            ": DOS moves down without going back to column 1, a staircase "
                            "(render --lf-as-crlf mends it)"});
  }
  if (driver.tabs_off_stops > 0) {
    findings.push_back({"tab-off-stop", driver.tabs_off_stops,
                        Plural(driver.tabs_off_stops, "TAB ends", "TABs end") +
                            " off the tab stops: DOS counts the bytes of escape sequences as "
                            "columns"});
  }
  if (driver.coloured_fills > 0) {
    findings.push_back({"coloured-scroll-fill", driver.coloured_fills,
                        Plural(driver.coloured_fills, "row scrolls", "rows scroll") +
                            " in with a coloured fill: bars where editors show black "
                            "(QOR_SCROLL_FILL=black)"});
  }
  return findings;
}

// Compares nothing: the caller has already found that DOS sees the file under another name.
// CheckArt is given only the file's own name and cannot tell.
Finding AliasFinding(std::string_view dos_name) {
  return {"dos-name", 1,
          "a name DOS cannot open: it sees the file as " + std::string(dos_name) +
              " (the catalogue must name that)"};
}

}  // namespace qorart
