// The look at the SAUCE record of a file a program opens (the iCE setting, the host's panel).
#include "pc/sauce_ice.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "pc/dos_directory.h"

namespace pc {

std::optional<qorart::SauceRecord> ReadOpenedFileSauce(std::string_view dos_name,
                                                       const DosServicePoint& service_point) {
  DosError error;
  DosFile file = CurrentDosDirectory().OpenRead(dos_name, error, service_point);
  if (error.code != 0 || !file.is_open()) return std::nullopt;
  // The last 128 bytes seen, as a ring: `kept` of them, the oldest at `total % size`.
  constexpr std::size_t kRecord = qorart::SauceRecord::kRecordBytes;
  std::array<std::uint8_t, kRecord> ring{};
  std::size_t total = 0;
  for (;;) {
    std::span<const std::uint8_t> block = file.Buffered(error);
    if (block.empty()) break;
    if (total + block.size() > kSauceLookBytes) {
      total = 0;
      break;
    }
    // Only the block's last 128 bytes can still be in the record.
    const std::size_t skip = block.size() > kRecord ? block.size() - kRecord : 0;
    for (std::size_t i = skip; i < block.size(); ++i) ring[(total + i) % kRecord] = block[i];
    total += block.size();
    file.Skip(block.size());
  }
  DosError closing;
  file.Close(closing);
  if (error.code != 0 || total < kRecord) return std::nullopt;
  std::array<std::uint8_t, kRecord> tail{};
  std::rotate_copy(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(total % kRecord),
                   ring.end(), tail.begin());
  return qorart::ReadSauce(tail);
}

bool FileAsksForIceColours(std::string_view dos_name, const DosServicePoint& service_point) {
  const auto record = ReadOpenedFileSauce(dos_name, service_point);
  return record && record->has_ice_colours();
}

}  // namespace pc
