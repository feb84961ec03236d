// Which values travel as their bytes: the rule (stated at kTravelsRaw), and what the library
// knows of each type's bytes, decided once per type (RawDescription) and asked by every path.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "zt/platform/types.h"
#include "zt/serializer/codecs/raw_holders.h"
#include "zt/serializer/codecs/raw_reasons.h"
#include "zt/serializer/codecs/raw_walk.h"
#include "zt/serializer/registry/record.h"

namespace zt {
namespace internal {

// An enumeration each value of whose underlying type is one of its own: one whose underlying
// type is fixed (the only kind an integer initialises in braces). A peer's bytes are always a
// value of it.
template <class E>
concept FixedEnum = std::is_enum_v<E> && requires {
  E{std::underlying_type_t<E>{}};
};

// Which bytes of a raw value hold its data.
enum class RawBytes : std::uint8_t {
  kAll,       // every byte
  kData,      // the first data_size: past them lies a tail another object may hold (a base, a
              // [[no_unique_address]] member), or, in a std::array of no element, nothing's
  kElements,  // a fixed array or a std::array: each element's, as its description says
  kMembers,   // a walked aggregate with padding: the bits its members hold (MemberMask)
};

// How a raw value is read.
enum class RawRead : std::uint8_t {
  kCopy,       // its data bytes copied
  kByMask,     // the bits its members hold copied, every other bit of its sizeof(T) bytes left
               // (a walked aggregate with padding that lends its tail, in which a compiler may
               // lay another object's bits)
  kZeroOrOne,  // each byte 0 or 1, from whether a peer's is zero (a bool, an enumeration over
               // bool, a fixed array of them)
  kAssign,     // through the type's own assignment from an image of its bytes (a declared class
               // not copied byte for byte; in a fixed array, element by element)
};

// What the library knows of a type's bytes, decided once per type while compiling, and asked by
// every path (kRawDescription).
struct RawDescription {
  RawReason reason = RawReason::kRaw;
  RawBytes bytes = RawBytes::kAll;
  RawRead read = RawRead::kCopy;
  std::size_t size = 0;       // sizeof(T), for a raw T
  std::size_t data_size = 0;  // the bytes at its start that hold its data (walk::DataSize)

