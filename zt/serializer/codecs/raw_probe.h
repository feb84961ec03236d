// What initialisations of an aggregate tell of its elements while compiling: how many it has (it
// takes as many empty lists, or values), and whether each takes a probe that converts only to
// the kinds of type asked about. Every answer is whether an initialisation is valid, which the
// language decides; none is whether one is noexcept, which g++ and clang++ answer apart. Where
// the two read the language apart (a class's constructors competing with a probe's conversion,
// a copy-list-initialisation from one value), the answers asked are those they give alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace zt::internal::walk {

// The most members a walk binds, and the most elements counted with empty lists: those members
// and one base.
inline constexpr std::size_t kMostMembers = 64;
inline constexpr std::size_t kMostElements = kMostMembers + 1;

// Whether U is a class that is an aggregate (a complete one: a probe is asked of constructors'
// parameter types too).
template <class U>
constexpr bool AggregateClass() {
  if constexpr (requires { sizeof(U); }) {
    return std::is_class_v<U> && std::is_aggregate_v<U>;
  } else {
    return false;
  }
}

// Probes, declared only: they are used unevaluated, unbraced as a copy initialises an element
// (so that no converting constructor of the element's class takes them but a template). Each
// converts to every aggregate class, if only by a private conversion, so that no braces are
// elided into one (g++ and clang++ elide apart where no conversion is usable, but alike where
// the one found is private): an aggregate element answers for its own type, an array for its
// first element's.
// - Any converts to every type: a value of it initialises any element but an array (whose first
//   element it initialises) and a class whose constructor template competes with the
//   conversion, or is deleted.
// - Explicit converts to every other type only explicitly: of the elements, only a class whose
//   constructor template takes any value takes it (and its body may still convert it).
// - Only<Flag> converts to the types Flag names and to no other, but explicitly (as a
//   constructor template's body may convert what it takes): an element that takes it is of one
//   of them, or its class has a constructor template that takes it.
// - Sure<Flag> converts to the types Flag names and to every class, and explicitly to every
//   other type: an element of a type named takes it as it takes Only<Flag>, and one whose class
//   has a constructor template that takes Only<Flag> (its constraint asking how the value
//   converts, say) finds that template and the conversion to its class alike, and takes neither.
struct Any {
  template <class U>
  operator U() const;
};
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

template <class Flag>
struct Sure {
  template <class U>
  static constexpr bool kTaken = Flag::template kIs<U> || std::is_class_v<U> || std::is_union_v<U>;

  template <class U>
  requires(kTaken<U>) operator U() const;
  template <class U>
  requires(!kTaken<U>) explicit operator U() const;
};

// How the elements before the one asked about are given: an empty list each, those after it left
// to their defaults (each takes an empty list); or, where one takes none (an explicit default
// constructor, or none), a value each, those after it given one too. Values are given unbraced,
// as braces would be read apart (g++ finds a class with a converting constructor ambiguous
// there, clang++ does not): an array's elements then take one each, so that what is counted with
// values is the aggregate's leaves, each element but an array's elements.
enum class Fill : std::uint8_t { kEmptyLists, kValues };

// What follows the elements given: nothing, a probe, a probe in braces, or an empty list; or
// nothing, and the T so given is made (kMade), each element from its empty list, none from a
// default member initialiser.
enum class Then : std::uint8_t { kNothing, kProbe, kBracedProbe, kEmptyList, kMade };

