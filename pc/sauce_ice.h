#pragma once
// What the PC's iCE setting (QOR_ICE=sauce) looks for in a file a program opens: a SAUCE record
// whose flags ask for iCE colours, as the art's editor wrote it.

#include <cstddef>
#include <string_view>

#include "pc/dos_files.h"

namespace pc {

// Files longer than this are taken to ask for nothing: the look reads the file through, and a
// device that never ends must not hold the program up.
inline constexpr std::size_t kSauceLookBytes = 16u << 20;

// Whether the file a DOS lookup of `dos_name` finds in the current directory, whatever backs it,
// ends in a SAUCE record of character text with the iCE flag. One that cannot be read asks for
// nothing (the program's own open says why). `service_point` is called between its blocks.
bool FileAsksForIceColours(std::string_view dos_name, const DosServicePoint& service_point);

}  // namespace pc
