// Build step: every line of the closing screen, three of them made from the build settings,
// must fit on the screen as the program draws it. The check uses the program's own font capture,
// character mapping and glyph widths; it stops the build with a message naming the settings of a
// line that does not fit. The password itself is never written out.

#include <cstdio>
#include <vector>

#include "qorgen/flow/closing_text.h"
#include "qorgen/font/glyph_font.h"

int main() {
  CaptureFont();
  BuildPunctuationGlyphs();
  std::vector<closing::ClosingLine> lines = closing::ClosingLines();
  for (closing::ClosingLine& line : closing::WidestFileNameLines()) lines.push_back(line);
  int misfits = 0;
  for (const closing::ClosingLine& line : lines) {
    std::optional<std::string> why = closing::Misfit(line);
    if (!why) continue;
    ++misfits;
    if (line.settings.empty()) {
      std::fprintf(stderr, "qorgen closing screen: the line at (%d, %d) does not fit: %s\n", line.x,
                   line.y, why->c_str());
    } else {
      std::fprintf(stderr,
                   "qorgen closing screen: the line made from %.*s at (%d, %d) does not fit: %s. "
                   "Change the setting (cmake -D<NAME>=<value>).\n",
                   static_cast<int>(line.settings.size()), line.settings.data(), line.x, line.y,
                   why->c_str());
    }
  }
  return misfits == 0 ? 0 : 1;
}
