// Unaligned little-endian loads and stores.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace zt::internal {

// Integers are copied to and from raw bytes in the host's own order, so this check is what makes
// the stored form little-endian: a big-endian build stops here.
static_assert(std::endian::native == std::endian::little, "the wire form is little-endian");

template <class T>
inline T LoadLE(const void* p) noexcept {
  T v;
  // Copying the bytes, rather than dereferencing a cast pointer, lets p have any alignment.
  std::memcpy(&v, p, sizeof(T));
  return v;
}

template <class T>
inline void StoreLE(void* p, T v) noexcept {
  std::memcpy(p, &v, sizeof(T));
}

inline uint16_t Load16LE(const void* p) noexcept { return LoadLE<uint16_t>(p); }
inline uint32_t Load32LE(const void* p) noexcept { return LoadLE<uint32_t>(p); }
inline uint64_t Load64LE(const void* p) noexcept { return LoadLE<uint64_t>(p); }
inline void Store16LE(void* p, uint16_t v) noexcept { StoreLE(p, v); }
inline void Store32LE(void* p, uint32_t v) noexcept { StoreLE(p, v); }
inline void Store64LE(void* p, uint64_t v) noexcept { StoreLE(p, v); }

}  // namespace zt::internal
