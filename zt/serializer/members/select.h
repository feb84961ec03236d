// Chooses a member's descriptor from its C++ type and, for scalars, its declared spelling.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "zt/core/array.h"
#include "zt/serializer/members/member_ops.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class ZTUString;
class ZTUPath;

namespace internal {

template <class M>
inline constexpr bool IsWideString = std::is_same_v<M, ZTUString> || std::is_same_v<M, ZTUPath>;

// Spellings whose 4-byte and 8-byte members set themselves from text and print themselves.
constexpr bool IsUnsignedLongSpelling(std::string_view s) {
  return s == "DWORD" || s == "ULONG" || s == "unsigned long";
}
constexpr bool IsInt64Spelling(std::string_view s) {
  return s == "__int64" || s == "long long" || s == "__time64_t";
}

template <class M>
constexpr const MemberOps* SelectMemberOps(const char* type_name) {
  if constexpr (std::is_array_v<M>) {
    using E = std::remove_extent_t<M>;
    static_assert(std::rank_v<M> == 1,
                  "a record's fixed array has one dimension: hold the rows in a "
                  "std::array<std::array<E, columns>, rows>, or in a plain struct of its own, "
                  "either of which travels as its bytes");
    return &TZtArrayMembersInfo<E, static_cast<uint32_t>(std::extent_v<M>)>::kOps;
  } else if constexpr (std::is_same_v<M, ZTUString>) {
    return &kStringMemberOps;
  } else if constexpr (std::is_same_v<M, ZtArray<uint32_t>>) {
    return &kUnsignedLongArrayMemberOps;
  } else if constexpr ((std::is_integral_v<M> || std::is_enum_v<M>)&&sizeof(M) == 4) {
    return IsUnsignedLongSpelling(type_name) ? &kUnsignedLongMemberOps : &TZtMemberInfo<M>::kOps;
  } else if constexpr (std::is_same_v<M, int64_t>) {
    return IsInt64Spelling(type_name) ? &kInt64MemberOps : &TZtMemberInfo<M>::kOps;
  } else {
    return &TZtMemberInfo<M>::kOps;
  }
}

// The size of a member that travels as its own bytes, copied as it lies, with nothing to look
// up and nothing to run; 0 for every other member (a bool, read as 0 or 1; a class read through
// its own assignment; an aggregate read by the bits its members hold).
template <class M>
constexpr uint32_t RawMemberSize() {
  using E = std::remove_all_extents_t<M>;
  if constexpr (RegisteredRecord<E> || !kRawCodec<E>) {
    return 0;
  } else if constexpr (!kRawDescription<M>.raw() || kRawDescription<M>.read != RawRead::kCopy) {
    return 0;
  } else {
    return static_cast<uint32_t>(sizeof(M));
  }
}

// The size of a raw member the per-type plans write as it lies (ZtMemberInfo::raw_size): one
// whose bytes do not all hold data (its description's bytes: padding, or a tail that may hold
// another member) goes through its descriptor, which writes them as zero and reads no further
// than its data.
template <class M>
constexpr uint32_t PlannedRawSize() {
  if constexpr (RawMemberSize<M>() == 0) {
    return 0;
  } else if constexpr (kRawDescription<M>.bytes != RawBytes::kAll) {
    return 0;
  } else {
    return RawMemberSize<M>();
  }
}

}  // namespace internal
}  // namespace zt
