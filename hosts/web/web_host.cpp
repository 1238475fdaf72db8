// The web host: the emulated PC's screen on a canvas in a browser page, its keyboard the user's.
//
// The walk from the PC to the page and back (the window host's, in a browser):
//   service points  the PC calls its host when it idles, when it wants a key and during DOS
//                   character output (live_host.h); only there does the host look at the keys
//                   the page queued and at the picture.
//   yielding        the program runs on the page's own thread. A sleep awaits a promise of the
//                   page (Emscripten's asynchronous sleep unwinds the program's stack and winds
//                   it up again when the promise settles), so the page stays alive while the
//                   program waits; a stretch of work without a sleep (fast output) gives the page
//                   a turn at least every kTurnIntervalUs.
//   picture         at most once per emulated retrace (70.086 Hz on the page's monotonic clock)
//                   the host takes the frame composer's inputs (picture_state.h); when they differ
//                   it composes the frame (ComposeFrame, the one composer, as the canvas's
//                   RGBA words) and hands it to the page if it differs from the one shown; the
//                   page draws the newest at the browser's next frame, so fast output costs no
//                   more drawing than the screen shows. Nothing changed, nothing drawn.
//   sleeping        until the deadline, the retrace that owes a picture or the next blink change,
//                   whichever is first; a key or the page's stop wakes it early. With nothing due
//                   the promise has no timer at all, so a program waiting for a key costs the
//                   page no processor time.
//   keys            the page queues each key press (position name, modifiers, the layout's
//                   text); the host turns it into a BIOS word with the window host's tables
//                   (web_keys.h) and hands it to the PC at once, so keys typed during a wait are
//                   typed ahead, as on a PC.
//   looking back    Shift+PgUp/PgDn/Home/End and the mouse wheel over the screen move a view over
//                   the text history (history_view.h), as in the window; the page's status line
//                   says how many rows lie above the live screen or where the view is, and the
//                   first other key returns to the live screen and goes to the PC.
//   settings        F7, F8, F9 and Shift+F9 change the PC's settings (setting_keys.h), which the
//                   status line shows as the window's title does.
//   leaving         the page's stop is Ctrl-Break at once, as closing the window is: "^C" and
//                   exit code 255 from inside whatever wait or key read the program is in.
//   the end         Finish shows the last picture, writes the text screen the program left (after
//                   a stop or a failure its console lines alone) on standard output and the
//                   failures on standard error (screen_echo.h), which the page shows, and tells
//                   the page the exit code.
//                   The screen then stays (blinking where it blinks) until the page's next run.
//   art's record    each text file a program opens goes to the page with its SAUCE record (its
//                   strings as UTF-8), which the page's panel shows while the viewer shows it.
// PrintScreen or F12 (or the page's own button) saves the composed frame as a PNG download named
// qor-YYYYMMDD-HHMMSS.png; the page's canvas encodes it.

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/common/history_view.h"
#include "hosts/common/live_host.h"
#include "hosts/common/picture_check.h"
#include "hosts/common/picture_geometry.h"
#include "hosts/common/program_run.h"
#include "hosts/common/screen_echo.h"
#include "hosts/common/screenshot_stem.h"
#include "hosts/common/setting_keys.h"
#include "hosts/run.h"
#include "hosts/web/web_keys.h"
#include "pc/cp437.h"
#include "pc/frame.h"
#include "pc/machine.h"
#include "pc/retrace.h"
#include "pc/shown_picture.h"

// The page's side (index.html gives each program instance a `qorPage` object).

