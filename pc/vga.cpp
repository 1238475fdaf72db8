#include "pc/vga.h"

#include <algorithm>
#include <cstring>

namespace pc {

std::array<Rgb6, Dac::kEntries> EgaRulePalette() {
  std::array<Rgb6, Dac::kEntries> p{};
  for (int i = 0; i < 64; ++i) {
    auto bit = [i](int b) { return (i >> b) & 1; };
    p[i] = Rgb6{static_cast<std::uint8_t>(42 * bit(2) + 21 * bit(5)),
                static_cast<std::uint8_t>(42 * bit(1) + 21 * bit(4)),
                static_cast<std::uint8_t>(42 * bit(0) + 21 * bit(3))};
  }
  return p;
}

Vga::Vga() {
  SetMode(3);
}

namespace {

struct Range {
  std::size_t start;
  std::size_t size;
};

// Where the shown cells lie in screen memory: from the CRTC start address, as far as it goes.
Range VisibleRange(const Vga& vga) {
  std::size_t start = (static_cast<std::size_t>(vga.crtc().start_address) * 2) % TextMemory::kBytes;
  std::size_t size = static_cast<std::size_t>(vga.text_rows()) * Vga::kTextColumns * 2;
  return Range{std::min(start, TextMemory::kBytes - size), size};
}

}  // namespace

std::span<const std::uint8_t> Vga::visible_text() const {
  // Hosts look at the shown page between the scrolls of the same page: no settling needed.
  Range shown = VisibleRange(*this);
  return std::span<const std::uint8_t>(text_.CellsToRead(shown.start, shown.size), shown.size);
}

std::span<std::uint8_t> Vga::visible_text() {
  Range shown = VisibleRange(*this);
  return text_.WholeToWrite().subspan(shown.start, shown.size);
}

void Vga::SetMode(std::uint8_t al) {
  // The history hears of it while the screen is still the one it follows.
  StartHistoryAnew();
  bool keep_memory = (al & 0x80) != 0;
  std::uint8_t mode = al & 0x7F;
  if (mode == 2) mode = 3;  // the same screen in colour
  if (mode != 0x13) mode = 3;
  bios_.video_mode = mode;
  bios_.columns = mode == 0x13 ? 40 : 80;
  bios_.page_offset = 0;
  bios_.active_page = 0;
  bios_.cursor.fill(0);
  bios_.rows_minus_one = 24;
  bios_.char_height = mode == 0x13 ? 8 : 16;
  bios_.page_size = mode == 0x13 ? 0 : 4096;
  crtc_.start_address = 0;
  crtc_.underline = 0x1F;
  attribute_.Reset();
  if (mode == 0x13) attribute_.WritePort(0x10), attribute_.WritePort(0x41);
  dac_.Load(EgaRulePalette());
  if (!keep_memory) {
    if (mode == 0x13) {
      frame_buffer_.fill(0);
    } else {
      FillCells(text_.WholeToWrite().data(), TextMemory::kBytes, 0x20, 0x07);
    }
  }
  SetCursorShape(6, 7);
  SyncCursorLocation();
  if (on_mode_set) on_mode_set(mode);
}

void Vga::SetCursorShape(std::uint8_t start, std::uint8_t end) {
  bios_.cursor_start = start;
  bios_.cursor_end = end;
  std::uint8_t s = start & 0x3F, e = end & 0x1F;
  int h = bios_.char_height;
  if (!bios_.is_cursor_emulation_off() && h > 8 && (s & 0x20) == 0) {
    // The BIOS scales a shape given in 8-line units to the font: lines 0-7 stretch over the
    // cell, an end line past 7 means the last line of the cell.
    auto scale = [h](int v) { return v * h / 8; };
    int ns = s < 8 ? scale(s) : h - 1;
    int ne = e < 8 ? scale(e) + h / 8 - 1 : h - 1;
    s = static_cast<std::uint8_t>(std::min(ns, h - 1));
    e = static_cast<std::uint8_t>(std::min(ne, h - 1));
  }
  crtc_.cursor_start = s;
  crtc_.cursor_end = e;
}

void Vga::SelectPage(int page) {
  if (bios_.video_mode == 0x13) return;
  bios_.active_page = static_cast<std::uint8_t>(page & 7);
  bios_.page_offset = static_cast<std::uint16_t>(bios_.active_page * bios_.page_size);
  crtc_.start_address = static_cast<std::uint16_t>(bios_.page_offset / 2);
  SyncCursorLocation();
}

void Vga::ScrollUp(int lines, std::uint8_t attribute, int top, int left, int bottom, int right) {
  if (bios_.video_mode == 0x13) return;
  int rows = text_rows();
  int columns = bios_.columns;
  bottom = std::min(bottom, rows - 1);
  right = std::min(right, columns - 1);
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  if (lines <= 0 || lines > height) lines = height;
  int page = bios_.active_page;
  const bool is_whole_screen = top == 0 && left == 0 && right == columns - 1 && bottom == rows - 1;
  const std::size_t row_bytes = static_cast<std::size_t>(columns) * 2;
  const std::size_t page_start = CellOffset(page, 0, 0);
  const std::size_t page_bytes = row_bytes * static_cast<std::size_t>(rows);
  const bool is_in_one_piece = page_start + page_bytes <= TextMemory::kBytes;
  if (is_whole_screen && lines < height && is_in_one_piece) {
    // The rows that stay move by the page sliding down its block.
    text_.Slide(page_start, page_bytes);
    if (history_ != nullptr) {
      for (int row = 0; row < lines; ++row) KeepRow(page, row);
    }
    const std::size_t gone = row_bytes * static_cast<std::size_t>(lines);
    std::uint8_t* cells = text_.SlideDown(gone);
    FillCells(cells + page_bytes - gone, gone, 0x20, attribute);
    return;
  }
  // Rows leave the screen only from the top of a scroll over the whole width down to the last
  // row; a blanking of all of it is a clear.
  if (history_ != nullptr && is_whole_screen) {
    if (lines == height) {
      history_->Clear();
    } else {
      for (int row = 0; row < lines; ++row) KeepRow(page, row);
    }
  }
  const std::size_t width_bytes = static_cast<std::size_t>(right - left + 1) * 2;
  if (is_in_one_piece) {
    std::uint8_t* cells = text_.Cells(page_start, page_bytes);
    auto row_at = [&](int row) {
      return cells + (static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                      static_cast<std::size_t>(left)) *
                         2;
    };
    for (int row = top; row + lines <= bottom; ++row) {
      std::memmove(row_at(row), row_at(row + lines), width_bytes);
    }
    for (int row = bottom - lines + 1; row <= bottom; ++row) {
      FillCells(row_at(row), width_bytes, 0x20, attribute);
    }
    return;
  }
  // A page that runs past the end of screen memory goes on at its start, cell by cell.
  std::span<std::uint8_t, TextMemory::kBytes> memory = text_.WholeToWrite();
  for (int row = top; row + lines <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      std::size_t to = CellOffset(page, column, row), from = CellOffset(page, column, row + lines);
      memory[to] = memory[from];
      memory[to + 1] = memory[from + 1];
    }
  }
  for (int row = bottom - lines + 1; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      std::size_t at = CellOffset(page, column, row);
      memory[at] = 0x20;
      memory[at + 1] = attribute;
    }
  }
}

