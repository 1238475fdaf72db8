#pragma once
// Writes a composed frame as a PNG file on the Linux side: the headless capture's pictures and the
// window's screenshots. The PC composes frames; writing them to a file is a host's business.

#include <string>

#include "pc/frame.h"

namespace pc {

// Returns false and says why in `error` when the file cannot be written.
bool WritePng(const std::string& path, const Image& image, std::string& error);

}  // namespace pc
