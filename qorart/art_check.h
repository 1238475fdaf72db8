#pragma once
// What DOS shows of an art file differently from what its author meant: the findings of
// `qorart check`, each with a stable kind for scripts and a line for people.
//
// The bytes DOS sends (the text before the first 26) go through the PC's own console driver, as
// the viewer sends them, so that what is counted (blinking cells, TABs whose blanks end off the
// tab stops, rows scrolled in with a coloured fill) is what the driver does; the SAUCE record and
// the file's first bytes say what the author meant.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qorart {

struct Finding {
  std::string kind;  // "ice-colours", "bare-lf", ... (doc/man/qorart.1 lists them)
  std::size_t count = 1;
  std::string text;  // the line shown after the file's name
};

// The findings for a file whose bytes are `bytes`; `name` (the file's own name) tells the
// formats known by their extension.
std::vector<Finding> CheckArt(std::string_view name, std::span<const std::uint8_t> bytes);

// The finding for a file DOS sees under `dos_name`, an alias of its own name.
Finding AliasFinding(std::string_view dos_name);

}  // namespace qorart
