// The window host: the emulated PC's screen in an SDL2 window, its keyboard the user's.
//
// The walk from the PC to the screen and back:
//   service points  the PC calls its host when it idles (IdleUntil: timed waits, retrace waits),
//                   when it wants a key (SupplyKey), and during DOS character output (a peek).
//                   Only there can the picture have changed or the user need an answer, so only
//                   there does the window pump its events and look at the picture.
//   picture         at most once per emulated retrace (70.086 Hz on the real monotonic clock) the
//                   window takes the frame composer's inputs (picture_state.h); when they differ
//                   it composes the frame (ComposeFrame, the one composer) and presents it if it
//                   differs from the one on the screen. Nothing changed, nothing presented.
//   scaling         the frame goes into a source texture, is enlarged by whole multiples with
//                   nearest-neighbour sampling into a render target, and the target is drawn with
//                   linear sampling into the 4:3 rectangle (picture_geometry.h), the rest black.
//   sleeping        between service points the window sleeps in the event wait until the
//                   deadline, the retrace that owes a picture or the next blink change, whichever
//                   is first; an event wakes it early (on X11 it waits on the display connection
//                   itself, see Open). vsync is off, so presenting never blocks.
//   keys            key presses become BIOS words (window_keys.h, physical_keys.h) and reach the PC
//   at once, so
//                   keys typed during a wait are typed ahead, as on a PC. A key read sleeps until
//                   a key comes; a key test that finds none dozes until the next event or
//                   retrace, so a program's loop over it costs no processor time.
//   leaving         closing the window is Ctrl-Break at once: Pc::Break ends the program with
//                   "^C" and exit code 255 from inside whatever wait or key read it is in.
//   the end         Finish closes the window and writes to standard output the text screen the
//                   program left, or after a stop or a failure its console lines alone
//                   (screen_echo.h); after a normal end, a line naming where the file the program
//                   created went. From its creation on, the title says so ("saved to PATH").
//   a drop         a folder, a pack or files dropped on the viewer's window start it anew over
//                  them (a fresh process, dos_directory_choice.h); what cannot be opened is a
//                  note in the title, and the program goes on.
//   looking back   the mouse wheel and Shift+PgUp/PgDn/Home/End move a view over the text
//                  history (history_view.h); the picture is then that view's, the title says
//                  "looking back, rows A-B of N", and the first other key returns to the live
//                  screen and goes to the PC. While the view is live and the history holds
//                  rows, the title says how many lie above and how to see them; the same note is
//                  drawn in the black beside the picture where there is any (margin_note.h), so
//                  that full screen, where no title shows, shows it too.
//   settings       F7, F8, F9 and Shift+F9 change the PC's settings (setting_keys.h); the title
//                  shows them beside the program's name, e.g. "qorview - 9600 bit/s".
// PrintScreen or F12 saves the composed frame as qor-YYYYMMDD-HHMMSS.png in the current
// directory, or where screenshot_places.h says when that cannot be written; Shift+F12 saves the
// picture at 4:3 as the window shows it, at the window's size, the same way; Shift+F11 starts and
// ends a recording of the picture as an animated GIF (gif_recording.h), qor-YYYYMMDD-HHMMSS.gif in
// the same places; Alt+Enter toggles full screen on the desktop. The window's size is the user's: a
// mode switch never changes it.

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>
#if QOR_WINDOW_X11
#include <poll.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "hosts/common/history_view.h"
#include "hosts/common/live_host.h"
#include "hosts/common/physical_keys.h"
#include "hosts/common/picture_check.h"
#include "hosts/common/picture_geometry.h"
#include "hosts/common/screen_echo.h"
#include "hosts/common/screenshot_stem.h"
#include "hosts/common/setting_keys.h"
#include "hosts/dos_directory_choice.h"
#include "hosts/gif_recording.h"
#include "hosts/png_file.h"
#include "hosts/run.h"
#include "hosts/window/margin_note.h"
#include "hosts/window/renderer_choice.h"
#include "hosts/window/screenshot_places.h"
#include "hosts/window/video_driver.h"
#include "hosts/window/window_keys.h"
#include "pc/cp437.h"
#include "pc/frame.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/retrace.h"
#include "pc/shown_picture.h"

