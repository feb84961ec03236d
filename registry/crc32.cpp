// CRC-32/BZIP2: ISA-L's non-reflected IEEE routine for runs of some length, a table for
// short ones (where the vector routine's setup would dominate).
#include "registry/crc32.h"

#include <isa-l/crc.h>

#include <array>

namespace zt {
namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t r = i << 24;
    for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
    table[i] = r;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();
constexpr uint32_t kShortRun = 64;

}  // namespace

uint32_t Crc32Update(const void* data, uint32_t length, uint32_t crc) noexcept {
  const auto* p = static_cast<const unsigned char*>(data);
  if (length < kShortRun) {
    for (uint32_t i = 0; i < length; ++i) crc = (crc << 8) ^ kTable[(crc >> 24) ^ p[i]];
    return crc;
  }
  // crc32_ieee complements its seed on entry and its result on exit; the register form
  // used here is the raw shift register, hence the two complements.
  return ~crc32_ieee(~crc, p, length);
}

}  // namespace zt
