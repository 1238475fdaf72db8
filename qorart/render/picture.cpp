#include "qorart/render/picture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "pc/frame.h"
#include "pc/machine.h"
#include "qorart/render/palette_png.h"

namespace qorart {

namespace {

constexpr std::size_t kRowBytes = pc::TextHistory::kRowBytes;
// The rows composed and handed to the encoder at a time.
constexpr std::size_t kBandRows = 32;

// A row with nothing drawn in it: blanks on black, whatever their foreground.
bool IsEmptyRow(const std::uint8_t* row) {
  for (std::size_t c = 0; c < kRowBytes; c += 2)
    if ((row[c] != ' ' && row[c] != 0) || (row[c + 1] & 0xF0) != 0) return false;
  return true;
}

// The screen's rows at the end of a stretch (none in a graphics mode, which has no text rows).
std::size_t ScreenRows(const pc::Vga& vga) {
  return vga.is_graphics_mode() ? 0 : vga.visible_text().size() / kRowBytes;
}

// The first run: how many rows each stretch between clears keeps, up to its last row that shows
// anything.
class RowCounter final : public pc::TextHistory::Follower {
 public:
  explicit RowCounter(const pc::Vga& screen) : screen_(screen) {}

  void Follow(std::span<const std::uint8_t, kRowBytes> row) override {
    ++rows_;
    if (!IsEmptyRow(row.data())) kept_ = rows_;
  }
  void StartingAnew() override { EndStretch(); }
  // The stretch ends with the screen as it stands now.
  void EndStretch() {
    const std::size_t screen_rows = ScreenRows(screen_);
    for (std::size_t r = 0; r < screen_rows; ++r)
      if (!IsEmptyRow(screen_.visible_text().data() + r * kRowBytes)) kept_ = rows_ + r + 1;
    kept_rows_.push_back(kept_);
    total_rows_ += kept_;
    rows_ = kept_ = 0;
  }

  const std::vector<std::size_t>& kept_rows() const { return kept_rows_; }
  std::uint64_t total_rows() const { return total_rows_; }

 private:
  const pc::Vga& screen_;
  std::size_t rows_ = 0;  // in the stretch so far
  std::size_t kept_ = 0;
  std::vector<std::size_t> kept_rows_;  // a stretch's, in order
  std::uint64_t total_rows_ = 0;
};

// The second run: each row the picture keeps, as it comes, into the PNG a band at a time, drawn
// in the font and colours of `look` (the screen at the end of the first run).
class RowDrawer final : public pc::TextHistory::Follower {
 public:
  RowDrawer(const pc::Vga& screen, const pc::Vga& look, std::uint64_t frame,
            const std::vector<std::size_t>& kept_rows, ShapedPng& png)
      : screen_(screen),
        look_(look),
        frame_(frame),
        kept_rows_(kept_rows),
        png_(png),
        band_(kBandRows * kRowBytes),
        dots_(kBandRows * static_cast<std::size_t>(pc::TextCellHeight(look)) *
              pc::kTextDotsPerLine) {}

  void Follow(std::span<const std::uint8_t, kRowBytes> row) override {
    if (rows_ < KeptInStretch()) Add(row.data());
    ++rows_;
  }
  void StartingAnew() override { EndStretch(); }
  void EndStretch() {
    const std::size_t kept = KeptInStretch();
    const std::size_t screen_rows = ScreenRows(screen_);
    for (std::size_t r = 0; rows_ < kept && r < screen_rows; ++r, ++rows_)
      Add(screen_.visible_text().data() + r * kRowBytes);
    // Both runs are the same display: a stretch the first did not see is a fault of ours.
    if (stretch_ >= kept_rows_.size() || rows_ < kept) is_same_run_ = false;
    ++stretch_;
    rows_ = 0;
  }
  // Empty rows drawn at the end, for a piece that drew nothing at all.
  void AddEmptyRow() {
    std::uint8_t row[kRowBytes];
    for (std::size_t c = 0; c < kRowBytes; c += 2) row[c] = ' ', row[c + 1] = 0x07;
    Add(row);
  }
  // The last band; false when a band could not be written or the runs differed.
  bool Finish() {
    Flush();
    return is_written_ && is_same_run_ && stretch_ == kept_rows_.size();
  }

