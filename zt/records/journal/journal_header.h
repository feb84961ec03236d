// The common header of journal records and the shape every journal record class shares.
#pragma once

#include <cstdint>

#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/policy/time_values.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// The header every journal record carries first.
struct TZTJournalCmnSerial {
  int64_t recID = 0;
  TZtLockDateTime dateTime;  // when the event happened; all zero when unset
  uint32_t mandatLevel = 0;  // mandatory-access level and mark recorded with the event
  uint32_t mandatMark = 0;
  NTSTATUS result = 0;   // outcome of the journaled operation
  ZTUString clientName;  // the client computer the record comes from
};

// A journal record class: the reference count first (never registered, copied or sent), the
// common header next, then the class's own members. Assignment copies the header and the
// members and leaves the target's count alone; a copy made by construction starts with a
// count of 0. A shared record is created with new (std::nothrow) and deleted through its
// virtual destructor when the last TPtr lets it go; one held by value is destroyed by its
// holder. The header is always the first registered member; no journal type registers a
// base.
struct ZtJournalRecord : Referenceable {
  TZTJournalCmnSerial cmnFld;
};

ZT_RECORD_TYPE(TZTJournalCmnSerial);

// Registers this file's record types in declaration order.
void RegisterJournalHeaderRecords(TypeRegistry& registry);

}  // namespace zt

// The shared road of journal record class T: TPtr<T> and the pointer lists of them that the
// journal replies hold. In the source file that registers T.
#define ZT_JOURNAL_SHARED_INSTANCES(T) \
  ZT_SHARED_POINTER_INSTANCE(TPtr<T>); \
  ZT_POINTER_LIST_INSTANCE(::zt::TPtr<T>, kHolder, kShared)
