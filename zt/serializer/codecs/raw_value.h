// Which values travel as their bytes: the rule (stated at kTravelsRaw), and what the library
// knows of each type's bytes, decided once per type (RawDescription) and asked by every path.
#pragma once

#include <any>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <ranges>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "zt/core/array.h"
#include "zt/core/binary_array.h"
#include "zt/core/hash_map.h"
#include "zt/core/heap.h"
#include "zt/core/linked_list.h"
#include "zt/core/ptr_list.h"
#include "zt/core/refcount.h"
#include "zt/core/secret_string.h"
#include "zt/core/sid.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/serializer/codecs/raw_walk.h"
#include "zt/serializer/registry/record.h"

namespace zt {
namespace internal {

// A class template found among a class's public bases, however many there are. Each template
// is described once (a holder below):
// - Of: overloads that a pointer to T calls, giving the arguments (Args) of the specialisation
//   that T is or has as its one public base; where T has none, or several different ones
//   (which no deduction tells apart), the fallback is called, and gives NoBase; where T has one
//   that a pointer to it does not convert to (a private base, or one reached twice), the call
//   does not compile.
// - Named<T>: the template's own name looked up in T, which finds one specialisation reached
//   through several public paths (two of the same span in a diamond).
// - Renamed<T>: the same name as a template, with Example's arguments, which finds the template
//   itself through several different specialisations among public bases (a span and another).
// A private or protected base of a standard template is not found: like a private field, it is
// the class's own affair. The library's own templates are found among any bases
// (HoldsPointers).
template <class... A>
struct Args {};
struct NoBase {};
struct SeveralBases {};
template <class R>
concept SomeBase = !std::is_same_v<R, NoBase>;

// What of H's template is among T's public bases: T itself or one base (its Args), one base
// reached through several paths (its Args), several different ones (SeveralBases), or none
// (NoBase).
template <class T, class H>
concept OneBase = requires(T* t) {
  { H::Of(t) } -> SomeBase;
};
template <class T, class H>
concept NoneDeduced = requires(T* t) {
  { H::Of(t) } -> std::same_as<NoBase>;
};
template <class T, class H>
concept Names = requires {
  typename H::template Named<T>;
};
template <class T, class H>
concept Renames = requires {
  typename H::template Renamed<T>;
};
template <class T, class H>
concept OneNamedBase = Names<T, H> && OneBase<typename H::template Named<T>, H>;
template <class T, class H>
concept RenamesTheTemplate = (std::is_same_v<typename H::template Renamed<T>, typename H::Example>);
template <class T, class H>
concept SeveralNamedBases = NoneDeduced<T, H> && Renames<T, H> && RenamesTheTemplate<T, H>;
template <class T, class H>
consteval auto HolderBase() {
  if constexpr (OneBase<T, H>) {
    return decltype(H::Of(static_cast<T*>(nullptr))){};
  } else if constexpr (OneNamedBase<T, H>) {
    return decltype(H::Of(static_cast<typename H::template Named<T>*>(nullptr))){};
  } else if constexpr (SeveralNamedBases<T, H>) {
    return SeveralBases{};
  } else {
    return NoBase{};
  }
}
template <class T, class H>
inline constexpr bool kBasedOn = SomeBase<decltype(HolderBase<T, H>())>;

template <class T>
constexpr bool NeverRaw();

// Whether T is based on a specialisation of H's template one of whose arguments never travels
// as its bytes (a std::optional of a pointer, a pair holding a string...), or on several
// different ones, whose arguments cannot be told.
template <class... A>
constexpr bool AnyNeverRaw(Args<A...>) {
  return (NeverRaw<A>() || ...);
}
constexpr bool AnyNeverRaw(SeveralBases) { return true; }
constexpr bool AnyNeverRaw(NoBase) { return false; }
template <class T, class H>
inline constexpr bool kBasedOnHolderOf = AnyNeverRaw(HolderBase<T, H>());

// The holders: templates whose parameters are all types, then the others one by one.
template <template <class...> class B>
struct TypesHolder {
  template <class... A>
  static Args<A...> Of(const volatile B<A...>*);
  static NoBase Of(...);
};
#define ZT_TYPES_HOLDER(Holder, Template, name, ...)        \
  struct Holder : TypesHolder<Template> {                   \
    template <class T>                                      \
    using Named = typename T::name;                         \
    template <class T>                                      \
    using Renamed = typename T::template name<__VA_ARGS__>; \
    using Example = Template<__VA_ARGS__>;                  \
  }
ZT_TYPES_HOLDER(StringViewHolder, std::basic_string_view, basic_string_view, char);
ZT_TYPES_HOLDER(InitializerListHolder, std::initializer_list, initializer_list, int);
ZT_TYPES_HOLDER(UniquePtrHolder, std::unique_ptr, unique_ptr, int);
ZT_TYPES_HOLDER(SharedPtrHolder, std::shared_ptr, shared_ptr, int);
ZT_TYPES_HOLDER(WeakPtrHolder, std::weak_ptr, weak_ptr, int);
ZT_TYPES_HOLDER(FunctionHolder, std::function, function, void());
ZT_TYPES_HOLDER(ReferenceWrapperHolder, std::reference_wrapper, reference_wrapper, int);
ZT_TYPES_HOLDER(OptionalHolder, std::optional, optional, int);
ZT_TYPES_HOLDER(PairHolder, std::pair, pair, int, int);
ZT_TYPES_HOLDER(TupleHolder, std::tuple, tuple, int);
ZT_TYPES_HOLDER(VariantHolder, std::variant, variant, int);
#undef ZT_TYPES_HOLDER
struct SpanHolder {
  template <class E, std::size_t N>
  static Args<E> Of(const volatile std::span<E, N>*);
  static NoBase Of(...);
  template <class T>
  using Named = typename T::span;
  template <class T>
  using Renamed = typename T::template span<int>;
  using Example = std::span<int>;
};
struct ArrayHolder {
  template <class E, std::size_t N>
  static Args<E> Of(const volatile std::array<E, N>*);
  static NoBase Of(...);
  template <class T>
  using Named = typename T::array;
  template <class T>
  using Renamed = typename T::template array<int, 1>;
  using Example = std::array<int, 1>;
};
struct ViewInterfaceHolder {
  template <class D>
  static Args<D> Of(const volatile std::ranges::view_interface<D>*);
  static NoBase Of(...);
  template <class T>
  using Named = typename T::view_interface;
  template <class T>
  using Renamed = typename T::template view_interface<NoBase>;
  using Example = std::ranges::view_interface<NoBase>;
};
struct CountedIteratorHolder {
  template <class I>
  static Args<I> Of(const volatile std::counted_iterator<I>*);
  static NoBase Of(...);
  template <class T>
  using Named = typename T::counted_iterator;
  template <class T>
  using Renamed = typename T::template counted_iterator<int*>;
  using Example = std::counted_iterator<int*>;
};
struct CommonIteratorHolder {
  template <class I, class S>
  static Args<I, S> Of(const volatile std::common_iterator<I, S>*);
  static NoBase Of(...);
  template <class T>
  using Named = typename T::common_iterator;
  template <class T>
  using Renamed = typename T::template common_iterator<int*, std::unreachable_sentinel_t>;
  using Example = std::common_iterator<int*, std::unreachable_sentinel_t>;
};

// Member types whose names say what a class is. Looked up in Beside<T>, beside KindNames' own,
// one is ambiguous when T has it from anywhere: from one base or several (where a lookup in T
// alone is ambiguous too), public or not. A final class is looked at alone.
struct KindNames {
  using allocator_type = KindNames;
  using container_type = KindNames;
  using iterator_category = KindNames;
  using iterator_concept = KindNames;
};
template <class T>
struct Beside : T, KindNames {};
template <class T>
concept Besides = std::is_class_v<T> && !std::is_final_v<T>;

// An iterator: one the standard's concept says is, one that names its category or its concept
// (theirs and the library's), or one of the standard's iterators that name neither.
template <class T>
concept HolderIterator = std::input_or_output_iterator<T> || requires {
  typename T::iterator_category;
} || requires {
  typename T::iterator_concept;
} ||(Besides<T> && !requires { typename Beside<T>::iterator_category; }) ||
    (Besides<T> && !requires { typename Beside<T>::iterator_concept; }) ||
    kBasedOn<T, CountedIteratorHolder> || kBasedOn<T, CommonIteratorHolder>;

// A container that takes an allocator (the standard containers and strings), or an adaptor
// around one.
template <class T>
concept HolderContainer = requires {
  typename T::allocator_type;
}
|| requires { typename T::container_type; }
|| (Besides<T> && !requires { typename Beside<T>::allocator_type; }) ||
    (Besides<T> && !requires { typename Beside<T>::container_type; });

// A range view: one the standard says is (std::ranges::enable_view), or a class with any
// number of them among its bases.
template <class T>
concept HolderView = std::ranges::enable_view<T> || std::is_base_of_v<std::ranges::view_base, T> ||
    kBasedOn<T, ViewInterfaceHolder>;

// The classes known to hold pointers whose fields the rule cannot see, each with the words the
// compiler gives for it: none travels as its bytes, none can be declared to, and neither can a
// class with one among its public bases, however many there are; the library's own are found
// among any bases, private ones too (HoldsPointers, std::is_base_of). Its aggregates that hold
// pointers (Text, ZtStructInfo, Heap...) need no place here: their fields show it.
#define ZT_POINTER_HOLDERS(X)                                                                     \
  X(HolderIterator<T>, "an iterator")                                                             \
  X(HolderContainer<T>, "a container or string that takes an allocator, or an adaptor of one")    \
  X(HolderView<T>, "a range view")                                                                \
  X((kBasedOn<T, StringViewHolder>), "a string view")                                             \
  X((kBasedOn<T, SpanHolder>), "a span")                                                          \
  X((kBasedOn<T, InitializerListHolder>), "a std::initializer_list")                              \
  X((kBasedOn<T, UniquePtrHolder> || kBasedOn<T, SharedPtrHolder> || kBasedOn<T, WeakPtrHolder>), \
    "a smart pointer")                                                                            \
  X((kBasedOn<T, FunctionHolder>), "a std::function")                                             \
  X((kBasedOn<T, ReferenceWrapperHolder>), "a std::reference_wrapper")                            \
  X((std::is_base_of_v<std::any, T>), "a std::any")                                               \
  X((kBasedOnHolderOf<T, OptionalHolder> || kBasedOnHolderOf<T, PairHolder> ||                    \
     kBasedOnHolderOf<T, TupleHolder> || kBasedOnHolderOf<T, VariantHolder> ||                    \
     kBasedOnHolderOf<T, ArrayHolder>),                                                           \
    "a std::optional, pair, tuple, variant or array of a type that never travels as its "         \
    "bytes (or several different ones of a kind, whose types cannot be told)")                    \
  X((std::is_base_of_v<ZTUString, T>), "the library's strings (its secret strings hold one)")     \
  X((std::is_base_of_v<ZtBinaryArray, T>), "its buffers")                                         \
  X((std::is_base_of_v<TZtSID, T> || std::is_base_of_v<TZtSIDList, T>), "its SIDs")               \
  X((std::is_base_of_v<ZtArrayBase, T> || std::is_base_of_v<ZtList, T> ||                         \
     std::is_base_of_v<linked_list_base, T>),                                                     \
    "its containers")                                                                             \
  X((std::is_base_of_v<HoldsPointers, T>), "its shared pointers and hash maps")                   \
  X((std::is_base_of_v<list_node_base, T>), "its nodes")                                          \
  X((std::is_base_of_v<ZtMemberInfo, T>), "its member descriptions")

#define ZT_HOLDER_CHECK(check, words) || check
template <class T>
inline constexpr bool kHoldsPointers = false ZT_POINTER_HOLDERS(ZT_HOLDER_CHECK);
#undef ZT_HOLDER_CHECK

// An enumeration each value of whose underlying type is one of its own: one whose underlying
// type is fixed (the only kind an integer initialises in braces). A peer's bytes are always a
// value of it.
template <class E>
concept FixedEnum = std::is_enum_v<E> && requires {
  E{std::underlying_type_t<E>{}};
};

// Why a type does not travel as its bytes: each reason the compiler gives a message of its own
// (ValueCodec, zt/serializer/codecs/value_codec.h).
enum class RawReason : std::uint8_t {
  kRaw,              // it travels as its bytes
  kNotCarried,       // a pointer, a reference, a class known to hold pointers, a polymorphic or
                     // unassignable class, a long double, an enumeration of no fixed type; or an
                     // aggregate with a field of one
  kBoolField,        // an aggregate with a bool field
  kUndeclared,       // a union or a class whose fields the rule cannot see, undeclared
  kFieldUndeclared,  // an aggregate with a field of a type that does not travel undeclared
  kFieldsInBase,     // an aggregate of raw fields, some in a base: not walked
  kSeveralBases,     // ... two bases, or a member of its base's type after it
  kTooManyFields,    // ... more than 64 members
  kUncounted,        // ... a member that takes no empty list (an explicit default constructor)
  kTakesAnything,    // ... a first member whose class takes any value (a constructor template)
  kUnseen,           // ... a member whose type no probe tells (a default that may throw)
  kUnbuilt,          // ... a member of a class with no constexpr default constructor
  kVolatileField,    // ... a volatile member
  kMutableField,     // ... a mutable member
  kTupleInterface,   // ... a tuple interface of its own
  kFieldsUnseen,     // an aggregate whose fields the library cannot count: not even declared
};

// Which bytes of a raw value hold its data: all of them; the first data_size, the rest being
// tail padding another object may hold (a base, a [[no_unique_address]] member); or bits chosen
// member by member (an aggregate with padding, or a fixed array of values not kAll).
enum class RawBytes : std::uint8_t { kAll, kData, kMask };

// How a raw value is read: its bytes copied, each byte read as 0 or 1 from whether a peer's is
// zero (a bool, an enumeration over bool, a fixed array of them), or taken through the type's
// own assignment from an image of its bytes (a declared class not copied byte for byte).
enum class RawRead : std::uint8_t { kCopy, kZeroOrOne, kAssign };

// What the library knows of a type's bytes, decided once per type while compiling
// (kRawDescription).
struct RawDescription {
  RawReason reason = RawReason::kRaw;
  RawBytes bytes = RawBytes::kAll;
  RawRead read = RawRead::kCopy;
  std::size_t data_size = 0;  // the bytes at the start that hold its data (kDataSize), raw

