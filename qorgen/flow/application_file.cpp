// The application file: the 61 slots of the AnswerStore as 61 CR LF lines of plain text in the
// current directory, each behind its category's label, written through the DOS file services.
//
// The file is created under its own name (an existing one is truncated in place), written label
// by label and answer by answer, and closed, which brings it to the disk before the closing
// screen is shown. Any failure ends the program with the run-time error report; what was written
// before it stays in the file.

#include "qorgen/flow/application_file.h"

#include <array>
#include <optional>

#include "qorgen/flow/answer_store.h"
#include "qorgen/font/text_line.h"
#include "qorgen/services/services.h"

std::string ApplicationFileName;

namespace {

// Stands for an abbreviation glyph that was not typed, so that the name keeps its two characters.
constexpr char kMissingAbbreviationChar = 'X';

constexpr int kCommentsSlot = 24;

// The labels of slots 1 to 24 for one category; an empty label is none.
using LabelColumn = std::array<std::string_view, 25>;

constexpr LabelColumn WithCommonLabels(std::string_view s16, std::string_view s17,
                                       std::string_view s18, std::string_view s19,
                                       std::string_view s20, std::string_view s21,
                                       std::string_view s22) {
  return {"",
          "Alias - ",
          "Real Name - ",
          "Age - ",
          "Phone Number - ",
          "City, State - ",
          "Affiliations - ",
          "Computer Type - ",
          "Graphics Card - ",
          "Modem Speed - ",
          "Voucher 1 - ",
          "Voucher 2 - ",
          "Voucher 3 - ",
          "BBS 1 - ",
          "BBS 2 - ",
          "BBS 3 - ",
          s16,
          s17,
          s18,
          s19,
          s20,
          s21,
          s22,
          "",
          "Comments to QOR Staff - "};
}

constexpr LabelColumn kAnsiLabels =
    WithCommonLabels("Years Drawing Ansi - ", "Longest Ansi - ", "Number of Ansis Done - ",
                     "Strengths - ", "Weaknesses - ", "", "");
constexpr LabelColumn kVgaLabels =
    WithCommonLabels("Years Making Vgas - ", "Resolution - ", "Number of Vgas Made - ",
                     "Strengths - ", "Weaknesses - ", "", "");
constexpr LabelColumn kMusicLabels =
    WithCommonLabels("Format - ", "Length of Longest Music - ", "Years Composing - ",
                     "Number of Musics Made - ", "Strengths - ", "Weaknesses - ", "Sound Card - ");
constexpr LabelColumn kCodingLabels =
    WithCommonLabels("Languages Known - ", "Years Coding - ", "Programs Made - ",
                     "Largest Program Made - ", "Strengths - ", "Weaknesses - ", "");

// The column is picked by the file name handed in; a name that is none of the four gets no labels.
const LabelColumn* LabelsFor(std::string_view category_file_name) {
  if (category_file_name == "qora.nsi") return &kAnsiLabels;
  if (category_file_name == "qorc.ode") return &kCodingLabels;
  if (category_file_name == "qorm.usi") return &kMusicLabels;
  if (category_file_name == "qor.vga") return &kVgaLabels;
  return nullptr;
}

char AbbreviationChar(GlyphCode code) {
  std::optional<char> c = GlyphToChar(code);
  return c ? *c : kMissingAbbreviationChar;
}

}  // namespace

void WriteApplication(std::string_view category_file_name) {
  AnswerSlot& comments = AnswerStore[kCommentsSlot];
  ApplicationFileName.clear();
  ApplicationFileName += AbbreviationChar(comments[1]);
  ApplicationFileName += AbbreviationChar(comments[2]);
  ApplicationFileName += '-';
  ApplicationFileName += category_file_name;
  // The comments line carries its label only; position 1 lies outside the answer positions.
  comments[2] = 0;

  CreateTextFile(ApplicationFileName);

  const LabelColumn* labels = LabelsFor(category_file_name);
  for (int s = 1; s <= 61; ++s) {
    const AnswerSlot& slot = AnswerStore[s];
    if (labels != nullptr && s < static_cast<int>(labels->size()) && !(*labels)[s].empty()) {
      WriteTextFile((*labels)[s]);
    }
    std::string answer;
    for (int p = 2; p <= 98; ++p) {
      if (slot[p] == 0) continue;
      if (std::optional<char> c = GlyphToChar(slot[p])) answer += *c;
    }
    answer += "\r\n";
    WriteTextFile(answer);
    // The space that opens the next line (or ends the file after the last one).
    if (slot[100] == 0) WriteTextFile(" ");
  }
  CloseTextFile();
}
