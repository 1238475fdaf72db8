#pragma once
// Which renderer the window starts with, from what the machine shows of its graphics before any
// OpenGL context exists. Creating one costs tens of milliseconds and tens of megabytes where it
// is drawn by the processor (a virtual display such as Xvfb, a remote X server, a machine without
// a graphics driver); there SDL's software renderer, drawing straight into the window, is cheaper
// than OpenGL rasterised in software. Where a graphics processor may be reached, the accelerated
// renderer is tried, and the host still drops it if it turns out to be rasterised in software.

namespace pc {

// What the host can tell cheaply.
struct GraphicsSigns {
  bool is_renderer_chosen_by_user = false;  // SDL_RENDER_DRIVER is set: SDL's choice stands
  bool is_x11 = false;                      // the window is on an X server
  bool has_direct_rendering = false;        // X11: the server offers DRI3 or DRI2 to its clients
  bool has_vendor_glx = false;              // X11: the server's GLX is a vendor's own (NV-GLX)
  bool has_render_node = false;             // a /dev/dri/renderD* node this user may open
};

enum class RendererChoice {
  kSdlDefault,   // whatever SDL picks first (the user's hint)
  kAccelerated,  // SDL's first choice, then checked for software rasterising
  kSoftware,     // SDL's software renderer, no OpenGL context at all
};

RendererChoice ChooseRenderer(const GraphicsSigns& signs);

}  // namespace pc
