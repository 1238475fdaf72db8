// A small program for the window host's checks and screenshots. Like the kit's programs it uses
// only the emulated PC: text screen memory, the DAC ports, the retrace bit, the BIOS mode set,
// the key services and timed waits.
//
//   window_demo [scene]
//     tour           text screen, its fade, mode 0x13 faded in and out, the text screen again
//     text-fade      the text screen faded out slowly (63 steps of 100 ms), 2 s black, exit 0
//     graphics-fade  the mode 0x13 picture faded out slowly, exit 0
//     wait           one 10 s wait
//     key-read       one key read
//     key-test       key tests until a key is waiting
//     keys           each key's BIOS word as read, "cc:ss" in hex, until Esc
//     switch         the text screen until a key, mode 0x13 until a key, the text screen until Esc
//     idle-cost      processor time spent over a 2000 ms wait and over 2000 ms of key tests
//     file           MADE.TXT created through DOS in the current directory, then one key read
//
// The text screen: white on blue, a box and the 16 colours in the top rows, the middle rows
// blank blue. The mode 0x13 picture: a white frame around all 320x200 pixels, a one-pixel
// checkerboard, an orange ellipse 192x160 pixels (round on a 4:3 screen, where a pixel is 1.2
// times as tall as wide), colour bars along the bottom, a blue gradient elsewhere.

#include <sys/resource.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "hosts/run.h"
#include "pc/machine.h"

namespace {

using Palette = std::array<std::array<std::uint8_t, 3>, 256>;

std::string_view scene = "tour";

Palette ReadDac(pc::Pc& machine) {
  Palette p{};
  machine.Out(0x3C7, 0);
  for (auto& entry : p) {
    for (auto& c : entry) c = machine.In(0x3C9);
  }
  return p;
}

void WriteDac(pc::Pc& machine, const Palette& p) {
  machine.Out(0x3C8, 0);
  for (const auto& entry : p) {
    for (auto c : entry) machine.Out(0x3C9, c);
  }
}

void WaitRetrace(pc::Pc& machine) {
  while ((machine.In(0x3DA) & 0x08) != 0) {
  }
  while ((machine.In(0x3DA) & 0x08) == 0) {
  }
}

// Fades from `from` to `to` in 63 steps, each after a retrace or a wait of `step_ms`.
void Fade(pc::Pc& machine, const Palette& from, const Palette& to, int step_ms) {
  for (int step = 1; step <= 63; ++step) {
    Palette p{};
    for (int i = 0; i < 256; ++i) {
      for (int c = 0; c < 3; ++c)
        p[i][c] = static_cast<std::uint8_t>((from[i][c] * (63 - step) + to[i][c] * step) / 63);
    }
    WriteDac(machine, p);
    if (step_ms == 0) {
      WaitRetrace(machine);
    } else {
      machine.WaitMs(static_cast<std::uint32_t>(step_ms));
    }
  }
}

void SetMode(pc::Pc& machine, std::uint8_t mode) {
  pc::Registers r;
  r.ax = mode;
  machine.Int10(r);
}

void DrawTextScreen(pc::Pc& machine) {
  pc::TextWriter& text = machine.TextAfterOutput();
  text.attribute = 0x1F;
  text.ClearWindow();
  text.attribute = 0x1E;
  text.MoveCursor(3, 2);
  text.Write("\xC9");
  for (int i = 0; i < 40; ++i) text.Write("\xCD");
  text.Write("\xBB");
  text.MoveCursor(3, 3);
  text.Write("\xBA   window host demo: text mode 720x400  \xBA");
  text.MoveCursor(3, 4);
  text.Write("\xC8");
  for (int i = 0; i < 40; ++i) text.Write("\xCD");
  text.Write("\xBC");
  text.MoveCursor(3, 6);
  for (int c = 0; c < 16; ++c) {
    text.attribute = static_cast<std::uint8_t>(0x10 | c);
    text.Write("\xDB\xDB");
  }
  text.attribute = 0x1F;
  text.Write("  \xB0\xB1\xB2 \x01\x02\x03\x04\x05\x06 \x84\x94\x81\xE1");
  text.attribute = 0x9F;
  text.MoveCursor(3, 8);
  text.Write("blinking");
  text.attribute = 0x1F;
  text.MoveCursor(3, 23);
  text.Write("C:\\>");
}

Palette GraphicsPalette() {
  Palette p{};
  p[1] = {63, 63, 63};
  p[2] = {63, 32, 0};
  const std::array<std::array<std::uint8_t, 3>, 8> bars = {{{63, 0, 0},
                                                            {63, 63, 0},
                                                            {0, 63, 0},
                                                            {0, 63, 63},
                                                            {0, 0, 63},
                                                            {63, 0, 63},
                                                            {32, 32, 32},
                                                            {63, 63, 63}}};
  for (int i = 0; i < 8; ++i) p[16 + i] = bars[i];
  for (int i = 0; i < 50; ++i) p[64 + i] = {0, 0, static_cast<std::uint8_t>(10 + i / 2)};
  return p;
}

void DrawGraphics(pc::Pc& machine) {
  auto fb = machine.VgaAfterOutput().frame_buffer();
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      std::uint8_t c = static_cast<std::uint8_t>(64 + y / 4);
      double dx = (x - 160) / 96.0, dy = (y - 100) / 80.0;
      double r = dx * dx + dy * dy;
      if (r <= 1.0) c = r >= 0.94 ? 1 : 2;
      if (y >= 176) c = static_cast<std::uint8_t>(16 + x / 40);
      if (x >= 8 && x < 40 && y >= 8 && y < 40) c = ((x + y) & 1) != 0 ? 1 : 0;
      if (x == 0 || y == 0 || x == 319 || y == 199) c = 1;
      fb[y * 320 + x] = c;
    }
  }
}

