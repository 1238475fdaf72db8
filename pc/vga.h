#pragma once
// The VGA adapter and its BIOS (INT 10h), with the BIOS data area fields they share.
//
// Memory: segment 0xA000 holds the mode 0x13 frame buffer (64,000 bytes shown, one palette index
// per pixel); segment 0xB800 holds text screen memory (character, attribute per cell, 80 columns,
// 25 or 50 rows, pages of 4 KB or 8 KB).
// Ports: 0x3C0/0x3C1 attribute controller, 0x3C7/0x3C8/0x3C9 DAC, 0x3CC miscellaneous output
// (bit 0 = 1: colour, so the status register is at 0x3DA), 0x3D4/0x3D5 CRT controller (cursor
// shape 0x0A/0x0B, start address 0x0C/0x0D, cursor location 0x0E/0x0F, underline 0x14), 0x3DA
// input status (retrace.h).
// BIOS video services, by AH: 00h mode set, 01h cursor shape, 02h/03h cursor position, 05h page,
// 06h scroll up, 09h character and attribute, 0Eh teletype, 0Fh current mode, 10h AX=1003h blink
// or bright backgrounds, 11h/12h font and scan lines (AX=1112h 8x8 font, AX=1202h BL=30h 400 scan
// lines).

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "pc/attribute.h"
#include "pc/dac.h"
#include "pc/registers.h"
#include "pc/text_history.h"
#include "pc/text_memory.h"

namespace pc {

// The BIOS data area fields the video BIOS and the programs use (segment 0x40).
struct BiosVideoData {
  std::uint8_t video_mode = 3;            // 0x49
  std::uint16_t columns = 80;             // 0x4A
  std::uint16_t page_size = 4096;         // 0x4C
  std::uint16_t page_offset = 0;          // 0x4E: start of the active page in B800
  std::array<std::uint8_t, 16> cursor{};  // 0x50: column, row (0-based) of pages 0 to 7
  std::uint8_t cursor_end = 7;            // 0x60: cursor shape as the program set it
  std::uint8_t cursor_start = 6;          // 0x61
  std::uint8_t active_page = 0;           // 0x62
  std::uint8_t rows_minus_one = 24;       // 0x84: text rows less one
  std::uint16_t char_height = 16;         // 0x85: scan lines per character
  std::uint8_t video_control = 0;         // 0x87: bit 0 set = no cursor emulation

  std::uint8_t cursor_column(int page = 0) const { return cursor[2 * (page & 7)]; }
  std::uint8_t cursor_row(int page = 0) const { return cursor[2 * (page & 7) + 1]; }
  bool is_cursor_emulation_off() const { return (video_control & 0x01) != 0; }
};

// The CRT controller registers the screen picture depends on.
struct CrtController {
  std::uint8_t index = 0;
  std::uint8_t cursor_start = 0x0D;   // 0x0A: first scan line; bit 5 hides the cursor
  std::uint8_t cursor_end = 0x0E;     // 0x0B: last scan line
  std::uint16_t start_address = 0;    // 0x0C/0x0D: first cell shown, in words
  std::uint16_t cursor_location = 0;  // 0x0E/0x0F: cell of the cursor, in words
  std::uint8_t underline = 0x1F;      // 0x14

  // No cursor: bit 5 of the start register, or a start line below the end line.
  bool is_cursor_hidden() const {
    return (cursor_start & 0x20) != 0 || (cursor_start & 0x1F) > (cursor_end & 0x1F);
  }
};

class Vga {
 public:
  static constexpr int kFrameWidth = 320;
  static constexpr int kFrameHeight = 200;
  static constexpr int kFrameBytes = kFrameWidth * kFrameHeight;
  static constexpr int kTextColumns = 80;

  Vga();

  // Hardware.
  Dac& dac() { return dac_; }
  const Dac& dac() const { return dac_; }
  AttributeController& attribute() { return attribute_; }
  const AttributeController& attribute() const { return attribute_; }
  CrtController& crtc() { return crtc_; }
  const CrtController& crtc() const { return crtc_; }
  BiosVideoData& bios() { return bios_; }
  const BiosVideoData& bios() const { return bios_; }

  // Segment 0xA000: the 64 KB window; offsets wrap at 16 bits.
  std::span<std::uint8_t, 65536> frame_buffer() { return frame_buffer_; }
  std::span<const std::uint8_t, 65536> frame_buffer() const { return frame_buffer_; }
  // Segment 0xB800: 32 KB of text memory, up to date, valid until the next change of it (a look
  // to read leaves the rows of a scrolling page where they live; one that may write brings them
  // back to screen memory until the next scroll).
  std::span<std::uint8_t, 32768> text_memory() { return text_.WholeToWrite(); }
  std::span<const std::uint8_t, 32768> text_memory() const { return text_.Whole(); }

