#pragma once
// `qorart render --animate`: an animated GIF of a piece arriving as over a modem, on the virtual
// clock of a PC paced at the line's speed (QOR_BAUD's own pacing), frame for frame as the screen
// changes, the VGA's blink phases included (hosts/gif_recording.h has its bounds). It begins with
// the first byte on its way to the cleared screen and ends at the viewer's prompt.

#include <cstdint>
#include <span>
#include <string>

#include "qorart/render/piece_display.h"

namespace qorart {

// The speed an animation arrives at unless one is given: a fast modem of the time.
inline constexpr std::uint32_t kAnimationBaud = 9600;

// Writes the animation of `piece` to `path` at `options.settings.baud` bits a second.
bool WriteAnimation(const std::string& path, std::span<const std::uint8_t> piece,
                    const DisplayOptions& options, std::string& error);

}  // namespace qorart