  constexpr bool raw() const { return reason == RawReason::kRaw; }
  // Whether another object may lie past its data, in its tail: a read or a default changes
  // nothing there.
  constexpr bool lends_tail() const { return data_size < size; }
  // Whether a read or a default sets it by its bytes, not through an assignment of its own.
  constexpr bool set_as_bytes() const { return raw() && read != RawRead::kAssign; }
  // Whether any bytes set where it holds data are one of its values (not so for a bool's).
  constexpr bool takes_any_bytes() const {
    return raw() && (read == RawRead::kCopy || read == RawRead::kByMask);
  }
};

template <class T>
constexpr RawDescription Describe();

// The description of T, made once per type; every path asks it.
template <class T>
inline constexpr RawDescription kRawDescription = Describe<T>();

// Whether a value of type T travels as the bytes it holds in memory (the rule: kTravelsRaw).
template <class T>
concept RawValue = (kRawDescription<T>.raw());

// A bool, an enumeration whose underlying type is bool, or a fixed array of either: each byte
// holds 0 or 1. As a field it keeps an aggregate from travelling as its bytes.
template <class T>
concept BoolBytes = (kRawDescription<T>.raw() && kRawDescription<T>.read == RawRead::kZeroOrOne);

// What a field or base of type M makes of its aggregate: kRaw where M travels as its bytes, but
// for a bool (a peer's byte other than 0 or 1 in it would be no value of it); else M's own
// reason where M never travels so, or kFieldUndeclared.
template <class M>
constexpr RawReason FieldReason() {
  constexpr RawDescription kField = kRawDescription<M>;
  if constexpr (kField.raw()) {
    return kField.read == RawRead::kZeroOrOne ? RawReason::kBoolField : RawReason::kRaw;
  } else if constexpr (NeverReason(kField.reason)) {
    return kField.reason;
  } else {
    return RawReason::kFieldUndeclared;
  }
}

// The kinds of type the probes of T's elements ask about (walk::LookAt): a union that does not
// travel as its bytes (an anonymous union never does), a number or a class that does, and a
// type that does not. A probe is asked of constructors' parameter types too: a type not
// complete there, or T itself, being looked at, is none of them.
template <class U, class T>
constexpr bool Asked() {
  if constexpr (std::is_same_v<U, T>) {
    return false;
  } else {
    return requires { sizeof(U); };
  }
}
template <class U, class T, bool kRaw>
constexpr bool AskedAndRaw() {
  if constexpr (Asked<U, T>()) {
    return kRawDescription<U>.raw() == kRaw;
  } else {
    return false;
  }
}
template <class U, class T>
constexpr bool UnionNotRaw() {
  if constexpr (std::is_union_v<U>) {
    return AskedAndRaw<U, T, false>();
  } else {
    return false;
  }
}
template <class T>
struct ElementKinds {
  template <class U>
  static constexpr bool kClass = std::is_class_v<U> || std::is_union_v<U>;
  struct Union {
    template <class U>
    static constexpr bool kIs = UnionNotRaw<U, T>();
  };
  struct RawScalar {
    template <class U>
    static constexpr bool kIs = !kClass<U> && AskedAndRaw<U, T, true>();
  };
  struct RawClass {
    template <class U>
    static constexpr bool kIs = kClass<U>&& AskedAndRaw<U, T, true>();
  };
  struct NotRaw {
    template <class U>
    static constexpr bool kIs = AskedAndRaw<U, T, false>();
  };
};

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

// What the library finds of a class or union it is told nothing of: why it does not travel as
// its bytes undeclared (kRaw where it does), and, for an aggregate it walks, whether some of its
// bits no member holds (its padding).
struct Verdict {
  RawReason reason = RawReason::kRaw;
  bool padded = false;
};

// Whether a T can be copied and assigned, as a read sets it and a walk of its holder copies it.
template <class T>
inline constexpr bool kCopies =
    std::conjunction_v<std::is_copy_constructible<T>, std::is_copy_assignable<T>>;

// Whether the bits T's members of types M hold may differ from all of its bits (some are held by
// none: its padding), `integer_bits` being held by its integer members. Members hold disjoint
// bits (a member in another's tail lies past its data), so a type whose members hold all their
// bits and add up to its size has none.
template <class M>
constexpr bool PlacedWhole() {
  if constexpr (walk::kPainted<M>) {
    return true;
  } else {
    return kRawDescription<M>.bytes == RawBytes::kAll;
  }
}
template <class T, class... M>
constexpr bool HeldBitsDiffer(std::size_t integer_bits) {
  struct Member {
    bool painted;
    bool whole;
    std::size_t bits;
  };
  std::size_t held = integer_bits;
  for (const Member member : std::initializer_list<Member>{
           {walk::kPainted<M>, PlacedWhole<M>(), sizeof(M) * CHAR_BIT}...}) {
    if (!member.whole) return true;
    if (!member.painted) held += member.bits;
  }
  return held != sizeof(T) * CHAR_BIT;
}

// The verdict on T, an aggregate whose members of types M are bound: the gravest reason of its
// fields; else refused where it cannot be copied or assigned (a const field), travelling only
// declared where a member is volatile or the compiler does not copy it byte for byte; else
// walked. An integer member may be a bit-field, whose bits only a T made while compiling tells;
// where T cannot be made so without running code of the program's (walk::MadeQuietly: a member
// of a class with default member initialisers or a constructor of its own, say), or neither
// compiler reads it while compiling (a mutable member), T is taken to have padding: its mask,
// made at run time, says whether it has, and it is copied straight where it has none (Blend).
template <class T, walk::Look kLook, class... M>
constexpr Verdict WalkMembers(walk::Types<M...>) {
  using Types = walk::Types<M...>;
  constexpr RawReason kFields = GravestReason({FieldReason<std::remove_cv_t<M>>()...});
  if constexpr (kFields != RawReason::kRaw) {
    return {kFields};
  } else if constexpr (!kCopies<T>) {
    return {RawReason::kUnassignable};
  } else if constexpr (walk::AnyOf({std::is_volatile_v<std::remove_all_extents_t<M>>...})) {
    return {RawReason::kVolatileField};
  } else if constexpr (!std::is_trivially_copyable_v<T>) {
    return {RawReason::kUndeclared};
  } else if constexpr (!walk::AnyOf({walk::kPainted<M>...})) {
    return {RawReason::kRaw, HeldBitsDiffer<T, M...>(0)};
  } else if constexpr (!walk::MadeQuietly<T, kLook.bases>(Types{})) {
    return {RawReason::kRaw, true};
  } else if constexpr (!requires {
                         typename walk::Constant<walk::IsMade<T, kLook.bases, Types>()>;
                       }) {
    return {RawReason::kRaw, true};
  } else if constexpr (!requires {
                         typename walk::Constant<
                             walk::IntegerBits<T, kLook.bases, kLook.members, Types>()>;
                       }) {
    return {RawReason::kRaw, true};
  } else {
    constexpr std::size_t kBits = walk::IntegerBits<T, kLook.bases, kLook.members, Types>();
    return {RawReason::kRaw, HeldBitsDiffer<T, M...>(kBits)};
  }
}

// The verdict on T, an aggregate class: its members' where they are bound (walk::LookAt), else
// why they are not; where T cannot be copied or assigned, that (a reference member takes no
// empty list).
template <class T>
constexpr Verdict WalkOf() {
  constexpr walk::Look kLook = walk::LookAt<T, ElementKinds<T>>();
  if constexpr (kLook.reason != RawReason::kRaw) {
    return {kCopies<T> ? kLook.reason : RawReason::kUnassignable};
  } else {
    return WalkMembers<T, kLook>(walk::MemberTypes<T, kLook.members>{});
  }
}

// What the arguments of the standard's templates that hold values (std::optional, pair, tuple,
// variant, array) make of a class with one among its public bases: each is looked at as a field
// is, and the gravest reason of one that does not travel as its bytes is the class's (a pair of
// a pointer is refused as a pointer is).
template <class... A>
constexpr RawReason HeldReason(Args<A...>) {
  return GravestReason({(kRawDescription<A>.raw() ? RawReason::kRaw : FieldReason<A>())...});
}
constexpr RawReason HeldReason(SeveralBases) { return RawReason::kRaw; }  // a holder of its own
constexpr RawReason HeldReason(NoBase) { return RawReason::kRaw; }
template <class T>
inline constexpr RawReason kHeldReason = GravestReason({HeldReason(HolderBase<T, OptionalHolder>()),
                                                        HeldReason(HolderBase<T, PairHolder>()),
                                                        HeldReason(HolderBase<T, TupleHolder>()),
                                                        HeldReason(HolderBase<T, VariantHolder>()),
                                                        HeldReason(HolderBase<T, ArrayHolder>())});

// Whether T is, or has among its public bases, a std::optional or a std::variant, whose flag
// or index a peer's bytes would set to no value of it, or a std::pair or tuple of a bool (or of
// several different ones, whose types cannot be told).
template <class... A>
constexpr bool AnyBool(Args<A...>) {
  return (BoolBytes<A> || ...);
}
constexpr bool AnyBool(SeveralBases) { return true; }
constexpr bool AnyBool(NoBase) { return false; }
template <class T>
inline constexpr bool kHoldsFlag = kBasedOn<T, OptionalHolder> || kBasedOn<T, VariantHolder> ||
                                   AnyBool(HolderBase<T, PairHolder>()) ||
                                   AnyBool(HolderBase<T, TupleHolder>());

// The verdict on T, a class or a union, before any declaration of it: what the library knows of
// it first (the classes known to hold pointers, polymorphic ones, those that synchronise
// threads, hold values of the standard's templates that do not travel, or hold a flag, a
// std::array by its elements), then what a walk finds of an aggregate; else one that cannot be
// assigned, and one whose fields the library cannot see.
template <class T>
constexpr Verdict ClassVerdict() {
  if constexpr (kHoldsPointers<T>) {
    return {RawReason::kHoldsPointers};
  } else if constexpr (std::is_polymorphic_v<T>) {
    return {RawReason::kPolymorphic};
  } else if constexpr (Synchronises<T>) {
    return {RawReason::kSync};
  } else if constexpr (kHeldReason<T> != RawReason::kRaw) {
    return {kHeldReason<T>};
  } else if constexpr (kHoldsFlag<T>) {
    return {RawReason::kHoldsFlag};
  } else if constexpr (kStdArray<T>) {
    // Its elements' verdict; of volatile elements, that of an aggregate with a volatile member.
    if constexpr (std::is_volatile_v<typename T::value_type>) {
      return {RawReason::kVolatileField};
    } else {
      return {FieldReason<ElementOf<T>>()};
    }
  } else if constexpr (std::is_class_v<T> && std::is_aggregate_v<T>) {
    return WalkOf<T>();
  } else if constexpr (!kCopies<T>) {
    return {RawReason::kUnassignable};
  } else {
    return {RawReason::kUndeclared};
  }
}
template <class T>
inline constexpr Verdict kClassVerdict = ClassVerdict<T>();

// A class or union that may declare itself: one the library finds travels as its bytes, or one
// a declaration makes travel so (Declarable: a class whose fields it cannot see, an aggregate
// with a volatile member). Any other is refused for a reason no declaration lifts.
template <class T>
concept DeclarableRaw = std::disjunction_v<std::is_class<T>, std::is_union<T>> &&
    (kClassVerdict<T>.reason == RawReason::kRaw || Declarable(kClassVerdict<T>.reason));

// The constraint of a declaration (kTravelsRaw): DeclarableRaw, with the compiler told why a
// type that is not may not declare itself, one message for each reason (ZT_RAW_REASONS).
template <class T>
constexpr bool CheckDeclarable() {
  constexpr bool kClass = std::disjunction_v<std::is_class<T>, std::is_union<T>>;
  static_assert(kClass,
                "zt::kTravelsRaw<T> is declared only for a class or a union: numbers, enumerations "
                "of a fixed underlying type and fixed arrays of them travel as their bytes "
                "undeclared, and nothing else may");
  if constexpr (kClass) {
    constexpr RawReason kWhy = kClassVerdict<T>.reason;
    constexpr bool kLifted = DeclarableRaw<T>;
#define ZT_DECLARATION_REFUSED(reason, what, way)                                         \
  static_assert(kLifted || kWhy != RawReason::reason,                                     \
                "zt::kTravelsRaw<T> cannot be declared for a type that is or holds " what \
                ". " way);
    ZT_RAW_REASONS(ZT_DECLARATION_REFUSED)
#undef ZT_DECLARATION_REFUSED
  }
  return DeclarableRaw<T>;
}

}  // namespace internal

// The rule: which values travel as their bytes (raw), written and read as they lie in memory.
// A raw value holds no pointer, so that a peer's bytes never set an address in the reader's
// memory, and takes any bytes a peer sends as one of its values. Every decision is taken from
// what the language says of a type (its traits, which initialisations of it are valid, what a
// structured binding of it names), alike under g++ and clang++, and no code of the program's
// runs while compiling to take it.
// - Numbers (but long double, some of whose bytes are unused, and which no peer has a form
//   for) and enumerations of a fixed underlying type are raw. A bool, and an enumeration
//   whose underlying type is bool, has each byte read as 0 or 1 from whether it is zero
//   (BoolBytes); it is raw on its own, not as a field of an aggregate, which is read whole.
// - A fixed array of raw values is raw (but one of 2^31 elements or more, which g++ 12 takes for
//   no array), and so is a std::array of them (of no element, its one byte goes out as zero);
//   one of volatile values is a volatile member, as below.
// - An aggregate (public fields, no constructor, no virtual function) is looked into
//   (walk::LookAt): its elements counted with empty lists, at most one base, empty, and at most
//   walk::kMostMembers members, which a structured binding names with their types. Where the
//   library cannot bind them (fields in a base, two bases, a member or base taking no empty list,
//   a leading class whose constructor template takes any value, a tuple interface, more
//   members), the aggregate is never raw, declared or not, and the compiler says why and how to
//   go on (ValueCodec): a registered record carries it. Bound, it is raw undeclared when each
//   field is raw (not a bool) and the compiler copies, assigns and destroys it byte for byte;
//   with a volatile member, or a copy, assignment or destructor of its own or of a field's, only
//   declared (below); with a field that is not raw, never but as that field's type allows.
//   Bit-fields are members like any other, an unnamed one's bits padding. The library knows
//   which bits of a walked aggregate its members hold (an integer member's, which may be a
//   bit-field, counted on values made while compiling where nothing of the program's runs to
//   make them, else found at run time, the aggregate then taken to have padding), and the others
//   (padding, an empty member's byte, a tail) go out as zero, so that equal values write equal
//   bytes whatever their memory held before; an aggregate without any is copied as it lies.
// - Any other class or union holding no pointer (a union, a class with constructors or
//   private fields, an aggregate with a copy, assignment or destructor of its own or of a
//   field's, or with a volatile member) is raw when it declares itself:
//     template <> inline constexpr bool zt::kTravelsRaw<ns::T> = true;
//   at global scope or inside namespace zt (a specialisation lies in a namespace around zt's,
//   not in the program's own), with the type's qualified name, in the header that declares the
//   type, right after it: before anything writes, reads or describes it or a type holding it
//   (a ZT_DESCRIBE naming it is such a use), each of which asks whether it travels as its bytes.
//   The declaration is the program's word for what the library cannot see. A declared class
//   that is not copied byte for byte is read through its own assignment from bytes at any
//   address (a member of a byte-packed record), so it must be byte-packed (alignof 1: #pragma
//   pack(push, 1)). A declared class travels as it lies, its padding as memory holds it: declare
//   only a class without padding (or unused bits), or one that keeps them zero. The bytes past
//   its data, which a derived class or a neighbour may hold (RawDescription::data_size), go out
//   as zero, alone and in every array. An aggregate the library walks travels walked, its
//   padding zero, declared or not.
// - What the library knows better cannot be declared, and the compiler says why
//   (CheckDeclarable, one message for each reason of ZT_RAW_REASONS): anything but a class or a
//   union, a polymorphic class (its table pointer), a class known to hold pointers (the one
//   list of them: ZT_POINTER_HOLDERS) or with one among its public bases, however many (the
//   library's own among any), one that synchronises threads, one that cannot be copied or
//   assigned, an aggregate the library cannot bind or with a field that is not raw, a
//   std::optional, a std::variant, and a std::pair or tuple holding a bool.
// - Nothing else is raw: no pointer, reference, member pointer or null pointer, no enumeration
//   whose underlying type is not fixed, no class or union undeclared whose fields the library
//   cannot see.
//
// What the library cannot see, a program keeps out of what it carries and declares: a pointer
// behind a private or protected base of a standard class (containers and iterators are found
// there too, by the member types they name, but for a final class derived from them), as
// behind a private field; one in a class derived from an aggregate of the program's own (only
// the bases kHoldsPointers names are looked for); and the one a virtual base puts in a class,
// which no trait tells.
//
// What the language leaves to each compiler stays with it, and is listed here. A compiler stops
// inside the walk on an aggregate with a GNU anonymous struct, a flexible array member, a
// volatile bit-field (no reference reaches one), an anonymous union whose first member's class
// takes any value (no probe tells the union from that class), or an element past the count that
// takes no empty list and none of the probes (a class whose constructor template's constraint
// tells them apart): no structured binding takes them. clang++ 14 does not take a class whose copy
// is chosen among constrained ones for trivially copyable, where g++ does: such a class is walked,
// or read through its own assignment, as each says. The compilers may give a class that is not
// plain old data for layout (a destructor or an assignment defaulted in it, an empty first
// member) different data sizes: a declared class's tail then goes out as zero under one and as
// memory holds it under the other, where its padding goes as memory holds it anyway. g++ 12
// gives a class whose last bit-field ends inside a byte a data size short of that byte, and lays
// a neighbour there (a [[no_unique_address]] member's, or a derived class's beside such a
// member), which clang++ does not: such a record's bytes are each compiler's own, and under g++
// the member and its neighbour share those bits. A walked aggregate is read and defaulted by the
// bits its members hold (RawRead::kByMask), so none of its bits is lost; a declared class by its
// data size, so under g++ the bits of such a last bit-field past it are lost: a class declared
// raw fills that byte (an unnamed bit-field to its end). And a [[no_unique_address]] member that
// is not empty, nested in another, is laid out differently by the two: its record's bytes are
// each compiler's own.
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

// The fewest elements of an array that g++ 12 takes for no array: refused alike everywhere.
inline constexpr std::size_t kLeastHugeArray = ZT_RAW_LEAST_HUGE_ARRAY;
static_assert(kLeastHugeArray == std::size_t{1} << 31);

// A fixed array or a std::array of `count` elements described by `element`, `size` bytes: its
// elements' tails lie inside it, so it is copied whole where they are read by mask.
constexpr RawDescription OfArray(RawDescription element, std::size_t count, std::size_t size) {
  if (!element.raw()) return {element.reason};
  if (count == 0) return {RawReason::kRaw, RawBytes::kData, RawRead::kCopy, size, 0};
  return {RawReason::kRaw, element.bytes == RawBytes::kAll ? RawBytes::kAll : RawBytes::kElements,
          element.read == RawRead::kByMask ? RawRead::kCopy : element.read, size, size};
}

// A raw T held in `bytes`, read as `read`; its data size asked only of a raw one.
template <class T>
constexpr RawDescription Taken(RawBytes bytes, RawRead read) {
  return {RawReason::kRaw, bytes, read, sizeof(T), walk::DataSize<T>()};
}
// A walked T: every byte its members', or with padding, the bits its members hold, read alone
// where it lends a tail.
template <class T>
constexpr RawDescription Walked(bool padded) {
  RawDescription walked = Taken<T>(padded ? RawBytes::kMembers : RawBytes::kAll, RawRead::kCopy);
  if (padded && walked.lends_tail()) walked.read = RawRead::kByMask;
  return walked;
}
// A declared T: it travels as it lies, but for a tail it lends; through its own assignment where
// the compiler does not copy it byte for byte.
template <class T>
constexpr RawDescription Declared() {
  RawDescription declared =
      Taken<T>(RawBytes::kAll, std::is_trivially_copyable_v<T> ? RawRead::kCopy : RawRead::kAssign);
  if (declared.lends_tail()) declared.bytes = RawBytes::kData;
  return declared;
}

// The rule, stated at kTravelsRaw.
template <class T>
constexpr RawDescription Describe() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_reference_v<T> || std::is_pointer_v<U> || std::is_member_pointer_v<U> ||
                std::is_null_pointer_v<U>) {
    return {RawReason::kPointer};
  } else if constexpr (std::is_same_v<U, long double>) {
    return {RawReason::kLongDouble};
  } else if constexpr (std::is_same_v<U, bool>) {
    return Taken<U>(RawBytes::kAll, RawRead::kZeroOrOne);
  } else if constexpr (std::is_enum_v<U>) {
    if constexpr (!FixedEnum<U>) {
      return {RawReason::kLooseEnum};
    } else {
      constexpr bool kOverBool = std::is_same_v<std::underlying_type_t<U>, bool>;
      return Taken<U>(RawBytes::kAll, kOverBool ? RawRead::kZeroOrOne : RawRead::kCopy);
    }
  } else if constexpr (std::is_arithmetic_v<U> || walk::kInt128<U>) {
    return Taken<U>(RawBytes::kAll, RawRead::kCopy);
  } else if constexpr (std::is_bounded_array_v<U>) {
    if constexpr (std::extent_v<U> >= kLeastHugeArray) {
      return {RawReason::kHugeArray};
    } else {
      return OfArray(kRawDescription<std::remove_extent_t<U>>, std::extent_v<U>, sizeof(U));
    }
  } else if constexpr (!std::is_class_v<U> && !std::is_union_v<U>) {
    // An object of no other kind is an array g++ 12 does not see as one, of 2^31 elements or
    // more; anything else is no value a program holds.
    constexpr bool kHuge = std::is_object_v<U> && !std::is_unbounded_array_v<U>;
    return {kHuge ? RawReason::kHugeArray : RawReason::kUndeclared};
  } else if constexpr (kStdArray<U> && !std::is_volatile_v<typename ArrayElement<U>::type>) {
    return OfArray(kRawDescription<ElementOf<U>>, std::tuple_size_v<U>, sizeof(U));
  } else {
    constexpr Verdict kVerdict = kClassVerdict<U>;
    if constexpr (kVerdict.reason == RawReason::kRaw) {
      return Walked<U>(kVerdict.padded);
    } else if constexpr (!Declarable(kVerdict.reason)) {
      return {kVerdict.reason};
    } else if constexpr (kTravelsRaw<U>) {
      return Declared<U>();
    } else {
      return {kVerdict.reason};
    }
  }
}

