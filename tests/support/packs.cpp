/*
 * Builds zip and LHA packs in memory, and runs installed archivers for tests that want a real
 * one's output. Both builders append little-endian fields through Put16 and Put32 and use one
 * fixed time stamp, so equal members give equal bytes. RunArchiver looks its program up with
 * FindProgram, and reports a missing program or a non-zero exit as a test failure.
 */
#include "tests/support/packs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "tests/support/process.h"

namespace qor_test {

namespace {

// Low byte first, bits above 16 dropped: 0x1234 is written as 34 12.
void Put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// 2026-12-31, 12:00, as DOS stamps a file.
constexpr std::uint16_t kDosDate = ((2026 - 1980) << 9) | (12 << 5) | 31;
// The hour starts at bit 11, with minutes and seconds zero below it: 12 << 11 is 0x6000.
constexpr std::uint16_t kDosTime = 12 << 11;

}  // namespace

// Bit by bit, lowest bit first, starting from all ones and inverted at the end, so empty input
// gives 0.
std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (unsigned char b : bytes) {
    crc ^= b;
    // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied only for a set bit.
    for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// Works like Crc32, but starts at 0 and has no final inversion.
std::uint16_t Crc16(const std::string& bytes) {
  std::uint16_t crc = 0;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int i = 0; i < 8; ++i)
      crc = static_cast<std::uint16_t>((crc >> 1) ^ (0xA001 & (0 - (crc & 1))));
  }
  return crc;
}

// Local entries go straight into `zip` while their directory records collect in `central`, which
// is appended after the last entry. No members gives just the 22-byte end record.
std::string HandMadeZip(const std::vector<PackMember>& members) {
  std::string zip, central;
  for (const PackMember& m : members) {
    // Taken before the local header is appended, since the directory must point at its start.
    // After a first member named "a" with 3 bytes, the second starts at 30 + 1 + 3 = 34.
    const std::uint32_t offset = static_cast<std::uint32_t>(zip.size());
    // Flipping a non-zero pattern guarantees a value different from the real checksum.
    const std::uint32_t crc = Crc32(m.bytes) ^ (m.is_checksum_wrong ? 0x5A5A5A5A : 0);
    const auto size = static_cast<std::uint32_t>(m.bytes.size());
    // The run of fields that both headers share, in the same order. Both sizes are the length of
    // the given bytes, whatever method is claimed.
    auto common = [&](std::string& out) {
      Put16(out, 20);  // version needed
      Put16(out, m.flags);
      Put16(out, m.method);
      Put16(out, kDosTime);
      Put16(out, kDosDate);
      Put32(out, crc);
      Put32(out, size);  // packed
      Put32(out, size);  // unpacked
      Put16(out, static_cast<std::uint32_t>(m.name.size()));
      Put16(out, 0);  // no extra field
    };
    Put32(zip, 0x04034B50);
    common(zip);
    zip += m.name;
    zip += m.bytes;
    Put32(central, 0x02014B50);
    Put16(central, 20);  // made by
    common(central);
    Put16(central, 0);  // no comment
    Put16(central, 0);  // disk
    Put16(central, 0);  // internal attributes
    Put32(central, 0);  // external attributes
    Put32(central, offset);
    central += m.name;
  }
  // Must be read before the directory is appended, as it is where the directory begins.
  const auto central_offset = static_cast<std::uint32_t>(zip.size());
  zip += central;
  Put32(zip, 0x06054B50);
  Put16(zip, 0);
  Put16(zip, 0);
  Put16(zip, static_cast<std::uint32_t>(members.size()));
  Put16(zip, static_cast<std::uint32_t>(members.size()));
  Put32(zip, static_cast<std::uint32_t>(central.size()));
  Put32(zip, central_offset);
  Put16(zip, 0);
  return zip;
}

// The size and sum bytes come before the header but are computed from it, so the header is built
// separately first. It is 22 bytes plus the name, and the size has one byte, so names must stay
// within 233 characters.
std::string HandMadeLha(const std::vector<PackMember>& members) {
  std::string lha;
  for (const PackMember& m : members) {
    std::string header;  // from the method on
    header += "-lh0-";
    Put32(header, static_cast<std::uint32_t>(m.bytes.size()));  // packed
    Put32(header, static_cast<std::uint32_t>(m.bytes.size()));  // original
    Put16(header, kDosTime);
    Put16(header, kDosDate);
    header.push_back(0x20);  // attribute: archive
    header.push_back(0);     // header level 0
    header.push_back(static_cast<char>(m.name.size()));
    header += m.name;
    Put16(header, Crc16(m.bytes));
    unsigned sum = 0;
    for (unsigned char b : header) sum += b;
    lha.push_back(static_cast<char>(header.size()));
    lha.push_back(static_cast<char>(sum & 0xFF));
    lha += header;
    lha += m.bytes;
  }
  // A header size of 0 marks the end of the pack.
  lha.push_back(0);  // the end
  return lha;
}

std::filesystem::path FindProgram(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    // After the last entry there is no colon, so `rest` becomes empty and the loop ends.
    rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
  }
  return {};
}

std::string RunArchiver(const std::filesystem::path& directory, const std::string& program,
                        const std::vector<std::string>& args) {
  ProcessRequest request;
  request.program = FindProgram(program);
  EXPECT_FALSE(request.program.empty()) << program << " is not installed";
  // EXPECT_FALSE does not leave the function, so this return keeps an empty path from being run.
  if (request.program.empty()) return {};
  request.args = args;
  request.directory = directory;
  const ProcessResult result = RunProcess(request);
  EXPECT_EQ(result.exit_code, 0) << program << ": " << result.err << result.out;
  return result.out;
}

}  // namespace qor_test