  constexpr bool raw() const { return reason == RawReason::kRaw; }
};

template <class T>
constexpr RawDescription Describe();

// The description of T, made once per type; every path asks it.
template <class T>
inline constexpr RawDescription kRawDescription = Describe<T>();

// Whether a value of type T travels as the bytes it holds in memory (the rule: kTravelsRaw).
template <class T>
concept RawValue = kRawDescription<T>
.raw();

// A bool, an enumeration whose underlying type is bool, or a fixed array of either: each byte
// holds 0 or 1. As a field it keeps an aggregate from travelling as its bytes.
template <class T>
concept BoolBytes = kRawDescription<T>
.raw() && kRawDescription<T>.read == RawRead::kZeroOrOne;

// The bytes at the start of a T that hold its data (walk::DataSize), and whether its tail may
// hold another object (a base, a [[no_unique_address]] member): a T there owns only its data
// bytes, and a read, a write or a default stops there.
template <class T>
inline constexpr std::size_t kDataSize = walk::DataSize<T>();
template <class T>
inline constexpr bool kLendsTail = kDataSize<T> < sizeof(T);

// A field of an aggregate travels as its bytes when its type does, but for a bool (BoolBytes):
// a peer's byte other than 0 or 1 in it would be no value of it. Else the reason its aggregate
// does not travel.
template <class M>
constexpr RawReason FieldReason() {
  constexpr RawDescription kField = kRawDescription<M>;
  if constexpr (kField.raw()) {
    return kField.read == RawRead::kZeroOrOne ? RawReason::kBoolField : RawReason::kRaw;
  } else if constexpr (kField.reason == RawReason::kNotCarried ||
                       kField.reason == RawReason::kBoolField) {
    return kField.reason;
  } else {
    return RawReason::kFieldUndeclared;
  }
}

// Flags for the probes of zt/serializer/codecs/raw_walk.h: a field for a given reason, and a
// field of a union that does not travel as its bytes (which an anonymous union never does).
template <RawReason kWhy>
struct FieldFlag {
  template <class U>
  static constexpr bool kIs = FieldReason<U>() == kWhy;
};
struct NotRawFieldFlag {
  template <class U>
  static constexpr bool kIs = FieldReason<U>() != RawReason::kRaw;
};
struct UnionFlag {
  template <class U>
  static constexpr bool kIs = std::is_union_v<U> && !RawValue<U>;
};

// Whether T is an aggregate class whose fields are looked at (it can be assigned: no reference
// or const field), and whether it is seen through: copied and assigned byte for byte.
template <class T>
inline constexpr bool kProbed =
    std::conjunction_v<std::is_class<T>, std::is_aggregate<T>, std::is_copy_assignable<T>>;
template <class T>
inline constexpr bool kSeenThrough = kProbed<T>&& std::is_trivially_copyable_v<T>;

// A std::array, whose elements lie as those of an array do, and the element of either.
template <class T>
inline constexpr bool kStdArray = false;
template <class E, std::size_t N>
inline constexpr bool kStdArray<std::array<E, N>> = true;
template <class T>
struct ArrayElement {
  using type = std::remove_extent_t<T>;
};
template <class E, std::size_t N>
struct ArrayElement<std::array<E, N>> {
  using type = E;
};
template <class T>
using ElementOf = std::remove_cv_t<typename ArrayElement<T>::type>;

// What the fields of T, an aggregate, say: kRaw when none is known not to travel as its bytes
// (a field no probe can tell is not known), else why, the worst first; kFieldsUnseen where the
// library cannot count them.
template <class T>
constexpr RawReason ProbedFields() {
  constexpr walk::Found kNotRaw = walk::FindAmong<T, NotRawFieldFlag>();
  if constexpr (kNotRaw == walk::Found::kUncounted) {
    return RawReason::kFieldsUnseen;
  } else if constexpr (kNotRaw == walk::Found::kNone) {
    return RawReason::kRaw;
  } else if constexpr (walk::FindAmong<T, FieldFlag<RawReason::kNotCarried>>() ==
                       walk::Found::kSome) {
    return RawReason::kNotCarried;
  } else if constexpr (walk::FindAmong<T, FieldFlag<RawReason::kBoolField>>() ==
                       walk::Found::kSome) {
    return RawReason::kBoolField;
  } else {
    return RawReason::kFieldUndeclared;
  }
}

// What a walk of T, an aggregate seen through, finds: its fields' verdict (kRaw, or why they
// keep T from travelling, whatever is declared), whether the library walks it (kRaw, or why
// not), and, walked, whether some of its bits no member holds (its padding).
struct Walked {
  RawReason fields = RawReason::kRaw;
  RawReason walk = RawReason::kRaw;
  bool padded = false;
};

// Whether some bits of T, an aggregate of members of types M, are held by none (its padding),
// `integer_bits` being held by its integer members. Members hold disjoint bits (a member in
// another's tail lies past its data), so a type whose members hold all their bits and add up to
// its size has none.
template <class T, class... M>
constexpr bool HeldBitsShort(std::size_t integer_bits) {
  std::size_t held = integer_bits;
  bool padded = false;
  for (const auto [painted, all, bits] :
       {std::array<std::size_t, 3>{1, 1, 0},
        std::array<std::size_t, 3>{walk::kPainted<M>,
                                   kRawDescription<std::remove_cv_t<M>>.bytes == RawBytes::kAll,
                                   sizeof(M) * CHAR_BIT}...}) {
    if (painted) continue;
    if (!all) padded = true;
    held += bits;
  }
  return padded || held != sizeof(T) * CHAR_BIT;
}

// The elements a compiler makes one by one to make a value of M from empty lists while
// compiling: those of a class with a default constructor of its own, in arrays and in the
// members of the aggregates the library walks (each compiler counts its steps while compiling).
template <class M>
constexpr std::size_t MadeOneByOne();
template <class... M>
constexpr std::size_t MadeOneByOne(walk::Types<M...>) {
  return (MadeOneByOne<std::remove_cv_t<M>>() + ... + std::size_t{0});
}
template <class M>
constexpr std::size_t MadeOneByOne() {
  if constexpr (std::is_trivially_default_constructible_v<M>) {
    return 0;
  } else if constexpr (std::is_array_v<M>) {
    using E = std::remove_all_extents_t<M>;
    return sizeof(M) / sizeof(E) * MadeOneByOne<E>();
  } else if constexpr (kSeenThrough<M> && !requires { std::tuple_size<M>::value; }) {
    constexpr walk::Look kLook = walk::LookAt<M, UnionFlag>();
    if constexpr (kLook.shape == walk::Shape::kWalked) {
      return 1 + MadeOneByOne(walk::MemberTypes<M, kLook.elements - kLook.bases>{});
    } else {
      return 1;
    }
  } else {
    return 1;
  }
}
// The most elements made one by one that a walk asks of a compiler: well within what either
// allows while compiling, whatever an array's length.
inline constexpr std::size_t kMostMadeOneByOne = std::size_t{1} << 16;

// The first reason among the fields of types M that keeps their aggregate from travelling as its
// bytes, else kRaw.
template <class... M>
constexpr RawReason MembersReason(walk::Types<M...>) {
  constexpr RawReason kEach[] = {RawReason::kRaw, FieldReason<std::remove_cv_t<M>>()...};
  for (const RawReason reason : kEach) {
    if (reason != RawReason::kRaw) return reason;
  }
  return RawReason::kRaw;
}

// The walk of T, of E elements and N members of types M.
template <class T, std::size_t E, std::size_t N, class... M>
constexpr Walked WalkMembers(walk::Types<M...> types) {
  constexpr RawReason kFields = MembersReason(types);
  if constexpr (kFields != RawReason::kRaw) {
    return {kFields, RawReason::kRaw, false};
  } else if constexpr ((std::is_volatile_v<std::remove_all_extents_t<M>> || ...)) {
    return {RawReason::kRaw, RawReason::kVolatileField, false};
  } else if constexpr ((!std::is_const_v<std::remove_all_extents_t<M>> || ...)) {
    return {RawReason::kRaw, RawReason::kMutableField, false};  // as a const T names it
  } else if constexpr (!(walk::kPainted<M> || ...)) {
    return {RawReason::kRaw, RawReason::kRaw, HeldBitsShort<T, M...>(0)};
  } else if constexpr (MadeOneByOne(types) > kMostMadeOneByOne) {
    return {RawReason::kRaw, RawReason::kUnbuilt, false};
  } else if constexpr (!requires { typename walk::Constant<walk::IntegerBits<T, E, N>()>; }) {
    return {RawReason::kRaw, RawReason::kUnbuilt, false};
  } else {
    return {RawReason::kRaw, RawReason::kRaw, HeldBitsShort<T, M...>(walk::IntegerBits<T, E, N>())};
  }
}

// The reason a look at T's elements gives for not walking it.
constexpr RawReason WalkReason(walk::Shape shape) {
  switch (shape) {
    case walk::Shape::kWalked:
      return RawReason::kRaw;
    case walk::Shape::kTooMany:
      return RawReason::kTooManyFields;
    case walk::Shape::kUncounted:
      return RawReason::kUncounted;
    case walk::Shape::kFieldsInBase:
      return RawReason::kFieldsInBase;
    case walk::Shape::kSeveralBases:
      return RawReason::kSeveralBases;
    case walk::Shape::kTakesAnything:
      return RawReason::kTakesAnything;
    case walk::Shape::kUnseen:
      return RawReason::kUnseen;
    case walk::Shape::kFlagged:
      return RawReason::kFieldUndeclared;
  }
  return RawReason::kUnseen;
}

// The walk of T, an aggregate seen through.
template <class T>
constexpr Walked WalkOf() {
  if constexpr (requires { std::tuple_size<T>::value; }) {
    // A structured binding would name what its tuple interface gives.
    return {ProbedFields<T>(), RawReason::kTupleInterface, false};
  } else {
    constexpr walk::Look kLook = walk::LookAt<T, UnionFlag>();
    if constexpr (kLook.shape == walk::Shape::kWalked) {
      constexpr std::size_t kMembers = kLook.elements - kLook.bases;
      return WalkMembers<T, kLook.elements, kMembers>(walk::MemberTypes<T, kMembers>{});
    } else if constexpr (kLook.shape == walk::Shape::kFlagged) {
      return {RawReason::kFieldUndeclared, RawReason::kFieldUndeclared, false};
    } else {
      return {ProbedFields<T>(), WalkReason(kLook.shape), false};
    }
  }
}

// What the fields of T, a class or union, say (Walked::fields): kRaw where none is known not to
// travel as its bytes, or where the rule cannot see them.
template <class T>
constexpr RawReason FieldsOf() {
  if constexpr (kSeenThrough<T>) {
    return WalkOf<T>().fields;
  } else if constexpr (kProbed<T>) {
    return ProbedFields<T>();
  } else {
    return RawReason::kRaw;
  }
}

// Whether T never travels as its bytes, whatever is declared: a reference, a pointer of any
// kind, a class known to hold pointers, an aggregate that can be assigned (kProbed: seen through
// or not) with a field that does not travel as its bytes, or a fixed array of any of them (its
// element is what is looked at).
template <class T>
constexpr bool NeverRaw() {
  if constexpr (std::is_reference_v<T>) {
    return true;
  } else {
    using U = std::remove_cv_t<std::remove_all_extents_t<T>>;
    if constexpr (std::is_pointer_v<U> || std::is_member_pointer_v<U> ||
                  std::is_null_pointer_v<U>) {
      return true;
    } else if constexpr (!std::is_class_v<U> && !std::is_union_v<U>) {
      return false;
    } else if constexpr (kHoldsPointers<U>) {
      return true;
    } else if constexpr (kStdArray<U>) {
      return NeverRaw<typename U::value_type>();
    } else {
      return FieldsOf<U>() != RawReason::kRaw;
    }
  }
}

// A class that may declare itself: one whose fields the rule cannot see (see kTravelsRaw), or
// an aggregate whose fields all travel as their bytes; neither polymorphic (its table pointer
// would travel) nor unassignable (a reference or const field, which a read would set).
template <class T>
concept DeclarableRaw =
    std::disjunction_v<std::is_class<T>, std::is_union<T>> && !std::is_polymorphic_v<T> &&
    std::is_copy_assignable_v<T> && !NeverRaw<T>();

// The constraint of a declaration (kTravelsRaw): DeclarableRaw, with the compiler told why a
// type that is not may not declare itself, one message for each reason.
template <class T>
constexpr bool CheckDeclarable() {
  constexpr bool kClass = std::disjunction_v<std::is_class<T>, std::is_union<T>>;
  static_assert(kClass,
                "zt::kTravelsRaw<T> is declared only for a class or a union: numbers, enumerations "
                "of a fixed underlying type and fixed arrays of them travel as their bytes "
                "undeclared, and nothing else may");
  if constexpr (kClass) {
    static_assert(!std::is_polymorphic_v<T>,
                  "zt::kTravelsRaw<T> cannot be declared for a polymorphic class: its table "
                  "pointer would travel");
    static_assert(std::is_copy_assignable_v<T>,
                  "zt::kTravelsRaw<T> cannot be declared for a class that cannot be assigned (a "
                  "reference or const field, which a read would set)");
#define ZT_HOLDER_WORDS(check, words) words "; "
    static_assert(!kHoldsPointers<T>,
                  "zt::kTravelsRaw<T> cannot be declared for a class known to hold pointers: "
                  ZT_POINTER_HOLDERS(ZT_HOLDER_WORDS)
                  "or a class with any of them among its public bases, however many (the "
                  "library's own among any)");
#undef ZT_HOLDER_WORDS
    constexpr bool kUncountable = !kHoldsPointers<T> && FieldsOf<T>() == RawReason::kFieldsUnseen;
    static_assert(!kUncountable,
                  "zt::kTravelsRaw<T> cannot be declared for an aggregate whose fields the library "
                  "cannot count (more than 65 elements, or a member taking no empty list, and one "
                  "taking no value in braces): make it a registered record");
    if constexpr (!kHoldsPointers<T> && !kUncountable) {
      static_assert(!NeverRaw<T>(),
                    "zt::kTravelsRaw<T> cannot be declared for an aggregate with a field that "
                    "does not travel as its bytes (a pointer, a reference, a bool, a class "
                    "holding a pointer, a union or class not declared itself): such an aggregate "
                    "never travels so");
    }
  }
  return DeclarableRaw<T>;
}
#undef ZT_POINTER_HOLDERS

}  // namespace internal

// The rule: which values travel as their bytes (raw), written and read as they lie in memory.
// A raw value holds no pointer, so that a peer's bytes never set an address in the reader's
// memory, and takes any bytes a peer sends as one of its values.
// - Numbers (but long double, some of whose bytes are unused, and which no peer has a form
//   for) and enumerations of a fixed underlying type are raw. A bool, and an enumeration
//   whose underlying type is bool, has each byte read as 0 or 1 from whether it is zero
//   (BoolBytes); it is raw on its own, not as a field of an aggregate, which is read whole.
// - A fixed array of raw values is raw, and so is a std::array of them.
// - An aggregate (public fields, no constructor, no virtual function) that the compiler copies,
//   assigns and destroys byte for byte is raw undeclared when each of its fields is raw (a bool
//   field keeps it from it) and the library walks it (walk::LookAt): at most one base, empty,
//   at most 64 members, and, where it has an integer member, one the library can make while
//   compiling from empty lists (a member of a class with no constexpr default constructor keeps
//   it from that). Bit-fields are members like any other, an unnamed one's bits padding. The
//   library then knows each member's type and which bits of the aggregate it holds, and the
//   others (padding, an empty member's byte, a tail) go out as zero, so that equal values write
//   equal bytes whatever their memory held before; an aggregate without any is copied as it
//   lies. Such an aggregate the library does not walk (fields in a base, two bases, more than
//   64 members, a volatile or mutable one, a first member whose class takes any value, one of a
//   class without a constexpr default constructor, more than 65,536 elements of classes with
//   constructors of their own...) is raw only when declared, and the compiler says why and how
//   to go on (ValueCodec); one whose fields the library cannot even count is never raw.
// - Any other class or union holding no pointer (a union, a class with constructors or
//   private fields, a class or aggregate with a copy, assignment or destructor of its own or
//   of a field's) is raw when it declares itself, beside its declaration:
//     template <> inline constexpr bool zt::kTravelsRaw<T> = true;
//   The declaration is the program's word for what the library cannot see. One that is not
//   copied byte for byte is read through its own assignment from bytes at any address (a
//   member of a byte-packed record), so it is byte-packed (alignof 1: #pragma pack(push, 1)).
//   A declared class travels as it lies, its padding as memory holds it: declare only a class
//   without padding (or unused bits), or one that keeps them zero. The bytes past its data,
//   which a derived class or a neighbour may hold (kDataSize), go out as zero, alone and
//   in every array.
// - What the library knows better cannot be declared, and the compiler says why
//   (CheckDeclarable): anything but a class or a union, a polymorphic class (its table
//   pointer), one that cannot be assigned (a reference or const field), a class known to hold
//   pointers (the one list of them: ZT_POINTER_HOLDERS) or with one among its public bases,
//   however many (the library's own among any), and an aggregate with a field that is not raw.
// - Nothing else is raw: no pointer, reference, member pointer or null pointer, no enumeration
//   whose underlying type is not fixed, no class or union undeclared whose fields the library
//   cannot see.
//
// What the library cannot see, a program keeps out of what it carries and declares: a pointer
// behind a private or protected base of a standard class (containers and iterators are found
// there too, by the member types they name, but for a final class derived from them), as
// behind a private field; one in a class derived from an aggregate of the program's own (only
// the bases kHoldsPointers names are looked for); one in a field of a declared aggregate whose
// class takes any value by a constructor template, which no probe can look at; and the one a
// virtual base puts in a class, which no trait tells.
//
// What the language leaves to each compiler stays with it. A compiler stops inside the walk on
// an aggregate with a GNU anonymous struct or a flexible array member (no structured binding
// takes them). And g++ 12 gives a class whose last bit-field ends inside a byte a data size
// short of that byte, and lays a neighbour there (a [[no_unique_address]] member's, or a derived
// class's beside such a member), which clang++ does not: such a record's bytes are each
// compiler's own, and under g++ the member and its neighbour share those bits. A walked
// aggregate is read and defaulted by the bits its members hold (CopyHeld), so none of its bits
// is lost; a declared class by its data size, so under g++ the bits of such a last bit-field
// past it are lost: a class declared raw fills that byte (an unnamed bit-field to its end).
//
// A type that is not raw travels by a codec of its own (the library's strings, buffers, SIDs
// and containers) or as a registered record; any other does not compile as a member, an
// element, a shared pointee or a value on its own, and the compiler says why (ValueCodec).
template <class T>
requires(internal::CheckDeclarable<T>()) inline constexpr bool kTravelsRaw = false;

// The platform's unions, plain data: their bytes travel as they are.
template <>
inline constexpr bool kTravelsRaw<LARGE_INTEGER> = true;
template <>
inline constexpr bool kTravelsRaw<SOCKADDR_INET> = true;

namespace internal {

constexpr RawDescription Refused(RawReason reason) { return {reason, RawBytes::kAll, {}, 0}; }

// A fixed array or a std::array of `size` bytes, of elements described by `element`.
constexpr RawDescription OfArray(RawDescription element, std::size_t size) {
  if (!element.raw()) return Refused(element.reason);
  return {RawReason::kRaw, element.bytes == RawBytes::kAll ? RawBytes::kAll : RawBytes::kMask,
          element.read, size};
}

// The rule, stated at kTravelsRaw.
template <class T>
constexpr RawDescription Describe() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_reference_v<T> || std::is_same_v<U, long double>) {
    return Refused(RawReason::kNotCarried);
  } else if constexpr (std::is_same_v<U, bool>) {
    return {RawReason::kRaw, RawBytes::kAll, RawRead::kZeroOrOne, 1};
  } else if constexpr (std::is_enum_v<U> && FixedEnum<U>) {
    constexpr bool kOverBool = std::is_same_v<std::underlying_type_t<U>, bool>;
    return {RawReason::kRaw, RawBytes::kAll, kOverBool ? RawRead::kZeroOrOne : RawRead::kCopy,
            sizeof(U)};
  } else if constexpr (std::is_arithmetic_v<U> || walk::kInt128<U>) {
    return {RawReason::kRaw, RawBytes::kAll, RawRead::kCopy, sizeof(U)};
  } else if constexpr (std::is_bounded_array_v<U>) {
    return OfArray(kRawDescription<std::remove_extent_t<U>>, sizeof(U));
  } else if constexpr (!std::is_class_v<U> && !std::is_union_v<U>) {
    return Refused(RawReason::kNotCarried);
  } else if constexpr (kHoldsPointers<U> || std::is_polymorphic_v<U> ||
                       !std::is_copy_assignable_v<U>) {
    return Refused(RawReason::kNotCarried);
  } else if constexpr (kStdArray<U>) {
    return OfArray(kRawDescription<ElementOf<U>>, sizeof(U));
  } else {
    constexpr Walked kWalk = [] {
      if constexpr (kSeenThrough<U>) {
        return WalkOf<U>();
      } else if constexpr (kProbed<U>) {
        return Walked{ProbedFields<U>(), RawReason::kUndeclared, false};
      } else {
        return Walked{RawReason::kRaw, RawReason::kUndeclared, false};
      }
    }();
    if constexpr (kWalk.fields != RawReason::kRaw) {
      return Refused(kWalk.fields);
    } else if constexpr (kWalk.walk == RawReason::kRaw) {
      return {RawReason::kRaw, kWalk.padded ? RawBytes::kMask : RawBytes::kAll, RawRead::kCopy,
              kDataSize<U>};
    } else if constexpr (kTravelsRaw<U>) {
      return {RawReason::kRaw, kLendsTail<U> ? RawBytes::kData : RawBytes::kAll,
              std::is_trivially_copyable_v<U> ? RawRead::kCopy : RawRead::kAssign, kDataSize<U>};
    } else {
      return Refused(kWalk.walk);
    }
  }
}