 private:
  std::size_t KeptInStretch() const {
    return stretch_ < kept_rows_.size() ? kept_rows_[stretch_] : 0;
  }
  void Add(const std::uint8_t* row) {
    std::memcpy(band_.data() + band_rows_ * kRowBytes, row, kRowBytes);
    if (++band_rows_ == kBandRows) Flush();
  }
  void Flush() {
    if (band_rows_ == 0) return;
    const std::size_t cells = band_rows_ * kRowBytes;
    pc::ComposeTextRows(look_, frame_, std::span(band_).first(cells), dots_.data());
    const std::size_t dots = dots_.size() / kBandRows * band_rows_;
    if (!png_.Write(std::span(dots_).first(dots))) is_written_ = false;
    band_rows_ = 0;
  }

  const pc::Vga& screen_;
  const pc::Vga& look_;
  std::uint64_t frame_;
  const std::vector<std::size_t>& kept_rows_;
  ShapedPng& png_;
  std::vector<std::uint8_t> band_;  // rows of cells waiting to be drawn
  std::size_t band_rows_ = 0;
  std::vector<std::uint8_t> dots_;  // the band drawn
  std::size_t stretch_ = 0;
  std::size_t rows_ = 0;  // in the stretch so far
  bool is_written_ = true;
  bool is_same_run_ = true;
};

// The screen at the prompt.
bool WriteScreen(std::FILE* file, std::span<const std::uint8_t> piece,
                 const DisplayOptions& options, const PictureShape& shape, std::string& error) {
  pc::HeadlessHost host({}, std::nullopt);
  pc::Pc machine(host, "qorview", pc::Pc::kDefaultHeapBytes, options.settings);
  ShowDisplay(machine, piece, options);
  pc::IndexedImage screen;
  pc::ComposeIndexed(machine.ViewAfterOutput().vga(), machine.frame_number(), screen);
  ShapedPng png(shape);
  if (!png.Start(file, screen.width, static_cast<std::uint64_t>(screen.height), screen.palette,
                 error))
    return false;
  return png.Write(screen.dots) && png.Finish();
}

// The whole piece, in two runs.
bool WriteWhole(std::FILE* file, std::span<const std::uint8_t> piece, const DisplayOptions& options,
                const PictureShape& shape, std::string& error) {
  pc::HeadlessHost counting_host({}, std::nullopt);
  pc::Pc counting(counting_host, "qorview", pc::Pc::kDefaultHeapBytes, options.settings);
  RowCounter counter(counting.ViewAfterOutput().vga());
  ShowDisplay(counting, piece, options, &counter);
  counter.EndStretch();
  pc::Vga look = counting.ViewAfterOutput().vga();
  look.set_history(nullptr);
  const std::uint64_t frame = counting.frame_number();
  const std::uint64_t rows = std::max<std::uint64_t>(counter.total_rows(), 1);

  const std::array<pc::Rgb8, 16> colours = pc::TextColours(look);
  ShapedPng png(shape);
  if (!png.Start(file, pc::kTextDotsPerLine,
                 rows * static_cast<std::uint64_t>(pc::TextCellHeight(look)), colours, error))
    return false;
  pc::HeadlessHost drawing_host({}, std::nullopt);
  pc::Pc drawing(drawing_host, "qorview", pc::Pc::kDefaultHeapBytes, options.settings);
  RowDrawer drawer(drawing.ViewAfterOutput().vga(), look, frame, counter.kept_rows(), png);
  ShowDisplay(drawing, piece, options, &drawer);
  drawer.EndStretch();
  if (counter.total_rows() == 0) drawer.AddEmptyRow();
  return drawer.Finish() && png.Finish();
}

}  // namespace

bool WritePicture(const std::string& path, std::span<const std::uint8_t> piece,
                  const DisplayOptions& options, const PictureShape& shape, std::string& error) {
  // Opened, never made: when a signal ends the render, its clean-up removes the temporary, and a
  // writer that made the file again by its name before the process ended would leave it behind.
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  std::FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  if (file == nullptr) {
    const int open_error = errno;
    if (fd >= 0) close(fd);
    error = "cannot write '" + path + "': " + std::strerror(open_error);
    return false;
  }
  errno = 0;
  std::string reason;
  bool ok = options.is_whole ? WriteWhole(file, piece, options, shape, reason)
                             : WriteScreen(file, piece, options, shape, reason);
  // A write the disk refused (full) says why; a fault of the encoder itself does not.
  int write_error = std::ferror(file) != 0 ? errno : 0;
  if (std::fclose(file) != 0) {
    ok = false;
    if (write_error == 0) write_error = errno;
  }
  if (!ok) {
    if (write_error != 0) reason = std::strerror(write_error);
    if (reason.empty()) reason = "PNG encoding failed";
    error = "cannot write '" + path + "': " + reason;
  }
  return ok;
}

}  // namespace qorart
