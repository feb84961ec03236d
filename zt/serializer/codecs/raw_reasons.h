// Why a type does not travel as its bytes: the reasons, in one list with the words the compiler's
// messages give for each (ValueCodec for a value refused, CheckDeclarable for a declaration).
#pragma once

#include <cstdint>
#include <initializer_list>

// The most members an aggregate may have for the library to bind them (walk::kMostMembers),
// and the fewest elements of a fixed array that g++ 12 takes for no array: numbers the
// messages below spell.
#define ZT_RAW_MOST_MEMBERS 300
#define ZT_RAW_LEAST_HUGE_ARRAY 2147483648
#define ZT_RAW_SPELLED(n) #n
#define ZT_RAW_NUMBER(n) ZT_RAW_SPELLED(n)

// The declaration a program writes for a class it would have travel as it lies.
#define ZT_DECLARATION                                                                            \
  "`template <> inline constexpr bool zt::kTravelsRaw<ns::T> = true;`, at global scope or in "    \
  "`namespace zt { ... }` (not in the program's own namespace), with the type's qualified name, " \
  "in its header right after the type, before anything writes, reads or describes it or a type "  \
  "holding it (a ZT_DESCRIBE naming it is such a use); it then travels as it lies: keep its "     \
  "padding zero"

// X(reason, what, way on): the reasons a type is refused for, gravest first (of the reasons of
// an aggregate's fields, or of a holder's arguments, the gravest is given; one found of the
// type itself, such as members no binding names, before its fields are looked at), each with
// what the type is or holds and how to go on. The last three are lifted by a declaration: of
// the type itself (Declarable), or of a field's type (kFieldUndeclared); the others are not: a
// type so refused never travels as its bytes, whatever is declared.
// clang-format off
#define ZT_RAW_REASONS(X)                                                                         \
  X(kPointer,                                                                                     \
    "a pointer or a reference, which a peer's bytes would set to an address",                     \
    "Carry what it points to: the value itself, a zt::TPtr to a registered record, zt::ZTUString " \
    "for text, or one of the library's containers")                                               \
  X(kHoldsPointers,                                                                               \
    "a class known to hold pointers: " ZT_HOLDER_WORDS "or a class with any of them among its "    \
    "public bases (the library's own among any)",                                                 \
    "Use the library's own: zt::ZTUString for text, zt::ZtBinaryArray for bytes, zt::ZtArray or "  \
    "a pointer list for elements, zt::TPtr for a shared record, a hash map of 64 buckets that "   \
    "owns its nodes")                                                                             \
  X(kPolymorphic,                                                                                 \
    "a polymorphic class, whose table pointer would travel",                                      \
    "Carry its data in a class without virtual functions, or make it a registered record")       \
  X(kSync,                                                                                        \
    "a std::atomic, a lock (a std::mutex...) or a condition variable, which synchronises threads " \
    "and is no value to carry",                                                                   \
    "Carry the value it holds or guards in a plain field")                                        \
  X(kUnassignable,                                                                                \
    "a class that cannot be copied or assigned (a reference or const field, or a member that "    \
    "cannot be copied), which a read would set",                                                  \
    "Make each field a plain value that can be assigned")                                         \
  X(kLongDouble,                                                                                  \
    "a long double, some of whose bytes are unused and which no peer has a form for",             \
    "Use double")                                                                                 \
  X(kLooseEnum,                                                                                   \
    "an enumeration of no fixed underlying type, whose size and values a peer's bytes need not "  \
    "match",                                                                                      \
    "Give it one: enum Kind : uint32_t { ... }")                                                  \
  X(kHugeArray,                                                                                   \
    "a fixed array of " ZT_RAW_NUMBER(ZT_RAW_LEAST_HUGE_ARRAY) " elements or more, which g++ "    \
    "takes for no array",                                                                         \
    "Hold its elements in a zt::ZtArray, or its bytes in a zt::ZtBinaryArray")                    \
  X(kHoldsFlag,                                                                                   \
    "a std::optional or a std::variant, whose flag or index a peer's bytes would set to no value " \
    "of it, or a std::pair or tuple of a bool",                                                   \
    "Carry the value and a flag of its own, or make it a registered record")                      \
  X(kBoolField,                                                                                   \
    "an aggregate with a bool field (or an enumeration over bool), which a peer's byte other "    \
    "than 0 or 1 would set to no value of it",                                                    \
    "A registered record carries it: register the aggregate as a record, its fields as "          \
    "members, the bool's spelled \"bool\"")                                                       \
  X(kFieldsInBase,                                                                                \
    "an aggregate with fields in a base, whose members no structured binding names",              \
    "Make it a registered record, its base registered and named with ZT_BASE")                    \
  X(kSeveralBases,                                                                                \
    "an aggregate with two bases, or a member of (or beginning with) its base's type, whose "     \
    "members the library cannot tell from its bases",                                             \
    "Make it a registered record")                                                                \
  X(kTooManyFields,                                                                               \
    "an aggregate of more than " ZT_RAW_NUMBER(ZT_RAW_MOST_MEMBERS) " members, the most the "     \
    "library binds",                                                                              \
    "Group its fields in aggregates of their own, or make it a registered record")               \
  X(kTupleInterface,                                                                              \
    "an aggregate with a tuple interface of its own (std::tuple_size), which a structured "       \
    "binding would name in place of its members",                                                 \
    "Make it a registered record")                                                                \
  X(kNoEmptyList,                                                                                 \
    "an aggregate with a field or base that takes no empty list (a class whose default "          \
    "constructor is explicit, deleted or missing), past which the library cannot count its "      \
    "members",                                                                                    \
    "Give that class a default constructor that is not explicit, or make the aggregate a "        \
    "registered record")                                                                          \
  X(kLeadingAnyTaker,                                                                             \
    "an aggregate led by a class whose constructor template takes any value, or is deleted for "  \
    "every value, which the library cannot tell from a base",                                     \
    "Put another member first, or make the aggregate a registered record")                        \
  X(kVolatileField,                                                                               \
    "an aggregate with a volatile member, undeclared, which the library would copy as plain bytes", \
    "Declare it if that is right: " ZT_DECLARATION "; or make it a registered record")            \
  X(kFieldUndeclared,                                                                             \
    "an aggregate with a field whose type does not travel as its bytes undeclared (a union, "     \
    "anonymous or not, or a class whose fields the library cannot see)",                          \
    "Declare that field's type (a union needs a name for that), or make the aggregate a "         \
    "registered record")                                                                          \
  X(kUndeclared,                                                                                  \
    "a union or a class whose fields the library cannot see (a union, a class with constructors " \
    "or private fields, an aggregate with a copy, assignment or destructor of its own or of a "   \
    "field's), undeclared",                                                                       \
    "If it holds no pointer, declare it: " ZT_DECLARATION "; or make it a registered record")
// clang-format on

namespace zt::internal {

#define ZT_RAW_ENUMERATOR(reason, what, way) reason,
enum class RawReason : std::uint8_t {
  kRaw,  // it travels as its bytes
  ZT_RAW_REASONS(ZT_RAW_ENUMERATOR)
};
#undef ZT_RAW_ENUMERATOR

// Whether a declaration of the type itself would make it travel as its bytes.
constexpr bool Declarable(RawReason reason) {
  return reason == RawReason::kVolatileField || reason == RawReason::kUndeclared;
}
// Whether no declaration anywhere makes a type refused for `reason` travel as its bytes (one
// of a field's type might, for kFieldUndeclared).
constexpr bool NeverReason(RawReason reason) {
  return reason != RawReason::kRaw && !Declarable(reason) && reason != RawReason::kFieldUndeclared;
}

// The gravest of `reasons`: the first in the list above, else kRaw.
constexpr RawReason GravestReason(std::initializer_list<RawReason> reasons) {
  RawReason gravest = RawReason::kRaw;
  for (const RawReason reason : reasons) {
    if (reason != RawReason::kRaw && (gravest == RawReason::kRaw || reason < gravest)) {
      gravest = reason;
    }
  }
  return gravest;
}

}  // namespace zt::internal