// Marks, in the sizeof(T) bytes at `bits`, the bits of a T that hold its data.
template <class T>
void AddHeldBits(unsigned char* bits) noexcept;

// The walk's visitor for a mask: each integer member (a bit-field too) assigned all ones, every
// other marked where its address says with the bits it holds.
struct MaskPainter {
  unsigned char* object;
  template <class M>
  M Paint(M) const noexcept {
    return walk::AllOnes<M>();
  }
  template <class M>
  void Place(const void* at) const noexcept {
    const std::ptrdiff_t offset = static_cast<const unsigned char*>(at) - object;
    AddHeldBits<std::remove_cv_t<M>>(object + offset);
  }
};

// The bits of T, an aggregate the library walks that has padding, that its members hold: made
// once, on an object of T in storage of its own (a value may be large), whose values are not
// read but for the walk's.
template <class T>
const unsigned char* FieldMask() noexcept {
  alignas(T) static unsigned char bits[sizeof(T)];
  static const bool kMade = [] {
    constexpr walk::Look kLook = walk::LookAt<T, UnionFlag>();
    MaskPainter painter{bits};
    walk::Walk<kLook.elements - kLook.bases>(*std::launder(reinterpret_cast<T*>(bits)), painter);
    return true;
  }();
  static_cast<void>(kMade);
  return bits;
}

