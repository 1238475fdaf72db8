#pragma once
// `qorart render --as-meant`: a piece shown as its author's editor shows it rather than as DOS
// does, by the PC's settings and the render's own mending: iCE colours when its SAUCE record asks
// for them, the rows a scroll brings in blanked in black, and a bare LF line end as CR LF.

#include <cstdint>
#include <span>

#include "qorart/render/piece_display.h"

namespace qorart {

// `options` with what `piece` asks for as meant.
DisplayOptions AsMeant(DisplayOptions options, std::span<const std::uint8_t> piece);

}  // namespace qorart
