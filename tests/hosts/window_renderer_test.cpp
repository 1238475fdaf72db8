// The window's renderer choice: every combination of the signs the host reads, against the rule
// written out as a table.

#include <gtest/gtest.h>

#include "hosts/window/renderer_choice.h"

namespace pc {
namespace {

TEST(RendererChoice, OpenGlIsTriedOnlyWhereAGraphicsProcessorCanBeReached) {
  using enum RendererChoice;
  struct Row {
    bool user, x11, dri, vendor, node;
    RendererChoice want;
    const char* where;
  };
  const Row rows[] = {
      {false, true, false, false, false, kSoftware, "Xvfb, a remote or virtual X server"},
      {false, true, false, false, true, kSoftware, "an X server without DRI, a GPU node local"},
      {false, true, true, false, false, kAccelerated, "X with DRI3/DRI2"},
      {false, true, false, true, false, kAccelerated, "X with a vendor's GLX"},
      {false, true, true, true, true, kAccelerated, "X with everything"},
      {false, false, false, false, false, kSoftware, "Wayland or DRM without a render node"},
      {false, false, false, false, true, kAccelerated, "Wayland or DRM with a render node"},
      {false, false, true, true, false, kSoftware, "X extensions mean nothing off X"},
      {true, true, false, false, false, kSdlDefault, "the user's SDL_RENDER_DRIVER on Xvfb"},
      {true, false, false, false, true, kSdlDefault, "the user's SDL_RENDER_DRIVER elsewhere"},
  };
  for (const Row& r : rows) {
    GraphicsSigns signs;
    signs.is_renderer_chosen_by_user = r.user;
    signs.is_x11 = r.x11;
    signs.has_direct_rendering = r.dri;
    signs.has_vendor_glx = r.vendor;
    signs.has_render_node = r.node;
    EXPECT_EQ(ChooseRenderer(signs), r.want) << r.where;
  }
}

}  // namespace
}  // namespace pc