// In a build with the leak checker, the allocations the libraries under the window keep until
// the process ends (SDL's start-up, D-Bus, the X libraries SDL loads and unloads) are theirs, not
// the kit's: they are left out of the report, so that a run ends with its own exit code. Frames
// of a library SDL has already unloaded name no module, so the stacks are walked in full to
// reach SDL's own.
#if defined(__SANITIZE_ADDRESS__)
#define QOR_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define QOR_LEAK_CHECKED 1
#endif
#endif
#if QOR_LEAK_CHECKED
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libSDL2-2.0.so\n"
         "leak:libdbus-1.so\n";
}
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0:print_suppressions=0";
}
#endif

namespace pc {

namespace {

constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
// DOS's keyboard check during output comes with every character; the events are looked at no
// more often than this.
constexpr std::uint64_t kPeekIntervalUs = 10'000;
// The longest single sleep in the event wait; the loops around it sleep again.
constexpr std::uint64_t kLongestSleepUs = 1'000'000;
// How long a note (a screenshot saved or not) stays in the window title.
constexpr std::uint64_t kTitleNoteUs = 4'000'000;
// What the title names for looking back while rows lie above the screen.
constexpr std::string_view kLookBackKeys = "Shift+PgUp or the wheel";

bool IsModifierKey(SDL_Scancode key) {
  return (key >= SDL_SCANCODE_LCTRL && key <= SDL_SCANCODE_RGUI) || key == SDL_SCANCODE_CAPSLOCK ||
         key == SDL_SCANCODE_NUMLOCKCLEAR || key == SDL_SCANCODE_SCROLLLOCK ||
         key == SDL_SCANCODE_MODE;
}

// The characters of the window's text input (UTF-8), a malformed sequence skipped: unlike
// DecodeUtf8, which refuses a text that is not well-formed, one bad byte costs only itself.
std::vector<char32_t> TextInputCharacters(const char* text) {
  std::vector<char32_t> out;
  for (std::string_view rest = text; !rest.empty();) {
    const Utf8Character next = NextUtf8(rest);
    if (next.character) out.push_back(*next.character);
    rest.remove_prefix(next.length);
  }
  return out;
}

// An environment variable's value, empty when unset.
std::string_view Setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Whether `renderer` is OpenGL rasterised in software (Mesa's llvmpipe, softpipe or swrast).
bool IsSoftwareOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get_string == nullptr) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(get_string(kGlRenderer));
  if (name == nullptr) return false;
  const std::string_view n = name;
  return n.find("llvmpipe") != n.npos || n.find("softpipe") != n.npos ||
         n.find("Software Rasterizer") != n.npos || n.find("swrast") != n.npos;
}

// Whether this user may open a render node of a graphics device (/dev/dri/renderD*).
bool HasRenderNode() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("renderD") && ::access(entry.path().c_str(), R_OK | W_OK) == 0) {
      return true;
    }
  }
  return false;
}

// qor-YYYYMMDD-HHMMSS.png (or `extension`) in `directory` ("" for the current one), with -2,
// -3, ... when that is taken.
std::string ScreenshotPath(const std::filesystem::path& directory,
                           const std::string& extension = ".png") {
  const std::string stem = ScreenshotStem();
  std::filesystem::path path = directory / (stem + extension);
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n) {
    path = directory / (stem + "-" + std::to_string(n) + extension);
  }
  return path.string();
}

class WindowHost final : public LiveHost {
 public:
  WindowHost(std::string program_name, bool takes_drops)
      : LiveHost(kPeekIntervalUs),
        program_name_(std::move(program_name)),
        takes_drops_(takes_drops) {}
  ~WindowHost() override { CloseWindow(); }
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  bool Open(std::string& error);

  void Leave() override;
  void AfterHandBack(int exit_code) override { SayWhereTheFileWent(exit_code); }

