// Aggregates whose fields all travel as their bytes but whose members no structured binding
// names, one for each reason: fields in a base, all fields in a base, two bases, a member of its
// base's type, more members than a walk binds, a member that takes no empty list (after a field,
// or leading a large payload), a leading class whose constructor takes any value, a tuple
// interface. None compiles, as a value, a member or an element, and the compiler gives each its
// own reason and way on; with ZT_DECLARED, each declaration of them is refused the same way. An
// aggregate with a volatile member, which the library binds, does not compile undeclared either
// (declared, it travels as it lies). Beside them, the shapes the library binds compile
// undeclared, and declared too: members of classes whose default constructors are not
// constexpr, a mutable member, named bit-fields, a large value whose defaults are no constants,
// an empty tag member, settings of 68 numbers and two paths, 300 byte fields. Not part of the
// test program: the unwalked_aggregate tests compile it and read what the compiler says.
#include <cstdint>
#include <tuple>

#include "zt/zt.h"

namespace own {
struct Base {
  uint32_t a;
  uint8_t b;
};
struct Spread : Base {
  uint16_t c;
};
struct AllInBase : Base {};
struct Empty {};
struct TwoBases : Empty, Base {};
// A member of its own base's type: which element is the base cannot be told.
struct OwnBase : Empty {
  Empty also;
  uint32_t n;
};
#define ZT_TEST_FIELDS_10(p) p##0, p##1, p##2, p##3, p##4, p##5, p##6, p##7, p##8, p##9
#define ZT_TEST_FIELDS_100(p)                                                    \
  ZT_TEST_FIELDS_10(p##0), ZT_TEST_FIELDS_10(p##1), ZT_TEST_FIELDS_10(p##2),     \
      ZT_TEST_FIELDS_10(p##3), ZT_TEST_FIELDS_10(p##4), ZT_TEST_FIELDS_10(p##5), \
      ZT_TEST_FIELDS_10(p##6), ZT_TEST_FIELDS_10(p##7), ZT_TEST_FIELDS_10(p##8), \
      ZT_TEST_FIELDS_10(p##9)
struct Many {
  uint8_t ZT_TEST_FIELDS_100(a), ZT_TEST_FIELDS_100(b), ZT_TEST_FIELDS_100(c), last;
};
struct Fields300 {
  uint8_t ZT_TEST_FIELDS_100(a), ZT_TEST_FIELDS_100(b), ZT_TEST_FIELDS_100(c);
};
#undef ZT_TEST_FIELDS_100
#undef ZT_TEST_FIELDS_10
class Counted {
 public:
  explicit Counted() = default;

 private:
  uint32_t n_ = 0;
};
struct Uncounted {
  uint32_t n;
  Counted counted;
};
// A header made only from a number, leading a payload.
class Header {
 public:
  Header(uint32_t word) : word_(word) {}

 private:
  uint32_t word_;
};
struct Message {
  Header header;
  uint8_t payload[2048];
};
class Id {  // made from any number
 public:
  Id() = default;
  template <class U>
  constexpr Id(U u) : v_(static_cast<uint32_t>(u)) {}

 private:
  uint32_t v_ = 0;
};
struct Tagged {
  Id id;
  uint32_t n;
};
struct Pair {
  uint32_t first;
  uint32_t second;
};
struct Shared {
  volatile uint32_t n;
};

// Bound undeclared: a class whose default constructor is neither constexpr nor noexcept (the
// usual spelling), and one whose constructor is noexcept but not constexpr, as members; a
// mutable member; named bit-fields; defaults that are no constants beside a large array; an
// empty tag; a usual settings shape.
class Throwing {
 public:
  Throwing() {}

 private:
  uint32_t v_ = 0;
};
struct Unmade {
  Throwing throwing;
  uint32_t n;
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
struct Cached {
  uint8_t kind;
  mutable uint32_t hits;
};
struct Mode {
  uint8_t low : 3;
  uint8_t : 2;
  uint8_t high : 3;
};
inline uint32_t Seed() { return 7; }
struct LargeSeeded {
  uint32_t seed = Seed();
  uint8_t payload[2048];
};
struct TaggedPacket {
  Empty tag;
  uint8_t kind;
  uint32_t length;
  uint8_t payload[65536];
};
struct Settings {
  uint32_t flags[4];
  uint32_t s0, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, s12, s13, s14, s15, s16, s17, s18, s19,
      s20, s21, s22, s23, s24, s25, s26, s27, s28, s29, s30, s31, s32, s33, s34, s35, s36, s37, s38,
      s39, s40, s41, s42, s43, s44, s45, s46, s47, s48, s49, s50, s51, s52, s53, s54, s55, s56, s57,
      s58, s59, s60, s61, s62, s63;
  char16_t log_path[260];
  char16_t quarantine_path[260];
};

// A record holding one as a member, and one in a dynamic array.
struct Holder {
  Spread spread;
  zt::ZtArray<OwnBase> own_bases;
  Mode mode;
};
}  // namespace own

template <>
struct std::tuple_size<own::Pair> : std::integral_constant<std::size_t, 2> {};

template <>
inline constexpr bool zt::kTravelsRaw<own::Counted> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Header> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Id> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Throwing> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Pin> = true;

#ifdef ZT_DECLARED
template <>
inline constexpr bool zt::kTravelsRaw<own::Spread> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::AllInBase> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::TwoBases> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::OwnBase> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Many> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Uncounted> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Message> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Tagged> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Pair> = true;
// Declared, those the library binds still compile.
template <>
inline constexpr bool zt::kTravelsRaw<own::Shared> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Fields300> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Settings> = true;
#else
namespace zt {
ZT_RECORD_TYPE_NAMED(own::Holder, "UnwalkedHolder");
ZT_DESCRIBE(own::Holder) {
  ZT_MEMBER(spread, "Spread");
  ZT_MEMBER(own_bases, "ZtArray<OwnBase>");
  ZT_MEMBER(mode, "Mode");
}

Status WriteRefused(ZtBinaryArray* out, const own::AllInBase& in_base,
                    const own::TwoBases& two_bases, const own::Many& many,
                    own::Uncounted& uncounted, const own::Message& message,
                    const own::Tagged& tagged, own::Shared& shared, const own::Pair& pair) {
  Status s = WriteValue(out, nullptr, in_base);
  if (s.ok()) s = WriteValue(out, nullptr, two_bases);
  if (s.ok()) s = WriteValue(out, nullptr, many);
  if (s.ok()) s = ReadValue(out, uncounted);
  if (s.ok()) s = WriteValue(out, nullptr, message);
  if (s.ok()) s = WriteValue(out, nullptr, tagged);
  if (s.ok()) s = ReadValue(out, shared);
  if (s.ok()) s = WriteValue(out, nullptr, pair);
  return s;
}
}  // namespace zt
#endif

namespace zt {
Status WriteBound(ZtBinaryArray* out, const own::Unmade& unmade, const own::Unbuilt& unbuilt,
                  const own::Cached& cached, const own::Mode& mode,
                  const own::LargeSeeded& large_seeded, const own::TaggedPacket& tagged_packet,
                  const own::Fields300& fields300, const own::Settings& settings) {
  Status s = WriteValue(out, nullptr, unmade);
  if (s.ok()) s = WriteValue(out, nullptr, unbuilt);
  if (s.ok()) s = WriteValue(out, nullptr, cached);
  if (s.ok()) s = WriteValue(out, nullptr, mode);
  if (s.ok()) s = WriteValue(out, nullptr, large_seeded);
  if (s.ok()) s = WriteValue(out, nullptr, tagged_packet);
  if (s.ok()) s = WriteValue(out, nullptr, fields300);
  if (s.ok()) s = WriteValue(out, nullptr, settings);
  return s;
}
}  // namespace zt
