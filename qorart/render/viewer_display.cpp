#include "qorart/render/viewer_display.h"

#include <string>

#include "pc/machine.h"
#include "pc/registers.h"

namespace qorart {

namespace {

constexpr std::uint8_t kEndOfText = 26;
// The viewer's prompt and its colours.
constexpr std::string_view kPrompt = "[\xFE]Press Any Key to Continue[\xFE]";
constexpr std::uint8_t kPromptAttribute = 0x08;
// The run-time library's attribute when the display starts: the menu's last colour, red.
constexpr std::uint8_t kDisplayAttribute = 0x04;
constexpr std::uint16_t kHiddenCursor = 0x0900;

void VideoBios(pc::Pc& pc, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0) {
  pc::Registers r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  pc.Int10(r);
}

std::uint8_t CurrentMode(pc::Pc& pc) {
  pc::Registers r;
  r.ax = 0x0F00;
  pc.Int10(r);
  return r.al();
}

// The 50-line switch as the viewer makes it: 400 scan lines, the mode set again, the 8x8 font,
// the cursor in the font's own lines, the underline location.
void SetFiftyLines(pc::Pc& pc) {
  VideoBios(pc, 0x0500);
  VideoBios(pc, 0x1202, 0x0030);
  VideoBios(pc, CurrentMode(pc));
  VideoBios(pc, 0x1112, 0x0000);
  pc::BiosVideoData& bios = pc.vga().bios();
  bios.video_control |= 0x01;
  VideoBios(pc, 0x0100, 0, 0x0600);
  bios.video_control &= static_cast<std::uint8_t>(~0x01);
  pc.Out(0x3D4, 0x14);
  pc.Out(0x3D5, 0x19);
  VideoBios(pc, 0x0500);
}

void SendPiece(pc::Pc& pc, std::span<const std::uint8_t> piece, bool is_lf_as_crlf) {
  // The first byte always goes; then the display stops at the end or before a 26.
  std::size_t i = 0;
  std::uint8_t previous = 0;
  do {
    std::uint8_t c = i < piece.size() ? piece[i] : kEndOfText;
    if (is_lf_as_crlf && c == '\n' && previous != '\r') pc.DosPutChar('\r');
    pc.DosPutChar(c);
    previous = c;
    ++i;
  } while (i < piece.size() && piece[i] != kEndOfText);
}

void WritePrompt(pc::Pc& pc, bool is_fifty_lines) {
  pc::TextWriter& text = pc.text();
  if (!is_fifty_lines) {
    text.attribute = kDisplayAttribute;
    text.MoveCursor(25, 25);
    text.Write(kPrompt);
    auto row = pc.vga().visible_text().subspan(24 * 160, 160);
    for (std::size_t c = 1; c < row.size(); c += 2) row[c] = kPromptAttribute;
  } else {
    text.attribute = kPromptAttribute;
    text.Write(std::string(24, ' ') + std::string(kPrompt));
  }
}

}  // namespace

void ShowDisplay(pc::Pc& pc, std::span<const std::uint8_t> piece, const DisplayOptions& options,
                 pc::TextHistory::Follower* follower) {
  // The catalogue's clear and the menu's hidden cursor, in the colour found at start.
  pc.text().attribute = 0x07;
  pc.text().ClearWindow();
  VideoBios(pc, 0x0100, 0, kHiddenCursor);
  // The display.
  if (options.is_fifty_lines) SetFiftyLines(pc);
  VideoBios(pc, 0x0100, 0, kHiddenCursor);
  pc.text().attribute = kDisplayAttribute;
  pc.text().ClearWindow();
  if (follower != nullptr) pc.FollowHistory(follower);
  SendPiece(pc, piece, options.is_lf_as_crlf);
  if (follower != nullptr) pc.FollowHistory(nullptr);
  if (!options.is_whole) WritePrompt(pc, options.is_fifty_lines);
}

}  // namespace qorart
