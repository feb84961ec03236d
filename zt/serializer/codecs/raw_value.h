// Which values travel as their bytes: the rule (stated at kTravelsRaw) and how it is checked.
#pragma once

#include <any>
#include <array>
#include <bit>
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
#include "zt/core/linked_list.h"
#include "zt/core/ptr_list.h"
#include "zt/core/refcount.h"
#include "zt/core/secret_string.h"
#include "zt/core/sid.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/serializer/codecs/raw_layout.h"
#include "zt/serializer/registry/record.h"

namespace zt {
namespace internal {

// Whether a value of type T travels as the bytes it holds in memory (the rule: kTravelsRaw).
template <class T>
consteval bool IsRawValue();
template <class T>
concept RawValue = IsRawValue<T>();

// Whether T never travels as its bytes, whatever is declared (defined below).
template <class T>
consteval bool NeverRaw();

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
// A private or protected base is not found: like a private field, it is the class's own affair.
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
consteval auto BaseOf() {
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
inline constexpr bool kBasedOn = SomeBase<decltype(BaseOf<T, H>())>;

// Whether T is based on a specialisation of H's template one of whose arguments never travels
// as its bytes (a std::optional of a pointer, a pair holding a string...), or on several
// different ones, whose arguments cannot be told.
template <class... A>
consteval bool AnyNeverRaw(Args<A...>) {
  return (NeverRaw<A>() || ...);
}
consteval bool AnyNeverRaw(SeveralBases) { return true; }
consteval bool AnyNeverRaw(NoBase) { return false; }
template <class T, class H>
inline constexpr bool kBasedOnHolderOf = AnyNeverRaw(BaseOf<T, H>());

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
ZT_TYPES_HOLDER(TPtrHolder, TPtr, TPtr, Referenceable);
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
struct HashMapHolder {
  template <class E, class Key, int32_t N, int Flag, class List, ZtNodeOwnership kOwnership>
  static Args<E, Key> Of(const volatile ZtHashMap<E, Key, N, Flag, List, kOwnership>*);
  static NoBase Of(...);
  template <class T>
  using Named = typename T::ZtHashMap;
  template <class T>
  using Renamed =
      typename T::template ZtHashMap<NoBase, NoBase, 1, 0, NoBase, ZtNodeOwnership::kOwnsNodes>;
  using Example = ZtHashMap<NoBase, NoBase, 1, 0, NoBase, ZtNodeOwnership::kOwnsNodes>;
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
// class with one among its public bases, however many there are (kHoldsPointers,
// CheckDeclarable). The library's own classes are found among private bases too; its aggregates
// that hold pointers (Text, ZtStructInfo, Heap...) need no place here: their fields show it.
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
     std::is_base_of_v<linked_list_base, T> || kBasedOn<T, HashMapHolder>),                       \
    "its containers")                                                                             \
  X((std::is_base_of_v<list_node_base, T>), "its nodes")                                          \
  X((kBasedOn<T, TPtrHolder>), "its shared pointers")                                             \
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

// A bool, an enumeration whose underlying type is bool, or a fixed array of either: each byte
// holds 0 or 1, and no other byte is a value of it. Its reader sets each byte to 0 or 1 from
// whether a peer's is zero; as a field of an aggregate, it keeps the aggregate from travelling
// as its bytes (probe::RawField).
template <class T>
consteval bool IsBoolBytes() {
  using U = std::remove_cv_t<std::remove_all_extents_t<T>>;
  if constexpr (std::is_enum_v<U>) {
    return std::is_same_v<std::underlying_type_t<U>, bool>;
  } else {
    return std::is_same_v<U, bool>;
  }
}
template <class T>
concept BoolBytes = IsBoolBytes<T>();

// The fields of an aggregate, found by initialising it from probes: objects of classes that
// convert to the fields' types, the one way C++ has to reach fields it does not name. Every
// field travels as its bytes when probes converting only to such types fill them all, and
// nothing of any form is taken after them. Two ways, the cheaper first: element by element
// (each base and member, an array by its first leaf), or leaf by leaf (brace elision taking
// probes into arrays). What no probe can tell: a field of a class whose constructor templates
// are made to clash with one another for any argument, set by a default member initialiser.
namespace probe {

// A class or union that does not travel as its bytes.
template <class T>
concept OtherClass = std::disjunction_v<std::is_class<T>, std::is_union<T>> && !RawValue<T>;

// A field of an aggregate travels as its bytes when its type does, but for a bool (BoolBytes):
// the reader sets a bool on its own to 0 or 1, and any other byte of a peer's in a field would
// be no value of it.
template <class T>
concept RawField = RawValue<T> && !BoolBytes<T>;

// A raw probe converts, without throwing, to any type that travels as its bytes, and to any
// other class or union by a conversion that may throw: such a field (a view, a string, a
// class holding a pointer) takes the probe whole (brace elision into it, which would see only
// a union's first member, never happens), and the initialisation is no longer noexcept, which
// refuses it. It converts to nothing else: no pointer or member pointer is filled by it. The
// probes are used as lvalues, their conversions not const, so that a field's constructor
// template taking a probe by reference ties with the probe's conversion rather than winning
// over it. Declared only: they are used unevaluated.
struct Raw {
  template <RawField U>
  operator U() noexcept;
  template <OtherClass U>
  operator U() noexcept(false);
};
// Probes that fill what a raw probe does not: one converting to anything, one converting to
// nothing (taken only by a constructor that takes anything).
struct Any {
  template <class U>
  operator U() noexcept;
};
struct None {};

// How probes fill T in a count: one raw probe for each leaf (brace elision takes them into
// arrays element by element), or one any-probe in braces for each element of T itself (each
// base and member).
enum class Filling : bool { kLeaves, kElements };

// Whether T is initialised from N probes filling it so.
template <class T, Filling kFilling, std::size_t... I>
consteval bool Takes(std::index_sequence<I...>) {
  if constexpr (kFilling == Filling::kLeaves) {
    return requires(Raw & raw) { T{(static_cast<void>(I), raw)...}; };
  } else {
    return requires(Any & any) { T{{(static_cast<void>(I), any)}...}; };
  }
}
template <class T, Filling kFilling, std::size_t N>
inline constexpr bool kTakes = Takes<T, kFilling>(std::make_index_sequence<N>{});

// How many probes fill T so: the N that T takes when it does not take N + 1, found by
// doubling, then halving the last step (Taken <= N < Refused). kNoCount when T takes more
// than it has bits, which no field of bytes allows.
inline constexpr std::size_t kNoCount = ~std::size_t{0};
template <class T, Filling kFilling, std::size_t Taken, std::size_t Refused>
consteval std::size_t CountBetween() {
  if constexpr (Refused - Taken == 1) {
    return Taken;
  } else {
    constexpr std::size_t kMiddle = Taken + (Refused - Taken) / 2;
    if constexpr (kTakes<T, kFilling, kMiddle>) {
      return CountBetween<T, kFilling, kMiddle, Refused>();
    } else {
      return CountBetween<T, kFilling, Taken, kMiddle>();
    }
  }
}
template <class T, Filling kFilling, std::size_t Tried = 1>
consteval std::size_t Count() {
  if constexpr (Tried / 2 > 8 * sizeof(T)) {
    return kNoCount;
  } else if constexpr (kTakes<T, kFilling, Tried>) {
    return Count<T, kFilling, 2 * Tried>();
  } else {
    return CountBetween<T, kFilling, Tried / 2, Tried>();
  }
}

// Whether T takes nothing more after the N probes, of any form (an empty list, any value, any
// value in braces, a value of no convertible type), so that no field is left they did not
// fill.
template <class T, Filling kFilling, std::size_t... I>
consteval bool TakesNothingMore(std::index_sequence<I...>) {
  if constexpr (kFilling == Filling::kLeaves) {
    constexpr bool kEmpty = requires(Raw & raw) { T{(static_cast<void>(I), raw)..., {}}; };
    constexpr bool kAny = requires(Raw & raw, Any & any) {
      T{(static_cast<void>(I), raw)..., any};
    };
    constexpr bool kBraced = requires(Raw & raw, Any & any) {
      T{(static_cast<void>(I), raw)..., {any}};
    };
    constexpr bool kNone = requires(Raw & raw, None & none) {
      T{(static_cast<void>(I), raw)..., none};
    };
    return !(kEmpty || kAny || kBraced || kNone);
  } else {
    constexpr bool kEmpty = requires(Any & any) { T{{(static_cast<void>(I), any)}..., {}}; };
    constexpr bool kAny = requires(Any & any) { T{{(static_cast<void>(I), any)}..., any}; };
    constexpr bool kBraced = requires(Any & any) { T{{(static_cast<void>(I), any)}..., {any}}; };
    constexpr bool kNone = requires(Any & any, None & none) {
      T{{(static_cast<void>(I), any)}..., none};
    };
    return !(kEmpty || kAny || kBraced || kNone);
  }
}

// Leaf by leaf: the N raw probes fill every leaf of T without throwing. (The initialisations
// are looked at in requirements alone, where no compiler warns of the fields they leave out.)
template <class T, std::size_t... I>
consteval bool LeavesFilled(std::index_sequence<I...>) {
  return requires(Raw & raw) { requires noexcept(T{(static_cast<void>(I), raw)...}); };
}

// Element by element: with the elements before it in braces and those after it as T{} leaves
// them, a raw probe fills the element (an array's first leaf, the others being alike) without
// throwing. Where neither T{} nor the elements in braces throw, only the probe's conversion
// to a type that does not travel as its bytes can.
template <class T, std::size_t... I>
consteval bool ElementFilled(std::index_sequence<I...>) {
  return requires(Any & any, Raw & raw) {
    requires noexcept(T{{(static_cast<void>(I), any)}..., raw});
  };
}
template <class T, std::size_t... I>
consteval bool ElementsFilled(std::index_sequence<I...>) {
  constexpr bool kQuiet = requires(Any & any) {
    requires noexcept(T{});
    requires noexcept(T{{(static_cast<void>(I), any)}...});
  };
  if constexpr (kQuiet) {
    return (ElementFilled<T>(std::make_index_sequence<I>{}) && ...);
  } else {
    return false;
  }
}

// Whether every field of T, an aggregate, travels as its bytes when the probes fill it so.
template <class T, Filling kFilling>
consteval bool FilledBy() {
  if constexpr (!kTakes<T, kFilling, 0>) {
    return false;
  } else {
    constexpr std::size_t kCount = Count<T, kFilling>();
    if constexpr (kCount == kNoCount) {
      return false;
    } else if constexpr (!TakesNothingMore<T, kFilling>(std::make_index_sequence<kCount>{})) {
      return false;
    } else if constexpr (kFilling == Filling::kElements) {
      return ElementsFilled<T>(std::make_index_sequence<kCount>{});
    } else {
      return LeavesFilled<T>(std::make_index_sequence<kCount>{});
    }
  }
}

// Element by element first, which costs about the square of the number of T's elements;
// where that cannot tell (an empty field or base, which takes no value in braces, or a field
// whose default may throw), leaf by leaf, which costs about as many leaves as its arrays hold,
// times their logarithm.
template <class T>
consteval bool FieldsAreRaw() {
  if constexpr (FilledBy<T, Filling::kElements>()) {
    return true;
  } else {
    return FilledBy<T, Filling::kLeaves>();
  }
}

}  // namespace probe

// Whether the rule looks for pointers among T's fields: T is an aggregate that is not a union
// and can be assigned (no reference or const field), seen through or with a copy, assignment or
// destructor of its own that keeps it from travelling undeclared.
template <class T>
inline constexpr bool kProbed =
    std::conjunction_v<std::is_class<T>, std::is_aggregate<T>, std::is_copy_assignable<T>>;

// Whether every field of T, an aggregate seen through, travels as its bytes: its bases and
// members in order, arrays element by element, nested aggregates by the same rule.
template <class T>
inline constexpr bool kFieldsAreRaw = probe::FieldsAreRaw<T>();

// Whether T never travels as its bytes, whatever is declared: a pointer of any kind, a
// reference, a class known to hold pointers, an aggregate that can be assigned (kProbed: seen
// through or not) with a field that does not travel as its bytes, or a fixed array of any of
// them (its element is what is looked at).
template <class T>
consteval bool NeverRaw() {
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
    } else if constexpr (kProbed<U>) {
      return !kFieldsAreRaw<U>;
    } else {
      return false;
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
// type that is not may not declare itself.
template <class T>
consteval bool CheckDeclarable() {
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
    if constexpr (!kHoldsPointers<T>) {
      static_assert(!NeverRaw<T>(),
                    "zt::kTravelsRaw<T> cannot be declared for an aggregate with a field that "
                    "does not travel as its bytes (a pointer, a reference, a bool, a class "
                    "holding a pointer): such an aggregate never travels so");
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
// - A fixed array of raw values is raw.
// - An aggregate (public fields, no constructor, no virtual function) is raw undeclared when
//   the compiler copies, assigns and destroys it byte for byte (kSeenThrough), each of its
//   bases and fields, arrays and nested aggregates too, is raw, and the library walks it
//   (layout::kWalked): its members are all its own (at most one base, empty), none is a named
//   bit-field, it has at most 64, and the library can build one while compiling (T{} is a
//   constant, or no union is among its parts; a member of a class with no constexpr
//   constructor keeps it from being built). The library sees all that while compiling. It
//   then knows where each member lies and which bits none holds (padding, an unnamed
//   bit-field's, an empty member's), and those go out as zero (kZeroesPadding), so that equal
//   values write equal bytes whatever their memory held before; an aggregate without any is
//   copied as it lies. A declared class or union among its fields counts as holding
//   all its bytes, as its declaration says.
//   An aggregate of raw fields the library does not walk (a bit-field, fields in a base, a
//   union beside a member it cannot build...) is raw only when declared, and the compiler says so
//   and how to go on (kWalkRefused): a field for the padding, a registered record, or the
//   declaration. A field of a declared class with a copy, assignment or destructor of its own keeps
//   the aggregate from being copied byte for byte: the aggregate then declares itself as such a
//   class does. A pointer, a reference or a bool (BoolBytes) among its fields keeps it from
//   being raw at all.
// - Any other class or union holding no pointer (a union, a class with constructors or
//   private fields, a class or aggregate with a copy, assignment or destructor of its own or
//   of a field's) is raw when it declares itself, beside its declaration:
//     template <> inline constexpr bool zt::kTravelsRaw<T> = true;
//   The declaration is the program's word for what the library cannot see. One that is not
//   copied byte for byte is read through its own assignment from bytes at any address (a
//   member of a byte-packed record), so it is byte-packed (alignof 1: #pragma pack(push, 1)).
//   A declared class travels as it lies, every byte as memory holds it: declare only a class
//   without padding (or unused bits), or one that keeps them zero, lest what memory held
//   before goes out with it. (An aggregate the library walks is raw undeclared: declared or
//   not, its padding goes out as zero. And the bytes past a class's data, which a derived class
//   or a neighbour may hold (kDataSize), go out as zero.)
// - What the library knows better cannot be declared, and the compiler says why
//   (CheckDeclarable): anything but a class or a union, a polymorphic class (its table
//   pointer), one that cannot be assigned (a reference or const field), a class known to hold
//   pointers (the one list of them: ZT_POINTER_HOLDERS) or with one among its public bases,
//   however many, and an aggregate with a field that is not raw.
// - Nothing else is raw: no pointer, reference, member pointer or null pointer, no enumeration
//   whose underlying type is not fixed, no class or union undeclared whose fields the library
//   cannot see.
//
// What the library cannot see, a program keeps out of what it carries and declares: a pointer
// behind a private or protected base of a standard class (the library's own classes are found
// there too, and so are containers and iterators by the member types they name), as behind a
// private field; one in a class derived from an aggregate of the
// program's own (only the bases kHoldsPointers names are looked for); and one in an aggregate's
// field of a class whose constructor templates are written to clash for every argument (probe).
//
// A type that is not raw travels by a codec of its own (the library's strings, buffers, SIDs
// and containers) or as a registered record; any other does not compile as a member, an
// element, a shared pointee or a value on its own, and the compiler says what it may be
// (ValueCodec).
template <class T>
requires(internal::CheckDeclarable<T>()) inline constexpr bool kTravelsRaw = false;

// The platform's unions, plain data: their bytes travel as they are.
template <>
inline constexpr bool kTravelsRaw<LARGE_INTEGER> = true;
template <>
inline constexpr bool kTravelsRaw<SOCKADDR_INET> = true;

namespace internal {

// The rule, stated at kTravelsRaw.
template <class T>
consteval bool IsRawValue() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, long double>) {
    return false;  // some of its bytes are unused, and no peer has a form for it
  } else if constexpr (std::is_arithmetic_v<U> || FixedEnum<U>) {
    return true;
  } else if constexpr (std::is_bounded_array_v<U>) {
    return RawValue<std::remove_all_extents_t<U>>;
  } else if constexpr (!std::is_class_v<U> && !std::is_union_v<U>) {
    return false;
  } else if constexpr (NeverRaw<U>()) {
    return false;
  } else if constexpr (layout::kWalked<U>) {
    return true;
  } else if constexpr (DeclarableRaw<U>) {
    return kTravelsRaw<U>;
  } else {
    return false;
  }
}

// Whether T, or the element of a fixed array T, is an aggregate whose fields all travel as their
// bytes but which the library does not walk (layout::kWalked), undeclared and not a registered
// record: it travels as its bytes only when declared (ValueCodec says how to go on).
template <class T>
inline constexpr bool kWalkRefused = [] {
  using U = std::remove_cv_t<std::remove_all_extents_t<T>>;
  if constexpr (!kSeenThrough<U> || RegisteredRecord<U> || NeverRaw<U>()) {
    return false;
  } else if constexpr (layout::kWalked<U>) {
    return false;
  } else {
    return !kTravelsRaw<U>;
  }
}();

// Padding. A value travels as its bytes with the bits none of its members holds (padding, an
// unnamed bit-field) as zero, so that equal values write equal bytes whatever their memory held
// before. Only an aggregate the library walks (layout::kWalked), or a fixed array of them, may
// have such bits; every other raw value is written as it lies, a declared class too.
template <class T>
inline constexpr bool kZeroesPadding = [] {
  if constexpr (!RawValue<T>) {
    return false;
  } else {
    return layout::HasPadding<T>();
  }
}();

// Clears the bits of the value of type T at `bytes` that its members do not hold.
template <class T>
void ZeroPadding(unsigned char* bytes) noexcept {
  using E = std::remove_cv_t<std::remove_all_extents_t<T>>;
  const unsigned char* const mask = layout::FieldMask<E>();
  for (std::size_t at = 0; at < sizeof(T); at += sizeof(E)) {
    for (std::size_t i = 0; i < sizeof(E); ++i) bytes[at + i] &= mask[i];
  }
}

}  // namespace internal
}  // namespace zt
