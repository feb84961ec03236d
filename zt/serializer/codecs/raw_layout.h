// Where an aggregate's members lie, and which of its bits no member holds (its padding), found
// from what the language guarantees: probes count its bases and members, a structured
// binding names each member, and each member's address and size say which bytes it holds.
// Nothing is taken from what a compiler leaves in padding.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zt {
namespace internal {

// Whether an aggregate's fields are looked at while compiling (the raw-value rule sees through
// it): T is an aggregate, not a union, and copied and assigned byte for byte (which leaves out
// a reference field, and a const one).
template <class T>
inline constexpr bool kSeenThrough =
    std::conjunction_v<std::is_class<T>, std::is_aggregate<T>, std::is_trivially_copyable<T>,
                       std::is_copy_assignable<T>>;

// The bytes at the start of a T that hold its data: all sizeof(T) of them, but for a class whose
// tail padding the compiler may give to another object. A class that is not plain old data for
// layout (one with a default member initialiser or a constructor, say) lends it when it is a
// base or a [[no_unique_address]] member: a derived class's fields may lie there. Such a
// potentially-overlapping object owns only its data bytes, so a raw read writes no byte past
// them, and a raw write sends none of what lies after them. Found as the most bytes that fit
// after a [[no_unique_address]] T without making the holder larger; a fixed array never lends
// its tail, nor a number.
namespace data_size {
template <class T, std::size_t N>
struct Probe {
  [[no_unique_address]] T value;
  unsigned char after[N];
};
template <class T, std::size_t... I>
consteval std::size_t TailBytes(std::index_sequence<I...>) {
  return ((sizeof(Probe<T, I + 1>) == sizeof(T) ? 1 : 0) + ... + 0);
}
}  // namespace data_size
template <class T>
inline constexpr std::size_t kDataSize = [] {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_class_v<U> || std::is_union_v<U>) {
    // The tail is shorter than the alignment, but for an empty class's one byte.
    constexpr std::size_t kMostTail = alignof(U) < sizeof(U) ? alignof(U) : sizeof(U);
    return sizeof(U) - data_size::TailBytes<U>(std::make_index_sequence<kMostTail>{});
  } else {
    return sizeof(U);
  }
}();