 private:
  // SDL's video, with the drivers that can reach the display named; false with the reason.
  bool StartVideo(std::string& error);
  // The renderer the graphics signs call for, else the software one; the texture format the
  // window takes as it is.
  bool CreateRenderer(std::string& error);
  void PumpEvents();
  void HandleEvent(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& event);
  void HandleTextInput(const char* text);
  // A folder, a pack or files dropped on the window: the program starts anew over them.
  void HandleDrop(const SDL_DropEvent& event);
  void StartAnewOverDrop();
  void Deliver(KeyStroke key);
  // The host's service: the events that came, a fresh picture when the screen changed.
  void Service() override;
  // Sleeps in the event wait until `t_us` or an event.
  void Sleep(std::uint64_t t_us) override;
  // After a sleep: the events that came, and the picture or the title where due.
  void ServiceAfterSleep() override;
  void WaitForEvent(int timeout_ms);
  // When the picture or the title next needs the window without an event.
  std::uint64_t NextOwnWakeUs() const override;
  void Refresh() override;
  void RefreshIfDue();
  void Draw();
  // The title's note in the black beside the picture, where there is one (full screen on a
  // monitor that is not 4:3, a window the user made wider or taller).
  void DrawMarginNote(Size output, const Rect& picture);
  void DropTextures();
  void ToggleFullScreen();
  // Shift+F11: starts a recording of the picture as an animated GIF where a screenshot goes, or
  // ends the one under way.
  void SwitchRecording();
  // The picture as the program drew it, or `as_shown`: at 4:3 as the window shows it now.
  void SaveScreen(bool as_shown);
  void SetTitleNote(const std::string& note);
  void ShowTitle();
  void CloseWindow();
  // What the machine shows of its graphics before any renderer exists (renderer_choice.h).
  GraphicsSigns ReadGraphicsSigns() const;

  std::string program_name_;
  bool takes_drops_;                  // the program may start over other paths (the viewer)
  std::vector<std::string> dropped_;  // the paths of a drop still coming
  bool is_drop_open_ = false;         // between a drop's beginning and its end
  bool is_sdl_up_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
#if QOR_WINDOW_X11
  Display* x11_display_ = nullptr;  // the window's X connection, to wait on it directly
#endif
  SDL_Texture* source_ = nullptr;  // the composed frame, 1:1
  Size source_size_;
  SDL_Texture* enlarged_ = nullptr;  // the frame enlarged by whole multiples
  Size enlarged_size_;
  bool is_source_stale_ = true;
  bool is_enlarged_stale_ = true;
  bool is_redraw_needed_ = false;
  // The window's own 32-bit format where the renderer takes it, so no stage converts pixels.
  Uint32 texture_format_ = SDL_PIXELFORMAT_ARGB8888;
  std::vector<std::uint32_t> pixels_;

  // The picture: the composer's inputs last seen, the frame on the screen.
  PictureCheck picture_;

  // Keys: the key press text input belongs to.
  bool is_text_blocked_ = false;           // the key held types no text (Ctrl+C, Enter...)
  std::optional<std::uint8_t> text_scan_;  // the scan code of the key held that types text

  std::uint64_t title_reset_us_ = kNever;
  // The recording under way (Shift+F11), where it goes, and the frame composed for it.
  std::unique_ptr<GifRecording> recording_;
  std::string recording_path_;
  IndexedImage recorded_;
  std::string title_;      // the title shown, but for notes
  std::string view_note_;  // what the title says of the history, for the margin
  SDL_Texture* note_texture_ = nullptr;
  MarginNote note_drawn_;

  // For the end: console lines, failure details.
};

GraphicsSigns WindowHost::ReadGraphicsSigns() const {
  GraphicsSigns signs;
  signs.is_renderer_chosen_by_user = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  const char* driver = SDL_GetCurrentVideoDriver();
  signs.is_x11 = driver != nullptr && std::strcmp(driver, "x11") == 0;
  signs.has_render_node = HasRenderNode();
#if QOR_WINDOW_X11
  if (x11_display_ != nullptr) {
    int opcode = 0, event = 0, error = 0;
    signs.has_direct_rendering =
        XQueryExtension(x11_display_, "DRI3", &opcode, &event, &error) == True ||
        XQueryExtension(x11_display_, "DRI2", &opcode, &event, &error) == True;
    signs.has_vendor_glx = XQueryExtension(x11_display_, "NV-GLX", &opcode, &event, &error) == True;
    return signs;
  }
#endif
  // An X server that cannot be asked: OpenGL is tried, and checked, as everywhere a graphics
  // processor may be.
  if (signs.is_x11) signs.has_direct_rendering = true;
  return signs;
}

