#pragma once
#include <cstdint>
#include <span>
// The logo picture as a complete PCX file, embedded at build time.
std::span<const std::uint8_t> PictureFile();