// QorPageSleep settles when `timeout_ms` has passed (never, when negative) or the page wakes the
// program; QorPageTurn gives the page one turn of its event loop. Where the browser suspends the
// program (QOR_PAGE_SUSPENDS) they hand back the page's promise, and the page makes the two
// imports suspend the program until it settles.
#if QOR_PAGE_SUSPENDS
EM_JS(void, QorPageSleep, (double timeout_ms), { return Module.qorPage.sleep(timeout_ms); });
EM_JS(void, QorPageTurn, (), { return Module.qorPage.turn(); });
#else
EM_ASYNC_JS(void, QorPageSleep, (double timeout_ms), { await Module.qorPage.sleep(timeout_ms); });
EM_ASYNC_JS(void, QorPageTurn, (), { await Module.qorPage.turn(); });
#endif
// The oldest key press the page queued: its modifiers, or -1 when there is none.
EM_JS(int, QorPageNextKey, (char* code, int code_size, std::uint32_t* text), {
  const key = Module.qorPage.nextKey();
  if (!key) return -1;
  stringToUTF8(key.code, code, code_size);
  HEAPU32[text >> 2] = key.text;
  return key.modifiers;
});
// The wheel's notches over the screen since the last call (up, away from the user, positive).
EM_JS(int, QorPageTakeWheel, (), { return Module.qorPage.takeWheel(); });
// Where a view over the text history stands ("" when it is the live screen).
EM_JS(void, QorPageViewNote, (const char* note), { Module.qorPage.viewNote(UTF8ToString(note)); });
EM_JS(int, QorPageIsStopWanted, (), { return Module.qorPage.isStopWanted() ? 1 : 0; });
EM_JS(void, QorPageKeyWanted, (), { Module.qorPage.keyWanted(); });
// A frame of `width` x `height` RGBA pixels to show. The page reads them where they are, in the
// program's memory, when it draws: they stay until the next frame is handed over.
EM_JS(void, QorPageShowFrame, (const std::uint32_t* rgba, int width, int height),
      { Module.qorPage.showFrame(Module, rgba, width, height); });
EM_JS(void, QorPageSaveScreen, (const std::uint32_t* rgba, int width, int height, const char* name),
      {
        Module.qorPage.saveScreen(HEAPU8.slice(rgba, rgba + width * height * 4), width, height,
                                  UTF8ToString(name));
      });
EM_JS(void, QorPageFinished, (int exit_code), { Module.qorPage.finished(exit_code); });
// The heap the page gives the PC (for the catalogue it made), or 0 for the usual.
EM_JS(double, QorPageHeapBytes, (), { return Module.qorPage.heapBytes || 0; });
// One event of the PC (a mode set, a DAC write, a wait, a key) at `ms` on the machine's clock.
EM_JS(void, QorPageTrace, (const char* event, int size, double ms),
      { Module.qorPage.trace(UTF8ToString(event, size), ms); });

// A text file a program opened: its DOS name and its SAUCE record's strings, `has_record` 0 when
// it ends in none.
EM_JS(void, QorPageTextFileOpened,
      (const char* name, int has_record, const char* title, const char* author, const char* group,
       const char* date),
      {
        Module.qorPage.textFileOpened({
          name : UTF8ToString(name),
          hasRecord : has_record != 0,
          title : UTF8ToString(title),
          author : UTF8ToString(author),
          group : UTF8ToString(group),
          date : UTF8ToString(date),
        });
      });