bool WindowHost::Open(std::string& error) {
  if (!StartVideo(error)) return false;
  Size desktop;
  if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0) desktop = {usable.w, usable.h};
  const Size size = DefaultWindowSize(desktop);
  window_ = SDL_CreateWindow(program_name_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             size.w, size.h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
#if QOR_WINDOW_X11
  // On X11 the window waits on its connection itself: SDL's own event wait sends its window a
  // wake-up message from a second connection, which can reach the server after the window is
  // gone when the program ends on a close, and Xlib ends a process on such an error.
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (SDL_GetWindowWMInfo(window_, &wm) == SDL_TRUE && wm.subsystem == SDL_SYSWM_X11)
    x11_display_ = wm.info.x11.display;
#endif
  if (!CreateRenderer(error)) return false;
  // Shown only now: choosing the renderer may have made SDL create the window anew.
  SDL_ShowWindow(window_);
  SDL_StartTextInput();
  return true;
}

bool WindowHost::StartVideo(std::string& error) {
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // The software renderer presents straight to the window, not through another renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  const char* display = std::getenv("DISPLAY");
  const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
  const std::string drivers = DriversToTry(display, wayland_display, std::getenv("XDG_RUNTIME_DIR"),
                                           Setting("SDL_VIDEODRIVER"));
  if (!drivers.empty()) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  } else if (Setting("SDL_VIDEODRIVER").empty() &&
             !(Setting("DISPLAY").empty() && Setting("WAYLAND_DISPLAY").empty())) {
    // A display is named that no driver can reach: said plainly, without asking SDL.
    error = NoWindowMessage(display, wayland_display);
    return false;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    // The drivers of the displays named found no server there.
    error = !drivers.empty() ? NoWindowMessage(display, wayland_display)
                             : std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  is_sdl_up_ = true;
  if (const char* driver = SDL_GetCurrentVideoDriver();
      driver == nullptr || IsUnaskedInvisibleDriver(driver, Setting("SDL_VIDEODRIVER"))) {
    error = NoWindowMessage(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    return false;
  }
  return true;
}

bool WindowHost::CreateRenderer(std::string& error) {
  switch (ChooseRenderer(ReadGraphicsSigns())) {
    case RendererChoice::kSdlDefault:
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
      break;
    case RendererChoice::kAccelerated:
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
      if (renderer_ != nullptr && IsSoftwareOpenGl(renderer_)) {
        // A graphics device was there, but OpenGL is drawn by the processor all the same (a
        // virtual machine's display, a driver without acceleration).
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
      }
      break;
    case RendererChoice::kSoftware:
      break;
  }
  if (renderer_ == nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (renderer_ == nullptr) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  const Uint32 window_format = SDL_GetWindowPixelFormat(window_);
  if (SDL_RendererInfo info;
      SDL_GetRendererInfo(renderer_, &info) == 0 && SDL_BYTESPERPIXEL(window_format) == 4) {
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
      if (info.texture_formats[i] == window_format) texture_format_ = window_format;
    }
  }
  return true;
}

void WindowHost::Service() {
  PumpEvents();
  Refresh();
}

void WindowHost::ServiceAfterSleep() {
  PumpEvents();
  RefreshIfDue();
}

void WindowHost::Leave() {
  if (recording_) SwitchRecording();
  CloseWindow();
}

void WindowHost::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
  if (is_redraw_needed_) Draw();
}

void WindowHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      machine_->Break();
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          machine_->Break();
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          is_redraw_needed_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      is_enlarged_stale_ = true;
      is_redraw_needed_ = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      DropTextures();
      is_redraw_needed_ = true;
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    case SDL_KEYUP:
      // The text of a key press comes before its release; text after it has no key of its own.
      if (!IsModifierKey(event.key.keysym.scancode)) {
        is_text_blocked_ = false;
        text_scan_.reset();
      }
      break;
    case SDL_TEXTINPUT:
      HandleTextInput(event.text.text);
      break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
      HandleDrop(event.drop);
      break;
    case SDL_MOUSEWHEEL: {
      // Up (away from the user) looks back; "flipped" wheels report the other sign.
      int notches = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches != 0) {
        ScrollHistoryView(notches * HistoryView::kWheelRows);
      }
      break;
    }
    default:
      break;
  }
}

void WindowHost::HandleDrop(const SDL_DropEvent& event) {
  if (event.type == SDL_DROPFILE && event.file != nullptr) dropped_.emplace_back(event.file);
  if (event.file != nullptr) SDL_free(event.file);
  if (event.type == SDL_DROPBEGIN) {
    dropped_.clear();
    is_drop_open_ = true;
  } else if (event.type == SDL_DROPCOMPLETE || (event.type == SDL_DROPFILE && !is_drop_open_)) {
    // A drop of many files ends with its completion; a lone file may come without one.
    is_drop_open_ = false;
    StartAnewOverDrop();
  }
}

