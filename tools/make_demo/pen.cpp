// The byte writer of the demo pieces and its model of the console driver.
#include "tools/make_demo/pen.h"

#include <stdexcept>
#include <string>

#include "tools/screenconv/cp437.h"

namespace make_demo {

namespace {

constexpr int kAddressableRows = 25;  // cursor positioning agrees between drivers up to here
constexpr int kSgrForeground[8] = {30, 34, 32, 36, 31, 35, 33, 37};  // by colour number

bool IsActedOn(std::uint8_t code) {
  // BEL, BS, TAB (expanded by DOS), LF, CR, Ctrl-Z (the viewer stops there), ESC.
  return code == 7 || code == 8 || code == 9 || code == 10 || code == 13 || code == 26 ||
         code == 27;
}

bool IsBlank(std::uint8_t code) {
  return code == 0x20 || code == 0x00 || code == 0xFF;
}

}  // namespace

bool LooksSame(const Cell& a, const Cell& b) {
  if (IsBlank(a.code) && IsBlank(b.code)) return (a.attribute & 0x70) == (b.attribute & 0x70);
  return a == b;
}

AnsiPen::AnsiPen(int rows)
    : rows_(rows), screen_(rows), uncertain_(static_cast<std::size_t>(rows) * kColumns, false) {}

void AnsiPen::Sequence(int n, char command) {
  Emit("\x1b[" + std::to_string(n) + command);
}

void AnsiPen::SetAttribute(std::uint8_t target) {
  if (attribute_ == target) return;
  std::string params;
  auto add = [&params](int p) {
    if (!params.empty()) params += ';';
    params += std::to_string(p);
  };
  const bool full = !attribute_ || ((*attribute_ & 0x08) && !(target & 0x08)) ||
                    ((*attribute_ & 0x80) && !(target & 0x80));
  const std::uint8_t from = full ? 0x07 : *attribute_;
  if (full) add(0);
  if ((target & 0x08) && !(from & 0x08)) add(1);
  if ((target & 0x80) && !(from & 0x80)) add(5);
  // After a reset the colours always follow, so that the last parameter is never the 0.
  if (full || (target & 7) != (from & 7)) add(kSgrForeground[target & 7]);
  if (full || (target & 0x70) != (from & 0x70)) add(kSgrForeground[(target >> 4) & 7] + 10);
  Emit("\x1b[" + params + "m");
  attribute_ = target;
}

void AnsiPen::ClearScreen(std::uint8_t attribute) {
  attribute_.reset();
  SetAttribute(attribute);
  Emit("\x1b[2J");
  screen_.Fill(1, 1, rows_, kColumns, Cell{kBlank, attribute});
  uncertain_.assign(uncertain_.size(), false);
  row_ = col_ = 1;
}

void AnsiPen::Put(std::uint8_t code) {
  if (IsActedOn(code)) throw std::logic_error("byte " + std::to_string(code) + " is not drawn");
  if (!attribute_) throw std::logic_error("a glyph before the first SGR");
  bytes_ += static_cast<char>(code);
  screen_.Put(row_, col_, code, *attribute_);
  uncertain_[static_cast<std::size_t>(row_ - 1) * kColumns + (col_ - 1)] = false;
  if (++col_ > kColumns) {
    col_ = 1;
    LineFeed();
  }
}

void AnsiPen::Text(std::string_view utf8) {
  const auto chars = screenconv::DecodeUtf8(utf8);
  if (!chars) throw std::invalid_argument("text is not UTF-8");
  for (char32_t c : *chars) {
    const auto code = screenconv::Cp437FromUnicode(c);
    if (!code) throw std::invalid_argument("no CP437 glyph in: " + std::string(utf8));
    Put(*code);
  }
}

void AnsiPen::LineFeed() {
  if (row_ < rows_) {
    ++row_;
    return;
  }
  // Scroll: rows move up and the new last row is blank in the current attribute.
  Canvas moved(rows_);
  std::vector<bool> uncertain(uncertain_.size(), false);
  for (int r = 1; r < rows_; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      moved.Put(r, c, screen_.At(r + 1, c));
      uncertain[static_cast<std::size_t>(r - 1) * kColumns + (c - 1)] =
          uncertain_[static_cast<std::size_t>(r) * kColumns + (c - 1)];
    }
  }
  const std::uint8_t fill = attribute_.value_or(0x07);
  moved.Fill(rows_, 1, 1, kColumns, Cell{kBlank, fill});
  for (int c = 1; c <= kColumns; ++c) {
    uncertain[static_cast<std::size_t>(rows_ - 1) * kColumns + (c - 1)] = (fill & 0xF0) != 0;
  }
  screen_ = moved;
  uncertain_ = uncertain;
}