// What is done with the bits of a value that hold none of its data.
enum class Unheld : std::uint8_t { kKept, kCleared };

template <class T>
const unsigned char* MemberMask() noexcept;

// Sets the first `size` bytes at `to` from those at `from` (or, where `from` is null, to `fill`).
inline void SetBytes(unsigned char* to, const unsigned char* from, unsigned char fill,
                     std::size_t size) noexcept {
  if (from == nullptr) {
    std::memset(to, fill, size);
  } else if (from != to) {
    std::memcpy(to, from, size);
  }
}

// Sets each of `count` values of `size` bytes at `to`, as Blend does, by the mask of one. Kept,
// the bytes past the last that holds a bit are not stored: a neighbour may lie there, which
// another thread may be writing.
inline void BlendByMask(unsigned char* to, const unsigned char* from, unsigned char fill,
                        Unheld unheld, const unsigned char* mask, std::size_t size,
                        std::size_t count) noexcept {
  std::size_t stored = size;
  if (unheld == Unheld::kKept) {
    while (stored > 0 && mask[stored - 1] == 0) --stored;
  }
  for (std::size_t at = 0; at < size * count; at += size) {
    for (std::size_t i = 0; i < stored; ++i) {
      const unsigned char kept = unheld == Unheld::kKept ? to[at + i] & ~mask[i] : 0;
      const unsigned char given = from == nullptr ? fill : from[at + i];
      to[at + i] = static_cast<unsigned char>(kept | (given & mask[i]));
    }
  }
}

