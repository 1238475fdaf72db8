/*
 * Turns single-byte port accesses into reads and writes of three-component colour entries, keeping
 * an index and component counter for each direction so that reading does not disturb a write
 * sequence.
 */
#include "pc/dac.h"

namespace pc {

namespace {
std::uint8_t& Component(Rgb6& c, int n) {
  return n == 0 ? c.red : n == 1 ? c.green : c.blue;
}
}  // namespace

void Dac::WriteReadIndex(std::uint8_t index) {
  read_index_ = index;
  read_component_ = 0;
}

void Dac::WriteWriteIndex(std::uint8_t index) {
  write_index_ = index;
  write_component_ = 0;
  write_announced_ = false;
}

void Dac::WriteData(std::uint8_t value) {
  // The callback runs before the byte is stored, so it still sees the old colour.
  if (!write_announced_) {
    write_announced_ = true;
    if (on_program_write) on_program_write();
  }
  Component(entries_[write_index_], write_component_) = value & 0x3F;
  if (++write_component_ == 3) {
    write_component_ = 0;
    ++write_index_;  // wraps from 255 to 0 as a byte register does
  }
}

std::uint8_t Dac::ReadData() {
  std::uint8_t value = Component(entries_[read_index_], read_component_);
  if (++read_component_ == 3) {
    read_component_ = 0;
    ++read_index_;
  }
  return value;
}

}  // namespace pc