namespace pc {

namespace {

// CP437 `text` as UTF-8, for the page.
std::string Utf8Of(std::string_view text) {
  std::string out;
  for (char c : text) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

// DOS's keyboard check during output comes with every character; the keys are looked at no
// more often than this.
constexpr std::uint64_t kPeekIntervalUs = 10'000;
// The page's clock is a call out to JavaScript (performance.now, about a microsecond), where a
// native clock read is a few nanoseconds: it is read at every 64th look, once in 4096 bytes of
// output, well under a millisecond of the page's output (measured: the 5 MB piece's display 15%
// faster than at every 8th).
constexpr unsigned kPagePeeksPerClockRead = 64;
// The longest stretch of work without giving the page a turn (about a display frame).
constexpr std::uint64_t kTurnIntervalUs = 15'000;
// What the status line names for looking back while rows lie above the screen.
constexpr std::string_view kLookBackKeys = "Shift+PgUp, the wheel or a swipe";

class WebHost final : public LiveHost {
 public:
  WebHost() : LiveHost(kPeekIntervalUs, kPagePeeksPerClockRead) {}

  void Trace(std::string_view event) override {
    QorPageTrace(event.data(), static_cast<int>(event.size()),
                 static_cast<double>(now_us()) / 1000);
  }
  bool wants_opened_text_files() const override { return true; }
  void TextFileOpened(const OpenedTextFile& file) override {
    QorPageTextFileOpened(Utf8Of(file.dos_name).c_str(), file.has_record ? 1 : 0,
                          Utf8Of(file.title).c_str(), Utf8Of(file.author).c_str(),
                          Utf8Of(file.group).c_str(), Utf8Of(file.date).c_str());
  }
  void Leave() override {
    gate().Reopen();  // the last picture is shown whatever the retrace
    Refresh();
  }
  void AfterHandBack(int exit_code) override {
    QorPageFinished(exit_code);
    // The screen stays as the program left it, blinking where it blinks, as a PC's screen does
    // at the DOS prompt, until the page starts the next run.
    while (QorPageIsStopWanted() == 0) {
      Sleep(NextOwnWakeUs());
      RefreshIfDue();
    }
  }

 private:
  void Service() override {
    GiveTurnIfDue();
    PumpKeys();
    Refresh();
  }
  void ServiceAfterSleep() override {
    PumpKeys();
    RefreshIfDue();
  }
  void Sleep(std::uint64_t t_us) override {
    const std::uint64_t now = now_us();
    if (t_us == kNoWake) {
      QorPageSleep(-1);
    } else if (t_us > now) {
      QorPageSleep(static_cast<double>(t_us - now) / 1000.0);
    }
    last_turn_us_ = now_us();
  }
  std::uint64_t NextOwnWakeUs() const override {
    return std::min(picture_.phase_change_us(), gate().NextWakeUs());
  }
  void KeyWanted(KeyDemand /*demand*/) override { QorPageKeyWanted(); }

  void GiveTurnIfDue() {
    if (now_us() - last_turn_us_ < kTurnIntervalUs) return;
    QorPageTurn();
    last_turn_us_ = now_us();
  }

  void PumpKeys() {
    if (QorPageIsStopWanted() != 0) machine_->Break();
    char code[32];
    std::uint32_t text = 0;
    if (const int notches = QorPageTakeWheel(); notches != 0) {
      ScrollHistoryView(notches * HistoryView::kWheelRows);
    }
    for (int modifiers; (modifiers = QorPageNextKey(code, sizeof code, &text)) >= 0;) {
      const KeyDown down = TranslatePageKey(code, modifiers, static_cast<char32_t>(text));
      // Any key for the PC returns a view over the history to the live screen first.
      const bool is_for_pc =
          down.action == KeyAction::kStroke || down.action == KeyAction::kCtrlBreak;
      if (is_for_pc) ReturnToLive();
      switch (down.action) {
        case KeyAction::kHistory:
          MoveHistoryView(down.history);
          break;
        case KeyAction::kStroke:
          machine_->DeliverKey(down.stroke);
          CountKeyDelivered();
          break;
        case KeyAction::kCtrlBreak:
          machine_->DeliverCtrlBreak();
          CountKeyDelivered();
          break;
        case KeyAction::kSaveScreen:
          SaveScreen(false);
          break;
        case KeyAction::kSaveShownScreen:
          SaveScreen(true);
          break;
        case KeyAction::kSetting:
          ChangeSetting(down.setting);
          break;
        case KeyAction::kRecord:  // the window's: the page records nothing
        case KeyAction::kNone:
        case KeyAction::kText:
        case KeyAction::kToggleFullScreen:  // the page's own full-screen button does this
          break;
      }
    }
  }

  void Refresh() override {
    const auto frame = gate().Open(now_us());
    if (!frame) return;
    const Vga& vga = history_view().Shown(machine_->ViewAfterOutput().vga());
    ShowViewNote();
    if (!picture_.Look(vga, *frame)) return;
    const RgbaImage& shown = picture_.shown();
    QorPageShowFrame(shown.pixels.data(), shown.width, shown.height);
  }

  void ShowViewNote() {
    std::string note = SettingsState(*machine_);
    if (const std::string history =
            history_view().Note(machine_->ViewAfterOutput().vga(), kLookBackKeys);
        !history.empty())
      note += (note.empty() ? "" : "; ") + history;
    if (note == view_note_) return;
    view_note_ = note;
    QorPageViewNote(note.c_str());
  }

  void RefreshIfDue() {
    const std::uint64_t now = now_us();
    if (gate().IsDue(now) || now >= picture_.phase_change_us()) Refresh();
  }

  // The picture as the program drew it, or `as_shown`: at 4:3 as the window shows it, the
  // smallest such picture with whole multiples of the lines (720x540, 640x480).
  void SaveScreen(bool as_shown) {
    RgbaImage image;
    ComposeFrame(machine_->ViewAfterOutput().vga(), Retrace::FrameAt(now_us()), image);
    if (as_shown) image = FourByThree(image);
    const std::string name = ScreenshotStem() + ".png";
    QorPageSaveScreen(image.pixels.data(), image.width, image.height, name.c_str());
  }
  static RgbaImage FourByThree(const RgbaImage& frame) {
    Image rgb;
    rgb.width = frame.width;
    rgb.height = frame.height;
    for (std::uint32_t p : frame.pixels) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(&p);
      rgb.rgb.insert(rgb.rgb.end(), bytes, bytes + 3);
    }
    const int factor = frame.width < 640 ? 2 : 1;
    const int width = frame.width * factor;
    const int height = width * 3 / 4;
    const Image shown =
        ShowPicture(rgb, factor, EnlargementFor(frame.height, height), width, height);
    RgbaImage out;
    out.width = shown.width;
    out.height = shown.height;
    out.pixels.resize(static_cast<std::size_t>(shown.width) * shown.height);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
      auto* bytes = reinterpret_cast<std::uint8_t*>(&out.pixels[i]);
      bytes[0] = shown.rgb[3 * i];
      bytes[1] = shown.rgb[3 * i + 1];
      bytes[2] = shown.rgb[3 * i + 2];
      bytes[3] = 0xFF;
    }
    return out;
  }