// Sets each bit of the T at `to` that holds its data from the same bit of the T at `from` (or,
// where `from` is null, of `fill`), and keeps or clears the others: with kData, the bytes past
// its data; with kMembers, every other bit of its sizeof(T) bytes (kept, those past the last
// byte that holds one are not stored, for a neighbour may lie there), or all of them at once
// where its members turn out to hold every bit (MemberMask). `from` may be `to`.
template <class T>
void Blend(unsigned char* to, const unsigned char* from, unsigned char fill,
           Unheld unheld) noexcept {
  constexpr RawDescription kD = kRawDescription<T>;
  static_assert(kD.raw());
  if constexpr (kD.bytes == RawBytes::kElements &&
                kRawDescription<ElementOf<T>>.bytes == RawBytes::kMembers) {
    using E = ElementOf<T>;
    const unsigned char* const mask = MemberMask<E>();
    if (mask == nullptr) return SetBytes(to, from, fill, sizeof(T));
    BlendByMask(to, from, fill, unheld, mask, sizeof(E), sizeof(T) / sizeof(E));
  } else if constexpr (kD.bytes == RawBytes::kElements) {
    using E = ElementOf<T>;
    for (std::size_t at = 0; at < sizeof(T); at += sizeof(E)) {
      Blend<E>(to + at, from == nullptr ? nullptr : from + at, fill, unheld);
    }
  } else if constexpr (kD.bytes == RawBytes::kMembers) {
    const unsigned char* const mask = MemberMask<T>();
    if (mask == nullptr) return SetBytes(to, from, fill, sizeof(T));
    BlendByMask(to, from, fill, unheld, mask, sizeof(T), 1);
  } else {
    SetBytes(to, from, fill, kD.data_size);
    if (unheld == Unheld::kCleared) std::memset(to + kD.data_size, 0, sizeof(T) - kD.data_size);
  }
}

