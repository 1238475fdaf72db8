// The window's renderer choice (renderer_choice.h).

#include "hosts/window/renderer_choice.h"

namespace pc {

RendererChoice ChooseRenderer(const GraphicsSigns& signs) {
  if (signs.is_renderer_chosen_by_user) return RendererChoice::kSdlDefault;
  // An X server's clients reach a graphics processor through its direct rendering (or a vendor's
  // own GLX); without either, OpenGL on it is rasterised in software, wherever the client runs.
  if (signs.is_x11) {
    return signs.has_direct_rendering || signs.has_vendor_glx ? RendererChoice::kAccelerated
                                                              : RendererChoice::kSoftware;
  }
  // Elsewhere (Wayland, the console's DRM) the client opens the graphics device itself.
  return signs.has_render_node ? RendererChoice::kAccelerated : RendererChoice::kSoftware;
}

}  // namespace pc