void Vga::ScrollActivePageUp(std::uint8_t fill) {
  if (bios_.video_mode == 0x13) return;
  // The rows of the active page move up from the page start at 0040:004E; the new last row is
  // blank in `fill`, blink and bright included.
  int rows = text_rows();
  std::size_t row_bytes = static_cast<std::size_t>(bios_.columns) * 2;
  std::size_t start = bios_.page_offset;
  std::size_t page_bytes = row_bytes * static_cast<std::size_t>(rows);
  if (start + page_bytes > TextMemory::kBytes) {
    // A page that runs past the end of screen memory: the BIOS scroll wraps around it.
    ScrollUp(1, fill, 0, 0, rows - 1, bios_.columns - 1);
    return;
  }
  if (page_bytes == 0) return;  // a page of no columns has nothing to move
  // They move by the page sliding down its block.
  std::uint8_t* rows_now = text_.Slide(start, page_bytes);
  if (history_ != nullptr) {
    // The top row, straight from the page as a rule; the history's row is 80 cells from where
    // the BIOS's page number says the page starts.
    bool is_top_row_whole =
        start == static_cast<std::size_t>(bios_.active_page & 7) * bios_.page_size &&
        page_bytes >= TextHistory::kRowBytes;
    if (is_top_row_whole) {
      history_->Push(
          std::span<const std::uint8_t, TextHistory::kRowBytes>(rows_now, TextHistory::kRowBytes));
    } else {
      KeepRow(bios_.active_page, 0);
    }
  }
  std::uint8_t* page = text_.SlideDown(row_bytes);
  FillCells(page + page_bytes - row_bytes, row_bytes, 0x20, fill);
}

void Vga::KeepRow(int page, int row) {
  constexpr std::size_t kRow = TextHistory::kRowBytes;
  std::size_t offset = CellOffset(page, 0, row);
  if (offset + kRow <= TextMemory::kBytes) {
    history_->Push(std::span<const std::uint8_t, kRow>(text_.CellsToRead(offset, kRow), kRow));
    return;
  }
  // A row that runs past the end of screen memory goes on at its start.
  std::array<std::uint8_t, kRow> cells;
  std::size_t first = TextMemory::kBytes - offset;
  std::memcpy(cells.data(), text_.CellsToRead(offset, first), first);
  std::memcpy(cells.data() + first, text_.CellsToRead(0, kRow - first), kRow - first);
  history_->Push(cells);
}

