// An animated GIF of the screen as it changes (gif_recording.h).
#include "hosts/gif_recording.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace pc {

namespace {

// A colour table of `colours`, padded with black to the power of two a GIF table is.
ColorMapObject* MakeTable(const std::vector<Rgb8>& colours) {
  // Doubles from 2 until the colours fit: 16 colours give 16 entries, 17 give 32. It stops at 256,
  // the most a GIF table holds, and colours beyond that are left out.
  int size = 2;
  while (size < static_cast<int>(colours.size()) && size < 256) size *= 2;
  std::vector<GifColorType> entries(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < colours.size() && i < entries.size(); ++i)
    entries[i] = {colours[i].red, colours[i].green, colours[i].blue};
  // giflib copies the entries, so the local vector may go; the caller frees the table with
  // GifFreeMapObject.
  return GifMakeMapObject(size, entries.data());
}

// giflib's account of an error, or a plain one where it has none.
std::string Reason(int code) {
  const char* text = GifErrorString(code);
  return text != nullptr ? text : "a write failed";
}

// giflib's write hook: the bytes into the recording's file.
int WriteToFile(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* file = static_cast<std::FILE*>(gif->UserData);
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<std::size_t>(length), file));
}

}  // namespace

GifRecording::~GifRecording() {
  // Reached with an open recording only when Close was not called; the waiting frame is then not
  // written. giflib is closed before the file because it writes its last bytes through the hook.
  if (gif_ != nullptr) {
    int error = 0;
    EGifCloseFile(gif_, &error);
  }
  if (file_ != nullptr) std::fclose(file_);
}

bool GifRecording::Open(const std::string& path, const IndexedImage& first, std::uint64_t time_us,
                        std::string& error, Target target) {
  // Without O_CREAT the open fails when the file is gone, which is what keeps a removed temporary
  // from coming back.
  const int flags = O_WRONLY | O_TRUNC | O_CLOEXEC | (target == Target::kNewFile ? O_CREAT : 0);
  const int fd = open(path.c_str(), flags, S_IRUSR | S_IWUSR);
  file_ = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  if (file_ == nullptr) {
    // When fdopen fails the descriptor still belongs to this method and would leak if not closed
    // here.
    if (fd >= 0) close(fd);
    error = "cannot write '" + path + "': " + Reason(E_GIF_ERR_OPEN_FAILED);
    return false;
  }
  int code = 0;
  gif_ = EGifOpen(file_, WriteToFile, &code);
  if (gif_ == nullptr) {
    std::fclose(file_);
    file_ = nullptr;
    error = "cannot write '" + path + "': " + Reason(code);
    return false;
  }
  // The delays are stored in graphics control extensions, which belong to GIF89a and not to the
  // older version.
  EGifSetGifVersion(gif_, true);
  width_ = first.width;
  height_ = first.height;
  colours_ = first.palette;
  ColorMapObject* table = MakeTable(colours_);
  const bool ok = EGifPutScreenDesc(gif_, width_, height_, 8, 0, table) == GIF_OK;
  GifFreeMapObject(table);
  if (!ok) {
    error = "cannot write '" + path + "': " + Reason(gif_->Error);
    return false;
  }
  start_us_ = time_us;
  shown_ = first;
  latest_ = first;
  left_ = top_ = 0;
  w_ = width_;
  h_ = height_;
  // The first frame covers the whole screen and is not written yet: its delay is known only when
  // the next change comes or the recording closes.
  pending_ = first.dots;
  pending_colours_ = first.palette;
  pending_start_cs_ = 0;
  frames_ = 1;
  return true;
}

