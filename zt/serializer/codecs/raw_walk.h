// Looking into an aggregate while compiling, and once at run time: its elements, counted, and
// which of them lead as bases (what initialisations tell: raw_probe.h); the type of each member
// (a structured binding names it); how many bits each integer member holds (a value assigned to
// it while compiling reads back or not); which bits of an object its members hold (a member
// where its address and size say; an integer member, which may be a bit-field and have no
// address, by the bits an assignment of all ones sets in an object of zeros); and the bytes at
// the start of a class that hold its data. No reference is bound to a member: one of a
// byte-packed type may lie misaligned.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>

#include "zt/serializer/codecs/raw_probe.h"

namespace zt::internal {

// Why a type does not travel as its bytes: each reason has a message of its own (ValueCodec,
// zt/serializer/codecs/value_codec.h). The rule (raw_value.h) gives the first ones, the walk of an
// aggregate (below) the others.
enum class RawReason : std::uint8_t {
  kRaw,  // it travels as its bytes
  // It is, or has a field or base that is:
  kPointer,        // a pointer of any kind, or a reference
  kHoldsPointers,  // a class known to hold pointers (ZT_POINTER_HOLDERS)
  kPolymorphic,    // a polymorphic class
  kUnassignable,   // a class that cannot be assigned (a reference or const field)
  kLongDouble,     // a long double
  kLooseEnum,      // an enumeration of no fixed underlying type
  kHugeArray,      // a fixed array of 2^31 elements or more, which g++ 12 takes for no array
  kBoolField,      // an aggregate with a bool field
  kHoldsFlag,      // a std::optional or std::variant, or a std::pair or tuple of a bool
  kUndeclared,     // a union or a class whose fields the rule cannot see, undeclared
  // An aggregate whose fields keep it from travelling as its bytes, declared or not:
  kFieldUndeclared,  // a field or base of a type that does not travel undeclared
  kFieldUnknown,     // where the members are not bound, an element not shown to travel (one no
                     // probe tells, as a class taking any value or none; or one not raw)
  kFieldsUnseen,     // elements the library cannot count
  // An aggregate of raw fields that the walk does not take, which travels only declared:
  kFieldsInBase,    // a base holding fields
  kSeveralBases,    // two bases, or a member of (or beginning with) its base's type after it
  kTooManyFields,   // more than kMostMembers members
  kTupleInterface,  // a tuple interface of its own
  kVolatileField,   // a volatile member
  kUncounted,       // a member that takes no empty list: its leaves are counted, not its members
};

// The first of `reasons` that is not kRaw, else kRaw.
constexpr RawReason FirstReason(std::initializer_list<RawReason> reasons) {
  for (const RawReason reason : reasons) {
    if (reason != RawReason::kRaw) return reason;
  }
  return RawReason::kRaw;
}

namespace walk {

// What a look at T's elements finds: its members, bound (kRaw), or why they cannot be.
struct Look {
  RawReason reason = RawReason::kRaw;
  Count count;
  std::size_t bases = 0;    // 0, or 1 (empty)
  std::size_t members = 0;  // bound
};

// Flags for a base of T, and for one that holds fields.
template <class T>
struct BaseFlag {
  template <class U>
  static constexpr bool kIs = std::is_base_of_v<U, T> && !std::is_same_v<U, T>;
};
template <class T>
struct FieldsBaseFlag {
  template <class U>
  static constexpr bool kIs = BaseFlag<T>::template kIs<U> && !std::is_empty_v<U>;
};

// Whether element K of T, counted as kCount says, takes a probe at all: a value of a raw type (a
// number, a class), or of one that is not (Flags names each kind), but not any value (a
// constructor template, which takes every probe). Else the probes tell nothing of it.
template <class T, Count kCount, std::size_t K, class Flags>
constexpr bool Probeable() {
  if constexpr (kTakesAnything<T, kCount, K>) {
    return false;
  } else {
    return kElementTakes<T, kCount, K, Only<typename Flags::RawScalar>> ||
           kElementTakes<T, kCount, K, Only<typename Flags::RawClass>> ||
           kElementTakes<T, kCount, K, Only<typename Flags::NotRaw>>;
  }
}

// Where T, counted with empty lists, has its members: after no base, or after one that is empty;
// else why they cannot be bound. Bases come first: element 0 is a base where it converts to one,
// and element 1 is not one where the element after an empty base does not convert to a base. An
// element no probe tells cannot be told from a base.
template <class T, Count kCount, class Flags>
constexpr Look LookAtBases() {
  constexpr std::size_t E = kCount.elements;
  if constexpr (!Probeable<T, kCount, 0, Flags>()) {
    return {RawReason::kFieldUnknown, kCount};
  } else if constexpr (!kElementTakes<T, kCount, 0, Only<BaseFlag<T>>>) {
    return {RawReason::kRaw, kCount, 0, E};
  } else if constexpr (kElementTakes<T, kCount, 0, Only<FieldsBaseFlag<T>>>) {
    return {RawReason::kFieldsInBase, kCount};
  } else if constexpr (E == 1) {
    return {RawReason::kRaw, kCount, 1, 0};
  } else if constexpr (!Probeable<T, kCount, 1, Flags>()) {
    return {RawReason::kFieldUnknown, kCount};
  } else if constexpr (kElementTakes<T, kCount, 1, Only<BaseFlag<T>>>) {
    return {RawReason::kSeveralBases, kCount};
  } else {
    return {RawReason::kRaw, kCount, 1, E - 1};
  }
}

// Whether a member of T from element B on is of a union type that does not travel as its bytes
// (Flags::Union), which an anonymous union never does, and which no binding names. A class taking
// any value is asked nothing: its constructor template's body would be made for the probe.
template <class T, Count kCount, std::size_t K, class Flags>
constexpr RawReason UnionAt() {
  if constexpr (kTakesAnything<T, kCount, K>) {
    return RawReason::kRaw;
  } else if constexpr (kElementTakes<T, kCount, K, Only<typename Flags::Union>>) {
    return RawReason::kFieldUndeclared;
  } else {
    return RawReason::kRaw;
  }
}
template <class T, Count kCount, std::size_t B, class Flags, std::size_t... I>
constexpr RawReason UnionsAmong(std::index_sequence<I...>) {
  return FirstReason({UnionAt<T, kCount, B + I, Flags>()...});
}

// T's elements looked at, T an aggregate class: counted with empty lists (counted with values,
// its leaves are no members), at most one base, empty, then at most kMostMembers members, none
// of a union type that does not travel, and no tuple interface (a binding would name what it
// gives).
template <class T, class Flags>
constexpr Look LookAt() {
  constexpr Count C = kCount<T>;
  if constexpr (!C.counted()) {
    return {RawReason::kFieldsUnseen, C};
  } else if constexpr (C.fill == Fill::kValues) {
    return {C.many ? RawReason::kTooManyFields : RawReason::kUncounted, C};
  } else if constexpr (requires { std::tuple_size<T>::value; }) {
    return {RawReason::kTupleInterface, C};
  } else if constexpr (C.elements == 0) {
    return {RawReason::kRaw, C};
  } else {
    constexpr Look kBases = LookAtBases<T, C, Flags>();
    if constexpr (kBases.reason != RawReason::kRaw) {
      return kBases;
    } else if constexpr (kBases.members > kMostMembers) {
      return {RawReason::kTooManyFields, C};
    } else {
      return {UnionsAmong<T, C, kBases.bases, Flags>(std::make_index_sequence<kBases.members>{}), C,
              kBases.bases, kBases.members};
    }
  }
}

template <class... M>
struct Types {};

// Whether a member of type M is painted (an integer or an enumeration, which a bit-field may be)
// rather than placed by its address. A 128-bit integer is no integral type to the standard
// library in a strict C++ mode.
template <class M>
inline constexpr bool kInt128 = false;
#ifdef __SIZEOF_INT128__
__extension__ template <>
inline constexpr bool kInt128<__int128> = true;
__extension__ template <>
inline constexpr bool kInt128<unsigned __int128> = true;
#endif
template <class M>
inline constexpr bool kPainted =
    std::is_integral_v<std::remove_cv_t<M>> || std::is_enum_v<std::remove_cv_t<M>> ||
    kInt128<std::remove_cv_t<M>>;

// A visitor that takes no step: the members' types alone are asked for.
struct TypesAlone {};

// Each member bound by name, its type as declared, and the step taken for it: an integer member
// takes what visit.Paint makes of its value (a bit-field's too), any other is placed by its
// address, visit.Place<M>(address).
#define ZT_WALK_NAME(n) m##n
#define ZT_WALK_TYPE(n) decltype(m##n)
#define ZT_WALK_STEP(n)                                              \
  if constexpr (kPainted<decltype(m##n)>) {                          \
    m##n = visit.Paint(m##n);                                        \
  } else {                                                           \
    visit.template Place<decltype(m##n)>(__builtin_addressof(m##n)); \
  }
#define ZT_WALK_BIND(n)                                             \
  else if constexpr (N == n) {                                      \
    auto& [ZT_WALK_EACH_##n(ZT_WALK_NAME, ZT_WALK_COMMA)] = object; \
    if constexpr (!std::is_same_v<Visit, TypesAlone>) {             \
      ZT_WALK_EACH_##n(ZT_WALK_STEP, ZT_WALK_NONE)                  \
    }                                                               \
    return Types<ZT_WALK_EACH_##n(ZT_WALK_TYPE, ZT_WALK_COMMA)>{};  \
  }

// Binds the N members of `object`, takes each in order as its step says (while compiling too),
// and gives their types, as declared (cv-qualified or not).
template <std::size_t N, class T, class Visit>
constexpr auto Members(T& object, Visit& visit) {
  static_assert(N <= kMostMembers);
  if constexpr (N == 0) {
    static_cast<void>(object);
    static_cast<void>(visit);
    return Types<>{};
  }
  // clang-format off
  ZT_WALK_BIND(1) ZT_WALK_BIND(2) ZT_WALK_BIND(3) ZT_WALK_BIND(4) ZT_WALK_BIND(5) ZT_WALK_BIND(6)
  ZT_WALK_BIND(7) ZT_WALK_BIND(8) ZT_WALK_BIND(9) ZT_WALK_BIND(10) ZT_WALK_BIND(11)
  ZT_WALK_BIND(12) ZT_WALK_BIND(13) ZT_WALK_BIND(14) ZT_WALK_BIND(15) ZT_WALK_BIND(16)
  ZT_WALK_BIND(17) ZT_WALK_BIND(18) ZT_WALK_BIND(19) ZT_WALK_BIND(20) ZT_WALK_BIND(21)
  ZT_WALK_BIND(22) ZT_WALK_BIND(23) ZT_WALK_BIND(24) ZT_WALK_BIND(25) ZT_WALK_BIND(26)
  ZT_WALK_BIND(27) ZT_WALK_BIND(28) ZT_WALK_BIND(29) ZT_WALK_BIND(30) ZT_WALK_BIND(31)
  ZT_WALK_BIND(32) ZT_WALK_BIND(33) ZT_WALK_BIND(34) ZT_WALK_BIND(35) ZT_WALK_BIND(36)
  ZT_WALK_BIND(37) ZT_WALK_BIND(38) ZT_WALK_BIND(39) ZT_WALK_BIND(40) ZT_WALK_BIND(41)
  ZT_WALK_BIND(42) ZT_WALK_BIND(43) ZT_WALK_BIND(44) ZT_WALK_BIND(45) ZT_WALK_BIND(46)
  ZT_WALK_BIND(47) ZT_WALK_BIND(48) ZT_WALK_BIND(49) ZT_WALK_BIND(50) ZT_WALK_BIND(51)
  ZT_WALK_BIND(52) ZT_WALK_BIND(53) ZT_WALK_BIND(54) ZT_WALK_BIND(55) ZT_WALK_BIND(56)
  ZT_WALK_BIND(57) ZT_WALK_BIND(58) ZT_WALK_BIND(59) ZT_WALK_BIND(60) ZT_WALK_BIND(61)
  ZT_WALK_BIND(62) ZT_WALK_BIND(63) ZT_WALK_BIND(64)
  // clang-format on
}
#undef ZT_WALK_BIND
#undef ZT_WALK_STEP
#undef ZT_WALK_TYPE
#undef ZT_WALK_NAME

// The types of T's N members as a const T names them: const but for a mutable member.
template <class T, std::size_t N>
using MemberTypes = decltype(Members<N>(std::declval<const T&>(), std::declval<TypesAlone&>()));

// The value of M whose bit k alone is set, and the one with every bit set: the widest unsigned
// value cut to M's bits (an integer's conversion keeps the low bits).
#ifdef __SIZEOF_INT128__
__extension__ using Widest = unsigned __int128;
#else
using Widest = std::uint64_t;
#endif
template <class M>
inline constexpr std::size_t kBits = sizeof(M) * CHAR_BIT;
template <class M>
constexpr M Bit(std::size_t k) {
  return static_cast<M>(Widest{1} << k);
}
template <class M>
constexpr M AllOnes() {
  return static_cast<M>(~Widest{0});
}

// While compiling, the bits the integer members hold: in pass k, bit k is assigned to each, and
// counted in the next pass where it reads back. A bit-field of w bits keeps bits 0 to w - 1 (a
// signed one reads bit w - 1 back as a negative value), an integer every bit.
struct Widths {
  std::size_t k = 0;
  std::size_t bits = 0;
  template <class M>
  constexpr M Paint(M was) {
    if (k > 0 && k <= kBits<M> && was != M{}) ++bits;
    return k < kBits<M> ? Bit<M>(k) : M{};
  }
  template <class M>
  constexpr void Place(const void*) {}
};
template <class... M>
constexpr std::size_t MostBits(Types<M...>) {
  std::size_t most = 0;
  for (const std::size_t bits : {std::size_t{0}, (kPainted<M> ? kBits<M> : 0)...}) {
    if (bits > most) most = bits;
  }
  return most;
}
// Whether a T of members M, after kBases bases, is made while compiling from an empty list for
// each element with no code of the program's run (which each compiler would bound by a limit
// of its own): no default member initialiser of T's runs, and each other member or base is
// trivially default constructible, as T then is.
template <class T, std::size_t kBases, class... M>
constexpr bool MadeQuietly(Types<M...>) {
  return std::is_trivially_default_constructible_v<T> ||
         (kBases == 0 && ((kPainted<M> || std::is_trivially_default_constructible_v<M>)&&...));
}

// The bits the integer members of T hold, counted on a T made while compiling from an empty list
// for each of its kElements elements (MadeQuietly), of which the last N are its members.
template <class T, std::size_t kElements, std::size_t N>
constexpr std::size_t IntegerBits() {
  T object = FromEmptyLists<T, kElements, Then::kMade, Any>();
  Widths widths;
  for (std::size_t k = 0; k <= MostBits(MemberTypes<T, N>{}); ++k) {
    widths.k = k;
    Members<N>(object, widths);
  }
  return widths.bits;
}
template <std::size_t>
struct Constant {};

// The bytes at the start of a T that hold its data: its size less the tail padding a class may
// lend (a class that is not plain old data for layout, a default member initialiser or a
// constructor say, lends it when it is a base or a [[no_unique_address]] member, and another
// object may lie there). The tail is the most bytes that fit after a [[no_unique_address]] T
// without making the holder larger, found by halves, as many probes as the logarithm of its
// alignment; one for a class that lends nothing, none for a number or an array.
template <class T, std::size_t N>
struct TailProbe {
  [[no_unique_address]] T value;
  unsigned char after[N];
};
template <class T, std::size_t N>
inline constexpr bool kFitsAfter = sizeof(TailProbe<T, N>) == sizeof(T);
template <class T>
struct FitsAfterAt {
  template <std::size_t N>
  static constexpr bool kAt = kFitsAfter<T, N>;
};
template <class T>
constexpr std::size_t DataSize() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_void_v<U> || std::is_function_v<U> || std::is_unbounded_array_v<U> ||
                std::is_reference_v<U>) {
    return 0;
  } else if constexpr (!std::is_class_v<U> && !std::is_union_v<U>) {
    return sizeof(U);
  } else if constexpr (!kFitsAfter<U, 1>) {
    return sizeof(U);
  } else {
    // The tail is shorter than the alignment, but for an empty class's one byte.
    constexpr std::size_t kMost = alignof(U) < sizeof(U) ? alignof(U) : sizeof(U);
    return sizeof(U) - LastHolding<FitsAfterAt<U>, 1, kMost + 1>();
  }
}

}  // namespace walk
}  // namespace zt::internal