void AnsiPen::NewLine() {
  Emit("\r\n");
  col_ = 1;
  LineFeed();
}

void AnsiPen::MoveTo(int row, int col) {
  if (row < 1 || row > rows_ || row > kAddressableRows || col < 1 || col > kColumns) {
    throw std::logic_error("cursor position outside the screen");
  }
  Emit("\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H");
  row_ = row;
  col_ = col;
}

void AnsiPen::Up(int n) {
  if (n < 1 || row_ - n < 1) throw std::logic_error("cursor up beyond row 1");
  Sequence(n, 'A');
  row_ -= n;
}

void AnsiPen::Down(int n) {
  if (n < 1 || row_ + n > rows_ || row_ + n > kAddressableRows) {
    throw std::logic_error("cursor down beyond the last row");
  }
  Sequence(n, 'B');
  row_ += n;
}

void AnsiPen::Right(int n) {
  if (n < 1 || col_ + n > kColumns) throw std::logic_error("cursor right beyond column 80");
  Sequence(n, 'C');
  col_ += n;
}

void AnsiPen::Left(int n) {
  if (n < 1 || col_ - n < 1) throw std::logic_error("cursor left beyond column 1");
  Sequence(n, 'D');
  col_ -= n;
}

void AnsiPen::Save() {
  Emit("\x1b[s");
  saved_row_ = row_;
  saved_col_ = col_;
}

void AnsiPen::Restore() {
  Emit("\x1b[u");
  row_ = saved_row_;
  col_ = saved_col_;
}

void AnsiPen::Finish() {
  Emit("\x1b[0m");
  attribute_ = 0x07;
}

bool AnsiPen::IsUncertain(int row, int col) const {
  return uncertain_[static_cast<std::size_t>(row - 1) * kColumns + (col - 1)];
}

void AnsiPen::ExpectScreen(const Canvas& art, int first_row) const {
  for (int r = 1; r <= rows_; ++r) {
    const int art_row = first_row + r - 1;
    for (int c = 1; c <= kColumns; ++c) {
      const Cell want = art.Contains(art_row, c) ? art.At(art_row, c) : Cell{};
      if (IsUncertain(r, c) || !LooksSame(screen_.At(r, c), want)) {
        throw std::logic_error("the drawn screen differs from the art at row " + std::to_string(r) +
                               " column " + std::to_string(c));
      }
    }
  }
}

void WriteRows(const Canvas& art, AnsiPen& pen) {
  for (int r = 1; r <= art.rows(); ++r) {
    const int screen_row = pen.row();
    int end = kColumns;
    auto trailing = [&](int c) {
      const Cell& cell = art.At(r, c);
      return cell.code == kBlank && (cell.attribute & 0x70) == 0 && !pen.IsUncertain(screen_row, c);
    };
    while (end > 0 && trailing(end)) --end;
    for (int c = 1; c <= end; ++c) pen.Put(art.At(r, c));
    if (end < kColumns) {
      // The line end may scroll: on black without blink the new row comes in alike in every
      // driver.
      if (pen.attribute() & 0xF0) pen.SetAttribute(pen.attribute() & 0x0F);
      pen.NewLine();
    }
  }
}

}  // namespace make_demo
