// A piece arriving as over a modem, as an animated GIF (animation.h).
#include "qorart/render/animation.h"

#include <optional>

#include "hosts/gif_recording.h"
#include "hosts/headless/headless_host.h"
#include "pc/frame.h"
#include "pc/machine.h"
#include "pc/retrace.h"

namespace qorart {

namespace {

// The screen at every 1/100 s of the GIF's own rate on the virtual clock, as the clock passes
// it, into the recording: a change drawn between two looks is seen at the next.
class RecordingHost final : public pc::HeadlessHost {
 public:
  RecordingHost(const std::string& path) : HeadlessHost({}, std::nullopt), path_(path) {}

  void IdleUntil(std::uint64_t deadline_us) override {
    if (!gif_.is_open() && error_.empty()) {
      // The first byte on its way: the display has begun.
      Look();
      if (!gif_.Open(path_, screen_, now_us(), error_, pc::GifRecording::Target::kFileMadeForIt))
        return HeadlessHost::IdleUntil(deadline_us);
      next_look_us_ = now_us() + kLookUs;
    }
    while (gif_.is_open() && next_look_us_ <= deadline_us) {
      HeadlessHost::IdleUntil(next_look_us_);
      Look();
      gif_.Add(screen_, next_look_us_);
      next_look_us_ += kLookUs;
    }
    HeadlessHost::IdleUntil(deadline_us);
  }

  bool Finish(std::string& error) {
    if (!error_.empty()) {
      error = error_;
      return false;
    }
    if (!gif_.is_open()) {
      // A piece with nothing paced (no byte at all): its one screen.
      Look();
      if (!gif_.Open(path_, screen_, now_us(), error, pc::GifRecording::Target::kFileMadeForIt))
        return false;
    }
    Look();
    gif_.Add(screen_, now_us());
    return gif_.Close(now_us(), error);
  }

 private:
  static constexpr std::uint64_t kLookUs = pc::GifRecording::kFrameCs * 10'000 / 2;
  void Look() {
    pc::ComposeIndexed(machine_->ViewAfterOutput().vga(), pc::Retrace::FrameAt(now_us()), screen_);
  }

  std::string path_;
  pc::GifRecording gif_;
  pc::IndexedImage screen_;
  std::uint64_t next_look_us_ = 0;
  std::string error_;
};

}  // namespace

bool WriteAnimation(const std::string& path, std::span<const std::uint8_t> piece,
                    const DisplayOptions& options, std::string& error) {
  RecordingHost host(path);
  pc::Pc machine(host, "qorview", pc::Pc::kDefaultHeapBytes, options.settings);
  DisplayOptions display = options;
  display.is_whole = false;
  ShowDisplay(machine, piece, display);
  return host.Finish(error);
}

}  // namespace qorart