// Mode 0x13 with a black DAC, the picture drawn, faded in at the retrace.
void ShowGraphics(pc::Pc& machine) {
  SetMode(machine, 0x13);
  Palette black{};
  WriteDac(machine, black);
  DrawGraphics(machine);
  Fade(machine, black, GraphicsPalette(), 0);
}

void WaitForEsc(pc::Pc& machine) {
  while (machine.NextKey() != 27) {
  }
}

double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// Processor time over a 2000 ms wait and over 2000 ms of key tests, on standard error.
void MeasureIdle(pc::Pc& machine, const char* what) {
  double before = CpuMs();
  std::uint64_t t0 = machine.now_us();
  machine.WaitMs(2000);
  const double wait_ms = CpuMs() - before;
  const std::uint64_t t1 = machine.now_us();
  before = CpuMs();
  long tests = 0;
  while (machine.now_us() - t1 < 2'000'000 && !machine.KeyWaiting()) ++tests;
  const double test_ms = CpuMs() - before;
  std::fprintf(stderr, "%s: wait 2000 ms: %.1f ms of processor time over %.1f ms; ", what, wait_ms,
               static_cast<double>(t1 - t0) / 1000.0);
  std::fprintf(stderr, "key tests for 2000 ms: %.1f ms, %ld tests\n", test_ms, tests);
}

void Program(pc::Pc& machine) {
  const Palette black{};
  if (scene == "tour" || scene == "text-fade") {
    DrawTextScreen(machine);
    machine.WaitMs(1000);
    const Palette start = ReadDac(machine);
    Fade(machine, start, black, scene == "tour" ? 0 : 100);
    if (scene == "text-fade") {
      machine.WaitMs(2000);
      return;
    }
    ShowGraphics(machine);
    machine.WaitMs(2000);
    Fade(machine, GraphicsPalette(), black, 0);
    SetMode(machine, 0x03);
    WriteDac(machine, black);
    DrawTextScreen(machine);
    Fade(machine, black, start, 0);
    machine.TextAfterOutput().Write("done\r\n");
  } else if (scene == "graphics-fade") {
    ShowGraphics(machine);
    Fade(machine, GraphicsPalette(), black, 100);
  } else if (scene == "wait") {
    DrawTextScreen(machine);
    machine.WaitMs(10000);
  } else if (scene == "key-read") {
    DrawTextScreen(machine);
    machine.NextKey();
  } else if (scene == "key-test") {
    DrawTextScreen(machine);
    while (!machine.KeyWaiting()) {
    }
  } else if (scene == "keys") {
    machine.TextAfterOutput().Write("keys:");
    for (;;) {
      while (!machine.KeyWaiting()) {
      }
      pc::KeyStroke key = *machine.ViewAfterOutput().keyboard().Peek();
      char word[8];
      std::snprintf(word, sizeof word, " %02X:%02X", key.character, key.scan);
      for (const char* p = word; *p != 0; ++p) machine.DosPutChar(static_cast<std::uint8_t>(*p));
      if (machine.NextKey() == 0) machine.NextKey();
      if (key.character == 27) break;
    }
    machine.TextAfterOutput().Write("\r\n");
  } else if (scene == "switch") {
    DrawTextScreen(machine);
    machine.NextKey();
    ShowGraphics(machine);
    machine.NextKey();
    SetMode(machine, 0x03);
    DrawTextScreen(machine);
    WaitForEsc(machine);
  } else if (scene == "file") {
    DrawTextScreen(machine);
    pc::DosError error;
    pc::DosFile file = machine.CreateDosFile("MADE.TXT", error);
    if (!file.Write("made\r\n", error) || !file.Close(error)) machine.End(1);
    machine.NextKey();
  } else if (scene == "idle-cost") {
    // A still text screen (no cursor, nothing blinking), a still mode 0x13 picture, and the
    // text screen with its cursor and a word blinking.
    DrawTextScreen(machine);
    pc::Registers no_cursor;
    no_cursor.ax = 0x0100;
    no_cursor.cx = 0x2000;
    machine.Int10(no_cursor);
    auto cells = machine.VgaAfterOutput().text_memory();
    for (std::size_t i = 1; i < 4000; i += 2) cells[i] &= 0x7F;
    MeasureIdle(machine, "still text screen");
    ShowGraphics(machine);
    MeasureIdle(machine, "still mode 0x13 picture");
    SetMode(machine, 0x03);
    DrawTextScreen(machine);
    MeasureIdle(machine, "text screen, cursor and a word blinking");
  } else {
    std::fprintf(stderr, "unknown scene '%.*s'\n", static_cast<int>(scene.size()), scene.data());
    machine.End(2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) scene = argv[1];
  return pc::Run({"hostdemo", false}, Program);
}
