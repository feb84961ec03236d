// CRC-32 of the top-level record: polynomial 0x04C11DB7, not reflected (CRC-32/BZIP2).
#pragma once

#include <cstdint>

namespace zt {

namespace internal {

// Runs the register `crc` over `length` bytes and returns the new register. Callers start
// at 0xFFFFFFFF and complement the result.
uint32_t Crc32Update(const void* data, uint32_t length, uint32_t crc) noexcept;

}  // namespace internal

// The complemented checksum of a whole run of bytes.
inline uint32_t Crc32(const void* data, uint32_t length) noexcept {
  return ~internal::Crc32Update(data, length, 0xFFFFFFFFu);
}

}  // namespace zt
