// The 32-bit hash of type and member names that keys the registry and tags the wire form.
#pragma once

#include <cstdint>
#include <string_view>

namespace zt {

// Bytes count as signed 8-bit values (0xC0 adds -64), as the names were hashed by the
// original 32-bit components.
constexpr uint32_t NameHash(std::string_view name) noexcept {
  uint32_t a = 0x6E8B;
  uint32_t b = 0x7EBC;
  for (char ch : name) {
    a += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(ch)));
    b += a;
  }
  return a ^ ((b << 16) | (b >> 16));
}

constexpr uint32_t NameHash(const char* name) noexcept { return NameHash(std::string_view(name)); }

// The member key: hash of the member name XOR hash of the declared type spelling.
constexpr uint32_t MemberKey(std::string_view member, std::string_view declared_type) noexcept {
  return NameHash(member) ^ NameHash(declared_type);
}

static_assert(NameHash("") == 0x7EBC6E8B);
static_assert(NameHash("abc") == 0xCCA76FB0);

// Update kinds 0..4 by their identifiers, the hashes of their names.
const uint32_t* UpdateKindIds() noexcept;
inline constexpr int kUpdateKindCount = 5;

}  // namespace zt
