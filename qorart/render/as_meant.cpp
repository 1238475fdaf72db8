// A piece shown as meant (as_meant.h).
#include "qorart/render/as_meant.h"

#include "qorart/catalogue/sauce.h"

namespace qorart {

DisplayOptions AsMeant(DisplayOptions options, std::span<const std::uint8_t> piece) {
  const auto sauce = ReadSauce(piece);
  // Without a SAUCE record iCE colours are turned off, even if `options` had them on. Settings not
  // named here pass through unchanged.
  options.settings.ice =
      sauce && sauce->has_ice_colours() ? pc::IceColours::kOn : pc::IceColours::kOff;
  options.settings.scroll_fill = pc::ScrollFill::kBlack;
  options.is_lf_as_crlf = true;
  return options;
}

}  // namespace qorart
