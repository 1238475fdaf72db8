#include "qorart/render/viewer_display.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "pc/machine.h"
#include "pc/registers.h"
#include "pc/text_history.h"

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

bool IsEmptyRow(std::span<const std::uint8_t> row) {
  for (std::size_t c = 0; c < row.size(); c += 2)
    if ((row[c] != ' ' && row[c] != 0) || (row[c + 1] & 0xF0) != 0) return false;
  return true;
}

// The history and the screen as one tall picture, trailing empty rows left out.
pc::Image ComposeWhole(pc::Pc& pc) {
  const pc::Vga& live = pc.vga();
  const pc::TextHistory& history = pc.history();
  std::vector<std::uint8_t> cells = history.Bytes();
  auto screen = live.visible_text();
  cells.insert(cells.end(), screen.begin(), screen.end());
  std::size_t rows = cells.size() / pc::TextHistory::kRowBytes;
  while (rows > 1 && IsEmptyRow(std::span(cells).subspan((rows - 1) * pc::TextHistory::kRowBytes,
                                                         pc::TextHistory::kRowBytes)))
    --rows;

  const int screen_rows = live.text_rows();
  pc::Vga block = live;
  block.set_history(nullptr);
  block.crtc().cursor_start = 0x20;  // no cursor in the picture of a whole piece
  pc::Image whole;
  whole.width = 0;
  for (std::size_t first = 0; first < rows; first += static_cast<std::size_t>(screen_rows)) {
    std::size_t count = std::min(rows - first, static_cast<std::size_t>(screen_rows));
    auto page = block.visible_text();
    std::fill(page.begin(), page.end(), 0);
    std::memcpy(page.data(), cells.data() + first * pc::TextHistory::kRowBytes,
                count * pc::TextHistory::kRowBytes);
    pc::Image part = pc::ComposeFrame(block, pc.frame_number());
    if (whole.width == 0) {
      whole.width = part.width;
      whole.height = 0;
    }
    const std::size_t line_bytes = static_cast<std::size_t>(part.width) * 3;
    const std::size_t lines = count * static_cast<std::size_t>(part.height / screen_rows);
    whole.rgb.insert(whole.rgb.end(), part.rgb.begin(),
                     part.rgb.begin() + static_cast<std::ptrdiff_t>(lines * line_bytes));
    whole.height += static_cast<int>(lines);
  }
  return whole;
}

}  // namespace

pc::Image RenderDisplay(std::span<const std::uint8_t> piece, const DisplayOptions& options) {
  pc::HeadlessHost host({}, std::nullopt);
  pc::Pc pc(host, "qorview");
  // The catalogue's clear and the menu's hidden cursor, in the colour found at start.
  pc.text().attribute = 0x07;
  pc.text().ClearWindow();
  VideoBios(pc, 0x0100, 0, kHiddenCursor);
  // The display.
  if (options.is_fifty_lines) SetFiftyLines(pc);
  VideoBios(pc, 0x0100, 0, kHiddenCursor);
  pc.text().attribute = kDisplayAttribute;
  pc.text().ClearWindow();
  SendPiece(pc, piece, options.is_lf_as_crlf);
  if (options.is_whole) return ComposeWhole(pc);
  WritePrompt(pc, options.is_fifty_lines);
  return pc::ComposeFrame(pc.vga(), pc.frame_number());
}

}  // namespace qorart
