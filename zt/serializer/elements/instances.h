// Container, element-traits and shared-pointer instances of the record catalogue.
//
// Declaration forms. Beside the element type, in its header inside namespace zt, right after
// the type, one line where the type needs it:
//   ZT_ARRAY_ELEMENT(T, Form, Form's arguments...);   array element operations of class T
//     ZtBytesElement, Init, Eq   bytes copied, nothing destroyed; Init is ZtConstructNothing
//                                (the default), ZtConstructZeroed, ZtConstructZeroPrefix<N>
//                                or ZtConstructDefault; Eq defaults to ZtEqualBytes
//     ZtRecordElement, Eq        T's own special members: string records, member-wise
//                                records, records with hand-written members
//     ZtNodeElement, Eq          the same, for list nodes and reference-counted records
//     Eq: ZtEqualBytes, ZtEqualOperator (the default of the last two), ZtEqualMembers<&T::m>
//   A plain type needs no line; a class type without one uses its own special members and
//   its operator== (its bytes when it has none). Lists as elements move their nodes.
//   ZT_LIST_ARRAY_DEEP_COPY(T);   arrays of lists of node type T copy deeply
//   ZT_LIST_ELEMENT_COPY(T, copy);   a pointer-list copy that is not T's assignment: a new T,
//     then copy(element, source), e.g. ZtCopyMembers<&T::name, &T::action>{}. Otherwise T's
//     constructor, assignment and destructor decide its pointer-list forms.
//   GUID unitID = platform::CreateGuid();   a member a new record fills with a fresh GUID
//   ApplyRegisteredDefaults(this);          in T's constructor: its registered defaults
// In the group's source file, one line per instance; it checks the forms and builds every
// operation of the instance:
//   ZT_ARRAY_INSTANCE(T);
//   ZT_POINTER_LIST_INSTANCE(T, kDestroy, kMembers);   a ZtListDestroy and a ZtListCopy form
//   ZT_SHARED_POINTER_INSTANCE(TPtr<T>);               or CTPtr<T>
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/ptr_list.h"
#include "zt/core/refcount.h"
#include "zt/platform/guid.h"
#include "zt/serializer/elements/element_traits.h"
#include "zt/serializer/elements/list_elements.h"
#include "zt/serializer/elements/record_defaults.h"

// ZtArray<T> with every operation.
#define ZT_ARRAY_INSTANCE(T) template class ::zt::ZtArray<T>

// ZtListZtNew<T> with every element operation, after checking that T gives the destroy and
// copy forms named (enumerators of ZtListDestroy and ZtListCopy).
#define ZT_POINTER_LIST_INSTANCE(T, destroy, copy)                                             \
  static_assert(::zt::internal::kListDestroyForm<T> == ::zt::ZtListDestroy::destroy,           \
                #T " is not destroyed as " #destroy);                                          \
  static_assert(::zt::internal::kListCopyForm<T> == ::zt::ZtListCopy::copy,                    \
                #T " is not copied as " #copy);                                                \
  template ::zt::ZtListZtNew<T>::~ZtListZtNew();                                               \
  template void(::zt::ZtListZtNew<T>::DeleteAll)() noexcept;                                   \
  template ::zt::Status(::zt::ZtListZtNew<T>::AppendCopy)(const T*) noexcept;                  \
  template ::zt::Status(::zt::ZtListZtNew<T>::CopyFrom)(const ::zt::ZtListZtNew<T>&) noexcept; \
  template ::zt::Status(::zt::ZtListZtNew<T>::RemoveAt)(uint32_t) noexcept

// A shared-pointer type, TPtr<T> or CTPtr<T>, with every operation.
#define ZT_SHARED_POINTER_INSTANCE(Ptr) template class ::zt::Ptr
