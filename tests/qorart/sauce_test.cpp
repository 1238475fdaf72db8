// The SAUCE reader over records laid out by hand: every field, the comment block, where the art
// ends, and the files that carry no record.
#include "qorart/catalogue/sauce.h"

#include <gtest/gtest.h>

#include "tests/qorart/sauce_fixture.h"

namespace qorart_test {
namespace {

using qorart::ReadSauce;
using qorart::SauceRecord;

// Every field gets a value that a neighbour or a wrong byte order could not give by chance, and
// the whole file is read twice, once for each way of padding the strings.
TEST(Sauce, ReadsEveryFieldOfTheRecordAndItsComments) {
  SauceFields f = HarbourRecord();
  // Four different bytes, stored lowest first as 04 03 02 01, so reading them in the wrong order
  // gives another number.
  f.file_size = 0x01020304;
  f.type_info[0] = 80;
  // Together 0x0D: bit 0 is ice colours, bits 1 and 2 hold 2 for letter spacing 9, and bits 3 and
  // 4 hold 1 for the legacy aspect.
  f.flags = 0x01 | (2 << 1) | (1 << 3);
  f.comments = {"first comment line", "second"};
  const std::string art = "\x1b[0mart\r\n";

  // The padding changes title, author and group, and the reader must trim both kinds. The fixture
  // always pads comments with blanks and the font name with zeros, so both are trimmed in either
  // round.
  for (char padding : {' ', '\0'}) {
    SCOPED_TRACE(padding == ' ' ? "blank padding" : "zero padding");
    f.padding = padding;
    std::vector<std::uint8_t> file = Bytes(WithSauce(art, f));
    std::optional<SauceRecord> s = ReadSauce(file);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->version, "00");
    EXPECT_EQ(s->title, "Harbour at dusk");
    EXPECT_EQ(s->author, "oxbrine");
    EXPECT_EQ(s->group, "QOR");
    EXPECT_EQ(s->date, "19961224");
    EXPECT_EQ(s->DateText(), "1996-12-24");
    EXPECT_EQ(s->file_size, 0x01020304u);
    EXPECT_EQ(s->TypeName(), "Character/ANSi");
    EXPECT_EQ(s->type_info[0], 80);
    EXPECT_EQ(s->type_info[1], 142);
    EXPECT_EQ(s->type_info_string, "IBM VGA");
    EXPECT_EQ(s->FlagNames(),
              (std::vector<std::string>{"ice colours", "letter spacing 9", "aspect legacy"}));
    EXPECT_EQ(s->comments, (std::vector<std::string>{"first comment line", "second"}));
    EXPECT_FALSE(s->is_comment_block_missing);
    // The art is 9 bytes; the 0x1A, the comment block and the record behind it do not count.
    EXPECT_EQ(s->art_bytes, art.size());
  }
}

TEST(Sauce, WhereTheArtEndsAndWhatIsNotARecord) {
  SauceFields plain;
  plain.title = "t";
  std::string with_record = WithSauce("ART", plain);

  // A record that counts two comments in a file without a comment block: the art runs up to
  // the record, and the missing block is said.
  SauceFields counted = plain;
  counted.comments = {"a", "b"};
  std::string missing_block = WithSauce("ART", counted);
  // The block is the five-byte "COMNT" and two comments of 64 bytes, 133 in all. The record's
  // comment count stays 2 after the erase.
  std::size_t block = 5 + 2 * 64;
  missing_block.erase(4, block);  // keep "ART", 0x1A, then the record

  struct Case {
    const char* what;
    std::string file;
    bool has_record;
    std::size_t art_bytes;
    bool is_block_missing;
  };
  // The record is looked for exactly 128 bytes from the end, so a single byte appended to a good
  // file hides it. From offset 4 on, with_record is the bare record, which leaves no art at all.
  const std::vector<Case> cases = {
      {"record after the end-of-text mark", with_record, true, 3, false},
      {"record without the mark", with_record.substr(0, 3) + with_record.substr(4), true, 3, false},
      {"comments counted but missing", missing_block, true, 3, true},
      {"the record alone", with_record.substr(4), true, 0, false},
      {"no record", std::string(300, 'x'), false, 0, false},
      {"a file shorter than a record", "SAUCE00", false, 0, false},
      {"empty", "", false, 0, false},
      {"the id one byte too early", with_record + "!", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> file = Bytes(c.file);
    std::optional<SauceRecord> s = ReadSauce(file);
    ASSERT_EQ(s.has_value(), c.has_record);
    // In rows without a record the last two columns are fillers and are not compared.
    if (!s) continue;
    EXPECT_EQ(s->art_bytes, c.art_bytes);
    EXPECT_EQ(s->is_comment_block_missing, c.is_block_missing);
    EXPECT_EQ(s->title, "t");
  }
}

TEST(Sauce, TypeNamesDatesAndFlagsInWords) {
  struct Case {
    std::uint8_t data_type, file_type, flags;
    std::string date;
    std::string type;
    std::string date_text;
    std::vector<std::string> flag_names;
  };
  // A date gets its dashes only when it is eight digits; "1996" and "19xx0101" come back
  // unchanged. Unknown types are shown by number. Flags 0x12 have bit 0 clear, 1 in bits 1 and 2
  // (spacing 8) and 2 in bits 3 and 4 (square); 0x1F has 3 in both fields, which names nothing.
  const std::vector<Case> cases = {
      {1, 0, 0x00, "20261224", "Character/ASCII", "2026-12-24", {}},
      {1, 2, 0x12, "1996", "Character/ANSiMation", "1996", {"letter spacing 8", "aspect square"}},
      {1, 8, 0x01, "", "Character/TundraDraw", "", {}},          // flags only for shown text types
      {1, 0, 0x1F, "", "Character/ASCII", "", {"ice colours"}},  // 3 in a two-bit field: reserved
      {1, 99, 0x00, "", "Character/99", "", {}},
      {2, 10, 0x01, "19xx0101", "Bitmap/PNG", "19xx0101", {}},
      {5, 0, 0x01, "", "BinaryText/0", "", {"ice colours"}},
      {0, 0, 0x00, "", "None", "", {}},
      {200, 3, 0x00, "", "type 200/3", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // No file is read here: the texts come from the record's fields alone.
    SauceRecord s;
    s.data_type = c.data_type;
    s.file_type = c.file_type;
    s.flags = c.flags;
    s.date = c.date;
    EXPECT_EQ(s.TypeName(), c.type);
    EXPECT_EQ(s.DateText(), c.date_text);
    EXPECT_EQ(s.FlagNames(), c.flag_names);
  }
}

}  // namespace
}  // namespace qorart_test
