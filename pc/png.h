#pragma once
// Writes a composed frame as a PNG file.

#include <string>

#include "pc/frame.h"

namespace pc {

// Returns false and says why in `error` when the file cannot be written.
bool WritePng(const std::string& path, const Image& image, std::string& error);

}  // namespace pc
