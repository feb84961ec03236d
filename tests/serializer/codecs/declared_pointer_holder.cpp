// Classes known to hold pointers declared to travel as their bytes: a standard view, the
// library's own classes that hold pointers and an aggregate of a program's own whose fields
// show one. No declaration compiles, and the compiler says why, once for each. Not part of
// the test program: the declared_pointer_holder_message test compiles it and reads what the
// compiler says.
#include <cstdint>
#include <string_view>

#include "zt/zt.h"

namespace own {
struct Pointed {
  const char* p = nullptr;
  uint32_t n = 0;
};
}  // namespace own

template <>
inline constexpr bool zt::kTravelsRaw<std::string_view> = true;
template <>
inline constexpr bool zt::kTravelsRaw<zt::Text> = true;
template <>
inline constexpr bool zt::kTravelsRaw<zt::platform::Heap> = true;
template <>
inline constexpr bool zt::kTravelsRaw<zt::ZtMemberInfo> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Pointed> = true;
