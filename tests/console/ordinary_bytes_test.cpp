// The runs of ordinary bytes the console writes into screen memory at once (ordinary_bytes.h),
// against the plain rule: every byte 20h-FFh but 7Fh is ordinary, and each becomes one cell.

#include "pc/console/ordinary_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(OrdinaryBytes, EveryByteValue) {
  for (int b = 0; b < 256; ++b) {
    auto byte = static_cast<std::uint8_t>(b);
    EXPECT_EQ(pc::IsOrdinaryByte(byte), b >= 0x20 && b != 0x7F) << b;
  }
}

TEST(OrdinaryBytes, DosColumnCount) {
  struct Row {
    std::uint8_t carpos, byte, after;
  };
  for (Row r : std::vector<Row>{{5, 'a', 6},
                                {255, 0xFF, 0},  // the count wraps in its byte
                                {9, 0x0D, 0},
                                {9, 0x08, 8},
                                {0, 0x08, 255},
                                {9, 0x0A, 9},
                                {9, 0x1B, 9},
                                {9, 0x07, 9},
                                {9, 0x7F, 9},
                                {9, 0x01, 9}}) {
    EXPECT_EQ(pc::DosColumnAfter(r.carpos, r.byte), r.after) << int{r.carpos} << " " << int{r.byte};
  }
}

// Runs of every length up to past two 16-byte blocks, ended by each kind of byte at each place
// or by the size alone, with the bytes and cells after them readable and writable or not: the
// cells of the run hold the bytes in the attribute, every other cell is untouched, and the count
// is that of the run.
TEST(OrdinaryBytes, RunsIntoCells) {
  constexpr std::size_t kMax = 40;
  constexpr std::uint8_t kAttribute = 0x4E;
  const std::uint8_t enders[] = {0x00, 0x07, 0x0A, 0x0D, 0x1B, 0x1F, 0x7F};
  const std::uint8_t ordinary[] = {0x20, 0x41, 0x7E, 0x80, 0xB0, 0xFF};
  int failures = 0;
  for (std::size_t size = 0; size <= kMax && failures < 5; ++size) {
    for (std::size_t end_at = 0; end_at <= size + 1 && failures < 5; ++end_at) {
      for (std::uint8_t ender : enders) {
        for (bool more_readable : {false, true}) {
          for (bool more_writable : {false, true}) {
            std::vector<std::uint8_t> bytes(kMax + 32);
            for (std::size_t i = 0; i < bytes.size(); ++i) {
              bytes[i] = ordinary[(i * 7 + size) % std::size(ordinary)];
            }
            if (end_at < bytes.size()) bytes[end_at] = ender;
            std::vector<std::uint8_t> cells(2 * (kMax + 32));
            for (std::size_t i = 0; i < cells.size(); ++i) {
              cells[i] = static_cast<std::uint8_t>(i * 13 + 1);
            }
            std::vector<std::uint8_t> want = cells;
            std::size_t run = std::min(size, end_at);
            for (std::size_t i = 0; i < run; ++i) {
              want[2 * i] = bytes[i];
              want[2 * i + 1] = kAttribute;
            }
            std::size_t readable = more_readable ? bytes.size() : size;
            std::size_t writable = more_writable ? cells.size() / 2 : size;
            std::size_t got = pc::PutOrdinaryRun(cells.data(), bytes.data(), size, readable,
                                                 writable, kAttribute);
            std::string where = "size " + std::to_string(size) + ", ended at " +
                                std::to_string(end_at) + " by " + std::to_string(ender) +
                                (more_readable ? ", more readable" : "") +
                                (more_writable ? ", more writable" : "");
            EXPECT_EQ(got, run) << where;
            EXPECT_EQ(cells, want) << where;
            if (got != run || cells != want) ++failures;
          }
        }
      }
    }
  }
}

}  // namespace