// The bits of a byte of M, at `at`, that hold its data.
template <class M>
unsigned char HeldBits(std::size_t at) noexcept {
  constexpr RawDescription kD = kRawDescription<M>;
  if constexpr (kD.bytes == RawBytes::kElements) {
    return HeldBits<ElementOf<M>>(at % sizeof(ElementOf<M>));
  } else if constexpr (kD.bytes == RawBytes::kMembers) {
    const unsigned char* const mask = MemberMask<M>();
    return mask == nullptr ? 0xFF : mask[at];
  } else {
    return at < kD.data_size ? 0xFF : 0;
  }
}

// The run-time walk of T, to find the bits its members hold (MemberMask), on storage of zeros
// taken for a T: its values are read, and no code of the program's runs. Each member reaches
// the visitors by value (Passed: a copy, or an array as a pointer to its first element, which
// says where it lies), so that no reference is bound to one, which may lie misaligned in a
// byte-packed aggregate. An array is marked where it lies. Any other member is found by the
// bits whose flip changes it: an integer, which may be a bit-field, by each bit whose flip
// changes what it reads; a class or a floating-point number where the first bit it holds lies,
// the first of the storage whose flip changes a bit its copy holds (found by halves).
template <class M>
using Passed = std::decay_t<M>;
template <class Types>
struct MemberWalk;
template <class... M>
struct MemberWalk<walk::Types<M...>> {
  // Marks the bits each array member holds.
  struct Arrays {
    const unsigned char* object;
    unsigned char* mask;
    void operator()(Passed<M>... members) const noexcept {
      static_cast<void>(walk::AnyOf({Place<M>(members)...}));
    }
    template <class X>
    bool Place(Passed<X> member) const noexcept {
      if constexpr (std::is_array_v<X>) {
        const auto* const at = reinterpret_cast<const unsigned char*>(member);
        Blend<X>(mask + (at - object), nullptr, 0xFF, Unheld::kKept);
      }
      return false;
    }
  };
  // Whether an integer member reads other than zero.
  struct IntegerSet {
    bool operator()(Passed<M>... members) const noexcept {
      return walk::AnyOf({Reads<M>(members)...});
    }
    template <class X>
    static bool Reads(Passed<X> member) noexcept {
      if constexpr (walk::kPainted<X>) {
        return walk::Raised(member) != 0;
      } else {
        return false;
      }
    }
  };
  // Whether member `index`, copied, holds a set bit.
  struct CopySet {
    std::size_t index;
    bool operator()(Passed<M>... members) const noexcept {
      std::size_t at = 0;
      return walk::AnyOf({(at++ == index && Holds<M>(members))...});
    }
    template <class X>
    static bool Holds(const Passed<X>& member) noexcept {
      if constexpr (walk::kPainted<X> || std::is_array_v<X>) {
        return false;
      } else {
        const auto* const bytes = reinterpret_cast<const unsigned char*>(std::addressof(member));
        for (std::size_t at = 0; at < sizeof(X); ++at) {
          if ((bytes[at] & HeldBits<X>(at)) != 0) return true;
        }
        return false;
      }
    }
  };
  static constexpr bool kPaintedAny = walk::AnyOf({walk::kPainted<M>...});
};

