// Aggregates whose fields all travel as their bytes but whose padding the library cannot find
// while compiling: a named bit-field, fields in a base as well as in the class, all fields in
// a base, a member of its base's type beside the base, more members than a walk names, one it
// cannot build while compiling (a union among its parts beside a member of a class with no
// constexpr constructor; a large one whose T{} is no constant). None compiles undeclared, as a
// value, a member or an element, and the compiler says, once for each use, why and how to go
// on; declared (ZT_DECLARED), all compile. Not part of the test program: the
// unwalked_aggregate tests compile it and read what the compiler says.
#include <cstdint>

#include "zt/zt.h"

namespace own {
struct Mode {
  uint8_t low : 3;
  uint8_t : 2;
  uint8_t high : 3;
};
struct Flags {
  uint32_t id;
  uint16_t kind : 4;
};
struct Base {
  uint32_t a;
  uint8_t b;
};
struct Spread : Base {
  uint16_t c;
};
struct AllInBase : Base {};
struct Empty {};
// A member of its own base's type: which element is the base cannot be told.
struct OwnBase : Empty {
  Empty also;
  uint32_t n;
};
inline uint32_t Seed() { return 7; }
// Too large to make from zero bytes while compiling, and T{} is no constant.
struct LargeSeeded {
  uint32_t seed = Seed();
  uint8_t payload[2048];
};
struct Wide {
  uint8_t m[65];
};
struct Many {
  uint8_t m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19,
      m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38,
      m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52, m53, m54, m55, m56, m57,
      m58, m59, m60, m61, m62, m63, m64;
  uint16_t last;
};
class Pin {
 public:
  Pin() noexcept {}

 private:
  uint32_t digits_ = 0;
};
struct Unbuilt {
  zt::LARGE_INTEGER when;
  Pin pin;
  uint8_t kind;
};
// A record holding one as a member, and one in a dynamic array.
struct Holder {
  Mode mode;
  zt::ZtArray<Spread> spread;
};
}  // namespace own

template <>
inline constexpr bool zt::kTravelsRaw<own::Pin> = true;

#ifdef ZT_DECLARED
template <>
inline constexpr bool zt::kTravelsRaw<own::Mode> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Flags> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Spread> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::AllInBase> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Many> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::OwnBase> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::LargeSeeded> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Unbuilt> = true;
#endif

namespace zt {
ZT_RECORD_TYPE_NAMED(own::Holder, "UnwalkedHolder");
ZT_DESCRIBE(own::Holder) {
  ZT_MEMBER(mode, "Mode");
  ZT_MEMBER(spread, "ZtArray<Spread>");
}

Status WriteAll(ZtBinaryArray* out, const own::Flags& flags, const own::AllInBase& in_base,
                const own::Many& many, const own::Unbuilt& unbuilt, const own::OwnBase& own_base,
                const own::LargeSeeded& large_seeded, const own::Wide& wide) {
  Status s = WriteValue(out, nullptr, flags);
  if (s.ok()) s = WriteValue(out, nullptr, in_base);
  if (s.ok()) s = WriteValue(out, nullptr, many);
  if (s.ok()) s = WriteValue(out, nullptr, unbuilt);
  if (s.ok()) s = WriteValue(out, nullptr, own_base);
  if (s.ok()) s = WriteValue(out, nullptr, large_seeded);
  if (s.ok()) s = WriteValue(out, nullptr, wide);  // one member, an array: walked
  return s;
}

}  // namespace zt
