#pragma once
// The PC's frame as a terminal picture: where it goes, how large, and its bytes in the two picture
// languages terminals speak.
//
// Placement. The frame (720x400 text, 320x200 in mode 0x13) is enlarged by the largest whole
// number that fits the terminal's text area less its last line, which keeps the status line as
// text, and within the largest sixel picture the terminal takes. It is centred on whole cells,
// since both languages put a picture at the cursor's cell. A terminal that gives no pixel sizes
// is taken to have cells of 10x20 pixels, a VT340's; one where the frame does not fit even at its
// own size shows none (the host falls back to cells).
//
// Sixel (libsixel). A VGA frame has at most 256 colours, so it goes out as exactly those: the
// palette is the frame's own colours and each pixel its index, with no quantising or dithering.
// Sixel colours are percentages, so a component may come out up to 1 off in 255 on the terminal.
// A part of the frame is a band of whole rows; it is sent as a picture of its own, placed on the
// cell row where it starts, so a band starts on a cell's top pixel row.
//
// Kitty graphics. The frame's RGB bytes compressed with zlib and sent in base64 chunks of 4096
// bytes, placed without moving the cursor. A changed frame is sent whole as the other of two
// images, placed over the one shown, which is then deleted: no moment shows neither. (Replacing
// rows of an image's frame in place, which the protocol has, did not come out right in kitty when
// the rows came in chunks, so every change is a replaced image; zlib makes the unchanged rows
// cheap.)

#include <cstdint>
#include <string>
#include <vector>

#include "pc/frame.h"

struct sixel_output;
struct sixel_dither;

namespace pc {

// What the terminal offers a picture.
struct PictureRoom {
  int columns = 80, lines = 24;
  int text_width = 0, text_height = 0;  // pixels; 0 when not known
  int cell_width = 0, cell_height = 0;  // 0 when not known
  int max_width = 0, max_height = 0;    // the largest picture; 0 when there is no bound
};

struct PicturePlacement {
  int scale = 0;  // 0: the frame does not fit
  int cell_width = 0, cell_height = 0;
  int line = 0, column = 0;  // the picture's top-left cell
  int lines = 0;             // the cell rows it covers
  int status_line = 0;       // the line below it
  bool operator==(const PicturePlacement&) const = default;
};

constexpr int kFallbackCellWidth = 10;
constexpr int kFallbackCellHeight = 20;

PicturePlacement PlacePicture(const PictureRoom& room, int width, int height);

// `in` enlarged `scale` times in each direction, each pixel a block; `out`'s storage reused.
void EnlargeImage(const Image& in, int scale, Image& out);

// The first and one past the last row where `a` and `b` differ; {0, 0} when they are the same.
// Pictures of different sizes differ everywhere.
struct RowBand {
  int first = 0, end = 0;
  bool empty() const { return end <= first; }
  bool operator==(const RowBand&) const = default;
};
RowBand ChangedRows(const Image& a, const Image& b);

class SixelEncoder {
 public:
  SixelEncoder();
  ~SixelEncoder();
  SixelEncoder(const SixelEncoder&) = delete;
  SixelEncoder& operator=(const SixelEncoder&) = delete;

  // Rows [first, end) of `picture` as one sixel picture, appended to `out`. False when the
  // picture has more than 256 colours, or libsixel failed.
  bool Encode(const Image& picture, int first, int end, std::string& out);

 private:
  static int Write(char* data, int size, void* self);
  sixel_output* output_ = nullptr;
  std::string* sink_ = nullptr;
  std::vector<std::uint8_t> indices_;
  std::vector<std::uint8_t> palette_;
};

// The kitty graphics commands for the whole `picture` as image `image`, placed at the cursor
// (placement 1, the cursor left where it is), appended to `out`.
void KittyPlace(const Image& picture, int image, std::string& out);
// The command that takes image `image` off the screen and out of the terminal's memory.
void KittyDelete(int image, std::string& out);
// Takes every kitty picture off the screen.
std::string_view KittyClear();

// The standard base64 alphabet, padded.
std::string Base64(const std::uint8_t* data, std::size_t size);

}  // namespace pc