// Marks in `mask` the bits member I of the T at `object` holds, of type X, where it is found by
// its copy (neither an integer nor an array): where the first bit it holds lies, the least x
// such that flipping the first x bytes of the storage changes its copy.
template <class T, class Walk, class Bound, std::size_t I, class X>
void PlaceCopied([[maybe_unused]] T& object, [[maybe_unused]] unsigned char* storage,
                 [[maybe_unused]] unsigned char* mask) noexcept {
  if constexpr (!walk::kPainted<X> && !std::is_array_v<X>) {
    std::size_t first_held = 0;
    while (first_held < sizeof(X) && HeldBits<X>(first_held) == 0) ++first_held;
    if (first_held == sizeof(X)) return;  // it holds nothing (an empty class)
    const auto flips_member = [&](std::size_t bytes) {
      for (std::size_t at = 0; at < bytes; ++at) storage[at] ^= 0xFF;
      const bool flipped = Bound::Bind(object, typename Walk::CopySet{I});
      for (std::size_t at = 0; at < bytes; ++at) storage[at] ^= 0xFF;
      return flipped;
    };
    std::size_t low = 0;  // flipping `low` bytes leaves it as it was; flipping `high` does not
    std::size_t high = sizeof(T);
    while (high - low > 1) {
      const std::size_t middle = low + (high - low) / 2;
      (flips_member(middle) ? high : low) = middle;
    }
    Blend<X>(mask + (high - 1 - first_held), nullptr, 0xFF, Unheld::kKept);
  }
}
template <class T, class Walk, class Bound, std::size_t... I, class... M>
void PlaceAllCopied([[maybe_unused]] T& object, [[maybe_unused]] unsigned char* storage,
                    [[maybe_unused]] unsigned char* mask, std::index_sequence<I...>,
                    walk::Types<M...>) noexcept {
  static_cast<void>(
      walk::AnyOf({(PlaceCopied<T, Walk, Bound, I, M>(object, storage, mask), false)...}));
}