void WindowHost::StartAnewOverDrop() {
  std::vector<std::string> paths = std::exchange(dropped_, {});
  if (paths.empty()) return;
  if (!takes_drops_) {
    SetTitleNote("starts only where it was started");
    return;
  }
  // The paths are looked at before the window goes: what cannot be opened stays a note, and the
  // program goes on where it was.
  if (DirectoryChoice choice = ChooseDosDirectory(paths); !choice.directory) {
    std::fprintf(stderr, "%s: %s\n", program_name_.c_str(), choice.error.c_str());
    SetTitleNote(choice.error);
    return;
  }
  CloseWindow();
  const std::string error = StartAnewOver(program_name_.c_str(), paths);
  FailureDetail(error);
  throw ProgramEnd{1};
}

void WindowHost::HandleKeyDown(const SDL_KeyboardEvent& event) {
  const SDL_Scancode key = event.keysym.scancode;
  const KeyDown down = TranslateWindowKey(key, event.keysym.mod);
  if (!IsModifierKey(key)) {
    is_text_blocked_ = down.action != KeyAction::kText;
    text_scan_.reset();
    if (down.action == KeyAction::kText) text_scan_ = down.stroke.scan;
  }
  // Any key for the PC returns a view over the history to the live screen first.
  const bool is_for_pc = down.action == KeyAction::kStroke || down.action == KeyAction::kText ||
                         down.action == KeyAction::kCtrlBreak;
  if (is_for_pc) ReturnToLive();
  switch (down.action) {
    case KeyAction::kNone:
    case KeyAction::kText:
      break;
    case KeyAction::kHistory:
      MoveHistoryView(down.history);
      break;
    case KeyAction::kStroke:
      Deliver(down.stroke);
      break;
    case KeyAction::kCtrlBreak:
      machine_->DeliverCtrlBreak();
      CountKeyDelivered();
      break;
    case KeyAction::kToggleFullScreen:
      if (event.repeat == 0) ToggleFullScreen();
      break;
    case KeyAction::kSaveScreen:
      if (event.repeat == 0) SaveScreen(false);
      break;
    case KeyAction::kSaveShownScreen:
      if (event.repeat == 0) SaveScreen(true);
      break;
    case KeyAction::kRecord:
      if (event.repeat == 0) SwitchRecording();
      break;
    case KeyAction::kSetting:
      if (event.repeat == 0) ChangeSetting(down.setting);
      break;
  }
}

void WindowHost::HandleTextInput(const char* text) {
  if (is_text_blocked_) return;
  for (char32_t c : TextInputCharacters(text)) {
    // Text that came without a key press of its own (an input method) gets the US key of an
    // ASCII character.
    std::uint8_t scan = text_scan_ ? *text_scan_ : c < 0x80 ? UsScanCode(static_cast<char>(c)) : 0;
    if (auto key = TextKey(c, scan)) Deliver(*key);
  }
}

void WindowHost::Deliver(KeyStroke key) {
  machine_->DeliverKey(key);
  CountKeyDelivered();
}

void WindowHost::Sleep(std::uint64_t t_us) {
  const std::uint64_t now = now_us();
  if (t_us > now) {
    // The event wait counts whole milliseconds: rounded up, a deadline is never missed, and the
    // PC's waits and retraces absorb the oversleep (machine.h, retrace.h).
    const std::uint64_t wait_us = std::min(t_us - now, kLongestSleepUs);
    WaitForEvent(static_cast<int>((wait_us + 999) / 1000));
  }
}

void WindowHost::WaitForEvent(int timeout_ms) {
#if QOR_WINDOW_X11
  if (x11_display_ != nullptr) {
    // Events Xlib has read already would not wake the poll.
    if (XEventsQueued(x11_display_, QueuedAfterFlush) == 0) {
      pollfd connection{ConnectionNumber(x11_display_), POLLIN, 0};
      poll(&connection, 1, timeout_ms);
    }
    return;  // the caller pumps what came
  }
#endif
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeout_ms) != 0) HandleEvent(event);
}

std::uint64_t WindowHost::NextOwnWakeUs() const {
  return std::min({picture_.phase_change_us(), title_reset_us_, gate().NextWakeUs()});
}

