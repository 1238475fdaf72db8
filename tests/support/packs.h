#pragma once
// Packs for tests, made from files of the tests' own: by Debian's archivers (zip, 7zz), or byte
// by byte where no archiver makes what a test needs (an LHA pack, as Debian's lhasa only reads;
// a zip entry in a method no archiver writes any more, with a name no archiver stores, with a
// wrong checksum).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qor_test {

struct PackMember {
  std::string name;
  std::string bytes;
  // Zip only: the compression method the entry claims (0 stored, 1 shrink, 6 implode, ...), the
  // general-purpose flags (bit 0: encrypted), and whether its checksum is to be wrong.
  std::uint16_t method = 0;
  std::uint16_t flags = 0;
  bool is_checksum_wrong = false;
};

// A zip of `members`, each stored as it is (its bytes taken for the method's output).
std::string HandMadeZip(const std::vector<PackMember>& members);
// An LHA pack (level-0 headers, method -lh0-, stored) of `members`.
std::string HandMadeLha(const std::vector<PackMember>& members);

// The program of that name on PATH, or an empty path.
std::filesystem::path FindProgram(const std::string& program);

// Runs an archiver in `directory` (no shell): zip or 7zz with `args`; fails the test when it
// does not end with 0. Returns what it wrote on standard output.
std::string RunArchiver(const std::filesystem::path& directory, const std::string& program,
                        const std::vector<std::string>& args);

// The CRC-32 of zip and the CRC-16 of LHA.
std::uint32_t Crc32(const std::string& bytes);
std::uint16_t Crc16(const std::string& bytes);

}  // namespace qor_test