// The bits of T, an aggregate the library walks that may have padding (kMembers), that its
// members hold, or null where they hold every bit (an aggregate whose padding could not be
// looked for while compiling may have none): made once, and kept in storage of its own (a value
// may be large).
template <class T>
const unsigned char* MemberMask() noexcept {
  alignas(T) static unsigned char mask[sizeof(T)];
  static const unsigned char* const kMask = [] {
    alignas(T) static unsigned char zeros[sizeof(T)];
    T& object = *std::launder(reinterpret_cast<T*>(zeros));
    constexpr walk::Look kLook = walk::LookAt<T, ElementKinds<T>>();
    using Bound = walk::Bound<kLook.members>;
    using Types = walk::MemberTypes<T, kLook.members>;
    using Walk = MemberWalk<Types>;
    Bound::Bind(object, typename Walk::Arrays{zeros, mask});
    PlaceAllCopied<T, Walk, Bound>(object, zeros, mask, std::make_index_sequence<kLook.members>{},
                                   Types{});
    if constexpr (Walk::kPaintedAny) {
      for (std::size_t bit = 0; bit < sizeof(T) * CHAR_BIT; ++bit) {
        const auto flip = static_cast<unsigned char>(1u << (bit % CHAR_BIT));
        if ((mask[bit / CHAR_BIT] & flip) != 0) continue;
        zeros[bit / CHAR_BIT] ^= flip;
        if (Bound::Bind(object, typename Walk::IntegerSet{})) mask[bit / CHAR_BIT] |= flip;
        zeros[bit / CHAR_BIT] ^= flip;
      }
    }
    for (const unsigned char byte : mask) {
      if (byte != 0xFF) return static_cast<const unsigned char*>(mask);
    }
    return static_cast<const unsigned char*>(nullptr);
  }();
  return kMask;
}

