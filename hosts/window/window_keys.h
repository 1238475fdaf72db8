#pragma once
// The window's keys as physical keys (physical_keys.h): SDL names a key by its scan code (the
// USB keyboard usage) and the held modifiers by SDL_Keymod bits; here they become the PC's own
// names, and the common tables give the BIOS word.

#include <SDL_keyboard.h>

#include <cstdint>
#include <optional>

#include "hosts/common/physical_keys.h"

namespace pc {

// The physical key with SDL's scan code `key`, or nothing for a key no PC keyboard has.
std::optional<PhysicalKey> PhysicalKeyOf(SDL_Scancode key);

// SDL's modifier state `sdl_modifiers` (SDL_Keymod bits) as KeyModifiers bits.
unsigned KeyModifiersOf(std::uint16_t sdl_modifiers);

// What pressing the key with SDL's scan code `key` and modifier state `sdl_modifiers` does.
KeyDown TranslateWindowKey(SDL_Scancode key, std::uint16_t sdl_modifiers);

}  // namespace pc
