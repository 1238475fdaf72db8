#pragma once
// Keys of a browser page as the PC's keyboard sees them.
//
// A page hears a physical key by its position name (KeyboardEvent.code: "KeyA", "Digit1",
// "ArrowUp", "Numpad7", ...) and the text the user's layout types with it (KeyboardEvent.key when
// that is one character). Both go through the physical key tables (physical_keys.h): the position
// name is first turned into the PC's physical key, as the window turns SDL's scan codes, so every
// key gives the same BIOS word in the page as in the window.

#include <cstdint>
#include <optional>
#include <string_view>

#include "hosts/common/physical_keys.h"

namespace pc {

// The modifier state the page reports with each key, one bit each.
struct PageModifiers {
  static constexpr int kShift = 1;
  static constexpr int kCtrl = 2;
  static constexpr int kLeftAlt = 4;
  static constexpr int kRightAlt = 8;  // AltGr on many layouts
  static constexpr int kNumLock = 16;
};

// The physical key whose position the page names `code`, or nothing for a name the PC has no key
// for.
std::optional<PhysicalKey> PhysicalKeyByCode(std::string_view code);

// What pressing the key at `code` with `modifiers` (PageModifiers bits) does; `text` is the
// character the layout typed with it (0 when none). A text key whose character CP437 cannot show
// gives nothing.
KeyDown TranslatePageKey(std::string_view code, int modifiers, char32_t text);

}  // namespace pc
