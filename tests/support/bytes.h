// Byte strings for tests: literal expectations, little-endian words, buffer contents.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/binary_array.h"
#include "core/endian.h"
#include "registry/crc32.h"

namespace zt::test {

using Bytes = std::vector<uint8_t>;

// The content of a buffer (its size bytes, whatever the cursor).
inline Bytes Content(const ZtBinaryArray& b) {
  return b.size() == 0 ? Bytes{} : Bytes(b.data(), b.data() + b.size());
}

// 32-bit words, little-endian, one after the other.
inline Bytes Words(std::initializer_list<uint32_t> words) {
  Bytes out;
  for (uint32_t w : words) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
  }
  return out;
}
inline Bytes U32(uint32_t v) { return Words({v}); }

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A member entry (or a struct record): {length with the header, key or tag}, then the value.
inline Bytes Entry(uint32_t key, const Bytes& value) {
  Bytes b(8);
  Store32LE(b.data(), static_cast<uint32_t>(8 + value.size()));
  Store32LE(b.data() + 4, key);
  b.insert(b.end(), value.begin(), value.end());
  return b;
}

// A hand-built stream: the top-level record around a struct record of the given entries.
inline Bytes TopLevel(uint32_t type_hash, const Bytes& entries) {
  Bytes b(16, 0);
  Store32LE(b.data(), type_hash);
  Store32LE(b.data() + 8, static_cast<uint32_t>(8 + entries.size()));
  b.insert(b.end(), entries.begin(), entries.end());
  Store32LE(b.data() + 4, Crc32(b.data(), static_cast<uint32_t>(b.size())));
  return b;
}

}  // namespace zt::test