// Whether a value of T is set by its bytes, by a read or a default, not through an assignment
// of its own; and whether any bytes are one of its values, where it holds data: for a raw
// value, as its description says; for a registered record (or an array of them), which is not
// described, where the compiler copies it byte for byte.
template <class T>
constexpr bool SetAsBytes() {
  if constexpr (RegisteredRecord<std::remove_all_extents_t<T>>) {
    return std::is_trivially_copyable_v<T>;
  } else {
    return kRawDescription<T>.set_as_bytes();
  }
}
template <class T>
constexpr bool TakesAnyBytes() {
  if constexpr (RegisteredRecord<std::remove_all_extents_t<T>>) {
    return std::is_trivially_copyable_v<T>;
  } else {
    return kRawDescription<T>.takes_any_bytes();
  }
}

// Copies the data of a T from `from` to `to` as its description reads it (RawRead: its data
// bytes, or by its mask), leaving what lies past its data; a registered record, which is not
// described (nor an array of them), by its data bytes.
template <class T>
void CopyHeld(void* to, const void* from) noexcept {
  if constexpr (RegisteredRecord<std::remove_all_extents_t<T>>) {
    std::memcpy(to, from, walk::DataSize<T>());
  } else if constexpr (kRawDescription<T>.read == RawRead::kByMask) {
    Blend<T>(static_cast<unsigned char*>(to), static_cast<const unsigned char*>(from), 0,
             Unheld::kKept);
  } else {
    std::memcpy(to, from, kRawDescription<T>.data_size);
  }
}

// Sets every byte of a T's data at `to` to `byte`, as CopyHeld copies.
template <class T>
void FillHeld(void* to, unsigned char byte) noexcept {
  if constexpr (RegisteredRecord<std::remove_all_extents_t<T>>) {
    std::memset(to, byte, walk::DataSize<T>());
  } else if constexpr (kRawDescription<T>.read == RawRead::kByMask) {
    Blend<T>(static_cast<unsigned char*>(to), nullptr, byte, Unheld::kKept);
  } else {
    std::memset(to, byte, kRawDescription<T>.data_size);
  }
}

}  // namespace internal
}  // namespace zt
