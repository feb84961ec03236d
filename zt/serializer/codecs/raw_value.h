// Which values travel as their bytes: the rule (stated at kTravelsRaw), and what the library
// knows of each type's bytes, decided once per type (RawDescription) and asked by every path.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

#include "zt/platform/types.h"
#include "zt/serializer/codecs/raw_holders.h"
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
  std::size_t size = 0;       // sizeof(T)
  std::size_t data_size = 0;  // the bytes at its start that hold its data (walk::DataSize)

  constexpr bool raw() const { return reason == RawReason::kRaw; }
  // Whether another object may lie past its data, in its tail: a read or a default changes
  // nothing there.
  constexpr bool lends_tail() const { return data_size < size; }
  // Whether it travels as it lies, copied byte for byte, not through an assignment of its own.
  constexpr bool copied() const { return raw() && read != RawRead::kAssign; }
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

// The reasons a type never travels as its bytes for, whatever is declared: as a field or base,
// each keeps its aggregate from it too.
inline constexpr RawReason kNeverReasons[] = {
    RawReason::kPointer,      RawReason::kHoldsPointers, RawReason::kPolymorphic,
    RawReason::kUnassignable, RawReason::kLongDouble,    RawReason::kLooseEnum,
    RawReason::kHugeArray,    RawReason::kBoolField,     RawReason::kHoldsFlag};
constexpr bool NeverReason(RawReason reason) {
  for (const RawReason never : kNeverReasons) {
    if (reason == never) return true;
  }
  return false;
}

// What a field or base of type M makes of its aggregate: kRaw where M travels as its bytes, but
// for a bool (BoolBytes: a peer's byte other than 0 or 1 in it would be no value of it); else
// M's own reason where M never travels so, or kFieldUndeclared.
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
template <class... M>
constexpr RawReason MembersReason(walk::Types<M...>) {
  return FirstReason({FieldReason<std::remove_cv_t<M>>()...});
}

// The kinds of type the probes of T's elements ask about (walk::Only): a union that does not
// travel as its bytes (an anonymous union never does), a number or a class that does, and a type
// that does not. A probe is asked of a constructor's parameter types too: a type that is not
// complete there, or T itself, being looked at, is none of them.
template <class U, class T>
constexpr bool Askable() {
  if constexpr (std::is_same_v<U, T>) {
    return false;
  } else {
    return requires { sizeof(U); };
  }
}
template <class U, class T, bool kOfKind = true>
constexpr RawReason AskedReason() {
  if constexpr (kOfKind && Askable<U, T>()) {
    return FieldReason<U>();
  } else {
    return RawReason::kUndeclared;
  }
}
template <class T>
struct ElementFlags {
  template <class U>
  static constexpr bool kClass = std::is_class_v<U> || std::is_union_v<U>;
  struct Union {
    template <class U>
    static constexpr bool kIs = std::is_union_v<U> &&
                                (AskedReason<U, T, std::is_union_v<U>>() != RawReason::kRaw);
  };
  struct RawScalar {
    template <class U>
    static constexpr bool kIs = AskedReason<U, T, !kClass<U>>() == RawReason::kRaw;
  };
  struct RawClass {
    template <class U>
    static constexpr bool kIs = AskedReason<U, T, kClass<U>>() == RawReason::kRaw;
  };
  struct RawAny {
    template <class U>
    static constexpr bool kIs = AskedReason<U, T>() == RawReason::kRaw;
  };
  struct NotRaw {
    template <class U>
    static constexpr bool kIs = Askable<U, T>() && AskedReason<U, T>() != RawReason::kRaw;
  };
};

// Whether T is an aggregate class whose fields are looked at (it can be assigned: no reference
// or const field).
template <class T>
inline constexpr bool kProbed =
    std::conjunction_v<std::is_class<T>, std::is_aggregate<T>, std::is_copy_assignable<T>>;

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

// Whether element K of T, counted as C says, takes a value of a type that does not travel as its
// bytes (as one of that type would), or any value (a class whose constructor template competes
// with that probe's conversion, which it may then not take); and whether it surely takes one of
// a raw type, a number or a class: it takes both Only and Sure of that kind, which a class whose
// constructor template takes the one (its constraint asking how the value converts) does not.
// The two raw kinds are asked apart, so that neither competes with a class's constructor
// template that takes the other, which g++ and clang++ settle apart.
template <class T, walk::Count C, std::size_t K>
inline constexpr bool kTakesNotRaw =
    walk::kTakesAnything<T, C, K> ||
    walk::kElementTakes<T, C, K, walk::Only<typename ElementFlags<T>::NotRaw>>;