void WindowHost::Refresh() {
  const auto frame = gate().Open(now_us());
  if (!frame) return;
  const Vga& vga = history_view().Shown(machine_->ViewAfterOutput().vga());
  ShowTitle();
  if (!picture_.Look(vga, *frame)) return;
  if (recording_) {
    ComposeIndexed(vga, *frame, recorded_);
    recording_->Add(recorded_, now_us());
  }
  is_source_stale_ = true;
  Draw();
}

void WindowHost::RefreshIfDue() {
  const std::uint64_t now = now_us();
  if (gate().IsDue(now) || now >= picture_.phase_change_us()) Refresh();
  if (now >= title_reset_us_) {
    title_reset_us_ = kNever;
    title_.clear();
    ShowTitle();
  }
}

void WindowHost::ShowTitle() {
  if (title_reset_us_ != kNever || window_ == nullptr) return;  // a note is showing
  std::string title = program_name_;
  if (const std::string state = SettingsState(*machine_); !state.empty()) title += " - " + state;
  if (recording_) title += " - recording";
  if (!created_file().empty()) title += " - saved to " + created_file();
  if (std::string note = history_view().Note(machine_->ViewAfterOutput().vga(), kLookBackKeys);
      note != view_note_) {
    view_note_ = std::move(note);
    is_redraw_needed_ = true;  // the margin's copy of it
  }
  if (!view_note_.empty()) title += " - " + view_note_;
  if (title == title_) return;
  title_ = title;
  SDL_SetWindowTitle(window_, title.c_str());
}

