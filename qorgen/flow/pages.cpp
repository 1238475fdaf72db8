// The form pages: one question at a time on a black screen, each answer copied from the
// EditBuffer into its slot of the AnswerStore; headings flash between groups of questions.
//
// Every text is drawn while the DAC hides it and wiped only after it has faded out again, so the
// applicant sees nothing but the fades and the glyphs being typed.

#include "qorgen/flow/pages.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "qorgen/flow/answer_store.h"
#include "qorgen/font/line_editor.h"
#include "qorgen/font/text_line.h"
#include "qorgen/services/services.h"
#include "qorgen/vga/palette.h"

namespace {

enum class FadeOut { kMasked, kBlack };

// One step of a page: a heading (slot 0) flashed at (x, 100), or a field whose label stands at
// (1, y), whose answer is typed from editor_x on and stored in slot.
struct Step {
  std::string_view text;
  std::int16_t x;
  std::int16_t y;
  std::int16_t editor_x;
  int slot;
  FadeOut fade_out;
};

constexpr std::int16_t kHeadingY = 100;

constexpr Step Heading(std::string_view text, std::int16_t x) {
  return {text, x, kHeadingY, 0, 0, FadeOut::kBlack};
}
constexpr Step Field(std::string_view label, std::int16_t y, std::int16_t editor_x, int slot,
                     FadeOut fade_out) {
  return {label, 1, y, editor_x, slot, fade_out};
}

constexpr FadeOut kM = FadeOut::kMasked;
constexpr FadeOut kB = FadeOut::kBlack;

constexpr Step kPersonalSteps[] = {
    Heading("Personal Information", 70),
    Field("alias-", 1, 100, 1, kM),
    Field("Real Name-", 20, 100, 2, kM),
    Field("Age-", 40, 100, 3, kM),
    Field("Phone Number-", 60, 100, 4, kM),
    Field("City, State-", 80, 100, 5, kM),
    Field("Affiliations-", 100, 100, 6, kM),
    Field("Computer Type-", 120, 110, 7, kM),
    Field("Graphics Card-", 140, 110, 8, kM),
    Field("Modem speed-", 160, 100, 9, kM),
    Heading("Vouchers", 110),
    Field("Voucher 1-", 1, 100, 10, kM),
    Field("Voucher 2-", 20, 100, 11, kM),
    Field("Voucher 3-", 40, 100, 12, kM),
    Heading("Boards You are on", 80),
    Field("bbs 1-", 1, 100, 13, kM),
    Field("bbs 2-", 20, 100, 14, kM),
    Field("bbs 3-", 40, 100, 15, kM),
};

// One step a line, as the page reads.
// clang-format off
constexpr Step kAnsiSteps[] = {
    Heading("Ansi   Information", 85),
    Field("Years Drawing Ansi-", 1, 140, 16, kM),
    Field("longest ansi-", 20, 100, 17, kM),
    Field("Number of ansis done-", 40, 150, 18, kM),
    Field("strengths-", 60, 100, 19, kM),
    Field("weaknesses-", 80, 100, 20, kM),
};

constexpr Step kVgaSteps[] = {
    Heading("Vga information", 88),
    Field("Years Making Vgas-", 1, 130, 16, kB),
    Field("Resolution-", 20, 100, 17, kB),
    Field("Number of VGas Made-", 40, 150, 18, kB),
    Field("strengths-", 60, 100, 19, kM),
    Field("weaknesses-", 80, 100, 20, kM),
};
// clang-format on

constexpr Step kMusicSteps[] = {
    Heading("music information", 80),
    Field("Format-", 1, 100, 16, kB),
    Field("Length of Longest Music-", 20, 170, 17, kB),
    Field("Years composing-", 40, 130, 18, kB),
    Field("Number of musics made-", 60, 160, 19, kB),
    Field("strengths-", 80, 100, 20, kM),
    Field("weaknesses-", 100, 100, 21, kM),
    Field("Sound Card-", 120, 100, 22, kM),
};

constexpr Step kCodingSteps[] = {
    Heading("coding information", 75),
    Field("Languages known-", 1, 130, 16, kB),
    Field("Years COding-", 20, 100, 17, kB),
    Field("Programs Made-", 40, 120, 18, kB),
    Field("Largest Program Made-", 60, 160, 19, kB),
    Field("strengths-", 80, 100, 20, kM),
    Field("weaknesses-", 100, 100, 21, kM),
};

void CopyEditBufferTo(int slot) {
  for (int p = 1; p <= 100; ++p) AnswerStore[slot][p] = EditBuffer[p];
}

void FlashHeading(const Step& step) {
  PrintText(step.x, kHeadingY, step.text);
  FadeToFull();
  WaitMs(200);
  FadeToBlack();
  ClearBand(kHeadingY);
}

void AskField(const Step& step) {
  PrintText(1, step.y, step.text);
  FadeToFull();
  EditLine(step.editor_x, step.y);
  CopyEditBufferTo(step.slot);
  if (step.fade_out == FadeOut::kMasked) {
    FadeToMasked();
  } else {
    FadeToBlack();
  }
  ClearBand(step.y);
}

void RunSteps(std::span<const Step> steps) {
  for (const Step& step : steps) {
    if (step.slot == 0) {
      FlashHeading(step);
    } else {
      AskField(step);
    }
  }
}

}  // namespace

void PersonalPage() {
  FadeToBlack();
  RunSteps(kPersonalSteps);
}

void AnsiPage() {
  RunSteps(kAnsiSteps);
}
void VgaPage() {
  RunSteps(kVgaSteps);
}
void MusicPage() {
  RunSteps(kMusicSteps);
}
void CodingPage() {
  RunSteps(kCodingSteps);
}

void NotesPage() {
  PrintText(77, 1, "Notes to qor staff");
  PrintText(55, 160, "enter a blank line to end.           ");
  FadeToFull();
  for (int n = 1; n <= 7; ++n) {
    EditNoteLine(13, static_cast<std::int16_t>(10 + 10 * n));
    CopyEditBufferTo(24 + n);
    // Nothing typed on the line: the notes end.
    if (EditBuffer[1] == 0 && EditBuffer[2] == 0 && EditBuffer[3] == 0) return;
  }
}