template <class T, walk::Count C, std::size_t K, class Flag>
constexpr bool TakesSurely() {
  if constexpr (walk::kElementTakes<T, C, K, walk::Only<Flag>>) {
    return walk::kElementTakes<T, C, K, walk::Sure<Flag>>;
  } else {
    return false;
  }
}
template <class T, walk::Count C, std::size_t K>
constexpr bool TakesRaw() {
  using Flags = ElementFlags<T>;
  return TakesSurely<T, C, K, typename Flags::RawScalar>() ||
         TakesSurely<T, C, K, typename Flags::RawClass>();
}
// Whether T, counted by its leaves, surely takes a raw value for each: at once, where no class
// among them has a constructor template that competes with the probes.
template <class T, walk::Count C, std::size_t... K>
constexpr bool LeavesTakeRaw(std::index_sequence<K...>) {
  using Raw = walk::Only<typename ElementFlags<T>::RawAny>;
  using Sure = walk::Sure<typename ElementFlags<T>::RawAny>;
  return requires(const Raw& raw, const Sure& sure) {
    T{(static_cast<void>(K), raw)...};
    T{(static_cast<void>(K), sure)...};
  };
}

// What the elements of T, an aggregate whose members are not bound, show to the probes: kRaw
// where each takes a value of a raw type and none of another (so that none is of another type,
// nor takes every value, nor none), else kFieldUnknown.
template <class T, walk::Count C, std::size_t... K>
constexpr RawReason ProbedFields(std::index_sequence<K...> elements) {
  constexpr bool kNotRaw[] = {false, kTakesNotRaw<T, C, K>...};
  for (const bool not_raw : kNotRaw) {
    if (not_raw) return RawReason::kFieldUnknown;
  }
  if constexpr (C.fill == walk::Fill::kValues && LeavesTakeRaw<T, C>(elements)) {
    return RawReason::kRaw;
  } else {
    constexpr bool kRawTaken[] = {true, TakesRaw<T, C, K>()...};
    for (const bool taken : kRawTaken) {
      if (!taken) return RawReason::kFieldUnknown;
    }
    return RawReason::kRaw;
  }
}

// What a look at T, an aggregate, finds: its fields' verdict (kRaw, or why they keep T from
// travelling, whatever is declared), whether the library walks it (kRaw, or why not), and,
// walked, whether some of its bits no member holds (its padding).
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

// The walk of T, seen through, whose members of types M are bound and all travel as their bytes:
// refused for a volatile member; else whether some of its bits no member holds. An integer
// member may be a bit-field, whose bits only a T made while compiling tells; where T cannot be
// made so without running code of the program's (walk::MadeQuietly: a member of a class with
// default member initialisers or a constructor of its own, say), or g++ would read a mutable
// member then, or neither compiler takes it as a constant (a volatile subobject), T is taken to
// have some: its mask, made at run time, says whether it has, and it is copied straight where
// it has none (Blend).
template <class T, walk::Look kLook, class... M>
constexpr Walked WalkMembers(walk::Types<M...>) {
  if constexpr ((std::is_volatile_v<std::remove_all_extents_t<M>> || ...)) {
    return {RawReason::kRaw, RawReason::kVolatileField};
  } else if constexpr (!(walk::kPainted<M> || ...)) {
    return {RawReason::kRaw, RawReason::kRaw, HeldBitsShort<T, M...>(0)};
  } else if constexpr (!walk::MadeQuietly<T, kLook.bases>(walk::Types<M...>{}) ||
                       ((walk::kPainted<M> && !std::is_const_v<M>) || ...)) {
    return {RawReason::kRaw, RawReason::kRaw, true};  // a mutable one, as a const T names it
  } else if constexpr (!requires {
                         typename walk::Constant<
                             walk::IntegerBits<T, kLook.count.elements, kLook.members>()>;
                       }) {
    return {RawReason::kRaw, RawReason::kRaw, true};  // a volatile one in a member, say
  } else {
    constexpr std::size_t kBits = walk::IntegerBits<T, kLook.count.elements, kLook.members>();
    return {RawReason::kRaw, RawReason::kRaw, HeldBitsShort<T, M...>(kBits)};
  }
}