void WindowHost::Draw() {
  is_redraw_needed_ = false;
  const Image& shown = picture_.shown();
  if (renderer_ == nullptr || shown.width == 0) return;
  const Size source{shown.width, shown.height};
  if (source_ == nullptr || source_size_ != source) {
    if (source_ != nullptr) SDL_DestroyTexture(source_);
    source_ = SDL_CreateTexture(renderer_, texture_format_, SDL_TEXTUREACCESS_STREAMING, source.w,
                                source.h);
    if (source_ == nullptr) return;
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(source_, SDL_BLENDMODE_NONE);
    source_size_ = source;
    is_source_stale_ = true;
  }
  if (is_source_stale_) {
    pixels_.resize(static_cast<std::size_t>(source.w) * source.h);
    SDL_ConvertPixels(source.w, source.h, SDL_PIXELFORMAT_RGB24, shown.rgb.data(), source.w * 3,
                      texture_format_, pixels_.data(), source.w * 4);
    SDL_UpdateTexture(source_, nullptr, pixels_.data(), source.w * 4);
    is_source_stale_ = false;
    is_enlarged_stale_ = true;
  }

  int output_w = 0, output_h = 0;
  SDL_GetRendererOutputSize(renderer_, &output_w, &output_h);
  const Rect rect = PictureRect({output_w, output_h}, source.h);
  const Size factors = UpscaleFactors(source, {rect.w, rect.h});
  const Size enlarged{source.w * factors.w, source.h * factors.h};
  if (enlarged_ == nullptr || enlarged_size_ != enlarged) {
    if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
    enlarged_ = SDL_CreateTexture(renderer_, texture_format_, SDL_TEXTUREACCESS_TARGET, enlarged.w,
                                  enlarged.h);
    if (enlarged_ != nullptr) {
      SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
      SDL_SetTextureBlendMode(enlarged_, SDL_BLENDMODE_NONE);
    }
    enlarged_size_ = enlarged;
    is_enlarged_stale_ = true;
  }
  SDL_Texture* picture = source_;
  if (enlarged_ != nullptr) {
    if (!is_enlarged_stale_) {
      picture = enlarged_;
    } else if (SDL_SetRenderTarget(renderer_, enlarged_) == 0) {
      SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      is_enlarged_stale_ = false;
      picture = enlarged_;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect destination{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderCopy(renderer_, picture, nullptr, &destination);
  DrawMarginNote({output_w, output_h}, rect);
  SDL_RenderPresent(renderer_);
}

void WindowHost::DrawMarginNote(Size output, const Rect& picture) {
  const MarginNote note = PlaceMarginNote(output, picture, view_note_);
  if (note.rect.w <= 0 || note.rect.h <= 0) return;
  if (note_texture_ == nullptr || note != note_drawn_) {
    if (note_texture_ != nullptr) SDL_DestroyTexture(note_texture_);
    note_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      note.rect.w, note.rect.h);
    if (note_texture_ == nullptr) return;
    const std::vector<std::uint32_t> pixels = pc::DrawMarginNote(note);
    SDL_UpdateTexture(note_texture_, nullptr, pixels.data(), note.rect.w * 4);
    note_drawn_ = note;
  }
  const SDL_Rect destination{note.rect.x, note.rect.y, note.rect.w, note.rect.h};
  SDL_RenderCopy(renderer_, note_texture_, nullptr, &destination);
}

void WindowHost::DropTextures() {
  if (source_ != nullptr) SDL_DestroyTexture(source_);
  if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
  if (note_texture_ != nullptr) SDL_DestroyTexture(note_texture_);
  source_ = enlarged_ = note_texture_ = nullptr;
  is_source_stale_ = is_enlarged_stale_ = true;
}

void WindowHost::ToggleFullScreen() {
  const bool is_full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, is_full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  is_redraw_needed_ = true;
}

void WindowHost::SaveScreen(bool as_shown) {
  Image image = ComposeFrame(machine_->ViewAfterOutput().vga(), Retrace::FrameAt(now_us()));
  if (as_shown && renderer_ != nullptr) {
    // The window's own steps: whole multiples, then smoothly to its 4:3 rectangle.
    int output_w = 0, output_h = 0;
    SDL_GetRendererOutputSize(renderer_, &output_w, &output_h);
    const Rect rect = PictureRect({output_w, output_h}, image.height);
    const Size factors = UpscaleFactors({image.width, image.height}, {rect.w, rect.h});
    if (rect.w > 0 && rect.h > 0) image = ShowPicture(image, factors.w, factors.h, rect.w, rect.h);
  }
  // The first failure says why the current directory would not take it.
  std::string first_error;
  for (const std::filesystem::path& place : ScreenshotPlaces(PlaceSettingsOfThisUser())) {
    const std::string path = ScreenshotPath(place);
    std::string error;
    if (WritePng(path, image, error)) {
      SetTitleNote("saved " + path);
      return;
    }
    if (first_error.empty()) first_error = error;
  }
  std::fprintf(stderr, "%s: screenshot not saved: %s\n", program_name_.c_str(),
               first_error.c_str());
  SetTitleNote("screenshot not saved: " + first_error);
}

void WindowHost::SwitchRecording() {
  std::string error;
  if (recording_) {
    const std::size_t frames = recording_->frames();
    const bool ok = recording_->Close(now_us(), error);
    recording_.reset();
    if (ok) {
      SetTitleNote("recorded " + recording_path_ + " (" + std::to_string(frames) + " frames)");
    } else {
      std::fprintf(stderr, "%s: recording not saved in full: %s\n", program_name_.c_str(),
                   error.c_str());
      SetTitleNote("recording not saved in full: " + error);
    }
    return;
  }
  ComposeIndexed(history_view().Shown(machine_->ViewAfterOutput().vga()),
                 Retrace::FrameAt(now_us()), recorded_);
  std::string first_error;
  for (const std::filesystem::path& place : ScreenshotPlaces(PlaceSettingsOfThisUser())) {
    const std::string path = ScreenshotPath(place, ".gif");
    auto recording = std::make_unique<GifRecording>();
    if (recording->Open(path, recorded_, now_us(), error)) {
      recording_ = std::move(recording);
      recording_path_ = path;
      SetTitleNote("recording to " + path + " (Shift+F11 ends it)");
      return;
    }
    if (first_error.empty()) first_error = error;
  }
  std::fprintf(stderr, "%s: no recording: %s\n", program_name_.c_str(), first_error.c_str());
  SetTitleNote("no recording: " + first_error);
}

void WindowHost::SetTitleNote(const std::string& note) {
  SDL_SetWindowTitle(window_, (program_name_ + " - " + note).c_str());
  title_reset_us_ = now_us() + kTitleNoteUs;
}

void WindowHost::CloseWindow() {
  DropTextures();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  if (is_sdl_up_) SDL_Quit();
  is_sdl_up_ = false;
}

}  // namespace

std::unique_ptr<Host> MakeWindowHost(const ProgramInfo& info, std::string& error) {
  auto host = std::make_unique<WindowHost>(info.name, info.takes_directory);
  if (!host->Open(error)) return nullptr;
  return host;
}

}  // namespace pc
