// Looking into an aggregate while compiling, and once at run time: how many elements it has (it
// takes as many empty lists), which lead as bases and what kind of type each element is (probes
// converting to every type, whose conversion may throw for the kinds asked about), the type of
// each member (a structured binding names it), how many bits each integer member holds (a value
// assigned to it while compiling reads back or not), and which bits of an object its members
// hold (a member where its address and size say; an integer member, which may be a bit-field
// and have no address, by the bits an assignment of all ones sets in an object of zeros). No
// reference is bound to a member: one of a byte-packed type may lie misaligned.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace zt::internal::walk {

// The most members a walk names, and the most elements it counts: those members and one base.
inline constexpr std::size_t kMostMembers = 64;
inline constexpr std::size_t kMostElements = kMostMembers + 1;

// Probes, declared only: they are used unevaluated. A Probe converts to every type, and may throw
// exactly where it converts to a type its Flag names: whether an initialisation taking it is
// noexcept tells whether it converted to one, and, valid either way, the initialisation never
// looks inside the element instead (as both compilers would, differently, for an aggregate a
// probe did not convert to). Zero flags nothing. Explicit converts only explicitly: only a
// constructor that takes any argument takes it.
template <class Flag>
struct Probe {
  template <class U>
  operator U() const noexcept(!Flag::template kIs<U>);
};
struct NoFlag {
  template <class U>
  static constexpr bool kIs = false;
};
using Zero = Probe<NoFlag>;
struct Explicit {
  template <class U>
  explicit operator U() const noexcept;
};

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

// What follows the K empty lists of an initialisation of T, and what is asked of it (Takes).
enum class Then : std::uint8_t {
  kNothing,      // T{{}...} is valid
  kMake,         // T{{}...} itself, made while compiling
  kProbe,        // T{{}..., p} is valid
  kBracedProbe,  // T{{}..., {p}} is valid
  kQuiet,        // T{{}..., p, {zero}...} is valid and noexcept, with a zero for each J
  kBracedQuiet,  // T{{}..., {p}, {zero}...} is valid and noexcept
};