// A list of n things: X(0) S() X(1) S() ... X(n - 1).
// clang-format off
#define ZT_WALK_EACH_0(X, S)
#define ZT_WALK_EACH_1(X, S) X(0)
#define ZT_WALK_EACH_2(X, S) ZT_WALK_EACH_1(X, S) S() X(1)
#define ZT_WALK_EACH_3(X, S) ZT_WALK_EACH_2(X, S) S() X(2)
#define ZT_WALK_EACH_4(X, S) ZT_WALK_EACH_3(X, S) S() X(3)
#define ZT_WALK_EACH_5(X, S) ZT_WALK_EACH_4(X, S) S() X(4)
#define ZT_WALK_EACH_6(X, S) ZT_WALK_EACH_5(X, S) S() X(5)
#define ZT_WALK_EACH_7(X, S) ZT_WALK_EACH_6(X, S) S() X(6)
#define ZT_WALK_EACH_8(X, S) ZT_WALK_EACH_7(X, S) S() X(7)
#define ZT_WALK_EACH_9(X, S) ZT_WALK_EACH_8(X, S) S() X(8)
#define ZT_WALK_EACH_10(X, S) ZT_WALK_EACH_9(X, S) S() X(9)
#define ZT_WALK_EACH_11(X, S) ZT_WALK_EACH_10(X, S) S() X(10)
#define ZT_WALK_EACH_12(X, S) ZT_WALK_EACH_11(X, S) S() X(11)
#define ZT_WALK_EACH_13(X, S) ZT_WALK_EACH_12(X, S) S() X(12)
#define ZT_WALK_EACH_14(X, S) ZT_WALK_EACH_13(X, S) S() X(13)
#define ZT_WALK_EACH_15(X, S) ZT_WALK_EACH_14(X, S) S() X(14)
#define ZT_WALK_EACH_16(X, S) ZT_WALK_EACH_15(X, S) S() X(15)
#define ZT_WALK_EACH_17(X, S) ZT_WALK_EACH_16(X, S) S() X(16)
#define ZT_WALK_EACH_18(X, S) ZT_WALK_EACH_17(X, S) S() X(17)
#define ZT_WALK_EACH_19(X, S) ZT_WALK_EACH_18(X, S) S() X(18)
#define ZT_WALK_EACH_20(X, S) ZT_WALK_EACH_19(X, S) S() X(19)
#define ZT_WALK_EACH_21(X, S) ZT_WALK_EACH_20(X, S) S() X(20)
#define ZT_WALK_EACH_22(X, S) ZT_WALK_EACH_21(X, S) S() X(21)
#define ZT_WALK_EACH_23(X, S) ZT_WALK_EACH_22(X, S) S() X(22)
#define ZT_WALK_EACH_24(X, S) ZT_WALK_EACH_23(X, S) S() X(23)
#define ZT_WALK_EACH_25(X, S) ZT_WALK_EACH_24(X, S) S() X(24)
#define ZT_WALK_EACH_26(X, S) ZT_WALK_EACH_25(X, S) S() X(25)
#define ZT_WALK_EACH_27(X, S) ZT_WALK_EACH_26(X, S) S() X(26)
#define ZT_WALK_EACH_28(X, S) ZT_WALK_EACH_27(X, S) S() X(27)
#define ZT_WALK_EACH_29(X, S) ZT_WALK_EACH_28(X, S) S() X(28)
#define ZT_WALK_EACH_30(X, S) ZT_WALK_EACH_29(X, S) S() X(29)
#define ZT_WALK_EACH_31(X, S) ZT_WALK_EACH_30(X, S) S() X(30)
#define ZT_WALK_EACH_32(X, S) ZT_WALK_EACH_31(X, S) S() X(31)
#define ZT_WALK_EACH_33(X, S) ZT_WALK_EACH_32(X, S) S() X(32)
#define ZT_WALK_EACH_34(X, S) ZT_WALK_EACH_33(X, S) S() X(33)
#define ZT_WALK_EACH_35(X, S) ZT_WALK_EACH_34(X, S) S() X(34)
#define ZT_WALK_EACH_36(X, S) ZT_WALK_EACH_35(X, S) S() X(35)
#define ZT_WALK_EACH_37(X, S) ZT_WALK_EACH_36(X, S) S() X(36)
#define ZT_WALK_EACH_38(X, S) ZT_WALK_EACH_37(X, S) S() X(37)
#define ZT_WALK_EACH_39(X, S) ZT_WALK_EACH_38(X, S) S() X(38)
#define ZT_WALK_EACH_40(X, S) ZT_WALK_EACH_39(X, S) S() X(39)
#define ZT_WALK_EACH_41(X, S) ZT_WALK_EACH_40(X, S) S() X(40)
#define ZT_WALK_EACH_42(X, S) ZT_WALK_EACH_41(X, S) S() X(41)
#define ZT_WALK_EACH_43(X, S) ZT_WALK_EACH_42(X, S) S() X(42)
#define ZT_WALK_EACH_44(X, S) ZT_WALK_EACH_43(X, S) S() X(43)
#define ZT_WALK_EACH_45(X, S) ZT_WALK_EACH_44(X, S) S() X(44)
#define ZT_WALK_EACH_46(X, S) ZT_WALK_EACH_45(X, S) S() X(45)
#define ZT_WALK_EACH_47(X, S) ZT_WALK_EACH_46(X, S) S() X(46)
#define ZT_WALK_EACH_48(X, S) ZT_WALK_EACH_47(X, S) S() X(47)
#define ZT_WALK_EACH_49(X, S) ZT_WALK_EACH_48(X, S) S() X(48)
#define ZT_WALK_EACH_50(X, S) ZT_WALK_EACH_49(X, S) S() X(49)
#define ZT_WALK_EACH_51(X, S) ZT_WALK_EACH_50(X, S) S() X(50)
#define ZT_WALK_EACH_52(X, S) ZT_WALK_EACH_51(X, S) S() X(51)
#define ZT_WALK_EACH_53(X, S) ZT_WALK_EACH_52(X, S) S() X(52)
#define ZT_WALK_EACH_54(X, S) ZT_WALK_EACH_53(X, S) S() X(53)
#define ZT_WALK_EACH_55(X, S) ZT_WALK_EACH_54(X, S) S() X(54)
#define ZT_WALK_EACH_56(X, S) ZT_WALK_EACH_55(X, S) S() X(55)
#define ZT_WALK_EACH_57(X, S) ZT_WALK_EACH_56(X, S) S() X(56)
#define ZT_WALK_EACH_58(X, S) ZT_WALK_EACH_57(X, S) S() X(57)
#define ZT_WALK_EACH_59(X, S) ZT_WALK_EACH_58(X, S) S() X(58)
#define ZT_WALK_EACH_60(X, S) ZT_WALK_EACH_59(X, S) S() X(59)
#define ZT_WALK_EACH_61(X, S) ZT_WALK_EACH_60(X, S) S() X(60)
#define ZT_WALK_EACH_62(X, S) ZT_WALK_EACH_61(X, S) S() X(61)
#define ZT_WALK_EACH_63(X, S) ZT_WALK_EACH_62(X, S) S() X(62)
#define ZT_WALK_EACH_64(X, S) ZT_WALK_EACH_63(X, S) S() X(63)
#define ZT_WALK_EACH_65(X, S) ZT_WALK_EACH_64(X, S) S() X(64)
#define ZT_WALK_EACH_66(X, S) ZT_WALK_EACH_65(X, S) S() X(65)
// clang-format on
#define ZT_WALK_NONE()
#define ZT_WALK_COMMA() ,
#define ZT_WALK_EMPTY_LIST(n) {},

