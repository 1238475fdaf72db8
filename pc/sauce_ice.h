#pragma once
// What the PC looks for in a file a program opens: its SAUCE record, for the iCE setting
// (QOR_ICE=sauce, flags that ask for iCE colours) and for a host that shows the record.

#include <cstddef>
#include <optional>
#include <string_view>

#include "pc/dos_files.h"
#include "qorart/catalogue/sauce.h"

namespace pc {

// Files longer than this are taken to ask for nothing: the look reads the file through, and a
// device that never ends must not hold the program up.
inline constexpr std::size_t kSauceLookBytes = 16u << 20;

// The SAUCE record the file a DOS lookup of `dos_name` finds in the current directory ends in,
// read through as the iCE look reads it (its comments left unread); nothing when it has none,
// cannot be read or is longer than kSauceLookBytes.
std::optional<qorart::SauceRecord> ReadOpenedFileSauce(std::string_view dos_name,
                                                       const DosServicePoint& service_point);

// Whether the file a DOS lookup of `dos_name` finds in the current directory, whatever backs it,
// ends in a SAUCE record of character text with the iCE flag. One that cannot be read asks for
// nothing (the program's own open says why). `service_point` is called between its blocks.
bool FileAsksForIceColours(std::string_view dos_name, const DosServicePoint& service_point);

}  // namespace pc
