// Security identifiers in their published binary form: validity and length.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zt::platform {

// A SID: revision byte (1), sub-authority count (at most 15), 6-byte identifier authority,
// then one 32-bit sub-authority per count: 8 + 4 * count bytes.
inline constexpr uint8_t kSidRevision = 1;
inline constexpr uint8_t kSidMaxSubAuthorities = 15;
inline constexpr uint32_t kSidHeaderSize = 8;
inline constexpr uint32_t kSidMaxLength = kSidHeaderSize + 4 * kSidMaxSubAuthorities;

}  // namespace zt::platform

namespace zt::internal {

// True when the `available` bytes at `sid` begin with a whole valid SID; null is not valid.
// Reads only the first two bytes.
bool IsValidSid(const void* sid, std::size_t available) noexcept;

// The length the SID at `sid` gives itself (8 + 4 * its sub-authority count), whether or
// not it is valid; 0 when fewer than 2 bytes are available.
uint32_t GetLengthSid(const void* sid, std::size_t available) noexcept;

}  // namespace zt::internal