template <class T>
void AddHeldBits(unsigned char* bits) noexcept {
  constexpr RawDescription kD = kRawDescription<T>;
  static_assert(kD.raw());
  if constexpr (kD.bytes != RawBytes::kMask) {
    std::memset(bits, 0xFF, kD.bytes == RawBytes::kAll ? sizeof(T) : kD.data_size);
  } else if constexpr (std::is_array_v<T> || kStdArray<T>) {
    using E = ElementOf<T>;
    for (std::size_t at = 0; at < sizeof(T); at += sizeof(E)) AddHeldBits<E>(bits + at);
  } else {
    const unsigned char* const mask = FieldMask<T>();
    for (std::size_t i = 0; i < sizeof(T); ++i) bits[i] |= mask[i];
  }
}

// Clears the bits of the T at `bytes` that hold none of its data (its padding, the tail past its
// data), so that equal values write equal bytes whatever memory held before.
template <class T>
void ClearUnheld(unsigned char* bytes) noexcept {
  constexpr RawDescription kD = kRawDescription<T>;
  static_assert(kD.raw());
  if constexpr (kD.bytes == RawBytes::kData) {
    std::memset(bytes + kD.data_size, 0, sizeof(T) - kD.data_size);
  } else if constexpr (kD.bytes == RawBytes::kMask) {
    if constexpr (std::is_array_v<T> || kStdArray<T>) {
      using E = ElementOf<T>;
      for (std::size_t at = 0; at < sizeof(T); at += sizeof(E)) ClearUnheld<E>(bytes + at);
    } else {
      const unsigned char* const mask = FieldMask<T>();
      for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] &= mask[i];
    }
  }
}

