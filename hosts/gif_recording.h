#pragma once
// An animated GIF of the screen as it changes, written as it goes (giflib): the frames come with
// their times on the machine's clock, each is written as the rectangle that changed since the one
// before (the rest kept), and its delay is the time until the next change, so the animation keeps
// the machine's timing to within its hundredths of a second however many frames came between.
//
// Bounds: a GIF frame lasts at least kFrameCs hundredths of a second (changes that come faster,
// such as each character at a modem's speed, are taken together at that rate: at most 50 frames
// a second, which GIF players honour; shorter delays many of them slow down to a tenth); and a
// recording ends after kMostFrames frames (ten minutes at that rate), the last screen kept. The
// colours are the first frame's; a frame whose colours differ (a fade) carries its own. A
// recording keeps the size of its first frame: a screen of another size (the 320x200 picture
// after a recording begun on the text screen) is left out until the size is back.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pc/frame.h"

struct GifFileType;

namespace pc {

class GifRecording {
 public:
  static constexpr std::uint64_t kFrameCs = 2;
  static constexpr std::size_t kMostFrames = 30'000;

  GifRecording() = default;
  ~GifRecording();
  GifRecording(const GifRecording&) = delete;
  GifRecording& operator=(const GifRecording&) = delete;

  // Where Open writes.
  enum class Target {
    kNewFile,        // a file made at the path (or emptied there), for its user alone
    kFileMadeForIt,  // a file the caller made beforehand (a temporary): emptied, never made
                     // anew, so that one removed meanwhile (the process ending) stays removed
  };
  // Starts a recording at `path` whose first frame is `first`, shown from `time_us`.
  bool Open(const std::string& path, const IndexedImage& first, std::uint64_t time_us,
            std::string& error, Target target = Target::kNewFile);
  bool is_open() const { return gif_ != nullptr; }
  // The screen as it is at `time_us` (not before the last one given): a frame when it differs
  // from the last written and the last has had its time; else nothing.
  void Add(const IndexedImage& screen, std::uint64_t time_us);
  // The last frame, shown until `time_us`, and the end of the file. False, with the reason in
  // `error`, when something could not be written.
  bool Close(std::uint64_t time_us, std::string& error);
  // Frames written so far (the one waiting for its delay included).
  std::size_t frames() const { return frames_; }
  bool is_full() const { return frames_ >= kMostFrames; }

 private:
  // Writes the waiting frame with the delay up to `time_cs`, in centiseconds since the start.
  bool WritePending(std::uint64_t time_cs);

  // The file the recording is written to, through giflib's write hook; this class closes it.
  std::FILE* file_ = nullptr;
  GifFileType* gif_ = nullptr;
  int width_ = 0, height_ = 0;
  std::vector<Rgb8> colours_;   // the global colour table's
  IndexedImage shown_;          // what a player shows once the waiting frame is drawn
  IndexedImage latest_;         // the last screen given, not yet written
  bool is_latest_new_ = false;  // it differs from shown_
  // The frame waiting for its delay: its rectangle, dots and colours, and when it began.
  int left_ = 0, top_ = 0, w_ = 0, h_ = 0;
  std::vector<std::uint8_t> pending_;
  std::vector<Rgb8> pending_colours_;
  std::uint64_t pending_start_cs_ = 0;
  std::uint64_t start_us_ = 0;
  std::size_t frames_ = 0;
  bool is_written_ = true;
};

}  // namespace pc