void Vga::WriteCharacter(int page, std::uint8_t character, std::uint8_t attribute, int count) {
  if (bios_.video_mode == 0x13 || count <= 0) return;
  std::size_t at = CellOffset(page, bios_.cursor_column(page), bios_.cursor_row(page));
  std::size_t left = static_cast<std::size_t>(count) * 2;
  // Cells past the end of screen memory go on at its start, over and over for a long count.
  while (left > 0) {
    std::size_t n = std::min(left, TextMemory::kBytes - at);
    FillCells(text_.Cells(at, n), n, character, attribute);
    left -= n;
    at = 0;
  }
}

void Vga::Teletype(std::uint8_t character) {
  int page = bios_.active_page;
  int column = bios_.cursor_column(page), row = bios_.cursor_row(page);
  int rows = text_rows();
  switch (character) {
    case 0x07:
      return;  // the beep: no speaker here
    case 0x08:
      if (column > 0) --column;
      break;
    case 0x0D:
      column = 0;
      break;
    case 0x0A:
      ++row;
      break;
    default:
      if (bios_.video_mode != 0x13) Cell(page, column, row)[0] = character;
      if (++column >= bios_.columns) {
        column = 0;
        ++row;
      }
  }
  if (row >= rows) {
    // The new line takes the attribute of the cell under the cursor.
    std::uint8_t fill =
        bios_.video_mode == 0x13 ? 0 : text_.CellsToRead(CellOffset(page, column, rows - 1), 2)[1];
    ScrollUp(1, fill, 0, 0, rows - 1, bios_.columns - 1);
    row = rows - 1;
  }
  SetCursorPosition(page, column, row);
}

void Vga::Load8x8Font() {
  if (bios_.video_mode == 0x13) return;
  bios_.char_height = 8;
  bios_.rows_minus_one = 49;
  bios_.page_size = 8192;
  SelectPage(bios_.active_page);
}

void Vga::Int10(Registers& r) {
  switch (r.ah()) {
    case 0x00:
      SetMode(r.al());
      break;
    case 0x01:
      SetCursorShape(r.ch(), r.cl());
      break;
    case 0x02:
      SetCursorPosition(r.bh(), r.dl(), r.dh());
      break;
    case 0x03:
      r.set_dh(bios_.cursor_row(r.bh()));
      r.set_dl(bios_.cursor_column(r.bh()));
      r.cx = static_cast<std::uint16_t>((bios_.cursor_start << 8) | bios_.cursor_end);
      break;
    case 0x05:
      SelectPage(r.al());
      break;
    case 0x06:
      ScrollUp(r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl());
      break;
    case 0x09:
      WriteCharacter(r.bh(), r.al(), r.bl(), r.cx);
      break;
    case 0x0E:
      Teletype(r.al());
      break;
    case 0x0F:
      r.set_al(bios_.video_mode);
      r.set_ah(static_cast<std::uint8_t>(bios_.columns));
      r.set_bh(bios_.active_page);
      break;
    case 0x10:
      if (r.al() == 0x03) SetBlink(r.bl() != 0);
      break;
    case 0x11:
      if (r.al() == 0x12 || r.al() == 0x02) Load8x8Font();
      break;
    case 0x12:
      break;  // scan line selection: 400 lines is all this card shows
    default:
      break;
  }
}

void Vga::Out(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case 0x3C0:
      attribute_.WritePort(value);
      break;
    case 0x3C7:
      dac_.WriteReadIndex(value);
      break;
    case 0x3C8:
      dac_.WriteWriteIndex(value);
      break;
    case 0x3C9:
      dac_.WriteData(value);
      break;
    case 0x3D4:
      crtc_.index = value;
      break;
    case 0x3D5:
      switch (crtc_.index) {
        case 0x0A:
          crtc_.cursor_start = value;
          break;
        case 0x0B:
          crtc_.cursor_end = value;
          break;
        case 0x0C:
          crtc_.start_address =
              static_cast<std::uint16_t>((crtc_.start_address & 0xFF) | (value << 8));
          break;
        case 0x0D:
          crtc_.start_address = static_cast<std::uint16_t>((crtc_.start_address & 0xFF00) | value);
          break;
        case 0x0E:
          crtc_.cursor_location =
              static_cast<std::uint16_t>((crtc_.cursor_location & 0xFF) | (value << 8));
          break;
        case 0x0F:
          crtc_.cursor_location =
              static_cast<std::uint16_t>((crtc_.cursor_location & 0xFF00) | value);
          break;
        case 0x14:
          crtc_.underline = value;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

std::uint8_t Vga::In(std::uint16_t port) {
  switch (port) {
    case 0x3C1:
      return attribute_.ReadData();
    case 0x3C8:
      return dac_.ReadWriteIndex();
    case 0x3C9:
      return dac_.ReadData();
    case 0x3CC:
      return 0x63;  // colour emulation (bit 0), RAM enabled, 25 MHz clock
    case 0x3DA: {
      attribute_.ResetFlipFlop();
      return read_status ? read_status() : 0;
    }
    default:
      return 0xFF;
  }
}

}  // namespace pc
