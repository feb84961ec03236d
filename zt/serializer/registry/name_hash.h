// The 32-bit hash of type and member names that keys the registry and tags the wire form.
#pragma once

#include <cstdint>
#include <string_view>

namespace zt {
namespace internal {

// The two running sums of the hash. Bytes count as signed 8-bit values (0xC0 adds -64), as
// the names were hashed by the original 32-bit components.
class NameHashSums {
 public:
  constexpr void Add(char ch) noexcept {
    a_ += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(ch)));
    b_ += a_;
  }
  constexpr uint32_t Hash() const noexcept { return a_ ^ ((b_ << 16) | (b_ >> 16)); }

 private:
  uint32_t a_ = 0x6E8B;
  uint32_t b_ = 0x7EBC;
};

}  // namespace internal

constexpr uint32_t NameHash(std::string_view name) noexcept {
  internal::NameHashSums sums;
  for (char ch : name) sums.Add(ch);
  return sums.Hash();
}

// The same over a terminated name, in one pass.
constexpr uint32_t NameHash(const char* name) noexcept {
  internal::NameHashSums sums;
  for (; *name != '\0'; ++name) sums.Add(*name);
  return sums.Hash();
}

namespace internal {
// The member key: hash of the member name XOR hash of the declared type spelling.
constexpr uint32_t MemberKey(std::string_view member, std::string_view declared_type) noexcept {
  return NameHash(member) ^ NameHash(declared_type);
}
}  // namespace internal

static_assert(NameHash("") == 0x7EBC6E8B);
static_assert(NameHash("abc") == 0xCCA76FB0);
static_assert(NameHash(static_cast<const char*>("ZtListZtNew<BenchEntry>")) ==
              NameHash(std::string_view("ZtListZtNew<BenchEntry>")));

}  // namespace zt