// clang-format off
#define ZT_WALK_BRACES_0
#define ZT_WALK_BRACES_1 ZT_WALK_BRACES_0 {},
#define ZT_WALK_BRACES_2 ZT_WALK_BRACES_1 {},
#define ZT_WALK_BRACES_3 ZT_WALK_BRACES_2 {},
#define ZT_WALK_BRACES_4 ZT_WALK_BRACES_3 {},
#define ZT_WALK_BRACES_5 ZT_WALK_BRACES_4 {},
#define ZT_WALK_BRACES_6 ZT_WALK_BRACES_5 {},
#define ZT_WALK_BRACES_7 ZT_WALK_BRACES_6 {},
#define ZT_WALK_BRACES_8 ZT_WALK_BRACES_7 {},
#define ZT_WALK_BRACES_9 ZT_WALK_BRACES_8 {},
#define ZT_WALK_BRACES_10 ZT_WALK_BRACES_9 {},
#define ZT_WALK_BRACES_11 ZT_WALK_BRACES_10 {},
#define ZT_WALK_BRACES_12 ZT_WALK_BRACES_11 {},
#define ZT_WALK_BRACES_13 ZT_WALK_BRACES_12 {},
#define ZT_WALK_BRACES_14 ZT_WALK_BRACES_13 {},
#define ZT_WALK_BRACES_15 ZT_WALK_BRACES_14 {},
#define ZT_WALK_BRACES_16 ZT_WALK_BRACES_15 {},
#define ZT_WALK_BRACES_17 ZT_WALK_BRACES_16 {},
#define ZT_WALK_BRACES_18 ZT_WALK_BRACES_17 {},
#define ZT_WALK_BRACES_19 ZT_WALK_BRACES_18 {},
#define ZT_WALK_BRACES_20 ZT_WALK_BRACES_19 {},
#define ZT_WALK_BRACES_21 ZT_WALK_BRACES_20 {},
#define ZT_WALK_BRACES_22 ZT_WALK_BRACES_21 {},
#define ZT_WALK_BRACES_23 ZT_WALK_BRACES_22 {},
#define ZT_WALK_BRACES_24 ZT_WALK_BRACES_23 {},
#define ZT_WALK_BRACES_25 ZT_WALK_BRACES_24 {},
#define ZT_WALK_BRACES_26 ZT_WALK_BRACES_25 {},
#define ZT_WALK_BRACES_27 ZT_WALK_BRACES_26 {},
#define ZT_WALK_BRACES_28 ZT_WALK_BRACES_27 {},
#define ZT_WALK_BRACES_29 ZT_WALK_BRACES_28 {},
#define ZT_WALK_BRACES_30 ZT_WALK_BRACES_29 {},
#define ZT_WALK_BRACES_31 ZT_WALK_BRACES_30 {},
#define ZT_WALK_BRACES_32 ZT_WALK_BRACES_31 {},
#define ZT_WALK_BRACES_33 ZT_WALK_BRACES_32 {},
#define ZT_WALK_BRACES_34 ZT_WALK_BRACES_33 {},
#define ZT_WALK_BRACES_35 ZT_WALK_BRACES_34 {},
#define ZT_WALK_BRACES_36 ZT_WALK_BRACES_35 {},
#define ZT_WALK_BRACES_37 ZT_WALK_BRACES_36 {},
#define ZT_WALK_BRACES_38 ZT_WALK_BRACES_37 {},
#define ZT_WALK_BRACES_39 ZT_WALK_BRACES_38 {},
#define ZT_WALK_BRACES_40 ZT_WALK_BRACES_39 {},
#define ZT_WALK_BRACES_41 ZT_WALK_BRACES_40 {},
#define ZT_WALK_BRACES_42 ZT_WALK_BRACES_41 {},
#define ZT_WALK_BRACES_43 ZT_WALK_BRACES_42 {},
#define ZT_WALK_BRACES_44 ZT_WALK_BRACES_43 {},
#define ZT_WALK_BRACES_45 ZT_WALK_BRACES_44 {},
#define ZT_WALK_BRACES_46 ZT_WALK_BRACES_45 {},
#define ZT_WALK_BRACES_47 ZT_WALK_BRACES_46 {},
#define ZT_WALK_BRACES_48 ZT_WALK_BRACES_47 {},
#define ZT_WALK_BRACES_49 ZT_WALK_BRACES_48 {},
#define ZT_WALK_BRACES_50 ZT_WALK_BRACES_49 {},
#define ZT_WALK_BRACES_51 ZT_WALK_BRACES_50 {},
#define ZT_WALK_BRACES_52 ZT_WALK_BRACES_51 {},
#define ZT_WALK_BRACES_53 ZT_WALK_BRACES_52 {},
#define ZT_WALK_BRACES_54 ZT_WALK_BRACES_53 {},
#define ZT_WALK_BRACES_55 ZT_WALK_BRACES_54 {},
#define ZT_WALK_BRACES_56 ZT_WALK_BRACES_55 {},
#define ZT_WALK_BRACES_57 ZT_WALK_BRACES_56 {},
#define ZT_WALK_BRACES_58 ZT_WALK_BRACES_57 {},
#define ZT_WALK_BRACES_59 ZT_WALK_BRACES_58 {},
#define ZT_WALK_BRACES_60 ZT_WALK_BRACES_59 {},
#define ZT_WALK_BRACES_61 ZT_WALK_BRACES_60 {},
#define ZT_WALK_BRACES_62 ZT_WALK_BRACES_61 {},
#define ZT_WALK_BRACES_63 ZT_WALK_BRACES_62 {},
#define ZT_WALK_BRACES_64 ZT_WALK_BRACES_63 {},
#define ZT_WALK_BRACES_65 ZT_WALK_BRACES_64 {},
#define ZT_WALK_BRACES_66 ZT_WALK_BRACES_65 {},
// clang-format on
#define ZT_WALK_TAKES(k)                                                             \
  else if constexpr (K == k) {                                                       \
    if constexpr (kThen == Then::kNothing) {                                         \
      return requires { T{ZT_WALK_BRACES_##k}; };                                    \
    } else if constexpr (kThen == Then::kMake) {                                     \
      return T{ZT_WALK_BRACES_##k};                                                  \
    } else if constexpr (kThen == Then::kProbe) {                                    \
      return requires(const P& p) { T{ZT_WALK_BRACES_##k p}; };                      \
    } else if constexpr (kThen == Then::kBracedProbe) {                              \
      return requires(const P& p) { T{ZT_WALK_BRACES_##k{p}}; };                     \
    } else if constexpr (kThen == Then::kQuiet) {                                    \
      return requires(const P& p, const Zero& z) {                                   \
        requires noexcept(T{ZT_WALK_BRACES_##k p, {(static_cast<void>(J), z)}...});  \
      };                                                                             \
    } else {                                                                         \
      return requires(const P& p, const Zero& z) {                                   \
        requires noexcept(T{ZT_WALK_BRACES_##k{p}, {(static_cast<void>(J), z)}...}); \
      };                                                                             \
    }                                                                                \
  }

// An initialisation of T from K empty lists (each element takes one: a base, a number, an array,
// an empty class, a class with a default constructor, whatever its size), then what kThen says,
// with the probe P.
template <class T, std::size_t K, Then kThen, class P = Zero, std::size_t... J>
constexpr auto Takes(std::index_sequence<J...> = {}) {
  static_assert(K <= kMostElements + 1);
  if constexpr (false) {
    return false;
  }
  // clang-format off
  ZT_WALK_TAKES(0) ZT_WALK_TAKES(1) ZT_WALK_TAKES(2) ZT_WALK_TAKES(3) ZT_WALK_TAKES(4)
  ZT_WALK_TAKES(5) ZT_WALK_TAKES(6) ZT_WALK_TAKES(7) ZT_WALK_TAKES(8) ZT_WALK_TAKES(9)
  ZT_WALK_TAKES(10) ZT_WALK_TAKES(11) ZT_WALK_TAKES(12) ZT_WALK_TAKES(13) ZT_WALK_TAKES(14)
  ZT_WALK_TAKES(15) ZT_WALK_TAKES(16) ZT_WALK_TAKES(17) ZT_WALK_TAKES(18) ZT_WALK_TAKES(19)
  ZT_WALK_TAKES(20) ZT_WALK_TAKES(21) ZT_WALK_TAKES(22) ZT_WALK_TAKES(23) ZT_WALK_TAKES(24)
  ZT_WALK_TAKES(25) ZT_WALK_TAKES(26) ZT_WALK_TAKES(27) ZT_WALK_TAKES(28) ZT_WALK_TAKES(29)
  ZT_WALK_TAKES(30) ZT_WALK_TAKES(31) ZT_WALK_TAKES(32) ZT_WALK_TAKES(33) ZT_WALK_TAKES(34)
  ZT_WALK_TAKES(35) ZT_WALK_TAKES(36) ZT_WALK_TAKES(37) ZT_WALK_TAKES(38) ZT_WALK_TAKES(39)
  ZT_WALK_TAKES(40) ZT_WALK_TAKES(41) ZT_WALK_TAKES(42) ZT_WALK_TAKES(43) ZT_WALK_TAKES(44)
  ZT_WALK_TAKES(45) ZT_WALK_TAKES(46) ZT_WALK_TAKES(47) ZT_WALK_TAKES(48) ZT_WALK_TAKES(49)
  ZT_WALK_TAKES(50) ZT_WALK_TAKES(51) ZT_WALK_TAKES(52) ZT_WALK_TAKES(53) ZT_WALK_TAKES(54)
  ZT_WALK_TAKES(55) ZT_WALK_TAKES(56) ZT_WALK_TAKES(57) ZT_WALK_TAKES(58) ZT_WALK_TAKES(59)
  ZT_WALK_TAKES(60) ZT_WALK_TAKES(61) ZT_WALK_TAKES(62) ZT_WALK_TAKES(63) ZT_WALK_TAKES(64)
  ZT_WALK_TAKES(65) ZT_WALK_TAKES(66)
  // clang-format on
}
#undef ZT_WALK_TAKES

// How many elements T has (its bases, then its members): the N empty lists it takes when it does
// not take N + 1; kMostElements + 1 when more.
template <class T, std::size_t N = 0>
constexpr std::size_t CountElements() {
  if constexpr (N > kMostElements) {
    return N;
  } else if constexpr (Takes<T, N + 1, Then::kNothing>()) {
    return CountElements<T, N + 1>();
  } else {
    return N;
  }
}

// Whether T takes nothing of any form after its N elements (any value, any value in braces, a
// value only a constructor taking anything takes), so that no element is left that the count
// did not see (one that takes no empty list).
template <class T, std::size_t N>
constexpr bool TakesNothingMore() {
  return !Takes<T, N, Then::kProbe>() && !Takes<T, N, Then::kBracedProbe>() &&
         !Takes<T, N, Then::kProbe, Explicit>();
}

// A probe converting, without throwing, to every type but those Flag names.
template <class Flag>
struct Except {
  template <class U>
  requires(!Flag::template kIs<U>) operator U() const noexcept;
};

// Whether T, given K elements before (empty lists, or zeros in braces: kZeros), then the probe P
// alone or in braces, then zeros for the J elements after it, is valid (kQuiet false), or valid
// and noexcept.
template <class T, std::size_t K, bool kZeros, bool kQuiet, bool kBraced, class P, std::size_t... J>
constexpr bool Initialises(std::index_sequence<J...> rest = {});

// Whether element K of T, an aggregate of E elements, is of a type Flag names: kUnknown where the
// rest of the initialisation may throw (a default member initialiser, another element's
// constructor) or the element takes the probe itself (a constructor template). Asked three ways:
// the element alone, the elements after it given zeros (past any default member initialiser),
// and the probe in braces with zeros after it, which only an array needs (its first element takes
// the probe, where without braces the zeros would fill its others and leave what follows to its
// defaults); in braces, an aggregate would be looked inside, but the first two ways see any such
// element that the third could. Where none tells, one converting to every type but those flagged
// may still be refused where the other is taken: the element is of a flagged type (a number, a
// pointer or a class that is no aggregate: an aggregate would be looked inside instead).
enum class Answer : std::uint8_t { kNo, kYes, kUnknown };
template <class T, std::size_t E, std::size_t K, class Flag, bool kZeros = false>
constexpr Answer IsOf() {
  using Flagged = Probe<Flag>;
  using Alone = std::index_sequence<>;
  using Rest = std::make_index_sequence<E - K - 1>;
  if constexpr (Initialises<T, K, kZeros, true, false, Flagged>(Alone{})) {
    return Answer::kNo;
  } else if constexpr (Initialises<T, K, kZeros, true, false, Zero>(Alone{})) {
    return Answer::kYes;
  } else if constexpr (Initialises<T, K, kZeros, true, false, Flagged>(Rest{})) {
    return Answer::kNo;
  } else if constexpr (Initialises<T, K, kZeros, true, false, Zero>(Rest{})) {
    return Answer::kYes;
  } else if constexpr (Initialises<T, K, kZeros, true, true, Flagged>(Rest{})) {
    return Answer::kNo;
  } else if constexpr (Initialises<T, K, kZeros, true, true, Zero>(Rest{})) {
    return Answer::kYes;
  } else if constexpr (Initialises<T, K, kZeros, false, false, Zero>() &&
                       !Initialises<T, K, kZeros, false, false, Except<Flag>>()) {
    return Answer::kYes;
  } else {
    return Answer::kUnknown;
  }
}

// Whether element K of T, an aggregate of E elements, takes a probe itself, by a constructor
// taking any value or one taking what the probe converts to (a constructor template), so that
// no probe tells what type it is: it takes one converting only explicitly, it finds a probe's
// conversion no better than its constructor, or it takes, without throwing, one whose every
// conversion throws.
struct EveryFlag {
  template <class U>
  static constexpr bool kIs = true;
};
template <class T, std::size_t E, std::size_t K>
constexpr bool TakesAnything() {
  using Throwing = Probe<EveryFlag>;
  using Rest = std::make_index_sequence<E - K - 1>;
  return Takes<T, K, Then::kProbe, Explicit>() || !Takes<T, K, Then::kProbe, Zero>() ||
         Takes<T, K, Then::kQuiet, Throwing>(std::index_sequence<>{}) ||
         Takes<T, K, Then::kQuiet, Throwing>(Rest{}) ||
         Takes<T, K, Then::kBracedQuiet, Throwing>(Rest{});
}

// Flags for the base or bases of T, and for those that hold fields.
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

// What a look at T's elements finds: its members named by a binding (kWalked), or why not.
enum class Shape : std::uint8_t {
  kWalked,
  kTooMany,        // more than kMostMembers members, or than kMostElements elements
  kUncounted,      // an element that takes no empty list, which the count does not see
  kFieldsInBase,   // a base holding fields: spread over it and the class, or all in it
  kSeveralBases,   // two bases, or a member of its base's type after it
  kTakesAnything,  // a leading element whose class takes any value: base or member, unknown
  kUnseen,         // an element whose type no probe can tell
  kFlagged,        // a member of a type the caller flagged (FieldFlag)
};
struct Look {
  Shape shape;
  std::size_t elements;  // counted
  std::size_t bases;     // 0, or 1 (empty)
};

template <class T, std::size_t E, std::size_t K, class FieldFlag>
constexpr Shape MemberShape() {
  constexpr Answer kAnswer = IsOf<T, E, K, FieldFlag>();
  if constexpr (kAnswer == Answer::kYes) {
    return Shape::kFlagged;
  } else if constexpr (kAnswer == Answer::kUnknown && !TakesAnything<T, E, K>()) {
    return Shape::kUnseen;
  } else {
    return Shape::kWalked;  // or a class with a constructor template: no flagged type
  }
}
template <class T, std::size_t E, std::size_t B, class FieldFlag, std::size_t... I>
constexpr Shape MembersShape(std::index_sequence<I...>) {
  constexpr Shape kEach[] = {Shape::kWalked, MemberShape<T, E, B + I, FieldFlag>()...};
  for (const Shape shape : kEach) {
    if (shape != Shape::kWalked) return shape;
  }
  return Shape::kWalked;
}

// Whether T, of E elements, has a base: none (0), one (1), or why it is not walked.
template <class T, std::size_t E>
constexpr Look LookAtBases() {
  if constexpr (TakesAnything<T, E, 0>()) {
    return {Shape::kTakesAnything, E, 0};
  } else {
    // Bases come first: element 0 is a base whenever it converts to one.
    constexpr Answer kBase = IsOf<T, E, 0, BaseFlag<T>>();
    if constexpr (kBase == Answer::kUnknown) {
      return {Shape::kUnseen, E, 0};
    } else if constexpr (kBase == Answer::kNo) {
      return {Shape::kWalked, E, 0};
    } else if constexpr (IsOf<T, E, 0, FieldsBaseFlag<T>>() != Answer::kNo) {
      return {Shape::kFieldsInBase, E, 1};
    } else if constexpr (E == 1) {
      return {Shape::kWalked, E, 1};
    } else if constexpr (TakesAnything<T, E, 1>()) {
      return {Shape::kTakesAnything, E, 1};
    } else if constexpr (IsOf<T, E, 1, BaseFlag<T>>() != Answer::kNo) {
      // A second base, or a member of the base's type (or converting to it): which elements
      // are members cannot be told.
      return {Shape::kSeveralBases, E, 1};
    } else {
      return {Shape::kWalked, E, 1};
    }
  }
}

// T's elements looked at: at most one base, empty, and at most kMostMembers members, none of a
// type FieldFlag names (the caller flags a field of a union type that does not travel as its
// bytes, which an anonymous union is: no binding names a class holding one). T is an aggregate
// class.
template <class T, class FieldFlag>
constexpr Look LookAt() {
  constexpr std::size_t E = CountElements<T>();
  if constexpr (E > kMostElements) {
    return {Shape::kTooMany, E, 0};
  } else if constexpr (!Takes<T, 0, Then::kNothing>() || !TakesNothingMore<T, E>()) {
    return {Shape::kUncounted, E, 0};
  } else if constexpr (E == 0) {
    return {Shape::kWalked, 0, 0};
  } else {
    constexpr Look kBases = LookAtBases<T, E>();
    if constexpr (kBases.shape != Shape::kWalked) {
      return kBases;
    } else if constexpr (E - kBases.bases > kMostMembers) {
      return {Shape::kTooMany, E, kBases.bases};
    } else {
      constexpr std::size_t B = kBases.bases;
      return {MembersShape<T, E, B, FieldFlag>(std::make_index_sequence<E - B>{}), E, B};
    }
  }
}

// Past kMostElements elements, counted and asked with a zero in braces for each element before
// the one asked about (an empty aggregate among them takes none and stops the count: what
// follows it is then not looked at).
template <class T, bool kQuiet, bool kBraced, class P, std::size_t... I, std::size_t... J>
constexpr bool TakesAfterZeros(std::index_sequence<I...>, std::index_sequence<J...> = {}) {
  if constexpr (!kQuiet && kBraced) {
    return requires(const P& p, const Zero& z) { T{{(static_cast<void>(I), z)}..., {p}}; };
  } else if constexpr (!kQuiet) {
    return requires(const P& p, const Zero& z) { T{{(static_cast<void>(I), z)}..., p}; };
  } else if constexpr (kBraced) {
    return requires(const P& p, const Zero& z) {
      requires noexcept(T{{(static_cast<void>(I), z)}..., {p}, {(static_cast<void>(J), z)}...});
    };
  } else {
    return requires(const P& p, const Zero& z) {
      requires noexcept(T{{(static_cast<void>(I), z)}..., p, {(static_cast<void>(J), z)}...});
    };
  }
}
template <class T, std::size_t N>
inline constexpr bool kTakesZeros =
    N == 0 || TakesAfterZeros<T, false, true, Zero>(std::make_index_sequence<N - 1>{});
template <class T>
struct TakesZerosAt {
  template <std::size_t N>
  static constexpr bool kAt = kTakesZeros<T, N>;
};
// How many zeros in braces T takes, found by doubling and then halving the last step; 0 where it
// takes more than it has bytes, which no aggregate of fields allows.
template <class T, std::size_t kTried = 1>
constexpr std::size_t CountZeros() {
  if constexpr (kTried / 2 > sizeof(T)) {
    return 0;
  } else if constexpr (kTakesZeros<T, kTried>) {
    return CountZeros<T, 2 * kTried>();
  } else {
    return LastHolding<TakesZerosAt<T>, kTried / 2, kTried>();
  }
}
template <class T, std::size_t N>
constexpr bool NothingMoreAfterZeros() {
  using Before = std::make_index_sequence<N>;
  return !TakesAfterZeros<T, false, false, Zero>(Before{}) &&
         !TakesAfterZeros<T, false, true, Zero>(Before{}) &&
         !TakesAfterZeros<T, false, false, Explicit>(Before{});
}
// The most elements counted one by one, where a member that takes no empty list (an explicit
// default constructor) leaves T to be made from no fewer zeros than it has elements. Each count
// tried is a type of its own, which only the one before it names: no compiler counts the calls.
inline constexpr std::size_t kMostCountedOneByOne = 256;
template <std::size_t N>
struct Counted {
  static constexpr std::size_t kValue = N;
};
template <class T, std::size_t N = 1>
struct ZerosOneByOne
    : std::conditional_t<(N > kMostCountedOneByOne), Counted<0>,
                         std::conditional_t<(kTakesZeros<T, N> && NothingMoreAfterZeros<T, N>()),
                                            Counted<N>, ZerosOneByOne<T, N + 1>>> {};
// The elements of T counted with zeros in braces: by halves, or, where that does not see them
// all, one by one; 0 where neither does.
template <class T>
constexpr std::size_t CountAllZeros() {
  constexpr std::size_t kZeros = CountZeros<T>();
  if constexpr (kZeros > 0 && NothingMoreAfterZeros<T, kZeros>()) {
    return kZeros;
  } else {
    return ZerosOneByOne<T>::kValue;
  }
}
template <class T, std::size_t K, bool kZeros, bool kQuiet, bool kBraced, class P, std::size_t... J>
constexpr bool Initialises(std::index_sequence<J...> rest) {
  if constexpr (kZeros) {
    return TakesAfterZeros<T, kQuiet, kBraced, P>(std::make_index_sequence<K>{}, rest);
  } else if constexpr (kQuiet) {
    return Takes < T, K, kBraced ? Then::kBracedQuiet : Then::kQuiet, P > (rest);
  } else {
    return Takes < T, K, kBraced ? Then::kBracedProbe : Then::kProbe, P > ();
  }
}

// What the probes find of Flag's types among the elements of an aggregate: none, some, or what
// they cannot say, where the elements cannot be counted either way.
enum class Found : std::uint8_t { kNone, kSome, kUncounted };
template <class T, class Flag, std::size_t E, bool kZeros, std::size_t... K>
constexpr Found FindAmong(std::index_sequence<K...>) {
  constexpr Answer kEach[] = {Answer::kNo, IsOf<T, E, K, Flag, kZeros>()...};
  for (const Answer answer : kEach) {
    if (answer == Answer::kYes) return Found::kSome;
  }
  return Found::kNone;
}
// Whether any element of T, an aggregate class, is of a type Flag names, as far as probes tell:
// an element no probe can tell (a class whose constructor takes any value, one whose default may
// throw) is not counted. The elements are counted with empty lists, or, where that stops short
// (past kMostElements, or at a member taking no empty list), with zeros in braces (which an
// empty aggregate takes none of); kUncounted where neither sees them all, up to
// kMostCountedOneByOne where T can only be made from all its elements. The cost grows with
// the square of the number of elements, never with what an array holds, and no fold takes the
// elements, whatever their number.
template <class T, class Flag>
constexpr Found FindAmong() {
  constexpr std::size_t E = CountElements<T>();
  if constexpr (E <= kMostElements && Takes<T, 0, Then::kNothing>() && TakesNothingMore<T, E>()) {
    return FindAmong<T, Flag, E, false>(std::make_index_sequence<E>{});
  } else {
    constexpr std::size_t kZeros = CountAllZeros<T>();
    if constexpr (kZeros > 0) {
      return FindAmong<T, Flag, kZeros, true>(std::make_index_sequence<kZeros>{});
    } else {
      return Found::kUncounted;
    }
  }
}

// The members of an aggregate of N members, named by a structured binding: the names first, then
// the type of each (decltype: as declared, cv-qualified or not), then a step for each (below).
// clang-format off
#define ZT_WALK_NAMES_1 m0
#define ZT_WALK_NAMES_2 ZT_WALK_NAMES_1, m1
#define ZT_WALK_NAMES_3 ZT_WALK_NAMES_2, m2
#define ZT_WALK_NAMES_4 ZT_WALK_NAMES_3, m3
#define ZT_WALK_NAMES_5 ZT_WALK_NAMES_4, m4
#define ZT_WALK_NAMES_6 ZT_WALK_NAMES_5, m5
#define ZT_WALK_NAMES_7 ZT_WALK_NAMES_6, m6
#define ZT_WALK_NAMES_8 ZT_WALK_NAMES_7, m7
#define ZT_WALK_NAMES_9 ZT_WALK_NAMES_8, m8
#define ZT_WALK_NAMES_10 ZT_WALK_NAMES_9, m9
#define ZT_WALK_NAMES_11 ZT_WALK_NAMES_10, m10
#define ZT_WALK_NAMES_12 ZT_WALK_NAMES_11, m11
#define ZT_WALK_NAMES_13 ZT_WALK_NAMES_12, m12
#define ZT_WALK_NAMES_14 ZT_WALK_NAMES_13, m13
#define ZT_WALK_NAMES_15 ZT_WALK_NAMES_14, m14
#define ZT_WALK_NAMES_16 ZT_WALK_NAMES_15, m15
#define ZT_WALK_NAMES_17 ZT_WALK_NAMES_16, m16
#define ZT_WALK_NAMES_18 ZT_WALK_NAMES_17, m17
#define ZT_WALK_NAMES_19 ZT_WALK_NAMES_18, m18
#define ZT_WALK_NAMES_20 ZT_WALK_NAMES_19, m19
#define ZT_WALK_NAMES_21 ZT_WALK_NAMES_20, m20
#define ZT_WALK_NAMES_22 ZT_WALK_NAMES_21, m21
#define ZT_WALK_NAMES_23 ZT_WALK_NAMES_22, m22
#define ZT_WALK_NAMES_24 ZT_WALK_NAMES_23, m23
#define ZT_WALK_NAMES_25 ZT_WALK_NAMES_24, m24
#define ZT_WALK_NAMES_26 ZT_WALK_NAMES_25, m25
#define ZT_WALK_NAMES_27 ZT_WALK_NAMES_26, m26
#define ZT_WALK_NAMES_28 ZT_WALK_NAMES_27, m27
#define ZT_WALK_NAMES_29 ZT_WALK_NAMES_28, m28
#define ZT_WALK_NAMES_30 ZT_WALK_NAMES_29, m29
#define ZT_WALK_NAMES_31 ZT_WALK_NAMES_30, m30
#define ZT_WALK_NAMES_32 ZT_WALK_NAMES_31, m31
#define ZT_WALK_NAMES_33 ZT_WALK_NAMES_32, m32
#define ZT_WALK_NAMES_34 ZT_WALK_NAMES_33, m33
#define ZT_WALK_NAMES_35 ZT_WALK_NAMES_34, m34
#define ZT_WALK_NAMES_36 ZT_WALK_NAMES_35, m35
#define ZT_WALK_NAMES_37 ZT_WALK_NAMES_36, m36
#define ZT_WALK_NAMES_38 ZT_WALK_NAMES_37, m37
#define ZT_WALK_NAMES_39 ZT_WALK_NAMES_38, m38
#define ZT_WALK_NAMES_40 ZT_WALK_NAMES_39, m39
#define ZT_WALK_NAMES_41 ZT_WALK_NAMES_40, m40
#define ZT_WALK_NAMES_42 ZT_WALK_NAMES_41, m41
#define ZT_WALK_NAMES_43 ZT_WALK_NAMES_42, m42
#define ZT_WALK_NAMES_44 ZT_WALK_NAMES_43, m43
#define ZT_WALK_NAMES_45 ZT_WALK_NAMES_44, m44
#define ZT_WALK_NAMES_46 ZT_WALK_NAMES_45, m45
#define ZT_WALK_NAMES_47 ZT_WALK_NAMES_46, m46
#define ZT_WALK_NAMES_48 ZT_WALK_NAMES_47, m47
#define ZT_WALK_NAMES_49 ZT_WALK_NAMES_48, m48
#define ZT_WALK_NAMES_50 ZT_WALK_NAMES_49, m49
#define ZT_WALK_NAMES_51 ZT_WALK_NAMES_50, m50
#define ZT_WALK_NAMES_52 ZT_WALK_NAMES_51, m51
#define ZT_WALK_NAMES_53 ZT_WALK_NAMES_52, m52
#define ZT_WALK_NAMES_54 ZT_WALK_NAMES_53, m53
#define ZT_WALK_NAMES_55 ZT_WALK_NAMES_54, m54
#define ZT_WALK_NAMES_56 ZT_WALK_NAMES_55, m55
#define ZT_WALK_NAMES_57 ZT_WALK_NAMES_56, m56
#define ZT_WALK_NAMES_58 ZT_WALK_NAMES_57, m57
#define ZT_WALK_NAMES_59 ZT_WALK_NAMES_58, m58
#define ZT_WALK_NAMES_60 ZT_WALK_NAMES_59, m59
#define ZT_WALK_NAMES_61 ZT_WALK_NAMES_60, m60
#define ZT_WALK_NAMES_62 ZT_WALK_NAMES_61, m61
#define ZT_WALK_NAMES_63 ZT_WALK_NAMES_62, m62
#define ZT_WALK_NAMES_64 ZT_WALK_NAMES_63, m63
#define ZT_WALK_TYPES_1 decltype(m0)
#define ZT_WALK_TYPES_2 ZT_WALK_TYPES_1, decltype(m1)
#define ZT_WALK_TYPES_3 ZT_WALK_TYPES_2, decltype(m2)
#define ZT_WALK_TYPES_4 ZT_WALK_TYPES_3, decltype(m3)
#define ZT_WALK_TYPES_5 ZT_WALK_TYPES_4, decltype(m4)
#define ZT_WALK_TYPES_6 ZT_WALK_TYPES_5, decltype(m5)
#define ZT_WALK_TYPES_7 ZT_WALK_TYPES_6, decltype(m6)
#define ZT_WALK_TYPES_8 ZT_WALK_TYPES_7, decltype(m7)
#define ZT_WALK_TYPES_9 ZT_WALK_TYPES_8, decltype(m8)
#define ZT_WALK_TYPES_10 ZT_WALK_TYPES_9, decltype(m9)
#define ZT_WALK_TYPES_11 ZT_WALK_TYPES_10, decltype(m10)
#define ZT_WALK_TYPES_12 ZT_WALK_TYPES_11, decltype(m11)
#define ZT_WALK_TYPES_13 ZT_WALK_TYPES_12, decltype(m12)
#define ZT_WALK_TYPES_14 ZT_WALK_TYPES_13, decltype(m13)
#define ZT_WALK_TYPES_15 ZT_WALK_TYPES_14, decltype(m14)
#define ZT_WALK_TYPES_16 ZT_WALK_TYPES_15, decltype(m15)
#define ZT_WALK_TYPES_17 ZT_WALK_TYPES_16, decltype(m16)
#define ZT_WALK_TYPES_18 ZT_WALK_TYPES_17, decltype(m17)
#define ZT_WALK_TYPES_19 ZT_WALK_TYPES_18, decltype(m18)
#define ZT_WALK_TYPES_20 ZT_WALK_TYPES_19, decltype(m19)
#define ZT_WALK_TYPES_21 ZT_WALK_TYPES_20, decltype(m20)
#define ZT_WALK_TYPES_22 ZT_WALK_TYPES_21, decltype(m21)
#define ZT_WALK_TYPES_23 ZT_WALK_TYPES_22, decltype(m22)
#define ZT_WALK_TYPES_24 ZT_WALK_TYPES_23, decltype(m23)
#define ZT_WALK_TYPES_25 ZT_WALK_TYPES_24, decltype(m24)
#define ZT_WALK_TYPES_26 ZT_WALK_TYPES_25, decltype(m25)
#define ZT_WALK_TYPES_27 ZT_WALK_TYPES_26, decltype(m26)
#define ZT_WALK_TYPES_28 ZT_WALK_TYPES_27, decltype(m27)
#define ZT_WALK_TYPES_29 ZT_WALK_TYPES_28, decltype(m28)
#define ZT_WALK_TYPES_30 ZT_WALK_TYPES_29, decltype(m29)
#define ZT_WALK_TYPES_31 ZT_WALK_TYPES_30, decltype(m30)
#define ZT_WALK_TYPES_32 ZT_WALK_TYPES_31, decltype(m31)
#define ZT_WALK_TYPES_33 ZT_WALK_TYPES_32, decltype(m32)
#define ZT_WALK_TYPES_34 ZT_WALK_TYPES_33, decltype(m33)
#define ZT_WALK_TYPES_35 ZT_WALK_TYPES_34, decltype(m34)
#define ZT_WALK_TYPES_36 ZT_WALK_TYPES_35, decltype(m35)
#define ZT_WALK_TYPES_37 ZT_WALK_TYPES_36, decltype(m36)
#define ZT_WALK_TYPES_38 ZT_WALK_TYPES_37, decltype(m37)
#define ZT_WALK_TYPES_39 ZT_WALK_TYPES_38, decltype(m38)
#define ZT_WALK_TYPES_40 ZT_WALK_TYPES_39, decltype(m39)
#define ZT_WALK_TYPES_41 ZT_WALK_TYPES_40, decltype(m40)
#define ZT_WALK_TYPES_42 ZT_WALK_TYPES_41, decltype(m41)
#define ZT_WALK_TYPES_43 ZT_WALK_TYPES_42, decltype(m42)
#define ZT_WALK_TYPES_44 ZT_WALK_TYPES_43, decltype(m43)
#define ZT_WALK_TYPES_45 ZT_WALK_TYPES_44, decltype(m44)
#define ZT_WALK_TYPES_46 ZT_WALK_TYPES_45, decltype(m45)
#define ZT_WALK_TYPES_47 ZT_WALK_TYPES_46, decltype(m46)
#define ZT_WALK_TYPES_48 ZT_WALK_TYPES_47, decltype(m47)
#define ZT_WALK_TYPES_49 ZT_WALK_TYPES_48, decltype(m48)
#define ZT_WALK_TYPES_50 ZT_WALK_TYPES_49, decltype(m49)
#define ZT_WALK_TYPES_51 ZT_WALK_TYPES_50, decltype(m50)
#define ZT_WALK_TYPES_52 ZT_WALK_TYPES_51, decltype(m51)
#define ZT_WALK_TYPES_53 ZT_WALK_TYPES_52, decltype(m52)
#define ZT_WALK_TYPES_54 ZT_WALK_TYPES_53, decltype(m53)
#define ZT_WALK_TYPES_55 ZT_WALK_TYPES_54, decltype(m54)
#define ZT_WALK_TYPES_56 ZT_WALK_TYPES_55, decltype(m55)
#define ZT_WALK_TYPES_57 ZT_WALK_TYPES_56, decltype(m56)
#define ZT_WALK_TYPES_58 ZT_WALK_TYPES_57, decltype(m57)
#define ZT_WALK_TYPES_59 ZT_WALK_TYPES_58, decltype(m58)
#define ZT_WALK_TYPES_60 ZT_WALK_TYPES_59, decltype(m59)
#define ZT_WALK_TYPES_61 ZT_WALK_TYPES_60, decltype(m60)
#define ZT_WALK_TYPES_62 ZT_WALK_TYPES_61, decltype(m61)
#define ZT_WALK_TYPES_63 ZT_WALK_TYPES_62, decltype(m62)
#define ZT_WALK_TYPES_64 ZT_WALK_TYPES_63, decltype(m63)
#define ZT_WALK_STEPS_1 ZT_WALK_STEP(m0)
#define ZT_WALK_STEPS_2 ZT_WALK_STEPS_1 ZT_WALK_STEP(m1)
#define ZT_WALK_STEPS_3 ZT_WALK_STEPS_2 ZT_WALK_STEP(m2)
#define ZT_WALK_STEPS_4 ZT_WALK_STEPS_3 ZT_WALK_STEP(m3)
#define ZT_WALK_STEPS_5 ZT_WALK_STEPS_4 ZT_WALK_STEP(m4)
#define ZT_WALK_STEPS_6 ZT_WALK_STEPS_5 ZT_WALK_STEP(m5)
#define ZT_WALK_STEPS_7 ZT_WALK_STEPS_6 ZT_WALK_STEP(m6)
#define ZT_WALK_STEPS_8 ZT_WALK_STEPS_7 ZT_WALK_STEP(m7)
#define ZT_WALK_STEPS_9 ZT_WALK_STEPS_8 ZT_WALK_STEP(m8)
#define ZT_WALK_STEPS_10 ZT_WALK_STEPS_9 ZT_WALK_STEP(m9)
#define ZT_WALK_STEPS_11 ZT_WALK_STEPS_10 ZT_WALK_STEP(m10)
#define ZT_WALK_STEPS_12 ZT_WALK_STEPS_11 ZT_WALK_STEP(m11)
#define ZT_WALK_STEPS_13 ZT_WALK_STEPS_12 ZT_WALK_STEP(m12)
#define ZT_WALK_STEPS_14 ZT_WALK_STEPS_13 ZT_WALK_STEP(m13)
#define ZT_WALK_STEPS_15 ZT_WALK_STEPS_14 ZT_WALK_STEP(m14)
#define ZT_WALK_STEPS_16 ZT_WALK_STEPS_15 ZT_WALK_STEP(m15)
#define ZT_WALK_STEPS_17 ZT_WALK_STEPS_16 ZT_WALK_STEP(m16)
#define ZT_WALK_STEPS_18 ZT_WALK_STEPS_17 ZT_WALK_STEP(m17)
#define ZT_WALK_STEPS_19 ZT_WALK_STEPS_18 ZT_WALK_STEP(m18)
#define ZT_WALK_STEPS_20 ZT_WALK_STEPS_19 ZT_WALK_STEP(m19)
#define ZT_WALK_STEPS_21 ZT_WALK_STEPS_20 ZT_WALK_STEP(m20)
#define ZT_WALK_STEPS_22 ZT_WALK_STEPS_21 ZT_WALK_STEP(m21)
#define ZT_WALK_STEPS_23 ZT_WALK_STEPS_22 ZT_WALK_STEP(m22)
#define ZT_WALK_STEPS_24 ZT_WALK_STEPS_23 ZT_WALK_STEP(m23)
#define ZT_WALK_STEPS_25 ZT_WALK_STEPS_24 ZT_WALK_STEP(m24)
#define ZT_WALK_STEPS_26 ZT_WALK_STEPS_25 ZT_WALK_STEP(m25)
#define ZT_WALK_STEPS_27 ZT_WALK_STEPS_26 ZT_WALK_STEP(m26)
#define ZT_WALK_STEPS_28 ZT_WALK_STEPS_27 ZT_WALK_STEP(m27)
#define ZT_WALK_STEPS_29 ZT_WALK_STEPS_28 ZT_WALK_STEP(m28)
#define ZT_WALK_STEPS_30 ZT_WALK_STEPS_29 ZT_WALK_STEP(m29)
#define ZT_WALK_STEPS_31 ZT_WALK_STEPS_30 ZT_WALK_STEP(m30)
#define ZT_WALK_STEPS_32 ZT_WALK_STEPS_31 ZT_WALK_STEP(m31)
#define ZT_WALK_STEPS_33 ZT_WALK_STEPS_32 ZT_WALK_STEP(m32)
#define ZT_WALK_STEPS_34 ZT_WALK_STEPS_33 ZT_WALK_STEP(m33)
#define ZT_WALK_STEPS_35 ZT_WALK_STEPS_34 ZT_WALK_STEP(m34)
#define ZT_WALK_STEPS_36 ZT_WALK_STEPS_35 ZT_WALK_STEP(m35)
#define ZT_WALK_STEPS_37 ZT_WALK_STEPS_36 ZT_WALK_STEP(m36)
#define ZT_WALK_STEPS_38 ZT_WALK_STEPS_37 ZT_WALK_STEP(m37)
#define ZT_WALK_STEPS_39 ZT_WALK_STEPS_38 ZT_WALK_STEP(m38)
#define ZT_WALK_STEPS_40 ZT_WALK_STEPS_39 ZT_WALK_STEP(m39)
#define ZT_WALK_STEPS_41 ZT_WALK_STEPS_40 ZT_WALK_STEP(m40)
#define ZT_WALK_STEPS_42 ZT_WALK_STEPS_41 ZT_WALK_STEP(m41)
#define ZT_WALK_STEPS_43 ZT_WALK_STEPS_42 ZT_WALK_STEP(m42)
#define ZT_WALK_STEPS_44 ZT_WALK_STEPS_43 ZT_WALK_STEP(m43)
#define ZT_WALK_STEPS_45 ZT_WALK_STEPS_44 ZT_WALK_STEP(m44)
#define ZT_WALK_STEPS_46 ZT_WALK_STEPS_45 ZT_WALK_STEP(m45)
#define ZT_WALK_STEPS_47 ZT_WALK_STEPS_46 ZT_WALK_STEP(m46)
#define ZT_WALK_STEPS_48 ZT_WALK_STEPS_47 ZT_WALK_STEP(m47)
#define ZT_WALK_STEPS_49 ZT_WALK_STEPS_48 ZT_WALK_STEP(m48)
#define ZT_WALK_STEPS_50 ZT_WALK_STEPS_49 ZT_WALK_STEP(m49)
#define ZT_WALK_STEPS_51 ZT_WALK_STEPS_50 ZT_WALK_STEP(m50)
#define ZT_WALK_STEPS_52 ZT_WALK_STEPS_51 ZT_WALK_STEP(m51)
#define ZT_WALK_STEPS_53 ZT_WALK_STEPS_52 ZT_WALK_STEP(m52)
#define ZT_WALK_STEPS_54 ZT_WALK_STEPS_53 ZT_WALK_STEP(m53)
#define ZT_WALK_STEPS_55 ZT_WALK_STEPS_54 ZT_WALK_STEP(m54)
#define ZT_WALK_STEPS_56 ZT_WALK_STEPS_55 ZT_WALK_STEP(m55)
#define ZT_WALK_STEPS_57 ZT_WALK_STEPS_56 ZT_WALK_STEP(m56)
#define ZT_WALK_STEPS_58 ZT_WALK_STEPS_57 ZT_WALK_STEP(m57)
#define ZT_WALK_STEPS_59 ZT_WALK_STEPS_58 ZT_WALK_STEP(m58)
#define ZT_WALK_STEPS_60 ZT_WALK_STEPS_59 ZT_WALK_STEP(m59)
#define ZT_WALK_STEPS_61 ZT_WALK_STEPS_60 ZT_WALK_STEP(m60)
#define ZT_WALK_STEPS_62 ZT_WALK_STEPS_61 ZT_WALK_STEP(m61)
#define ZT_WALK_STEPS_63 ZT_WALK_STEPS_62 ZT_WALK_STEP(m62)
#define ZT_WALK_STEPS_64 ZT_WALK_STEPS_63 ZT_WALK_STEP(m63)
// clang-format on

template <class... M>
struct Types {};

#define ZT_WALK_TYPES_AT(n)             \
  else if constexpr (N == n) {          \
    auto& [ZT_WALK_NAMES_##n] = object; \
    return Types<ZT_WALK_TYPES_##n>{};  \
  }

// The types of the N members of `object`, as declared: used unevaluated.
template <std::size_t N, class T>
auto TypesOf(T& object) {
  static_assert(N <= kMostMembers);
  if constexpr (N == 0) {
    static_cast<void>(object);
    return Types<>{};
  }
  // clang-format off
  ZT_WALK_TYPES_AT(1) ZT_WALK_TYPES_AT(2) ZT_WALK_TYPES_AT(3) ZT_WALK_TYPES_AT(4)
  ZT_WALK_TYPES_AT(5) ZT_WALK_TYPES_AT(6) ZT_WALK_TYPES_AT(7) ZT_WALK_TYPES_AT(8)
  ZT_WALK_TYPES_AT(9) ZT_WALK_TYPES_AT(10) ZT_WALK_TYPES_AT(11) ZT_WALK_TYPES_AT(12)
  ZT_WALK_TYPES_AT(13) ZT_WALK_TYPES_AT(14) ZT_WALK_TYPES_AT(15) ZT_WALK_TYPES_AT(16)
  ZT_WALK_TYPES_AT(17) ZT_WALK_TYPES_AT(18) ZT_WALK_TYPES_AT(19) ZT_WALK_TYPES_AT(20)
  ZT_WALK_TYPES_AT(21) ZT_WALK_TYPES_AT(22) ZT_WALK_TYPES_AT(23) ZT_WALK_TYPES_AT(24)
  ZT_WALK_TYPES_AT(25) ZT_WALK_TYPES_AT(26) ZT_WALK_TYPES_AT(27) ZT_WALK_TYPES_AT(28)
  ZT_WALK_TYPES_AT(29) ZT_WALK_TYPES_AT(30) ZT_WALK_TYPES_AT(31) ZT_WALK_TYPES_AT(32)
  ZT_WALK_TYPES_AT(33) ZT_WALK_TYPES_AT(34) ZT_WALK_TYPES_AT(35) ZT_WALK_TYPES_AT(36)
  ZT_WALK_TYPES_AT(37) ZT_WALK_TYPES_AT(38) ZT_WALK_TYPES_AT(39) ZT_WALK_TYPES_AT(40)
  ZT_WALK_TYPES_AT(41) ZT_WALK_TYPES_AT(42) ZT_WALK_TYPES_AT(43) ZT_WALK_TYPES_AT(44)
  ZT_WALK_TYPES_AT(45) ZT_WALK_TYPES_AT(46) ZT_WALK_TYPES_AT(47) ZT_WALK_TYPES_AT(48)
  ZT_WALK_TYPES_AT(49) ZT_WALK_TYPES_AT(50) ZT_WALK_TYPES_AT(51) ZT_WALK_TYPES_AT(52)
  ZT_WALK_TYPES_AT(53) ZT_WALK_TYPES_AT(54) ZT_WALK_TYPES_AT(55) ZT_WALK_TYPES_AT(56)
  ZT_WALK_TYPES_AT(57) ZT_WALK_TYPES_AT(58) ZT_WALK_TYPES_AT(59) ZT_WALK_TYPES_AT(60)
  ZT_WALK_TYPES_AT(61) ZT_WALK_TYPES_AT(62) ZT_WALK_TYPES_AT(63) ZT_WALK_TYPES_AT(64)
  // clang-format on
}
#undef ZT_WALK_TYPES_AT

// The types of T's N members as a const T names them: const but for a mutable member.
template <class T, std::size_t N>
using MemberTypes = decltype(TypesOf<N>(std::declval<const T&>()));

// Whether M is a 128-bit integer, which is no integral type to the standard library in a strict
// C++ mode.
template <class M>
inline constexpr bool kInt128 = false;
#ifdef __SIZEOF_INT128__
__extension__ template <>
inline constexpr bool kInt128<__int128> = true;
__extension__ template <>
inline constexpr bool kInt128<unsigned __int128> = true;
#endif

// Whether a member of type M is painted (an integer or an enumeration, which a bit-field may be)
// rather than placed by its address.
template <class M>
inline constexpr bool kPainted =
    std::is_integral_v<std::remove_cv_t<M>> || std::is_enum_v<std::remove_cv_t<M>> ||
    kInt128<std::remove_cv_t<M>>;

// A step for each member, in order: an integer member takes what visit.Paint makes of its value
// (a bit-field's too), any other is placed by its address, visit.Place<M>(address).
#define ZT_WALK_STEP(m)                                        \
  if constexpr (kPainted<decltype(m)>) {                       \
    m = visit.Paint(m);                                        \
  } else {                                                     \
    visit.template Place<decltype(m)>(__builtin_addressof(m)); \
  }
#define ZT_WALK_STEPS_AT(n)             \
  else if constexpr (N == n) {          \
    auto& [ZT_WALK_NAMES_##n] = object; \
    ZT_WALK_STEPS_##n                   \
  }

// Takes the N members of `object` in order, each as its step says; while compiling too.
template <std::size_t N, class T, class Visit>
constexpr void Walk(T& object, Visit& visit) {
  static_assert(N <= kMostMembers);
  if constexpr (N == 0) {
    static_cast<void>(object);
    static_cast<void>(visit);
  }
  // clang-format off
  ZT_WALK_STEPS_AT(1) ZT_WALK_STEPS_AT(2) ZT_WALK_STEPS_AT(3) ZT_WALK_STEPS_AT(4)
  ZT_WALK_STEPS_AT(5) ZT_WALK_STEPS_AT(6) ZT_WALK_STEPS_AT(7) ZT_WALK_STEPS_AT(8)
  ZT_WALK_STEPS_AT(9) ZT_WALK_STEPS_AT(10) ZT_WALK_STEPS_AT(11) ZT_WALK_STEPS_AT(12)
  ZT_WALK_STEPS_AT(13) ZT_WALK_STEPS_AT(14) ZT_WALK_STEPS_AT(15) ZT_WALK_STEPS_AT(16)
  ZT_WALK_STEPS_AT(17) ZT_WALK_STEPS_AT(18) ZT_WALK_STEPS_AT(19) ZT_WALK_STEPS_AT(20)
  ZT_WALK_STEPS_AT(21) ZT_WALK_STEPS_AT(22) ZT_WALK_STEPS_AT(23) ZT_WALK_STEPS_AT(24)
  ZT_WALK_STEPS_AT(25) ZT_WALK_STEPS_AT(26) ZT_WALK_STEPS_AT(27) ZT_WALK_STEPS_AT(28)
  ZT_WALK_STEPS_AT(29) ZT_WALK_STEPS_AT(30) ZT_WALK_STEPS_AT(31) ZT_WALK_STEPS_AT(32)
  ZT_WALK_STEPS_AT(33) ZT_WALK_STEPS_AT(34) ZT_WALK_STEPS_AT(35) ZT_WALK_STEPS_AT(36)
  ZT_WALK_STEPS_AT(37) ZT_WALK_STEPS_AT(38) ZT_WALK_STEPS_AT(39) ZT_WALK_STEPS_AT(40)
  ZT_WALK_STEPS_AT(41) ZT_WALK_STEPS_AT(42) ZT_WALK_STEPS_AT(43) ZT_WALK_STEPS_AT(44)
  ZT_WALK_STEPS_AT(45) ZT_WALK_STEPS_AT(46) ZT_WALK_STEPS_AT(47) ZT_WALK_STEPS_AT(48)
  ZT_WALK_STEPS_AT(49) ZT_WALK_STEPS_AT(50) ZT_WALK_STEPS_AT(51) ZT_WALK_STEPS_AT(52)
  ZT_WALK_STEPS_AT(53) ZT_WALK_STEPS_AT(54) ZT_WALK_STEPS_AT(55) ZT_WALK_STEPS_AT(56)
  ZT_WALK_STEPS_AT(57) ZT_WALK_STEPS_AT(58) ZT_WALK_STEPS_AT(59) ZT_WALK_STEPS_AT(60)
  ZT_WALK_STEPS_AT(61) ZT_WALK_STEPS_AT(62) ZT_WALK_STEPS_AT(63) ZT_WALK_STEPS_AT(64)
  // clang-format on
}
#undef ZT_WALK_STEPS_AT
#undef ZT_WALK_STEP

// An unsigned type of M's size, and the value of M whose bit k alone is set.
template <std::size_t kSize>
struct UnsignedOf;
template <>
struct UnsignedOf<1> {
  using type = std::uint8_t;
};
template <>
struct UnsignedOf<2> {
  using type = std::uint16_t;
};
template <>
struct UnsignedOf<4> {
  using type = std::uint32_t;
};
template <>
struct UnsignedOf<8> {
  using type = std::uint64_t;
};
#ifdef __SIZEOF_INT128__
template <>
struct UnsignedOf<16> {
  __extension__ using type = unsigned __int128;
};
#endif
template <class M>
inline constexpr std::size_t kBits = sizeof(M) * CHAR_BIT;
template <class M>
constexpr M Bit(std::size_t k) {
  using U = typename UnsignedOf<sizeof(M)>::type;
  return static_cast<M>(static_cast<U>(U{1} << k));
}
template <class M>
constexpr M AllOnes() {
  using U = typename UnsignedOf<sizeof(M)>::type;
  return static_cast<M>(static_cast<U>(~U{0}));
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
// The bits the integer members of T hold, counted on T made while compiling from E empty lists
// (its default member initialisers left out: they may not be constants). Not a constant where T
// cannot be made so (a member of a class whose default constructor is not constexpr).
template <class T, std::size_t E, std::size_t N>
constexpr std::size_t IntegerBits() {
  T object = Takes<T, E, Then::kMake>();
  Widths widths;
  for (std::size_t k = 0; k <= MostBits(MemberTypes<T, N>{}); ++k) {
    widths.k = k;
    Walk<N>(object, widths);
  }
  return widths.bits;
}
template <std::size_t>
struct Constant {};

// The bytes at the start of a T that hold its data (its size but for the tail padding a class
// may lend: a class that is not plain old data for layout, a default member initialiser or a
// constructor say, lends it when it is a base or a [[no_unique_address]] member, and another
// object may lie there): the most bytes that fit after a [[no_unique_address]] T without making
// the holder larger, found by halves, as many probes as the logarithm of its alignment; one for
// a class that lends nothing, none for a number or an array.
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
  if constexpr (std::is_void_v<U> || std::is_function_v<U> || std::is_unbounded_array_v<U>) {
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

}  // namespace zt::internal::walk
