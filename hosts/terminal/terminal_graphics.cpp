// Pictures on their way to the terminal (terminal_graphics.h).

#include "hosts/terminal/terminal_graphics.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pc {

namespace {

constexpr int kSixelRows = 6;  // pixel rows of one line of sixels
constexpr int kLeaveWaitMs = 200;

void AppendCursorTo(int line, int column, std::string& out) {
  out += "\x1b[" + std::to_string(line + 1) + ";" + std::to_string(column + 1) + "H";
}

}  // namespace

TerminalGraphics::~TerminalGraphics() {
  if (fd_ >= 0) close(fd_);
}

bool TerminalGraphics::Open(std::string& error) {
  fd_ = open("/dev/tty", O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) {
    error = std::string("cannot open the terminal for pictures (/dev/tty: ") +
            std::strerror(errno) + ")";
    return false;
  }
  return true;
}

bool TerminalGraphics::IsReady(std::uint64_t now_us) const {
  if (has_queued()) return false;
  if (!has_sent_) return true;
  if (is_reply_awaited_ && now_us < sent_at_us_ + kReplyTimeoutUs) return false;
  return now_us >= sent_at_us_ + kPictureIntervalUs;
}

std::uint64_t TerminalGraphics::ReadyAtUs() const {
  if (has_queued()) return kNoWake;
  if (!has_sent_) return 0;
  return is_reply_awaited_ ? sent_at_us_ + kReplyTimeoutUs : sent_at_us_ + kPictureIntervalUs;
}

void TerminalGraphics::Show(const Image& frame, const PicturePlacement& placement,
                            std::uint64_t now_us) {
  if (placement.scale < 1) return;
  const bool is_whole = is_whole_due_ || placement != placement_ || frame.width != sent_.width ||
                        frame.height != sent_.height;
  const RowBand band = is_whole ? RowBand{0, frame.height} : ChangedRows(frame, sent_);
  if (band.empty()) return;
  const int scale = placement.scale;
  EnlargeImage(frame, scale, enlarged_);
  int first = band.first * scale;
  int end = band.end * scale;
  picture_.clear();
  picture_ +=
      "\x1b"
      "7";  // the cursor as curses left it, put back after
  if (kind_ == GraphicsKind::kSixel) {
    // From the top of the cell row the band begins in, in whole lines of sixels.
    first -= first % placement.cell_height;
    end = std::min(enlarged_.height,
                   first + (end - first + kSixelRows - 1) / kSixelRows * kSixelRows);
    AppendCursorTo(placement.line + first / placement.cell_height, placement.column, picture_);
    if (!sixel_.Encode(enlarged_, first, end, picture_)) return;
  } else {
    // The new image over the old, then the old away.
    const int old_image = kitty_image_;
    kitty_image_ = old_image == 1 ? 2 : 1;
    if (is_whole) picture_ += KittyClear();
    AppendCursorTo(placement.line, placement.column, picture_);
    KittyPlace(enlarged_, kitty_image_, picture_);
    if (!is_whole) KittyDelete(old_image, picture_);
  }
  picture_ +=
      "\x1b"
      "8";
  picture_ += kStatusRequest;
  Queue(picture_);
  sent_ = frame;
  placement_ = placement;
  is_whole_due_ = false;
  has_sent_ = true;
  sent_at_us_ = now_us;
  is_reply_awaited_ = true;
}

void TerminalGraphics::Queue(std::string_view bytes) {
  if (!has_queued()) {
    queued_.clear();
    queued_at_ = 0;
  }
  queued_ += bytes;
  Pump();
}

void TerminalGraphics::Pump() {
  while (has_queued()) {
    const ssize_t n = write(fd_, queued_.data() + queued_at_, queued_.size() - queued_at_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {
      // The terminal has gone; the host hears of it from its input.
      queued_.clear();
      queued_at_ = 0;
      return;
    }
    queued_at_ += static_cast<std::size_t>(n);
    bytes_sent_ += static_cast<std::uint64_t>(n);
  }
}

void TerminalGraphics::Leave() {
  if (fd_ < 0) return;
  // A picture cut short ends at a string terminator, so the terminal reads what follows as text.
  std::string last;
  if (has_queued()) last = "\x1b\\";
  if (kind_ == GraphicsKind::kKitty && has_sent_) last += KittyClear();
  queued_.clear();
  queued_at_ = 0;
  queued_ = last;
  for (int tries = 0; has_queued() && tries < 10; ++tries) {
    Pump();
    if (!has_queued()) break;
    pollfd out{fd_, POLLOUT, 0};
    poll(&out, 1, kLeaveWaitMs / 10);
  }
  queued_.clear();
  queued_at_ = 0;
  is_whole_due_ = true;
  has_sent_ = false;
  is_reply_awaited_ = false;
}

}  // namespace pc
