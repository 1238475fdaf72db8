#pragma once
// Pictures on their way to the terminal: what is sent of each new frame, and how fast.
//
// Each picture goes out after the curses drawing of its moment, on a descriptor of the terminal of
// its own that never blocks, so a slow link (a modem, SSH across the world) never makes the PC
// wait: what the terminal does not take yet stays queued here and is written as it drains. Behind
// each picture goes a status request (ESC [ 5 n), whose reply (ESC [ 0 n) comes only once the
// terminal has read everything before it; no new picture goes out before that reply, nor within
// 1/30 s of the last. Frames that come meanwhile are never queued: when the terminal is ready
// the host composes the newest, so the picture never falls behind by more than one. A terminal
// that gives no reply within a second is taken to have had the picture.
//
// Of a frame that follows the one on the terminal at the same size and place, sixel sends only the
// band of rows between the first and the last changed, from the top of the cell row it begins in;
// kitty graphics replace the image (terminal_picture.h says why). Anything else goes out whole.

#include <cstdint>
#include <string>
#include <string_view>

#include "hosts/terminal/graphics_probe.h"
#include "hosts/terminal/terminal_picture.h"
#include "pc/frame.h"

namespace pc {

class TerminalGraphics {
 public:
  static constexpr std::uint64_t kNoWake = UINT64_MAX;
  static constexpr std::uint64_t kPictureIntervalUs = 1'000'000 / 30;
  static constexpr std::uint64_t kReplyTimeoutUs = 1'000'000;
  // The request sent behind each picture, and the terminal's reply to it.
  static constexpr std::string_view kStatusRequest = "\x1b[5n";
  static constexpr std::string_view kStatusReply = "\x1b[0n";

  explicit TerminalGraphics(GraphicsKind kind) : kind_(kind) {}
  ~TerminalGraphics();
  TerminalGraphics(const TerminalGraphics&) = delete;
  TerminalGraphics& operator=(const TerminalGraphics&) = delete;

  // Opens the terminal's own descriptor for pictures.
  bool Open(std::string& error);

  GraphicsKind kind() const { return kind_; }
  int fd() const { return fd_; }

  // Whether a new picture may go out now.
  bool IsReady(std::uint64_t now_us) const;
  // When IsReady may become true by time alone (the reply's arrival is input and wakes the host
  // itself); kNoWake while bytes are queued, which wait for the terminal to take them.
  std::uint64_t ReadyAtUs() const;

  // The next picture goes out whole (the screen was cleared, the layout changed).
  void Invalidate() { is_whole_due_ = true; }
  // Sends what changed of `frame` at `placement`; nothing when nothing did.
  void Show(const Image& frame, const PicturePlacement& placement, std::uint64_t now_us);
  bool has_queued() const { return queued_at_ < queued_.size(); }
  // Writes what the terminal takes of the queued bytes without waiting.
  void Pump();
  // The terminal's reply to the status request came.
  void TakeReply() { is_reply_awaited_ = false; }
  // Before the terminal is handed back: a picture cut short is ended, the pictures taken off
  // (kitty's outlive the screen they were put on).
  void Leave();

  std::uint64_t bytes_sent() const { return bytes_sent_; }

 private:
  void Queue(std::string_view bytes);

  GraphicsKind kind_;
  int fd_ = -1;
  SixelEncoder sixel_;
  Image sent_;      // the frame on the terminal, at its own size
  Image enlarged_;  // the frame being sent, enlarged
  PicturePlacement placement_;
  bool is_whole_due_ = true;
  std::string queued_;
  std::size_t queued_at_ = 0;
  std::string picture_;
  int kitty_image_ = 2;  // the kitty image on the terminal, 1 or 2
  bool is_reply_awaited_ = false;
  std::uint64_t sent_at_us_ = 0;
  bool has_sent_ = false;
  std::uint64_t bytes_sent_ = 0;
};

}  // namespace pc