void GifRecording::Add(const IndexedImage& screen, std::uint64_t time_us) {
  if (gif_ == nullptr || screen.width != width_ || screen.height != height_) return;
  latest_.dots = screen.dots;
  latest_.palette = screen.palette;
  // The comparison is with the last frame taken, not the last screen given, so a change undone
  // before its turn leaves no frame.
  is_latest_new_ = latest_.dots != shown_.dots || latest_.palette != shown_.palette;
  // Time is counted from the start of the recording and not from the previous frame, so rounding
  // does not add up: 1,234,567 us after the start is 123.
  const std::uint64_t now_cs = (time_us - start_us_) / 10'000;
  // A screen turned away here for coming too soon stays in latest_, where Close can still pick it
  // up.
  if (!is_latest_new_ || is_full() || now_cs < pending_start_cs_ + kFrameCs) return;
  // The waiting frame must go out before its rectangle, dots and colours are replaced below; its
  // delay ends at the moment the new one begins.
  if (!WritePending(now_cs)) return;
  // The rectangle that changed since what a player shows now.
  int left = width_, top = height_, right = -1, bottom = -1;
  // Dots outside the rectangle keep the colours they were drawn with, so a new palette needs the
  // whole screen drawn again.
  const bool is_recoloured = latest_.palette != shown_.palette;
  for (int y = 0; y < height_; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    for (int x = 0; x < width_; ++x) {
      if (!is_recoloured && latest_.dots[row + static_cast<std::size_t>(x)] ==
                                shown_.dots[row + static_cast<std::size_t>(x)])
        continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  left_ = left;
  top_ = top;
  // Both edges are included: columns 10 to 17 make a width of 8.
  w_ = right - left + 1;
  h_ = bottom - top + 1;
  pending_.clear();
  for (int y = top; y <= bottom; ++y) {
    const auto* row = latest_.dots.data() + static_cast<std::size_t>(y) * width_ + left;
    pending_.insert(pending_.end(), row, row + w_);
  }
  pending_colours_ = latest_.palette;
  pending_start_cs_ = now_cs;
  shown_.dots = latest_.dots;
  shown_.palette = latest_.palette;
  is_latest_new_ = false;
  ++frames_;
}

bool GifRecording::WritePending(std::uint64_t time_cs) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;  // the frame stays under the next one's rectangle
  control.UserInputFlag = false;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  // The delay field has 16 bits, so a longer wait is cut to 65,535 hundredths, about 11 minutes.
  control.DelayTime = static_cast<int>(std::min<std::uint64_t>(time_cs - pending_start_cs_, 65535));
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  // Without a table of its own the frame uses the global one written in Open.
  ColorMapObject* table = pending_colours_ != colours_ ? MakeTable(pending_colours_) : nullptr;
  // The control extension applies to the image that follows it, so it has to be written first.
  bool ok = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
                GIF_OK &&
            EGifPutImageDesc(gif_, left_, top_, w_, h_, false, table) == GIF_OK;
  if (table != nullptr) GifFreeMapObject(table);
  for (int y = 0; ok && y < h_; ++y) {
    ok = EGifPutLine(gif_, pending_.data() + static_cast<std::size_t>(y) * w_, w_) == GIF_OK;
  }
  // Not set back afterwards, so Close reports the failure even when later writes succeed.
  if (!ok) is_written_ = false;
  return ok;
}

bool GifRecording::Close(std::uint64_t time_us, std::string& error) {
  if (gif_ == nullptr) {
    error = "no recording";
    return false;
  }
  const std::uint64_t end_cs = (time_us - start_us_) / 10'000;
  // The last change, when it came after the waiting frame's time, is a frame of its own.
  if (is_latest_new_ && !is_full()) {
    // A copy, because Add assigns to latest_ while it reads its argument.
    const IndexedImage last = latest_;
    // The time is moved on far enough for Add to accept the frame: with the waiting frame begun at
    // 100 and the end at 101, it is given 102.
    Add(last, start_us_ + std::max(end_cs, pending_start_cs_ + kFrameCs) * 10'000);
  }
  // If Add has just taken a frame, pending_start_cs_ has moved on, so that last frame also gets at
  // least kFrameCs.
  bool ok = WritePending(std::max(end_cs, pending_start_cs_ + kFrameCs));
  int code = 0;
  if (EGifCloseFile(gif_, &code) != GIF_OK) ok = false;
  // Cleared so that the destructor does not close it again; the same goes for file_ below.
  gif_ = nullptr;
  if (std::fclose(file_) != 0) ok = false;
  file_ = nullptr;
  if (!ok || !is_written_) {
    error = "the GIF could not be written in full: " + Reason(code);
    return false;
  }
  return true;
}

}  // namespace pc