  bool is_graphics_mode() const { return bios_.video_mode == 0x13; }
  int text_rows() const { return bios_.rows_minus_one + 1; }
  // The cells of the page being shown (rows x 80 x 2 bytes), valid as text_memory() is.
  std::span<const std::uint8_t> visible_text() const;
  std::span<std::uint8_t> visible_text();

  // Port access for the VGA's ports; other ports read 0xFF.
  void Out(std::uint16_t port, std::uint8_t value);
  std::uint8_t In(std::uint16_t port);

  // INT 10h.
  void Int10(Registers& r);

  // The BIOS services INT 10h dispatches to, by name.
  // AL: the mode, with bit 7 set to keep screen memory as it is.
  void SetMode(std::uint8_t al);
  void SetCursorShape(std::uint8_t start, std::uint8_t end);
  // Inline: the console driver and the run-time library's text output move the cursor often.
  void SetCursorPosition(int page, int column, int row) {  // 0-based
    bios_.cursor[2 * (page & 7)] = static_cast<std::uint8_t>(column);
    bios_.cursor[2 * (page & 7) + 1] = static_cast<std::uint8_t>(row);
    SyncCursorLocation();
  }
  void SelectPage(int page);
  // Scrolls the window (0-based, inclusive) up by `lines` (0 = blank it), filling with `attribute`.
  void ScrollUp(int lines, std::uint8_t attribute, int top, int left, int bottom, int right);
  void WriteCharacter(int page, std::uint8_t character, std::uint8_t attribute, int count);
  void Teletype(std::uint8_t character);
  void Load8x8Font();
  // AX=1003h: BL=1 attribute bit 7 blinks, BL=0 it is a bright background (in text modes).
  void SetBlink(bool on) {
    if (!is_graphics_mode()) attribute_.set_blink_enabled(on);
  }

  // For the console driver, whose glyphs and scrolls are most of what text memory sees.
  // The active page's cells as one block of text_rows() rows of bios().columns cells each, or
  // nullptr in graphics modes and when the page does not lie whole inside screen memory at
  // active page x page size (the driver then goes glyph by glyph through WriteCharacter). Valid
  // until the next scroll, mode or page change, or look at text_memory() or visible_text().
  // Inline: the driver asks for it on every write and after every scroll.
  [[gnu::always_inline]] std::uint8_t* ActivePageCells() {
    if (bios_.video_mode == 0x13) return nullptr;
    std::size_t start = static_cast<std::size_t>(bios_.active_page & 7) * bios_.page_size;
    std::size_t size = static_cast<std::size_t>(text_rows()) * bios_.columns * 2;
    if (start != bios_.page_offset || start + size > TextMemory::kBytes) return nullptr;
    return text_.Cells(start, size);
  }
  // The whole active page up by one row, as the driver scrolls text: the top row goes to the
  // history, the new last row is blank in `fill`. A page that runs past the end of screen memory
  // scrolls the BIOS way, wrapping around it.
  void ScrollActivePageUp(std::uint8_t fill);

  // The history that keeps the rows scrolled off the top of the shown screen (text_history.h);
  // none until the machine gives one, and none in a copy made for looking back.
  void set_history(TextHistory* history) { history_ = history; }
  const TextHistory* history() const { return history_; }
  // The whole shown screen was blanked: the history starts anew.
  void StartHistoryAnew() {
    if (history_ != nullptr) history_->Clear();
  }

  // Called at every mode set with the mode number, for the trace.
  std::function<void(std::uint8_t)> on_mode_set;
  // Reads the input status register (the retrace unit lives with the machine clock).
  std::function<std::uint8_t()> read_status;

 private:
  void SyncCursorLocation() {
    int page = bios_.active_page;
    crtc_.cursor_location = static_cast<std::uint16_t>((page * bios_.page_size) / 2 +
                                                       bios_.cursor_row(page) * bios_.columns +
                                                       bios_.cursor_column(page));
  }
  // Where a cell of a page lives now; offsets wrap around the end of screen memory.
  std::size_t CellOffset(int page, int column, int row) const {
    return (static_cast<std::size_t>(page & 7) * bios_.page_size +
            (static_cast<std::size_t>(row) * bios_.columns + static_cast<std::size_t>(column)) *
                2) %
           TextMemory::kBytes;
  }
  std::uint8_t* Cell(int page, int column, int row) {
    return text_.Cells(CellOffset(page, column, row), 2);
  }
  void KeepRow(int page, int row);

  TextHistory* history_ = nullptr;
  Dac dac_;
  AttributeController attribute_;
  CrtController crtc_;
  BiosVideoData bios_;
  std::array<std::uint8_t, 65536> frame_buffer_{};
  TextMemory text_;
};

// The colours a mode set loads: the 64 EGA colours, then black.
std::array<Rgb6, Dac::kEntries> EgaRulePalette();

}  // namespace pc