// The look at T, an aggregate class that can be assigned (kProbed): its members bound where they
// can be, each field's reason taken from its type; else what the probes show of its elements.
template <class T>
constexpr Walked WalkOf() {
  constexpr walk::Look kLook = walk::LookAt<T, ElementFlags<T>>();
  if constexpr (!kLook.count.counted()) {
    return {RawReason::kFieldsUnseen, RawReason::kFieldsUnseen};
  } else if constexpr (kLook.reason == RawReason::kFieldUndeclared) {
    return {RawReason::kFieldUndeclared, RawReason::kFieldUndeclared};  // a union that is not raw
  } else if constexpr (kLook.reason != RawReason::kRaw) {
    return {ProbedFields<T, kLook.count>(std::make_index_sequence<kLook.count.elements>{}),
            kLook.reason};
  } else {
    using Types = walk::MemberTypes<T, kLook.members>;
    constexpr RawReason kFields = MembersReason(Types{});
    if constexpr (kFields != RawReason::kRaw) {
      return {kFields, kFields};
    } else if constexpr (!std::is_trivially_copyable_v<T>) {
      return {RawReason::kRaw, RawReason::kUndeclared};
    } else {
      return WalkMembers<T, kLook>(Types{});
    }
  }
}
template <class T>
inline constexpr Walked kWalked = WalkOf<T>();

// Whether T never travels as its bytes, whatever is declared: a reference, a pointer of any
// kind, a class known to hold pointers, an aggregate that can be assigned with a field that does
// not travel as its bytes, or a fixed array of any of them (its element is what is looked at).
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
    } else if constexpr (kProbed<U>) {
      return kWalked<U>.fields != RawReason::kRaw;
    } else {
      return false;
    }
  }
}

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

