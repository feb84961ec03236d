// Synchronisation package headers: segment slots, a computer's header and the server's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/ptr_list.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/policy/time_values.h"
#include "zt/serializer/codecs/value_codec.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// The kinds of data a computer's package carries, in slot order. The CRC record keeps one
// word per kind under the same names and in the same order.
#define ZT_SYNC_SLOTS(X) \
  X(accounts)            \
  X(groups)              \
  X(userRights)          \
  X(policies)            \
  X(blockedExt)          \
  X(globalDescr)         \
  X(mandatPol)           \
  X(groupsMem)           \
  X(compWithoutZT)       \
  X(hwCtrl)              \
  X(rmvKeys)             \
  X(deactivatedMode)     \
  X(hwReaders)           \
  X(rmvDescr)            \
  X(rmvDevDescription)   \
  X(integrityDescr)      \
  X(recalcCRC)           \
  X(properties)          \
  X(sysTime)             \
  X(ssSchedules)         \
  X(fwRules)             \
  X(fwFilters)           \
  X(fwWebRules)          \
  X(fwExceptions)        \
  X(fwPolicy)            \
  X(versionInfo)

// One segment slot: whether the segment takes part, where its data lies and how long it is,
// its state, its CRC-32 and the version stamp of its data. A new slot is all zero.
struct ZtSegmentHeader {
  BOOL syncOn = 0;
  DWORD offset = 0;
  DWORD size = 0;
  DWORD status = 0;
  DWORD crc32 = 0;
  TZtSSVTimeStamp timeStamp;
};

static_assert(sizeof(ZtSegmentHeader) == 32 && offsetof(ZtSegmentHeader, crc32) == 16 &&
              offsetof(ZtSegmentHeader, timeStamp) == 20);

// In arrays: a new slot is all zero, copies are bytes.
ZT_ARRAY_ELEMENT(ZtSegmentHeader, ZtBytesElement, ZtConstructZeroed);

// The header of a computer's package: its name, the package's CRC-32, a result word, one
// slot per kind of data, and the slots of the IDS/IPS settings segments.
struct ZtSyncHeader {
  ZTUString compName;
  DWORD dataCrc32 = 0;
  DWORD result = 0;
#define ZT_SLOT_FIELD(slot) ZtSegmentHeader slot;
  ZT_SYNC_SLOTS(ZT_SLOT_FIELD)
#undef ZT_SLOT_FIELD
  ZtArray<ZtSegmentHeader> ipsSettings;
};

// The header of the security server's package: a computer's header with a limit word, the
// slots of the server's own data and the per-client and per-group parameter slots.
struct ZtSSSyncHeader : ZtSyncHeader {
  DWORD syncJumpMaxCount = 0xFFFFFFFF;
  ZtSegmentHeader clnList;
  ZtSegmentHeader grpList;
  ZtSegmentHeader ssParams;
  ZtSegmentHeader ssDBParams;
  ZtSegmentHeader eventsList;
  ZtSegmentHeader ssFirewall;
  ZtSegmentHeader ssIps;
  ZtListZtNew<ZtSegmentHeader> clnParams;
  ZtListZtNew<ZtSegmentHeader> grpParams;
};

ZT_RECORD_TYPE(ZtSegmentHeader);
ZT_RECORD_TYPE(ZtSyncHeader);
ZT_RECORD_TYPE(ZtSSSyncHeader);

// Registers this file's record types in declaration order.
void RegisterSyncHeaderRecords(TypeRegistry& registry);

}  // namespace zt
