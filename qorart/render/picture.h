#pragma once
// The picture of a piece as the viewer shows it (piece_display.h), as a palette PNG.
//
// The screen at the prompt is the frame composer's picture at that moment. The whole piece is
// every row it drew, however many: the rows as they scrolled off the top of the screen, then the
// screen as the last byte left it; where the piece clears the whole screen (ESC[2J, a mode set),
// the screen as it stood just before the clear comes next and the rows after the clear below
// it. The empty rows at the foot of each such stretch (where nothing was drawn yet) are left
// out. Every row is drawn in the font and colours of the screen at the end.
//
// The whole piece is drawn in two runs of the same display: the first counts the rows each
// stretch keeps, so the picture's height is known before its first line; the second hands each
// row to the PNG as it leaves the screen, a band at a time. A worker so holds its machine, a band
// and the encoder, whatever the height.

#include <cstdint>
#include <span>
#include <string>

#include "qorart/render/picture_shape.h"
#include "qorart/render/piece_display.h"

namespace qorart {

// Writes the picture to `path`, a file made for it beforehand (a temporary). False, with the
// reason in `error`, when it could not.
bool WritePicture(const std::string& path, std::span<const std::uint8_t> piece,
                  const DisplayOptions& options, const PictureShape& shape, std::string& error);

}  // namespace qorart