// Whether a T's data is copied bit by bit, by its mask (below): a raw aggregate with padding
// that lends its tail. A record's data is its bytes.
template <class T>
constexpr bool HeldByMask() {
  if constexpr (RegisteredRecord<std::remove_all_extents_t<T>>) {
    return false;
  } else {
    constexpr RawDescription kD = kRawDescription<T>;
    return kD.raw() && kD.bytes == RawBytes::kMask && kLendsTail<T>;
  }
}

// Copies the data of a T from `from` to `to`, neither past its data: where T has padding and
// lends its tail (an aggregate with a default member initialiser, say), the bits its members
// hold alone, so that what lies in its tail and padding is left (a compiler may give a bit-field
// that ends inside a byte a data size short of that byte); else its data bytes (kDataSize).
// Any T: one that does not travel as its bytes is copied by its data bytes.
template <class T>
void CopyHeld(void* to, const void* from) noexcept {
  if constexpr (HeldByMask<T>()) {
    const unsigned char* const mask = FieldMask<T>();
    auto* const out = static_cast<unsigned char*>(to);
    const auto* const in = static_cast<const unsigned char*>(from);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      out[i] = static_cast<unsigned char>((out[i] & ~mask[i]) | (in[i] & mask[i]));
    }
  } else {
    std::memcpy(to, from, kDataSize<T>);
  }
}

// Sets every byte of a T's data at `to` to `byte`, as CopyHeld copies.
template <class T>
void FillHeld(void* to, unsigned char byte) noexcept {
  if constexpr (HeldByMask<T>()) {
    const unsigned char* const mask = FieldMask<T>();
    auto* const out = static_cast<unsigned char*>(to);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      out[i] = static_cast<unsigned char>((out[i] & ~mask[i]) | (byte & mask[i]));
    }
  } else {
    std::memset(to, byte, kDataSize<T>);
  }
}

}  // namespace internal
}  // namespace zt