  std::uint64_t last_turn_us_ = 0;
  PictureCheckOf<RgbaImage> picture_;
  std::string view_note_;
};

}  // namespace

int Run(const ProgramInfo& info, void (*program)(Pc&)) {
  WebHost host;
  // A page has no environment to read settings from: the PC starts with its own, which the
  // setting keys change while the program runs.
  const double heap = QorPageHeapBytes();
  return RunProgram(host, info.name,
                    heap > 0 ? static_cast<std::size_t>(heap) : Pc::kDefaultHeapBytes, PcSettings{},
                    program);
}

// A page has no command line: the program starts in the directory the page prepared for it.
int Run(const ProgramInfo& info, int /*argc*/, char** /*argv*/, void (*program)(Pc&)) {
  return Run(info, program);
}

// The page's layout of the picture in a view of `view_w` x `view_h` device pixels: the window's
// 4:3 rectangle and whole-number enlargement, written to `out` as x, y, w, h, factor x, factor y.
extern "C" EMSCRIPTEN_KEEPALIVE void qor_picture_layout(int view_w, int view_h, int source_w,
                                                        int source_h, int* out) {
  const Rect rect = PictureRect({view_w, view_h}, source_h);
  const Size factors = UpscaleFactors({source_w, source_h}, {rect.w, rect.h});
  const int values[] = {rect.x, rect.y, rect.w, rect.h, factors.w, factors.h};
  for (int i = 0; i < 6; ++i) out[i] = values[i];
}

}  // namespace pc
