// Looking into an aggregate while compiling: how many elements (bases and members) it takes an
// empty list for, which of them lead as bases, and its members, bound by a structured binding
// that names their types, values and addresses; the bits its integer members hold; and the bytes
// at the start of a class that hold its data. Every answer is whether an initialisation is valid,
// what a binding names, or a value computed while compiling where no code of the program's runs
// for it: none is whether an expression is noexcept, which g++ and clang++ answer apart.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>

#include "zt/serializer/codecs/raw_reasons.h"

namespace zt::internal::walk {

// The most members a walk binds, and the most elements it counts: those and one base.
inline constexpr std::size_t kMostMembers = ZT_RAW_MOST_MEMBERS;
inline constexpr std::size_t kMostElements = kMostMembers + 1;

// Whether any of `flags` is set: a list, not a fold, as a fold nests as deep as it is long, and a
// compiler bounds that nesting (clang++ at 256).
constexpr bool AnyOf(std::initializer_list<bool> flags) {
  for (const bool flag : flags) {
    if (flag) return true;
  }
  return false;
}

// Lists made by the preprocessor, each item followed by a comma: the empty lists and the names
// of the members before the one whose decimal digits are h t u. Each count and each binding
// below has a specialisation of its own (a chain of `if constexpr` branches costs g++ a time that
// grows with the square of its length), and the lists are spelled out ten at a time, which the
// preprocessor copies faster than it pastes tokens together.
// clang-format off
#define ZT_WALK_LISTS_0
#define ZT_WALK_LISTS_1 {},
#define ZT_WALK_LISTS_2 {}, {},
#define ZT_WALK_LISTS_3 {}, {}, {},
#define ZT_WALK_LISTS_4 {}, {}, {}, {},
#define ZT_WALK_LISTS_5 {}, {}, {}, {}, {},
#define ZT_WALK_LISTS_6 {}, {}, {}, {}, {}, {},
#define ZT_WALK_LISTS_7 {}, {}, {}, {}, {}, {}, {},
#define ZT_WALK_LISTS_8 {}, {}, {}, {}, {}, {}, {}, {},
#define ZT_WALK_LISTS_9 {}, {}, {}, {}, {}, {}, {}, {}, {},
#define ZT_WALK_TENS_0
#define ZT_WALK_TENS_1 ZT_WALK_LISTS_9 ZT_WALK_LISTS_1
#define ZT_WALK_TENS_2 ZT_WALK_TENS_1 ZT_WALK_TENS_1
#define ZT_WALK_TENS_3 ZT_WALK_TENS_2 ZT_WALK_TENS_1
#define ZT_WALK_TENS_4 ZT_WALK_TENS_3 ZT_WALK_TENS_1
#define ZT_WALK_TENS_5 ZT_WALK_TENS_4 ZT_WALK_TENS_1
#define ZT_WALK_TENS_6 ZT_WALK_TENS_5 ZT_WALK_TENS_1
#define ZT_WALK_TENS_7 ZT_WALK_TENS_6 ZT_WALK_TENS_1
#define ZT_WALK_TENS_8 ZT_WALK_TENS_7 ZT_WALK_TENS_1
#define ZT_WALK_TENS_9 ZT_WALK_TENS_8 ZT_WALK_TENS_1
#define ZT_WALK_HUNDREDS_0
#define ZT_WALK_HUNDREDS_1 ZT_WALK_TENS_9 ZT_WALK_TENS_1
#define ZT_WALK_HUNDREDS_2 ZT_WALK_HUNDREDS_1 ZT_WALK_HUNDREDS_1
#define ZT_WALK_HUNDREDS_3 ZT_WALK_HUNDREDS_2 ZT_WALK_HUNDREDS_1
#define ZT_WALK_EMPTY_LISTS(h, t, u) ZT_WALK_HUNDREDS_##h ZT_WALK_TENS_##t ZT_WALK_LISTS_##u
#define ZT_WALK_NAMES_00 m000, m001, m002, m003, m004, m005, m006, m007, m008, m009,
#define ZT_WALK_NAMES_01 m010, m011, m012, m013, m014, m015, m016, m017, m018, m019,
#define ZT_WALK_NAMES_02 m020, m021, m022, m023, m024, m025, m026, m027, m028, m029,
#define ZT_WALK_NAMES_03 m030, m031, m032, m033, m034, m035, m036, m037, m038, m039,
#define ZT_WALK_NAMES_04 m040, m041, m042, m043, m044, m045, m046, m047, m048, m049,
#define ZT_WALK_NAMES_05 m050, m051, m052, m053, m054, m055, m056, m057, m058, m059,
#define ZT_WALK_NAMES_06 m060, m061, m062, m063, m064, m065, m066, m067, m068, m069,
#define ZT_WALK_NAMES_07 m070, m071, m072, m073, m074, m075, m076, m077, m078, m079,
#define ZT_WALK_NAMES_08 m080, m081, m082, m083, m084, m085, m086, m087, m088, m089,
#define ZT_WALK_NAMES_09 m090, m091, m092, m093, m094, m095, m096, m097, m098, m099,
#define ZT_WALK_NAMES_10 m100, m101, m102, m103, m104, m105, m106, m107, m108, m109,
#define ZT_WALK_NAMES_11 m110, m111, m112, m113, m114, m115, m116, m117, m118, m119,
#define ZT_WALK_NAMES_12 m120, m121, m122, m123, m124, m125, m126, m127, m128, m129,
#define ZT_WALK_NAMES_13 m130, m131, m132, m133, m134, m135, m136, m137, m138, m139,
#define ZT_WALK_NAMES_14 m140, m141, m142, m143, m144, m145, m146, m147, m148, m149,
#define ZT_WALK_NAMES_15 m150, m151, m152, m153, m154, m155, m156, m157, m158, m159,
#define ZT_WALK_NAMES_16 m160, m161, m162, m163, m164, m165, m166, m167, m168, m169,
#define ZT_WALK_NAMES_17 m170, m171, m172, m173, m174, m175, m176, m177, m178, m179,
#define ZT_WALK_NAMES_18 m180, m181, m182, m183, m184, m185, m186, m187, m188, m189,
#define ZT_WALK_NAMES_19 m190, m191, m192, m193, m194, m195, m196, m197, m198, m199,
#define ZT_WALK_NAMES_20 m200, m201, m202, m203, m204, m205, m206, m207, m208, m209,
#define ZT_WALK_NAMES_21 m210, m211, m212, m213, m214, m215, m216, m217, m218, m219,
#define ZT_WALK_NAMES_22 m220, m221, m222, m223, m224, m225, m226, m227, m228, m229,
#define ZT_WALK_NAMES_23 m230, m231, m232, m233, m234, m235, m236, m237, m238, m239,
#define ZT_WALK_NAMES_24 m240, m241, m242, m243, m244, m245, m246, m247, m248, m249,
#define ZT_WALK_NAMES_25 m250, m251, m252, m253, m254, m255, m256, m257, m258, m259,
#define ZT_WALK_NAMES_26 m260, m261, m262, m263, m264, m265, m266, m267, m268, m269,
#define ZT_WALK_NAMES_27 m270, m271, m272, m273, m274, m275, m276, m277, m278, m279,
#define ZT_WALK_NAMES_28 m280, m281, m282, m283, m284, m285, m286, m287, m288, m289,
#define ZT_WALK_NAMES_29 m290, m291, m292, m293, m294, m295, m296, m297, m298, m299,
#define ZT_WALK_BEFORE_00
#define ZT_WALK_BEFORE_01 ZT_WALK_BEFORE_00 ZT_WALK_NAMES_00
#define ZT_WALK_BEFORE_02 ZT_WALK_BEFORE_01 ZT_WALK_NAMES_01
#define ZT_WALK_BEFORE_03 ZT_WALK_BEFORE_02 ZT_WALK_NAMES_02
#define ZT_WALK_BEFORE_04 ZT_WALK_BEFORE_03 ZT_WALK_NAMES_03
#define ZT_WALK_BEFORE_05 ZT_WALK_BEFORE_04 ZT_WALK_NAMES_04
#define ZT_WALK_BEFORE_06 ZT_WALK_BEFORE_05 ZT_WALK_NAMES_05
#define ZT_WALK_BEFORE_07 ZT_WALK_BEFORE_06 ZT_WALK_NAMES_06
#define ZT_WALK_BEFORE_08 ZT_WALK_BEFORE_07 ZT_WALK_NAMES_07
#define ZT_WALK_BEFORE_09 ZT_WALK_BEFORE_08 ZT_WALK_NAMES_08
#define ZT_WALK_BEFORE_10 ZT_WALK_BEFORE_09 ZT_WALK_NAMES_09
#define ZT_WALK_BEFORE_11 ZT_WALK_BEFORE_10 ZT_WALK_NAMES_10
#define ZT_WALK_BEFORE_12 ZT_WALK_BEFORE_11 ZT_WALK_NAMES_11
#define ZT_WALK_BEFORE_13 ZT_WALK_BEFORE_12 ZT_WALK_NAMES_12
#define ZT_WALK_BEFORE_14 ZT_WALK_BEFORE_13 ZT_WALK_NAMES_13
#define ZT_WALK_BEFORE_15 ZT_WALK_BEFORE_14 ZT_WALK_NAMES_14
#define ZT_WALK_BEFORE_16 ZT_WALK_BEFORE_15 ZT_WALK_NAMES_15
#define ZT_WALK_BEFORE_17 ZT_WALK_BEFORE_16 ZT_WALK_NAMES_16
#define ZT_WALK_BEFORE_18 ZT_WALK_BEFORE_17 ZT_WALK_NAMES_17
#define ZT_WALK_BEFORE_19 ZT_WALK_BEFORE_18 ZT_WALK_NAMES_18
#define ZT_WALK_BEFORE_20 ZT_WALK_BEFORE_19 ZT_WALK_NAMES_19
#define ZT_WALK_BEFORE_21 ZT_WALK_BEFORE_20 ZT_WALK_NAMES_20
#define ZT_WALK_BEFORE_22 ZT_WALK_BEFORE_21 ZT_WALK_NAMES_21
#define ZT_WALK_BEFORE_23 ZT_WALK_BEFORE_22 ZT_WALK_NAMES_22
#define ZT_WALK_BEFORE_24 ZT_WALK_BEFORE_23 ZT_WALK_NAMES_23
#define ZT_WALK_BEFORE_25 ZT_WALK_BEFORE_24 ZT_WALK_NAMES_24
#define ZT_WALK_BEFORE_26 ZT_WALK_BEFORE_25 ZT_WALK_NAMES_25
#define ZT_WALK_BEFORE_27 ZT_WALK_BEFORE_26 ZT_WALK_NAMES_26
#define ZT_WALK_BEFORE_28 ZT_WALK_BEFORE_27 ZT_WALK_NAMES_27
#define ZT_WALK_BEFORE_29 ZT_WALK_BEFORE_28 ZT_WALK_NAMES_28
#define ZT_WALK_APPLY(M, items) M(items)
#define ZT_WALK_FIRST_0(...)
#define ZT_WALK_FIRST_1(a0, ...) a0,
#define ZT_WALK_FIRST_2(a0, a1, ...) a0, a1,
#define ZT_WALK_FIRST_3(a0, a1, a2, ...) a0, a1, a2,
#define ZT_WALK_FIRST_4(a0, a1, a2, a3, ...) a0, a1, a2, a3,
#define ZT_WALK_FIRST_5(a0, a1, a2, a3, a4, ...) a0, a1, a2, a3, a4,
#define ZT_WALK_FIRST_6(a0, a1, a2, a3, a4, a5, ...) a0, a1, a2, a3, a4, a5,
#define ZT_WALK_FIRST_7(a0, a1, a2, a3, a4, a5, a6, ...) a0, a1, a2, a3, a4, a5, a6,
#define ZT_WALK_FIRST_8(a0, a1, a2, a3, a4, a5, a6, a7, ...) a0, a1, a2, a3, a4, a5, a6, a7,
#define ZT_WALK_FIRST_9(a0, a1, a2, a3, a4, a5, a6, a7, a8, ...) a0, a1, a2, a3, a4, a5, a6, a7, a8,
#define ZT_WALK_NAMES(h, t, u) \
  ZT_WALK_BEFORE_##h##t ZT_WALK_APPLY(ZT_WALK_FIRST_##u, ZT_WALK_NAMES_##h##t)
// M(h, t, u) for each index of the ten h t, and for each index below 300.
#define ZT_WALK_TEN(M, h, t) \
  M(h, t, 0) M(h, t, 1) M(h, t, 2) M(h, t, 3) M(h, t, 4) M(h, t, 5) M(h, t, 6) M(h, t, 7) M(h, t, 8) M(h, t, 9)
#define ZT_WALK_ALL(M)                                                                             \
  ZT_WALK_TEN(M, 0, 0) ZT_WALK_TEN(M, 0, 1) ZT_WALK_TEN(M, 0, 2) ZT_WALK_TEN(M, 0, 3)               \
  ZT_WALK_TEN(M, 0, 4) ZT_WALK_TEN(M, 0, 5) ZT_WALK_TEN(M, 0, 6) ZT_WALK_TEN(M, 0, 7)               \
  ZT_WALK_TEN(M, 0, 8) ZT_WALK_TEN(M, 0, 9) ZT_WALK_TEN(M, 1, 0) ZT_WALK_TEN(M, 1, 1)               \
  ZT_WALK_TEN(M, 1, 2) ZT_WALK_TEN(M, 1, 3) ZT_WALK_TEN(M, 1, 4) ZT_WALK_TEN(M, 1, 5)               \
  ZT_WALK_TEN(M, 1, 6) ZT_WALK_TEN(M, 1, 7) ZT_WALK_TEN(M, 1, 8) ZT_WALK_TEN(M, 1, 9)               \
  ZT_WALK_TEN(M, 2, 0) ZT_WALK_TEN(M, 2, 1) ZT_WALK_TEN(M, 2, 2) ZT_WALK_TEN(M, 2, 3)               \
  ZT_WALK_TEN(M, 2, 4) ZT_WALK_TEN(M, 2, 5) ZT_WALK_TEN(M, 2, 6) ZT_WALK_TEN(M, 2, 7)               \
  ZT_WALK_TEN(M, 2, 8) ZT_WALK_TEN(M, 2, 9)
// clang-format on
static_assert(kMostMembers == 300, "ZT_WALK_ALL binds as many members as the walk binds");

// Whether T takes K empty lists (one for each of its first K elements: a base, a number, an
// array, an empty class, a class with a default constructor, whatever its size), then each of
// the values p (unbraced, as a copy initialises an element), or the values p in one pair of
// braces.
template <std::size_t K>
struct Lists;
#define ZT_WALK_LISTS(h, t, u)                                     \
  template <>                                                      \
  struct Lists<h * 100 + t * 10 + u> {                             \
    template <class T, class... P>                                 \
    static constexpr bool kTakes = requires(const P&... p) {       \
      T{ZT_WALK_EMPTY_LISTS(h, t, u) p...};                        \
    };                                                             \
    template <class T, class... P>                                 \
    static constexpr bool kTakesBraced = requires(const P&... p) { \
      T{ZT_WALK_EMPTY_LISTS(h, t, u){p...}};                       \
    };                                                             \
  };
ZT_WALK_ALL(ZT_WALK_LISTS)
ZT_WALK_LISTS(3, 0, 0)
ZT_WALK_LISTS(3, 0, 1)
ZT_WALK_LISTS(3, 0, 2)
#undef ZT_WALK_LISTS

// Binds the N members of `object` by name and calls `visit` with each, in order: a member
// that is a bit-field reaches it as a value of its own, any other where it lies (so that its
// address is the member's).
template <std::size_t N>
struct Bound;
template <>
struct Bound<0> {
  template <class T, class Visit>
  static constexpr auto Bind(T&, Visit&& visit) {
    return visit();
  }
};
#define ZT_WALK_BOUND(h, t, u)                             \
  template <>                                              \
  struct Bound<h * 100 + t * 10 + u + 1> {                 \
    template <class T, class Visit>                        \
    static constexpr auto Bind(T& object, Visit&& visit) { \
      auto& [ZT_WALK_NAMES(h, t, u) m##h##t##u] = object;  \
      return visit(ZT_WALK_NAMES(h, t, u) m##h##t##u);     \
    }                                                      \
  };
ZT_WALK_ALL(ZT_WALK_BOUND)
#undef ZT_WALK_BOUND

// Probes, declared only: they are used unevaluated, unbraced as a copy initialises an element
// (so that no converting constructor of the element's class takes them but a template). Each
// converts to every aggregate class, if only by a private conversion, so that no braces are
// elided into one: an aggregate element answers for its own type, an array for its first
// element's.
// - Any converts to every type.
// - Explicit converts to every other type only explicitly: of the elements, only a class whose
//   constructor template takes any value takes it.
// - Only<Flag> converts to the types Flag names and to no other, but explicitly.
struct Any {
  template <class U>
  operator U() const;
};
template <class U>
constexpr bool AggregateClass() {
  if constexpr (requires { sizeof(U); }) {
    return std::is_class_v<U> && std::is_aggregate_v<U>;
  } else {
    return false;
  }
}
class Explicit {
 public:
  template <class U>
  requires(!AggregateClass<U>()) explicit operator U() const;

 private:
  template <class U>
  requires(AggregateClass<U>()) operator U() const;
};
template <class Flag>
class Only {
 public:
  template <class U>
  requires(Flag::template kIs<U>) operator U() const;
  template <class U>
  requires(!Flag::template kIs<U> && !AggregateClass<U>()) explicit operator U() const;

 private:
  template <class U>
  requires(!Flag::template kIs<U> && AggregateClass<U>()) operator U() const;
};

// Whether T takes K empty lists, then the probes P.
template <class T, std::size_t K, class... P>
inline constexpr bool kTakes = Lists<K>::template kTakes<T, P...>;
// Whether element K of T, the elements before it given empty lists, takes any value (a class
// whose constructor template takes it), which no probe can look past.
template <class T, std::size_t K>
inline constexpr bool kTakesAnything = kTakes<T, K, Explicit>;

// The last N in [kHolds, kFails) at which Holds::kAt<N> holds, where it holds at kHolds, fails at
// kFails, and holds below any N it holds at: found by halves.
template <class Holds, std::size_t kHolds, std::size_t kFails>
constexpr std::size_t LastHolding() {
  if constexpr (kFails - kHolds == 1) {
    return kHolds;
  } else {
    constexpr std::size_t kMiddle = kHolds + (kFails - kHolds) / 2;
    if constexpr (Holds::template kAt<kMiddle>) {
      return LastHolding<Holds, kMiddle, kFails>();
    } else {
      return LastHolding<Holds, kHolds, kMiddle>();
    }
  }
}

// The most empty lists T takes, T taking none, counted by doubling, then by halves; more than
// kMostElements where it takes that many.
template <class T>
struct TakesAt {
  template <std::size_t N>
  static constexpr bool kAt = kTakes<T, N>;
};
template <class T, std::size_t kFrom = 0, std::size_t kStep = 1>
constexpr std::size_t MostLists() {
  constexpr std::size_t kLimit = kMostElements + 1;
  constexpr std::size_t kNext = kFrom + kStep < kLimit ? kFrom + kStep : kLimit;
  if constexpr (!kTakes<T, kNext>) {
    return LastHolding<TakesAt<T>, kFrom, kNext>();
  } else if constexpr (kNext == kLimit) {
    return kLimit;
  } else {
    return MostLists<T, kNext, 2 * kStep>();
  }
}

// Whether T takes nothing after its first N elements given empty lists: no value, unbraced or
// in braces, and none that only a constructor template taking any value takes. Else an element
// after them takes no empty list, and hides itself and the elements after it. (A class may
// still take none of these and no empty list, by a constructor template whose constraint tells
// the probes apart: the count is then short, and the compiler stops in the binding.)
template <class T, std::size_t N>
inline constexpr bool kTakesNoMore =
    !kTakes<T, N, Any> && !kTakes<T, N, Explicit> && !Lists<N>::template kTakesBraced<T, Any>;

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

// What a look at T's elements finds: its members, bound (kRaw), or why they cannot be.
struct Look {
  RawReason reason = RawReason::kRaw;
  std::size_t elements = 0;
  std::size_t bases = 0;    // 0, or 1 (empty)
  std::size_t members = 0;  // bound
};

// Whether element K of T is a base: 1 where it takes a value of a base type, 0 where it takes
// one of any other kind that Kinds names (a raw number or class, or a type that is not raw: so
// asked apart, a value of the element's own type does not compete with one its constructor
// template takes), else why that cannot be told (a class taking any value, or none).
template <class T, class Kinds, std::size_t K>
constexpr Look ElementIsBase() {
  if constexpr (kTakesAnything<T, K>) {
    return {RawReason::kLeadingAnyTaker};
  } else if constexpr (kTakes<T, K, Only<BaseFlag<T>>>) {
    return {RawReason::kRaw, 0, 1};
  } else if constexpr (kTakes<T, K, Only<typename Kinds::RawScalar>> ||
                       kTakes<T, K, Only<typename Kinds::RawClass>> ||
                       kTakes<T, K, Only<typename Kinds::NotRaw>>) {
    return {RawReason::kRaw, 0, 0};
  } else {
    return {RawReason::kLeadingAnyTaker};
  }
}

// Where T's E elements hold its members: after no base, or after one that is empty; else why
// they cannot be bound. Bases come first.
template <class T, class Kinds, std::size_t E>
constexpr Look LookAtBases() {
  constexpr Look kFirst = ElementIsBase<T, Kinds, 0>();
  if constexpr (kFirst.reason != RawReason::kRaw) {
    return kFirst;
  } else if constexpr (kFirst.bases == 0) {
    return {RawReason::kRaw, E, 0, E};
  } else if constexpr (kTakes<T, 0, Only<FieldsBaseFlag<T>>>) {
    return {RawReason::kFieldsInBase};
  } else if constexpr (E == 1) {
    return {RawReason::kRaw, E, 1, 0};
  } else {
    constexpr Look kSecond = ElementIsBase<T, Kinds, 1>();
    if constexpr (kSecond.reason != RawReason::kRaw) {
      return kSecond;
    } else if constexpr (kSecond.bases == 1) {
      return {RawReason::kSeveralBases};
    } else {
      return {RawReason::kRaw, E, 1, E - 1};
    }
  }
}

// Whether element K of T is of a union type that does not travel as its bytes (Kinds::Union),
// as an anonymous union never does, which no binding names. A class taking any value is asked
// nothing: its constructor template's body would be made for the probe.
template <class T, class Kinds, std::size_t K>
constexpr bool UnionAt() {
  if constexpr (kTakesAnything<T, K>) {
    return false;
  } else {
    return kTakes<T, K, Only<typename Kinds::Union>>;
  }
}
template <class T, class Kinds, std::size_t B, std::size_t... I>
constexpr bool UnionAmong(std::index_sequence<I...>) {
  return AnyOf({UnionAt<T, Kinds, B + I>()...});
}

// T's elements looked at, T an aggregate class: counted with empty lists, at most one base,
// empty, then at most kMostMembers members, none of a union type that does not travel as its
// bytes, and no tuple interface (a binding would name what it gives). Kinds names the kinds of
// type the probes of its elements ask about.
template <class T, class Kinds>
constexpr Look LookAt() {
  if constexpr (!kTakes<T, 0>) {
    return {RawReason::kNoEmptyList};
  } else {
    constexpr std::size_t E = MostLists<T>();
    if constexpr (E > kMostElements) {
      return {RawReason::kTooManyFields};
    } else if constexpr (!kTakesNoMore<T, E>) {
      return {RawReason::kNoEmptyList};
    } else if constexpr (requires { std::tuple_size<T>::value; }) {
      return {RawReason::kTupleInterface};
    } else if constexpr (E == 0) {
      return {RawReason::kRaw};
    } else {
      constexpr Look kBases = LookAtBases<T, Kinds, E>();
      if constexpr (kBases.reason != RawReason::kRaw) {
        return kBases;
      } else if constexpr (kBases.members > kMostMembers) {
        return {RawReason::kTooManyFields};
      } else if constexpr (UnionAmong<T, Kinds, kBases.bases>(
                               std::make_index_sequence<kBases.members>{})) {
        return {RawReason::kFieldUndeclared};
      } else {
        return kBases;
      }
    }
  }
}

template <class... M>
struct Types {};

// The types of the members a binding names, as a visitor takes them: cv-unqualified but for
// volatile (a volatile bit-field, which no reference reaches, stops the compiler here).
struct TypesOf {
  template <class... M>
  constexpr Types<M...> operator()(const M&...) const {
    return {};
  }
};
template <class T, std::size_t N>
using MemberTypes = decltype(Bound<N>::Bind(std::declval<const T&>(), TypesOf{}));

// Whether a member of type M is an integer or an enumeration, which may be a bit-field and
// have no address: its bits are found from its values. A 128-bit integer is no integral type
// to the standard library in a strict C++ mode.
template <class M>
inline constexpr bool kInt128 = false;
#ifdef __SIZEOF_INT128__
__extension__ template <>
inline constexpr bool kInt128<__int128> = true;
__extension__ template <>
inline constexpr bool kInt128<unsigned __int128> = true;
#endif
template <class M>
inline constexpr bool kPainted = std::is_integral_v<M> || std::is_enum_v<M> || kInt128<M>;

// Integers as the widest unsigned value, and back: an integer's conversion keeps the low bits.
#ifdef __SIZEOF_INT128__
__extension__ using Widest = unsigned __int128;
#else
using Widest = std::uint64_t;
#endif
template <class M>
inline constexpr std::size_t kBits = sizeof(M) * CHAR_BIT;
template <class M>
constexpr Widest Raised(M value) {
  if constexpr (std::is_enum_v<M>) {
    return static_cast<Widest>(static_cast<std::underlying_type_t<M>>(value));
  } else {
    return static_cast<Widest>(value);
  }
}
template <class M>
constexpr M Lowered(Widest value) {
  if constexpr (std::is_enum_v<M>) {
    return static_cast<M>(static_cast<std::underlying_type_t<M>>(value));
  } else {
    return static_cast<M>(value);
  }
}

// Whether a T of members M, after kBases bases, is made while compiling from a value for each
// member (and an empty list for its base) with no code of the program's run: no default member
// initialiser of T's runs, and each other member or base is trivially default constructible,
// as T then is.
template <class T, std::size_t kBases, class... M>
constexpr bool MadeQuietly(Types<M...>) {
  return std::is_trivially_default_constructible_v<T> ||
         (kBases == 0 &&
          !AnyOf({!kPainted<M> && !std::is_trivially_default_constructible_v<M>...}));
}

// The bits the integer members of T hold, counted while compiling on two Ts made with every
// other bit of each integer member set, and read back (MadeQuietly): a bit-field of w bits
// keeps bits 0 to w - 1, and reads the others as zero, or as copies of bit w - 1 where it is
// signed, so that each pattern read back differs from the one given from bit w on, where the
// two patterns differ.
inline constexpr Widest kEvenBits = ~Widest{0} / 3;  // ...0101
template <class M>
constexpr auto Given(Widest pattern) {
  if constexpr (kPainted<M>) {
    return Lowered<M>(pattern);
  } else {
    return std::remove_all_extents_t<M>{};  // an array's first element, the rest from empty lists
  }
}
// An array of arrays is given its first element, the braces of its first rows elided.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-braces"
template <class T, std::size_t kBases, class... M>
constexpr T Made(Types<M...>, Widest pattern) {
  if constexpr (kBases == 0) {
    return T{{Given<M>(pattern)}...};
  } else {
    return T{{}, {Given<M>(pattern)}...};
  }
}
#pragma GCC diagnostic pop
// Whether such a T is made while compiling at all; and one, so made, held where a constant
// expression reads only its members that are not mutable (g++ 12 reads none that is, even of a T
// made in the same evaluation: neither compiler counts the bits of an aggregate with one).
template <class T, std::size_t kBases, class Types>
constexpr bool IsMade() {
  const T made = Made<T, kBases>(Types{}, kEvenBits);
  static_cast<void>(made);
  return true;
}
template <class T, std::size_t kBases, class Types, Widest kPattern>
inline constexpr T kMade = Made<T, kBases>(Types{}, kPattern);
template <class M>
constexpr std::size_t KeptBits(const M& value, Widest pattern) {
  if constexpr (kPainted<M>) {
    const Widest changed = Raised(value) ^ Raised(Lowered<M>(pattern));
    std::size_t bits = 0;
    while (bits < kBits<M> && ((changed >> bits) & 1) == 0) ++bits;
    return bits;
  } else {
    return 0;
  }
}
template <Widest kPattern>
struct KeptBy {
  template <class... M>
  constexpr std::array<std::size_t, sizeof...(M)> operator()(const M&... members) const {
    return {{KeptBits(members, kPattern)...}};
  }
};
template <class T, std::size_t kBases, std::size_t N, class Types>
constexpr std::size_t IntegerBits() {
  const std::array<std::size_t, N> even =
      Bound<N>::Bind(kMade<T, kBases, Types, kEvenBits>, KeptBy<kEvenBits>{});
  const std::array<std::size_t, N> odd =
      Bound<N>::Bind(kMade<T, kBases, Types, ~kEvenBits>, KeptBy<~kEvenBits>{});
  std::size_t held = 0;
  for (std::size_t at = 0; at < N; ++at) held += even[at] < odd[at] ? even[at] : odd[at];
  return held;
}
template <std::size_t>
struct Constant {};

// The bytes at the start of a T that hold its data: its size less the tail padding a class may
// lend (a class that is not plain old data for layout, a default member initialiser or a
// constructor say, lends it when it is a base or a [[no_unique_address]] member, and another
// object may lie there). The tail is the most bytes that fit after a [[no_unique_address]] T
// without making the holder larger, found by halves; one probe for a class that lends nothing,
// none for a number or an array.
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
  if constexpr (!std::is_class_v<U> && !std::is_union_v<U>) {
    return sizeof(U);
  } else if constexpr (!kFitsAfter<U, 1>) {
    return sizeof(U);
  } else {
    // The tail is shorter than the alignment, but for an empty class's one byte.
    constexpr std::size_t kMost = alignof(U) < sizeof(U) ? alignof(U) : sizeof(U);
    return sizeof(U) - LastHolding<FitsAfterAt<U>, 1, kMost + 1>();
  }
}

}  // namespace zt::internal::walk