#define ZT_WALK_INIT(k)                                                                          \
  else if constexpr (K == k) {                                                                   \
    if constexpr (kThen == Then::kMade) {                                                        \
      return T{ZT_WALK_EACH_##k(ZT_WALK_EMPTY_LIST, ZT_WALK_NONE)};                              \
    } else if constexpr (kThen == Then::kNothing) {                                              \
      return requires { T{ZT_WALK_EACH_##k(ZT_WALK_EMPTY_LIST, ZT_WALK_NONE)}; };                \
    } else if constexpr (kThen == Then::kEmptyList) {                                            \
      return requires { T{ZT_WALK_EACH_##k(ZT_WALK_EMPTY_LIST, ZT_WALK_NONE){}}; };              \
    } else if constexpr (kThen == Then::kProbe) {                                                \
      return requires(const P& p) { T{ZT_WALK_EACH_##k(ZT_WALK_EMPTY_LIST, ZT_WALK_NONE) p}; };  \
    } else {                                                                                     \
      return requires(const P& p) { T{ZT_WALK_EACH_##k(ZT_WALK_EMPTY_LIST, ZT_WALK_NONE){p}}; }; \
    }                                                                                            \
  }

// Whether T takes K empty lists (each element takes one: a base, a number, an array, an empty
// class, a class with a default constructor, whatever its size), then what kThen says with the
// probe P; with kMade, the T made so.
template <class T, std::size_t K, Then kThen, class P = Any>
constexpr auto FromEmptyLists() {
  static_assert(K <= kMostElements + 1);
  if constexpr (false) {
    return false;
  }
  // clang-format off
  ZT_WALK_INIT(0) ZT_WALK_INIT(1) ZT_WALK_INIT(2) ZT_WALK_INIT(3) ZT_WALK_INIT(4) ZT_WALK_INIT(5)
  ZT_WALK_INIT(6) ZT_WALK_INIT(7) ZT_WALK_INIT(8) ZT_WALK_INIT(9) ZT_WALK_INIT(10)
  ZT_WALK_INIT(11) ZT_WALK_INIT(12) ZT_WALK_INIT(13) ZT_WALK_INIT(14) ZT_WALK_INIT(15)
  ZT_WALK_INIT(16) ZT_WALK_INIT(17) ZT_WALK_INIT(18) ZT_WALK_INIT(19) ZT_WALK_INIT(20)
  ZT_WALK_INIT(21) ZT_WALK_INIT(22) ZT_WALK_INIT(23) ZT_WALK_INIT(24) ZT_WALK_INIT(25)
  ZT_WALK_INIT(26) ZT_WALK_INIT(27) ZT_WALK_INIT(28) ZT_WALK_INIT(29) ZT_WALK_INIT(30)
  ZT_WALK_INIT(31) ZT_WALK_INIT(32) ZT_WALK_INIT(33) ZT_WALK_INIT(34) ZT_WALK_INIT(35)
  ZT_WALK_INIT(36) ZT_WALK_INIT(37) ZT_WALK_INIT(38) ZT_WALK_INIT(39) ZT_WALK_INIT(40)
  ZT_WALK_INIT(41) ZT_WALK_INIT(42) ZT_WALK_INIT(43) ZT_WALK_INIT(44) ZT_WALK_INIT(45)
  ZT_WALK_INIT(46) ZT_WALK_INIT(47) ZT_WALK_INIT(48) ZT_WALK_INIT(49) ZT_WALK_INIT(50)
  ZT_WALK_INIT(51) ZT_WALK_INIT(52) ZT_WALK_INIT(53) ZT_WALK_INIT(54) ZT_WALK_INIT(55)
  ZT_WALK_INIT(56) ZT_WALK_INIT(57) ZT_WALK_INIT(58) ZT_WALK_INIT(59) ZT_WALK_INIT(60)
  ZT_WALK_INIT(61) ZT_WALK_INIT(62) ZT_WALK_INIT(63) ZT_WALK_INIT(64) ZT_WALK_INIT(65)
  ZT_WALK_INIT(66)
  // clang-format on
}
#undef ZT_WALK_INIT
#undef ZT_WALK_EMPTY_LIST

// Whether T takes the values of I, then what kThen says with the probe P, then the values of J.
template <class T, Then kThen, class P, std::size_t... I, std::size_t... J>
constexpr bool FromValues(std::index_sequence<I...>, std::index_sequence<J...>) {
  if constexpr (kThen == Then::kNothing) {
    return requires(const Any& a) { T{(static_cast<void>(I), a)...}; };
  } else if constexpr (kThen == Then::kEmptyList) {
    return requires(const Any& a) { T{(static_cast<void>(I), a)..., {}}; };
  } else if constexpr (kThen == Then::kProbe) {
    return requires(const Any& a, const P& p) {
      T{(static_cast<void>(I), a)..., p, (static_cast<void>(J), a)...};
    };
  } else {
    return requires(const Any& a, const P& p) {
      T{(static_cast<void>(I), a)..., {p}, (static_cast<void>(J), a)...};
    };
  }
}

// Whether T takes its first K elements given as kFill says, then what kThen says with the probe
// P, then, given values, one for each of the R elements after.
template <class T, Fill kFill, std::size_t K, Then kThen = Then::kNothing, class P = Any,
          std::size_t R = 0>
inline constexpr bool kTakes = [] {
  if constexpr (kFill == Fill::kEmptyLists) {
    return FromEmptyLists<T, K, kThen, P>();
  } else {
    return FromValues<T, kThen, P>(std::make_index_sequence<K>{}, std::make_index_sequence<R>{});
  }
}();

// Whether T takes nothing after its first N elements given as kFill says: no value, in braces
// or not, none that only a constructor taking any value takes, and no empty list (which a class
// takes whose constructor template takes a value of every probe but Explicit, as one that asks
// whether it converts to a number does, where the two compete). Braces here only add to what
// is seen: a class that takes a value unbraced under one compiler alone takes it in braces
// under both.
template <class T, Fill kFill, std::size_t N>
inline constexpr bool kTakesNoMore =
    !kTakes<T, kFill, N, Then::kProbe, Any> && !kTakes<T, kFill, N, Then::kBracedProbe, Any> &&
    !kTakes<T, kFill, N, Then::kProbe, Explicit> && !kTakes<T, kFill, N, Then::kEmptyList>;

// The last N in [kHolds, kFails) at which Holds::kAt<N> holds, where it holds at kHolds, fails at
// kFails, and holds below any N it holds at: found by halves, as many steps as the logarithm of
// the span.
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

// How T's elements are counted, and how many there are: elements given empty lists, or leaves
// given values.
inline constexpr std::size_t kUncounted = ~std::size_t{0};
struct Count {
  Fill fill = Fill::kEmptyLists;
  std::size_t elements = kUncounted;  // where neither way counts them
  bool many = false;                  // more elements than counted with empty lists

  constexpr bool counted() const { return elements != kUncounted; }
  // The values given after element k, that a T so counted be initialised whole.
  constexpr std::size_t After(std::size_t k) const {
    return fill == Fill::kValues ? elements - k - 1 : 0;
  }
};

// The last N from kFrom on at which T takes N elements given as kFill says, where it takes
// kFrom, and takes every count from kFrom to that N and none after: by doubling, then by halves;
// kUncounted where it takes kMost.
template <class T, Fill kFill>
struct TakesAt {
  template <std::size_t N>
  static constexpr bool kAt = kTakes<T, kFill, N>;
};
template <class T, Fill kFill, std::size_t kFrom, std::size_t kMost, std::size_t kStep = 1>
constexpr std::size_t Extent() {
  constexpr std::size_t kNext = kFrom + kStep < kMost ? kFrom + kStep : kMost;
  if constexpr (!kTakes<T, kFill, kNext>) {
    return LastHolding<TakesAt<T, kFill>, kFrom + kStep / 2, kNext>();
  } else if constexpr (kNext == kMost) {
    return kUncounted;
  } else {
    return Extent<T, kFill, kFrom, kMost, 2 * kStep>();
  }
}

// The least N, one by one up to kMostCountedOneByOne, at which T takes N values: more than none
// where an element takes no empty list and has no default of its own, so that T is made from no
// fewer values than it has leaves. Each N tried is a type of its own, which only the one before
// names: no compiler counts the steps.
inline constexpr std::size_t kMostCountedOneByOne = 256;
template <std::size_t N>
struct Counted {
  static constexpr std::size_t kValue = N;
};
template <class T, std::size_t N = 0>
struct FirstTaken
    : std::conditional_t<
          (N > kMostCountedOneByOne), Counted<kUncounted>,
          std::conditional_t<kTakes<T, Fill::kValues, N>, Counted<N>, FirstTaken<T, N + 1>>> {};

// The elements of T counted: with empty lists, up to kMostElements; else its leaves with values,
// fewer than kMostCounted; kUncounted where neither sees them all. An element that takes
// neither, nor any probe (an explicit default constructor beside a deleted constructor
// template), hides itself and the elements after it: no initialisation tells them.
inline constexpr std::size_t kMostCounted = std::size_t{1} << 12;
template <class T, Fill kFill, std::size_t N>
constexpr bool Counts() {
  if constexpr (N == kUncounted) {
    return false;
  } else {
    return kTakesNoMore<T, kFill, N>;
  }
}
template <class T>
constexpr Count CountOf() {
  constexpr bool kFromNone = kTakes<T, Fill::kEmptyLists, 0>;
  constexpr std::size_t kLists =
      kFromNone ? Extent<T, Fill::kEmptyLists, 0, kMostElements + 1>() : kUncounted;
  if constexpr (Counts<T, Fill::kEmptyLists, kLists>()) {
    return {Fill::kEmptyLists, kLists};
  } else {
    constexpr bool kMany = kFromNone && kLists == kUncounted;
    constexpr std::size_t kFirst = FirstTaken<T>::kValue;
    if constexpr (kFirst == kUncounted) {
      return {Fill::kValues, kUncounted, kMany};
    } else {
      constexpr std::size_t kValues = Extent<T, Fill::kValues, kFirst, kMostCounted>();
      if constexpr (Counts<T, Fill::kValues, kValues>()) {
        return {Fill::kValues, kValues, kMany};
      } else {
        return {Fill::kValues, kUncounted, kMany};
      }
    }
  }
}
template <class T>
inline constexpr Count kCount = CountOf<T>();

// Whether element K of T, counted as kCount says, takes the probe P; whether it takes any value
// (a constructor template), which no probe can look past.
template <class T, Count kCount, std::size_t K, class P>
inline constexpr bool kElementTakes = kTakes<T, kCount.fill, K, Then::kProbe, P, kCount.After(K)>;
template <class T, Count kCount, std::size_t K>
inline constexpr bool kTakesAnything = kElementTakes<T, kCount, K, Explicit>;

}  // namespace zt::internal::walk
