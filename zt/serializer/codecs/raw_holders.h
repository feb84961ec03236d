// The classes known to hold pointers whose fields the rule of raw values cannot see
// (zt/serializer/codecs/raw_value.h): the standard's views, iterators, containers, owners and
// wrappers of a pointer, the library's own, and classes with any of them among their bases.
#pragma once

#include <any>
#include <array>
#include <atomic>
#include <concepts>
#include <functional>
#include <iterator>
#include <memory>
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
#include "zt/core/secret_string.h"
#include "zt/core/sid.h"
#include "zt/core/wide_string.h"
#include "zt/serializer/registry/record.h"

namespace zt::internal {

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

// Whether T has several different specialisations of H's template among its public bases,
// whose arguments cannot be told.
template <class T, class H>
inline constexpr bool kSeveralBasesOf = std::is_same_v<decltype(HolderBase<T, H>()), SeveralBases>;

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
struct AtomicHolder {
  template <class A>
  static Args<A> Of(const volatile std::atomic<A>*);
  static NoBase Of(...);
  template <class T>
  using Named = typename T::atomic;
  template <class T>
  using Renamed = typename T::template atomic<int>;
  using Example = std::atomic<int>;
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
// compiler gives for it (ZT_HOLDER_WORDS): none travels as its bytes, none can be declared to,
// and neither can a class with one among its public bases, however many there are; the library's
// own are found among any bases, private ones too (std::is_base_of). Its aggregates that hold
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
  X((kSeveralBasesOf<T, OptionalHolder> || kSeveralBasesOf<T, PairHolder> ||                      \
     kSeveralBasesOf<T, TupleHolder> || kSeveralBasesOf<T, VariantHolder> ||                      \
     kSeveralBasesOf<T, ArrayHolder>),                                                            \
    "several different std::optional, pair, tuple, variant or array bases of a kind, whose "      \
    "types cannot be told")                                                                       \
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
#define ZT_HOLDER_WORD(check, words) words "; "
#define ZT_HOLDER_WORDS ZT_POINTER_HOLDERS(ZT_HOLDER_WORD)

// A class that synchronises threads, which is no value to carry: a std::atomic (or one with
// one among its public bases), a std::atomic_flag, a lock (it locks and unlocks), a condition
// variable (it notifies).
template <class T>
concept Synchronises = kBasedOn<T, AtomicHolder> || std::is_base_of_v<std::atomic_flag, T> ||
    requires(T& t) {
  t.lock();
  t.unlock();
} || requires(T& t) {
  t.notify_all();
};

}  // namespace zt::internal
