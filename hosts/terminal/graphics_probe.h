#pragma once
// Whether the terminal shows pictures, and how large: asked of the terminal itself at start, never
// guessed from its name.
//
// The questions go out together, the device attributes request last; every terminal answers that
// one, and answers in order, so its reply ends the wait. A terminal that answers nothing at all (a
// dumb pipe, a multiplexer that keeps the questions) is given up on at the deadline.
//   kitty graphics   a one-pixel query image (a=q): a terminal that speaks the protocol answers
//                    with the image's id and OK, and stores nothing;
//   sixel            attribute 4 in the device attributes reply (ESC [ ? 6x ; ... ; 4 ; ... c);
//   text area        ESC [ 14 t (height and width in pixels), else the pixel size the terminal
//                    gives the system for the window (TIOCGWINSZ), else the sixel graphics
//                    geometry (ESC [ ? 2 ; 1 S);
//   cell size        ESC [ 16 t, else the text area divided by the lines and columns;
//   sixel limits     the largest sixel picture (ESC [ ? 2 ; 4 S) and the colour registers
//                    (ESC [ ? 1 ; 1 S).
// Inside tmux or screen (TMUX or STY set) the multiplexer answers for itself: sixel is used when
// its own device attributes name it, kitty graphics never (their pass-through needs each
// picture wrapped, which is not done).
//
// QOR_TERMINAL_GRAPHICS=auto|kitty|sixel|cells chooses by hand; auto (the default) takes kitty
// graphics where they answered, else sixel where named, else the character cells.

#include <chrono>
#include <string>
#include <string_view>

namespace pc {

enum class GraphicsKind { kCells, kSixel, kKitty };
enum class GraphicsSetting { kAuto, kCells, kSixel, kKitty };

// The questions, in the order they are sent.
std::string_view GraphicsQueries();

// What the terminal said; 0 where it said nothing.
struct TerminalAnswers {
  bool has_device_attributes = false;  // the reply that ends the wait came
  bool has_kitty_graphics = false;
  bool has_sixel = false;
  int text_width = 0, text_height = 0;  // pixels
  int cell_width = 0, cell_height = 0;
  int sixel_width = 0, sixel_height = 0;          // the current sixel graphics geometry
  int sixel_max_width = 0, sixel_max_height = 0;  // the largest sixel picture
  int colour_registers = 0;
  bool operator==(const TerminalAnswers&) const = default;
};

// The answers in `bytes`, everything the terminal sent back; bytes that are no answer (keys
// typed meanwhile, replies to other questions) are passed over.
TerminalAnswers ReadAnswers(std::string_view bytes);

// Sends the questions to the terminal `fd` (in raw mode for the while, its mode then put back)
// and reads the answers until the device attributes reply or `deadline`.
TerminalAnswers AskTerminal(int fd, std::chrono::milliseconds deadline);

// How long a terminal is given to answer: enough for a link across the world, short enough that
// a terminal that answers nothing is hardly waited for.
constexpr std::chrono::milliseconds kAnswerDeadline{500};

// The setting's value, or false with a message naming the values it takes.
bool ReadGraphicsSetting(const char* value, GraphicsSetting& setting, std::string& error);

// What the host draws with.
GraphicsKind ChooseGraphics(GraphicsSetting setting, const TerminalAnswers& answers,
                            bool is_multiplexed);

const char* GraphicsName(GraphicsKind kind);

}  // namespace pc