namespace layout {

// The most members a walk names.
inline constexpr std::size_t kMaxMembers = 64;

// Probes: one converting to anything, one to nothing, and one to a base of T only (an empty
// base only, with kEmpty). A base takes a probe by conversion; a member does not convert from a
// base probe. Declared only: they are used unevaluated.
struct Any {
  template <class U>
  operator U() const noexcept;
};
struct None {};
template <class T, bool kEmpty>
struct BaseOf {
  template <class U>
  requires(std::is_base_of_v<U, T> && !std::is_same_v<U, T> && (!kEmpty || std::is_empty_v<U>))
  operator U() const noexcept;
};

// What follows the empty lists in an initialisation of T (Takes): nothing, a probe of type P,
// or a probe of any type in braces.
struct ThenNothing {};
struct ThenAnyBraced {};
template <class P>
struct ThenProbe {
  using Probe = P;
};

// N empty lists: each element of an aggregate takes one (a base, a number, an array, an empty
// class, a class with a default constructor), whatever its length.
// clang-format off
#define ZT_LAYOUT_BRACES_1 {}
#define ZT_LAYOUT_BRACES_2 ZT_LAYOUT_BRACES_1, {}
#define ZT_LAYOUT_BRACES_3 ZT_LAYOUT_BRACES_2, {}
#define ZT_LAYOUT_BRACES_4 ZT_LAYOUT_BRACES_3, {}
#define ZT_LAYOUT_BRACES_5 ZT_LAYOUT_BRACES_4, {}
#define ZT_LAYOUT_BRACES_6 ZT_LAYOUT_BRACES_5, {}
#define ZT_LAYOUT_BRACES_7 ZT_LAYOUT_BRACES_6, {}
#define ZT_LAYOUT_BRACES_8 ZT_LAYOUT_BRACES_7, {}
#define ZT_LAYOUT_BRACES_9 ZT_LAYOUT_BRACES_8, {}
#define ZT_LAYOUT_BRACES_10 ZT_LAYOUT_BRACES_9, {}
#define ZT_LAYOUT_BRACES_11 ZT_LAYOUT_BRACES_10, {}
#define ZT_LAYOUT_BRACES_12 ZT_LAYOUT_BRACES_11, {}
#define ZT_LAYOUT_BRACES_13 ZT_LAYOUT_BRACES_12, {}
#define ZT_LAYOUT_BRACES_14 ZT_LAYOUT_BRACES_13, {}
#define ZT_LAYOUT_BRACES_15 ZT_LAYOUT_BRACES_14, {}
#define ZT_LAYOUT_BRACES_16 ZT_LAYOUT_BRACES_15, {}
#define ZT_LAYOUT_BRACES_17 ZT_LAYOUT_BRACES_16, {}
#define ZT_LAYOUT_BRACES_18 ZT_LAYOUT_BRACES_17, {}
#define ZT_LAYOUT_BRACES_19 ZT_LAYOUT_BRACES_18, {}
#define ZT_LAYOUT_BRACES_20 ZT_LAYOUT_BRACES_19, {}
#define ZT_LAYOUT_BRACES_21 ZT_LAYOUT_BRACES_20, {}
#define ZT_LAYOUT_BRACES_22 ZT_LAYOUT_BRACES_21, {}
#define ZT_LAYOUT_BRACES_23 ZT_LAYOUT_BRACES_22, {}
#define ZT_LAYOUT_BRACES_24 ZT_LAYOUT_BRACES_23, {}
#define ZT_LAYOUT_BRACES_25 ZT_LAYOUT_BRACES_24, {}
#define ZT_LAYOUT_BRACES_26 ZT_LAYOUT_BRACES_25, {}
#define ZT_LAYOUT_BRACES_27 ZT_LAYOUT_BRACES_26, {}
#define ZT_LAYOUT_BRACES_28 ZT_LAYOUT_BRACES_27, {}
#define ZT_LAYOUT_BRACES_29 ZT_LAYOUT_BRACES_28, {}
#define ZT_LAYOUT_BRACES_30 ZT_LAYOUT_BRACES_29, {}
#define ZT_LAYOUT_BRACES_31 ZT_LAYOUT_BRACES_30, {}
#define ZT_LAYOUT_BRACES_32 ZT_LAYOUT_BRACES_31, {}
#define ZT_LAYOUT_BRACES_33 ZT_LAYOUT_BRACES_32, {}
#define ZT_LAYOUT_BRACES_34 ZT_LAYOUT_BRACES_33, {}
#define ZT_LAYOUT_BRACES_35 ZT_LAYOUT_BRACES_34, {}
#define ZT_LAYOUT_BRACES_36 ZT_LAYOUT_BRACES_35, {}
#define ZT_LAYOUT_BRACES_37 ZT_LAYOUT_BRACES_36, {}
#define ZT_LAYOUT_BRACES_38 ZT_LAYOUT_BRACES_37, {}
#define ZT_LAYOUT_BRACES_39 ZT_LAYOUT_BRACES_38, {}
#define ZT_LAYOUT_BRACES_40 ZT_LAYOUT_BRACES_39, {}
#define ZT_LAYOUT_BRACES_41 ZT_LAYOUT_BRACES_40, {}
#define ZT_LAYOUT_BRACES_42 ZT_LAYOUT_BRACES_41, {}
#define ZT_LAYOUT_BRACES_43 ZT_LAYOUT_BRACES_42, {}
#define ZT_LAYOUT_BRACES_44 ZT_LAYOUT_BRACES_43, {}
#define ZT_LAYOUT_BRACES_45 ZT_LAYOUT_BRACES_44, {}
#define ZT_LAYOUT_BRACES_46 ZT_LAYOUT_BRACES_45, {}
#define ZT_LAYOUT_BRACES_47 ZT_LAYOUT_BRACES_46, {}
#define ZT_LAYOUT_BRACES_48 ZT_LAYOUT_BRACES_47, {}
#define ZT_LAYOUT_BRACES_49 ZT_LAYOUT_BRACES_48, {}
#define ZT_LAYOUT_BRACES_50 ZT_LAYOUT_BRACES_49, {}
#define ZT_LAYOUT_BRACES_51 ZT_LAYOUT_BRACES_50, {}
#define ZT_LAYOUT_BRACES_52 ZT_LAYOUT_BRACES_51, {}
#define ZT_LAYOUT_BRACES_53 ZT_LAYOUT_BRACES_52, {}
#define ZT_LAYOUT_BRACES_54 ZT_LAYOUT_BRACES_53, {}
#define ZT_LAYOUT_BRACES_55 ZT_LAYOUT_BRACES_54, {}
#define ZT_LAYOUT_BRACES_56 ZT_LAYOUT_BRACES_55, {}
#define ZT_LAYOUT_BRACES_57 ZT_LAYOUT_BRACES_56, {}
#define ZT_LAYOUT_BRACES_58 ZT_LAYOUT_BRACES_57, {}
#define ZT_LAYOUT_BRACES_59 ZT_LAYOUT_BRACES_58, {}
#define ZT_LAYOUT_BRACES_60 ZT_LAYOUT_BRACES_59, {}
#define ZT_LAYOUT_BRACES_61 ZT_LAYOUT_BRACES_60, {}
#define ZT_LAYOUT_BRACES_62 ZT_LAYOUT_BRACES_61, {}
#define ZT_LAYOUT_BRACES_63 ZT_LAYOUT_BRACES_62, {}
#define ZT_LAYOUT_BRACES_64 ZT_LAYOUT_BRACES_63, {}
#define ZT_LAYOUT_BRACES_65 ZT_LAYOUT_BRACES_64, {}
// clang-format on
#define ZT_LAYOUT_TAKES(n)                                                            \
  else if constexpr (N == n) {                                                        \
    if constexpr (std::is_same_v<Next, ThenNothing>) {                                \
      return requires { T{ZT_LAYOUT_BRACES_##n}; };                                   \
    } else if constexpr (std::is_same_v<Next, ThenAnyBraced>) {                       \
      return requires(const Any& any) { T{ZT_LAYOUT_BRACES_##n, {any}}; };            \
    } else {                                                                          \
      return requires(const typename Next::Probe& p) { T{ZT_LAYOUT_BRACES_##n, p}; }; \
    }                                                                                 \
  }

// Whether T is initialised from N empty lists and then what Next says.
template <class T, std::size_t N, class Next>
consteval bool Takes() {
  if constexpr (N == 0) {
    if constexpr (std::is_same_v<Next, ThenNothing>) {
      return requires { T{}; };
    } else if constexpr (std::is_same_v<Next, ThenAnyBraced>) {
      return requires(const Any& any) { T{{any}}; };
    } else {
      return requires(const typename Next::Probe& p) { T{p}; };
    }
  }
  // clang-format off
  ZT_LAYOUT_TAKES(1) ZT_LAYOUT_TAKES(2) ZT_LAYOUT_TAKES(3) ZT_LAYOUT_TAKES(4)
  ZT_LAYOUT_TAKES(5) ZT_LAYOUT_TAKES(6) ZT_LAYOUT_TAKES(7) ZT_LAYOUT_TAKES(8)
  ZT_LAYOUT_TAKES(9) ZT_LAYOUT_TAKES(10) ZT_LAYOUT_TAKES(11) ZT_LAYOUT_TAKES(12)
  ZT_LAYOUT_TAKES(13) ZT_LAYOUT_TAKES(14) ZT_LAYOUT_TAKES(15) ZT_LAYOUT_TAKES(16)
  ZT_LAYOUT_TAKES(17) ZT_LAYOUT_TAKES(18) ZT_LAYOUT_TAKES(19) ZT_LAYOUT_TAKES(20)
  ZT_LAYOUT_TAKES(21) ZT_LAYOUT_TAKES(22) ZT_LAYOUT_TAKES(23) ZT_LAYOUT_TAKES(24)
  ZT_LAYOUT_TAKES(25) ZT_LAYOUT_TAKES(26) ZT_LAYOUT_TAKES(27) ZT_LAYOUT_TAKES(28)
  ZT_LAYOUT_TAKES(29) ZT_LAYOUT_TAKES(30) ZT_LAYOUT_TAKES(31) ZT_LAYOUT_TAKES(32)
  ZT_LAYOUT_TAKES(33) ZT_LAYOUT_TAKES(34) ZT_LAYOUT_TAKES(35) ZT_LAYOUT_TAKES(36)
  ZT_LAYOUT_TAKES(37) ZT_LAYOUT_TAKES(38) ZT_LAYOUT_TAKES(39) ZT_LAYOUT_TAKES(40)
  ZT_LAYOUT_TAKES(41) ZT_LAYOUT_TAKES(42) ZT_LAYOUT_TAKES(43) ZT_LAYOUT_TAKES(44)
  ZT_LAYOUT_TAKES(45) ZT_LAYOUT_TAKES(46) ZT_LAYOUT_TAKES(47) ZT_LAYOUT_TAKES(48)
  ZT_LAYOUT_TAKES(49) ZT_LAYOUT_TAKES(50) ZT_LAYOUT_TAKES(51) ZT_LAYOUT_TAKES(52)
  ZT_LAYOUT_TAKES(53) ZT_LAYOUT_TAKES(54) ZT_LAYOUT_TAKES(55) ZT_LAYOUT_TAKES(56)
  ZT_LAYOUT_TAKES(57) ZT_LAYOUT_TAKES(58) ZT_LAYOUT_TAKES(59) ZT_LAYOUT_TAKES(60)
  ZT_LAYOUT_TAKES(61) ZT_LAYOUT_TAKES(62) ZT_LAYOUT_TAKES(63) ZT_LAYOUT_TAKES(64)
  ZT_LAYOUT_TAKES(65)
  else {
    return false;
  }
  // clang-format on
}
#undef ZT_LAYOUT_TAKES

// How many elements T has (its bases, then its members): the N empty lists it takes when it
// does not take N + 1; kMaxMembers + 1 when more.
template <class T, std::size_t N = 0>
consteval std::size_t CountElements() {
  if constexpr (N <= kMaxMembers && Takes<T, N + 1, ThenNothing>()) {
    return CountElements<T, N + 1>();
  } else {
    return N;
  }
}

// Whether T takes nothing of any form after its N elements (any value, any value in braces, a
// value of no convertible type), so that no element is left the count did not see.
template <class T, std::size_t N>
inline constexpr bool kTakesNothingMore =
    !Takes<T, N, ThenProbe<Any>>() && !Takes<T, N, ThenAnyBraced>() &&
    !Takes<T, N, ThenProbe<None>>();

// How many of T's first elements are bases (empty bases, with kEmpty).
template <class T, bool kEmpty, std::size_t N = 0>
consteval std::size_t LeadingBases() {
  if constexpr (N <= kMaxMembers && Takes<T, N, ThenProbe<BaseOf<T, kEmpty>>>()) {
    return LeadingBases<T, kEmpty, N + 1>();
  } else {
    return N;
  }
}

// Whether one of T's first N elements takes even a probe converting to nothing (a class with a
// constructor taking anything), so that a base probe it takes says nothing of it.
template <class T, std::size_t... I>
consteval bool TakesAnything(std::index_sequence<I...>) {
  return (Takes<T, I, ThenProbe<None>>() || ...);
}

// The names of a structured binding of N members.
// clang-format off
#define ZT_LAYOUT_NAMES_1 m0
#define ZT_LAYOUT_NAMES_2 ZT_LAYOUT_NAMES_1, m1
#define ZT_LAYOUT_NAMES_3 ZT_LAYOUT_NAMES_2, m2
#define ZT_LAYOUT_NAMES_4 ZT_LAYOUT_NAMES_3, m3
#define ZT_LAYOUT_NAMES_5 ZT_LAYOUT_NAMES_4, m4
#define ZT_LAYOUT_NAMES_6 ZT_LAYOUT_NAMES_5, m5
#define ZT_LAYOUT_NAMES_7 ZT_LAYOUT_NAMES_6, m6
#define ZT_LAYOUT_NAMES_8 ZT_LAYOUT_NAMES_7, m7
#define ZT_LAYOUT_NAMES_9 ZT_LAYOUT_NAMES_8, m8
#define ZT_LAYOUT_NAMES_10 ZT_LAYOUT_NAMES_9, m9
#define ZT_LAYOUT_NAMES_11 ZT_LAYOUT_NAMES_10, m10
#define ZT_LAYOUT_NAMES_12 ZT_LAYOUT_NAMES_11, m11
#define ZT_LAYOUT_NAMES_13 ZT_LAYOUT_NAMES_12, m12
#define ZT_LAYOUT_NAMES_14 ZT_LAYOUT_NAMES_13, m13
#define ZT_LAYOUT_NAMES_15 ZT_LAYOUT_NAMES_14, m14
#define ZT_LAYOUT_NAMES_16 ZT_LAYOUT_NAMES_15, m15
#define ZT_LAYOUT_NAMES_17 ZT_LAYOUT_NAMES_16, m16
#define ZT_LAYOUT_NAMES_18 ZT_LAYOUT_NAMES_17, m17
#define ZT_LAYOUT_NAMES_19 ZT_LAYOUT_NAMES_18, m18
#define ZT_LAYOUT_NAMES_20 ZT_LAYOUT_NAMES_19, m19
#define ZT_LAYOUT_NAMES_21 ZT_LAYOUT_NAMES_20, m20
#define ZT_LAYOUT_NAMES_22 ZT_LAYOUT_NAMES_21, m21
#define ZT_LAYOUT_NAMES_23 ZT_LAYOUT_NAMES_22, m22
#define ZT_LAYOUT_NAMES_24 ZT_LAYOUT_NAMES_23, m23
#define ZT_LAYOUT_NAMES_25 ZT_LAYOUT_NAMES_24, m24
#define ZT_LAYOUT_NAMES_26 ZT_LAYOUT_NAMES_25, m25
#define ZT_LAYOUT_NAMES_27 ZT_LAYOUT_NAMES_26, m26
#define ZT_LAYOUT_NAMES_28 ZT_LAYOUT_NAMES_27, m27
#define ZT_LAYOUT_NAMES_29 ZT_LAYOUT_NAMES_28, m28
#define ZT_LAYOUT_NAMES_30 ZT_LAYOUT_NAMES_29, m29
#define ZT_LAYOUT_NAMES_31 ZT_LAYOUT_NAMES_30, m30
#define ZT_LAYOUT_NAMES_32 ZT_LAYOUT_NAMES_31, m31
#define ZT_LAYOUT_NAMES_33 ZT_LAYOUT_NAMES_32, m32
#define ZT_LAYOUT_NAMES_34 ZT_LAYOUT_NAMES_33, m33
#define ZT_LAYOUT_NAMES_35 ZT_LAYOUT_NAMES_34, m34
#define ZT_LAYOUT_NAMES_36 ZT_LAYOUT_NAMES_35, m35
#define ZT_LAYOUT_NAMES_37 ZT_LAYOUT_NAMES_36, m36
#define ZT_LAYOUT_NAMES_38 ZT_LAYOUT_NAMES_37, m37
#define ZT_LAYOUT_NAMES_39 ZT_LAYOUT_NAMES_38, m38
#define ZT_LAYOUT_NAMES_40 ZT_LAYOUT_NAMES_39, m39
#define ZT_LAYOUT_NAMES_41 ZT_LAYOUT_NAMES_40, m40
#define ZT_LAYOUT_NAMES_42 ZT_LAYOUT_NAMES_41, m41
#define ZT_LAYOUT_NAMES_43 ZT_LAYOUT_NAMES_42, m42
#define ZT_LAYOUT_NAMES_44 ZT_LAYOUT_NAMES_43, m43
#define ZT_LAYOUT_NAMES_45 ZT_LAYOUT_NAMES_44, m44
#define ZT_LAYOUT_NAMES_46 ZT_LAYOUT_NAMES_45, m45
#define ZT_LAYOUT_NAMES_47 ZT_LAYOUT_NAMES_46, m46
#define ZT_LAYOUT_NAMES_48 ZT_LAYOUT_NAMES_47, m47
#define ZT_LAYOUT_NAMES_49 ZT_LAYOUT_NAMES_48, m48
#define ZT_LAYOUT_NAMES_50 ZT_LAYOUT_NAMES_49, m49
#define ZT_LAYOUT_NAMES_51 ZT_LAYOUT_NAMES_50, m50
#define ZT_LAYOUT_NAMES_52 ZT_LAYOUT_NAMES_51, m51
#define ZT_LAYOUT_NAMES_53 ZT_LAYOUT_NAMES_52, m52
#define ZT_LAYOUT_NAMES_54 ZT_LAYOUT_NAMES_53, m53
#define ZT_LAYOUT_NAMES_55 ZT_LAYOUT_NAMES_54, m54
#define ZT_LAYOUT_NAMES_56 ZT_LAYOUT_NAMES_55, m55
#define ZT_LAYOUT_NAMES_57 ZT_LAYOUT_NAMES_56, m56
#define ZT_LAYOUT_NAMES_58 ZT_LAYOUT_NAMES_57, m57
#define ZT_LAYOUT_NAMES_59 ZT_LAYOUT_NAMES_58, m58
#define ZT_LAYOUT_NAMES_60 ZT_LAYOUT_NAMES_59, m59
#define ZT_LAYOUT_NAMES_61 ZT_LAYOUT_NAMES_60, m60
#define ZT_LAYOUT_NAMES_62 ZT_LAYOUT_NAMES_61, m61
#define ZT_LAYOUT_NAMES_63 ZT_LAYOUT_NAMES_62, m62
#define ZT_LAYOUT_NAMES_64 ZT_LAYOUT_NAMES_63, m63
// clang-format on
#define ZT_LAYOUT_VISIT(n)                \
  else if constexpr (kMembers == n) {     \
    auto& [ZT_LAYOUT_NAMES_##n] = object; \
    return visit(ZT_LAYOUT_NAMES_##n);    \
  }

// Calls visit with a reference to each of the kMembers members of `object` in order (a
// bit-field's value in a temporary of its own, as a reference to const takes it).
template <std::size_t kMembers, class T, class Visit>
constexpr auto VisitMembers(T& object, Visit&& visit) {
  static_assert(kMembers <= kMaxMembers);
  if constexpr (kMembers == 0) {
    return visit();
  }
  // clang-format off
  ZT_LAYOUT_VISIT(1) ZT_LAYOUT_VISIT(2) ZT_LAYOUT_VISIT(3) ZT_LAYOUT_VISIT(4)
  ZT_LAYOUT_VISIT(5) ZT_LAYOUT_VISIT(6) ZT_LAYOUT_VISIT(7) ZT_LAYOUT_VISIT(8)
  ZT_LAYOUT_VISIT(9) ZT_LAYOUT_VISIT(10) ZT_LAYOUT_VISIT(11) ZT_LAYOUT_VISIT(12)
  ZT_LAYOUT_VISIT(13) ZT_LAYOUT_VISIT(14) ZT_LAYOUT_VISIT(15) ZT_LAYOUT_VISIT(16)
  ZT_LAYOUT_VISIT(17) ZT_LAYOUT_VISIT(18) ZT_LAYOUT_VISIT(19) ZT_LAYOUT_VISIT(20)
  ZT_LAYOUT_VISIT(21) ZT_LAYOUT_VISIT(22) ZT_LAYOUT_VISIT(23) ZT_LAYOUT_VISIT(24)
  ZT_LAYOUT_VISIT(25) ZT_LAYOUT_VISIT(26) ZT_LAYOUT_VISIT(27) ZT_LAYOUT_VISIT(28)
  ZT_LAYOUT_VISIT(29) ZT_LAYOUT_VISIT(30) ZT_LAYOUT_VISIT(31) ZT_LAYOUT_VISIT(32)
  ZT_LAYOUT_VISIT(33) ZT_LAYOUT_VISIT(34) ZT_LAYOUT_VISIT(35) ZT_LAYOUT_VISIT(36)
  ZT_LAYOUT_VISIT(37) ZT_LAYOUT_VISIT(38) ZT_LAYOUT_VISIT(39) ZT_LAYOUT_VISIT(40)
  ZT_LAYOUT_VISIT(41) ZT_LAYOUT_VISIT(42) ZT_LAYOUT_VISIT(43) ZT_LAYOUT_VISIT(44)
  ZT_LAYOUT_VISIT(45) ZT_LAYOUT_VISIT(46) ZT_LAYOUT_VISIT(47) ZT_LAYOUT_VISIT(48)
  ZT_LAYOUT_VISIT(49) ZT_LAYOUT_VISIT(50) ZT_LAYOUT_VISIT(51) ZT_LAYOUT_VISIT(52)
  ZT_LAYOUT_VISIT(53) ZT_LAYOUT_VISIT(54) ZT_LAYOUT_VISIT(55) ZT_LAYOUT_VISIT(56)
  ZT_LAYOUT_VISIT(57) ZT_LAYOUT_VISIT(58) ZT_LAYOUT_VISIT(59) ZT_LAYOUT_VISIT(60)
  ZT_LAYOUT_VISIT(61) ZT_LAYOUT_VISIT(62) ZT_LAYOUT_VISIT(63) ZT_LAYOUT_VISIT(64)
  // clang-format on
}
#undef ZT_LAYOUT_VISIT

template <bool>
struct Constant {};

// Whether T{} is a constant.
template <class T>
constexpr bool Builds() {
  T object{};
  static_cast<void>(object);
  return true;
}

// A T built while compiling: T{}, or, where T{} is not a constant (a default member initialiser
// that calls a function, a member of a class whose constructor is not constexpr), T made from
// zero bytes (which no union among its parts allows).
template <class T>
constexpr T ConstantObject() {
  if constexpr (requires { T{}; }) {
    if constexpr (requires { typename Constant<Builds<T>()>; }) {
      return T{};
    } else {
      return std::bit_cast<T>(std::array<unsigned char, sizeof(T)>{});
    }
  } else {
    return std::bit_cast<T>(std::array<unsigned char, sizeof(T)>{});
  }
}

// Whether a T can be built while compiling at a cost that does not grow with its size: T{} a
// constant, or T small enough to be made from zero bytes (which costs a compiler in proportion
// to the bytes).
inline constexpr std::size_t kMostMadeFromBytes = 1024;
template <class T>
consteval bool Buildable() {
  if constexpr (requires { T{}; }) {
    if constexpr (requires { typename Constant<Builds<T>()>; }) {
      return true;
    }
  }
  return sizeof(T) <= kMostMadeFromBytes;
}

// Whether none of the kMembers members of a T, an aggregate built while compiling, is a
// bit-field: each member is named twice, and a reference to const names the member itself
// both times, where a bit-field's value is copied into a new temporary each time.
template <class T, std::size_t kMembers>
constexpr bool NoBitField() {
  T object = ConstantObject<T>();
  return VisitMembers<kMembers>(object, [&](const auto&... first) {
    return VisitMembers<kMembers>(object, [&](const auto&... second) {
      return ((static_cast<const volatile void*>(std::addressof(first)) ==
               static_cast<const volatile void*>(std::addressof(second))) &&
              ...);
    });
  });
}
// Whether the check can be made (a T can be built while compiling) and holds.
template <class T, std::size_t kMembers>
concept WithoutBitFields = requires {
  typename Constant<NoBitField<T, kMembers>()>;
}
&&NoBitField<T, kMembers>();

// A std::array, whose elements lie as those of an array do (a structured binding would name
// each of them).
template <class T>
inline constexpr bool kStdArray = false;
template <class E, std::size_t N>
inline constexpr bool kStdArray<std::array<E, N>> = true;

// T's shape: the members a walk names (kMaxMembers + 1 when T is not walked).
template <class T>
consteval std::size_t MembersWalked() {
  constexpr std::size_t kNotWalked = kMaxMembers + 1;
  constexpr std::size_t kElements = CountElements<T>();
  constexpr std::size_t kBases = LeadingBases<T, false>();
  if constexpr (kElements > kMaxMembers || !kTakesNothingMore<T, kElements>) {
    return kNotWalked;  // more elements than a walk names, or one the count did not see
  } else if constexpr (kBases > 1) {
    // Two bases, or a base and a member that takes a base probe too (one of the base's type,
    // or an aggregate starting with one): which elements are members cannot be told. (The
    // first element is a base when it takes one: bases come first.)
    return kNotWalked;
  } else if constexpr (kBases > kElements || LeadingBases<T, true>() != kBases) {
    return kNotWalked;  // a base that holds fields: spread over it and the class, or all in it
  } else if constexpr (TakesAnything<T>(std::make_index_sequence<kBases>{})) {
    return kNotWalked;  // what looked like a base may be a member
  } else if constexpr (!Buildable<T>()) {
    return kNotWalked;  // too large to make from zero bytes while compiling
  } else if constexpr (!WithoutBitFields<T, kElements - kBases>) {
    return kNotWalked;
  } else {
    return kElements - kBases;
  }
}

// Whether T is an aggregate seen through whose every bit a member holds the library finds:
// its members are all its own (its bases empty), none is a bit-field, it has at most
// kMaxMembers elements, and a T can be built while compiling (ConstantObject), so that the walk
// is checked then. Unnamed bit-fields are not members: their bits are padding. A std::array is
// walked as the array it holds.
template <class T>
inline constexpr bool kWalked = [] {
  if constexpr (kStdArray<T>) {
    return true;
  } else if constexpr (requires { std::tuple_size<T>::value; }) {
    return false;  // a structured binding would name what its tuple interface gives
  } else if constexpr (kSeenThrough<T>) {
    return MembersWalked<T>() <= kMaxMembers;
  } else {
    return false;
  }
}();

// The types of T's members, as VisitMembers names them.
template <class... M>
struct Types {};
struct TypesOf {
  template <class... M>
  Types<std::remove_cv_t<M>...> operator()(const M&...) const {
    return {};
  }
};
template <class T>
using MemberTypes = decltype(VisitMembers<MembersWalked<T>()>(std::declval<const T&>(), TypesOf{}));

template <class T>
consteval bool HasPadding();

// The bytes a member of type M holds: none for an empty class, and no more than its data
// (kDataSize): what lies past them is the next member's, or padding.
template <class M>
inline constexpr std::size_t kHeld =
    std::is_empty_v<std::remove_all_extents_t<M>> ? 0 : kDataSize<M>;

template <class T, class... M>
consteval bool HasPadding(Types<M...>) {
  return (HasPadding<M>() || ...) || (kHeld<M> + ... + std::size_t{0}) != sizeof(T);
}

// Whether a raw value of type T has bits that none of its members holds: only an aggregate the
// library walks (or a fixed array of them) may; every other raw value is taken as it lies (a
// declared class by its declaration).
template <class T>
consteval bool HasPadding() {
  using E = std::remove_cv_t<std::remove_all_extents_t<T>>;
  if constexpr (!kWalked<E>) {
    return false;
  } else if constexpr (kStdArray<E>) {
    using Element = typename E::value_type;
    return HasPadding<Element>() || sizeof(E) != std::tuple_size_v<E> * sizeof(Element);
  } else {
    return HasPadding<E>(MemberTypes<E>{});
  }
}

template <class T>
const unsigned char* FieldMask() noexcept;

// Sets in `mask` the bits of `member`, a member of the object at `object`, that it holds.
template <class M>
void MarkMember(const M& member, const unsigned char* object, unsigned char* mask) noexcept {
  using E = std::remove_cv_t<std::remove_all_extents_t<M>>;
  const std::size_t at =
      static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(std::addressof(member)) -
                               reinterpret_cast<std::uintptr_t>(object));
  if constexpr (std::is_empty_v<E>) {
    return;
  } else if constexpr (HasPadding<E>()) {
    const unsigned char* const inner = FieldMask<E>();
    for (std::size_t k = 0; k < sizeof(M); k += sizeof(E)) {
      for (std::size_t i = 0; i < sizeof(E); ++i) mask[at + k + i] |= inner[i];
    }
  } else {
    std::memset(mask + at, 0xFF, kHeld<M>);
  }
}

// The bits of T, an aggregate with padding (HasPadding), that its members hold, made once from
// where its members lie in an object of T. Both live in storage of their own rather than on the
// stack, a value may be large: the object begins in `object`, whose values are not read.
template <class T>
const unsigned char* FieldMask() noexcept {
  alignas(T) static unsigned char object[sizeof(T)];
  static unsigned char mask[sizeof(T)];
  static const bool kMade = [] {
    const T& value = *std::launder(reinterpret_cast<const T*>(object));
    if constexpr (kStdArray<T>) {
      for (const auto& element : value) MarkMember(element, object, mask);
    } else {
      VisitMembers<MembersWalked<T>()>(
          value, [&](const auto&... member) { (MarkMember(member, object, mask), ...); });
    }
    return true;
  }();
  static_cast<void>(kMade);
  return mask;
}

}  // namespace layout
}  // namespace internal
}  // namespace zt