// A class that may declare itself: one whose fields the rule cannot see (see kTravelsRaw), or
// an aggregate whose fields all travel as their bytes; neither polymorphic (its table pointer
// would travel) nor unassignable (a reference or const field, which a read would set), nor
// holding a flag that a peer's bytes would set to no value of it (kHoldsFlag).
template <class T>
concept DeclarableRaw =
    std::disjunction_v<std::is_class<T>, std::is_union<T>> && !std::is_polymorphic_v<T> &&
    std::is_copy_assignable_v<T> && !NeverRaw<T>() && !kHoldsFlag<T>;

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
    static_assert(kHoldsPointers<T> || !kHoldsFlag<T>,
                  "zt::kTravelsRaw<T> cannot be declared for a std::optional or a std::variant, "
                  "whose flag or index a peer's bytes would set to no value of it, nor for a "
                  "std::pair or tuple of a bool, nor a class with one among its public bases: "
                  "carry the value and a flag of its own, or make it a registered record");
    if constexpr (!kHoldsPointers<T> && kProbed<T>) {
      constexpr RawReason kFields = kWalked<T>.fields;
      static_assert(kFields != RawReason::kFieldsUnseen,
                    "zt::kTravelsRaw<T> cannot be declared for an aggregate whose fields the "
                    "library cannot count (a member taking no empty list beside one taking no "
                    "value in braces, such as an empty aggregate; or 4,096 or more): make it a "
                    "registered record");
      static_assert(kFields != RawReason::kFieldUnknown,
                    "zt::kTravelsRaw<T> cannot be declared for an aggregate whose members the "
                    "library cannot name (they lie in a base, or past 64, or behind a tuple "
                    "interface, or after a member taking no empty list; or a class leads them "
                    "whose constructor takes any value, or none) and one of whose fields does "
                    "not show that it travels as its bytes (a pointer, a bool, a class holding a "
                    "pointer or not declared, one whose constructor template takes any value or "
                    "none): declare that field's type if it holds no pointer, put another member "
                    "first, or make it a registered record");
      static_assert(kFields == RawReason::kRaw || kFields == RawReason::kFieldsUnseen ||
                        kFields == RawReason::kFieldUnknown,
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
// - An aggregate (public fields, no constructor, no virtual function) that the compiler copies,
//   assigns and destroys byte for byte is raw undeclared when each of its fields is raw (a bool
//   field keeps it from it) and the library walks it (walk::LookAt): its elements counted, at
//   most one base, empty, at most 64 members, bound by a structured binding that names each
//   member's type. Bit-fields are members like any other, an unnamed one's bits padding. The
//   library then knows which bits of the aggregate each member holds (an integer member's, which
//   may be a bit-field, found on a value it makes while compiling where nothing of the
//   program's runs to make it, else at run time, the aggregate then taken to have padding), and
//   the others (padding, an empty member's byte, a tail) go out as zero, so that equal values
//   write equal bytes whatever their memory held before; an aggregate without any is copied as
//   it lies. Such an aggregate the library does not walk (fields in a base, two bases, more
//   than 64 members, a tuple interface, a volatile member) is raw only when declared, and the
//   compiler says why and how to go on (ValueCodec). One whose elements the library cannot
//   count, or with an element of a class taking any value or none (a constructor template,
//   deleted or not) where it cannot bind the members, is never raw: no probe tells what such an
//   element holds.
// - Any other class or union holding no pointer (a union, a class with constructors or
//   private fields, a class or aggregate with a copy, assignment or destructor of its own or
//   of a field's) is raw when it declares itself:
//     template <> inline constexpr bool zt::kTravelsRaw<ns::T> = true;
//   at global scope (a specialisation lies in a namespace around zt's, not in the program's
//   own), with the type's qualified name, in the header that declares the type, before any use
//   of the type asks whether it travels as its bytes. The declaration is the program's word for
//   what the library cannot see. One that is not copied byte for byte is read through its own
//   assignment from bytes at any address (a member of a byte-packed record), so it is
//   byte-packed (alignof 1: #pragma pack(push, 1)). A declared class travels as it lies, its
//   padding as memory holds it: declare only a class without padding (or unused bits), or one
//   that keeps them zero. The bytes past its data, which a derived class or a neighbour may
//   hold (RawDescription::data_size), go out as zero, alone and in every array. An aggregate the
//   library walks travels walked, its padding zero, declared or not.
// - What the library knows better cannot be declared, and the compiler says why
//   (CheckDeclarable): anything but a class or a union, a polymorphic class (its table
//   pointer), one that cannot be assigned (a reference or const field), a class known to hold
//   pointers (the one list of them: ZT_POINTER_HOLDERS) or with one among its public bases,
//   however many (the library's own among any), an aggregate with a field that is not raw, and
//   one whose fields the library cannot tell (above).
// - Nothing else is raw: no pointer, reference, member pointer or null pointer, no enumeration
//   whose underlying type is not fixed, no class or union undeclared whose fields the library
//   cannot see.
//
// What the library cannot see, a program keeps out of what it carries and declares: a pointer
// behind a private or protected base of a standard class (containers and iterators are found
// there too, by the member types they name, but for a final class derived from them), as
// behind a private field; one in a class derived from an aggregate of the program's own (only
// the bases kHoldsPointers names are looked for); the one a virtual base puts in a class, which
// no trait tells; and one after a member that no initialisation reaches but its own default (a
// class with an explicit default constructor beside a deleted constructor template), which hides
// the members after it from the count, where the members are not bound (where they are, the
// compiler stops in the binding).
//
// What the language leaves to each compiler stays with it. A compiler stops inside the walk on an
// aggregate with a GNU anonymous struct or a flexible array member, or an anonymous union whose
// first member's class takes any value or none (no structured binding takes them, and no probe
// tells the union from that class). clang++ 14 does not take a class whose copy is chosen among
// constrained ones for trivially copyable, where g++ does: such a class is walked, or read through
// its own assignment, as each says. Where a class whose constructor template takes what converts to
// a number is among the leaves counted with values (an aggregate of more than 65 elements, or with
// a member taking no empty list), g++ finds the value ambiguous between that constructor and the
// conversion, and cannot count the aggregate, where clang++ counts it. The compilers may give a
// class that is not plain old data for layout (a destructor or an assignment defaulted in it, an
// empty first member) different data sizes: a declared class's tail then goes out as zero under one
// and as memory holds it under the other, where its padding goes as memory holds it anyway. And g++
// 12 gives a class whose last bit-field ends inside a byte a data size short of that byte, and lays
// a neighbour there (a [[no_unique_address]] member's, or a derived class's beside such a member),
// which clang++ does not: such a record's bytes are each compiler's own, and under g++ the member
// and its neighbour share those bits. A walked aggregate is read and defaulted by the bits its
// members hold (RawRead::kByMask), so none of its bits is lost; a declared class by its data size,
// so under g++ the bits of such a last bit-field past it are lost: a class declared raw fills that
// byte (an unnamed bit-field to its end).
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
inline constexpr std::size_t kLeastHugeArray = std::size_t{1} << 31;

// A fixed array or a std::array of `count` elements described by `element`, `size` bytes.
constexpr RawDescription OfArray(RawDescription element, std::size_t count, std::size_t size) {
  if (!element.raw()) return {element.reason, RawBytes::kAll, RawRead::kCopy, size, size};
  if (count == 0) return {RawReason::kRaw, RawBytes::kData, RawRead::kCopy, size, 0};
  return {RawReason::kRaw, element.bytes == RawBytes::kAll ? RawBytes::kAll : RawBytes::kElements,
          element.read == RawRead::kByMask ? RawRead::kCopy : element.read, size, size};
}

// The bytes of a T; none for what is no object.
template <class T>
constexpr std::size_t SizeOf() {
  if constexpr (std::is_reference_v<T> || std::is_void_v<T> || std::is_function_v<T> ||
                std::is_unbounded_array_v<T>) {
    return 0;
  } else {
    return sizeof(T);
  }
}

// A raw T read as `read` whose data `bytes` holds, and a T refused for `reason` (its data size
// asked only of a raw one).
template <class T>
constexpr RawDescription Taken(RawBytes bytes, RawRead read) {
  return {RawReason::kRaw, bytes, read, sizeof(T), walk::DataSize<T>()};
}
template <class T>
constexpr RawDescription Refused(RawReason reason) {
  return {reason, RawBytes::kAll, RawRead::kCopy, SizeOf<T>(), SizeOf<T>()};
}
// A declared T: it travels as it lies, but for a tail it lends; through its own assignment where
// the compiler does not copy it byte for byte.
template <class T>
constexpr RawDescription Declared() {
  return Taken<T>(walk::DataSize<T>() < sizeof(T) ? RawBytes::kData : RawBytes::kAll,
                  std::is_trivially_copyable_v<T> ? RawRead::kCopy : RawRead::kAssign);
}

// The rule, stated at kTravelsRaw.
template <class T>
constexpr RawDescription Describe() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_reference_v<T> || std::is_pointer_v<U> || std::is_member_pointer_v<U> ||
                std::is_null_pointer_v<U>) {
    return Refused<T>(RawReason::kPointer);
  } else if constexpr (std::is_same_v<U, long double>) {
    return Refused<T>(RawReason::kLongDouble);
  } else if constexpr (std::is_same_v<U, bool>) {
    return Taken<U>(RawBytes::kAll, RawRead::kZeroOrOne);
  } else if constexpr (std::is_enum_v<U>) {
    if constexpr (!FixedEnum<U>) {
      return Refused<T>(RawReason::kLooseEnum);
    } else {
      constexpr bool kOverBool = std::is_same_v<std::underlying_type_t<U>, bool>;
      return Taken<U>(RawBytes::kAll, kOverBool ? RawRead::kZeroOrOne : RawRead::kCopy);
    }
  } else if constexpr (std::is_arithmetic_v<U> || walk::kInt128<U>) {
    return Taken<U>(RawBytes::kAll, RawRead::kCopy);
  } else if constexpr (std::is_bounded_array_v<U>) {
    if constexpr (std::extent_v<U> >= kLeastHugeArray) {
      return Refused<T>(RawReason::kHugeArray);
    } else {
      return OfArray(kRawDescription<std::remove_extent_t<U>>, std::extent_v<U>, sizeof(U));
    }
  } else if constexpr (std::is_union_v<U> && !std::is_copy_assignable_v<U>) {
    // Not declarable; so g++ says of an anonymous union, which clang++ says can be assigned.
    return Refused<T>(RawReason::kUndeclared);
  } else if constexpr (!std::is_class_v<U> && !std::is_union_v<U>) {
    // An object of no other kind is an array g++ 12 does not see as one, of 2^31 elements or
    // more; anything else is no value a program holds.
    constexpr bool kHuge = std::is_object_v<U> && !std::is_unbounded_array_v<U>;
    return Refused<T>(kHuge ? RawReason::kHugeArray : RawReason::kUndeclared);
  } else if constexpr (kHoldsPointers<U>) {
    return Refused<T>(RawReason::kHoldsPointers);
  } else if constexpr (std::is_polymorphic_v<U>) {
    return Refused<T>(RawReason::kPolymorphic);
  } else if constexpr (!std::is_copy_assignable_v<U>) {
    return Refused<T>(RawReason::kUnassignable);
  } else if constexpr (kStdArray<U>) {
    if constexpr (std::is_volatile_v<typename U::value_type>) {
      // As an aggregate with a volatile member: travels declared.
      if constexpr (kTravelsRaw<U>) {
        return Declared<U>();
      } else {
        return Refused<T>(RawReason::kVolatileField);
      }
    } else {
      return OfArray(kRawDescription<ElementOf<U>>, std::tuple_size_v<U>, sizeof(U));
    }
  } else {
    constexpr Walked kWalk = [] {
      if constexpr (kProbed<U>) {
        return kWalked<U>;
      } else {
        return Walked{RawReason::kRaw, RawReason::kUndeclared};
      }
    }();
    if constexpr (kWalk.fields != RawReason::kRaw) {
      return Refused<T>(kWalk.fields);
    } else if constexpr (kWalk.walk == RawReason::kRaw) {
      constexpr bool kByMask = kWalk.padded && walk::DataSize<U>() < sizeof(U);
      return Taken<U>(kWalk.padded ? RawBytes::kMembers : RawBytes::kAll,
                      kByMask ? RawRead::kByMask : RawRead::kCopy);
    } else if constexpr (kHoldsFlag<U>) {
      return Refused<T>(RawReason::kHoldsFlag);  // and may not be declared
    } else if constexpr (kTravelsRaw<U>) {
      return Declared<U>();
    } else {
      return Refused<T>(kWalk.walk);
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

// Sets each of `count` values of `size` bytes at `to`, as Blend does, by the mask of one.
inline void BlendByMask(unsigned char* to, const unsigned char* from, unsigned char fill,
                        Unheld unheld, const unsigned char* mask, std::size_t size,
                        std::size_t count) noexcept {
  for (std::size_t at = 0; at < size * count; at += size) {
    for (std::size_t i = 0; i < size; ++i) {
      const unsigned char kept = unheld == Unheld::kKept ? to[at + i] & ~mask[i] : 0;
      const unsigned char given = from == nullptr ? fill : from[at + i];
      to[at + i] = static_cast<unsigned char>(kept | (given & mask[i]));
    }
  }
}

// Sets each bit of the T at `to` that holds its data from the same bit of the T at `from` (or,
// where `from` is null, of `fill`), and keeps or clears the others: with kData, the bytes past
// its data; with kMembers, every other bit of its sizeof(T) bytes, each byte stored again (a
// neighbour's bits in its tail, kept, are written back as they were), or all of them at once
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
    unsigned char* const bits = object + (static_cast<const unsigned char*>(at) - object);
    Blend<std::remove_cv_t<M>>(bits, nullptr, 0xFF, Unheld::kKept);
  }
};

// The bits of T, an aggregate the library walks that may have padding (kMembers), that its
// members hold, or null where they hold every bit (an aggregate whose padding could not be
// looked for while compiling may have none): made once, on an object of T in storage of its own
// (a value may be large), whose values are not read but for the walk's.
template <class T>
const unsigned char* MemberMask() noexcept {
  alignas(T) static unsigned char bits[sizeof(T)];
  static const unsigned char* const kMask = [] {
    constexpr walk::Look kLook = walk::LookAt<T, ElementFlags<T>>();
    MaskPainter painter{bits};
    walk::Members<kLook.members>(*std::launder(reinterpret_cast<T*>(bits)), painter);
    for (const unsigned char byte : bits) {
      if (byte != 0xFF) return static_cast<const unsigned char*>(bits);
    }
    return static_cast<const unsigned char*>(nullptr);
  }();
  return kMask;
}

// Whether a value of T is copied as it lies, byte for byte: a raw value whose description says
// so, or a registered record (or an array of them), which is not described, that the compiler
// copies so.
template <class T>
constexpr bool CopiedAsItLies() {
  if constexpr (RegisteredRecord<std::remove_all_extents_t<T>>) {
    return std::is_trivially_copyable_v<T>;
  } else {
    return kRawDescription<T>.copied();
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
