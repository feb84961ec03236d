// Synchronisation flags, registered-user flags and journal properties.
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/platform/types.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

#pragma pack(push, 1)

// The kinds of data one synchronisation with the security server covers, one flag each.
// Byte 30 holds no flag; copies carry all 40 bytes.
struct TSSSyncFlagSerial {
  WireBool syncPolicies = 0;
  WireBool syncJrn = 0;
  WireBool syncGroups = 0;
  WireBool syncUsers = 0;
  WireBool syncIdxPolicies = 0;
  WireBool changeSSPwd = 0;
  WireBool syncBlockedExt = 0;
  WireBool syncOnlyPwd = 0;
  WireBool syncGlobalDescr = 0;
  WireBool syncHwAccess = 0;
  WireBool syncRmvKeys = 0;
  WireBool syncZTMode = 0;
  WireBool syncHwReaders = 0;
  WireBool syncRmvDescr = 0;
  WireBool syncRmvDevDescription = 0;
  WireBool syncIntegrityDescr = 0;
  WireBool syncRecalcCRC = 0;
  WireBool syncTime = 0;
  WireBool syncClnList = 0;
  WireBool syncClnParams = 0;
  WireBool syncGrpList = 0;
  WireBool syncGrpParams = 0;
  WireBool syncSSParams = 0;
  WireBool syncSsSchedules = 0;
  WireBool syncSSFirewall = 0;
  WireBool syncSSFilters = 0;
  WireBool syncSSFwWebRules = 0;
  WireBool syncSSExceptions = 0;
  WireBool syncSSFwPolicy = 0;
  WireBool syncSsEvents = 0;
  uint8_t unused = 0;
  WireBool syncSSIps = 0;
  WireBool m_syncIPSJournalSign = 0;
  WireBool m_syncIPSTrafficSign = 0;
  WireBool m_syncIPSAppl = 0;
  WireBool m_syncIPSVariable = 0;
  WireBool m_syncIPSBlock = 0;
  WireBool m_syncIPSWhiteAddr = 0;
  WireBool m_syncIPSRegistry = 0;
  WireBool m_syncIPSHeuristic = 0;
};

// The flags of a registered user's logon.
struct ZtRegUserFlg {
  WireBool fromProtectedComp = 0;  // from a protected computer
  WireBool netAuthProtocol = 0;    // through a network authentication protocol
  WireBool liveIdUser = 0;         // an online account
};

// The counters of one journal.
struct TZTJournalProp {
  int64_t nextID = 0;           // identifier of the journal's next record
  int64_t curJrnRecsCount = 0;  // records the journal holds
};

#pragma pack(pop)

static_assert(sizeof(TSSSyncFlagSerial) == 40 && offsetof(TSSSyncFlagSerial, syncSsEvents) == 29 &&
              offsetof(TSSSyncFlagSerial, syncSSIps) == 31 &&
              offsetof(TSSSyncFlagSerial, m_syncIPSHeuristic) == 39);
static_assert(sizeof(ZtRegUserFlg) == 3 && offsetof(ZtRegUserFlg, liveIdUser) == 2);
static_assert(sizeof(TZTJournalProp) == 16 && offsetof(TZTJournalProp, curJrnRecsCount) == 8);

// In arrays: 16 zero bytes when constructed, copied and compared as bytes.
ZT_ARRAY_ELEMENT(TZTJournalProp, ZtBytesElement, ZtConstructZeroed);

// The counters of every journal, in the journals' order.
struct TZTJournalAllProps {
  ZtArray<TZTJournalProp> list;
};

ZT_RECORD_TYPE(TSSSyncFlagSerial);
ZT_RECORD_TYPE(ZtRegUserFlg);
ZT_RECORD_TYPE(TZTJournalProp);
ZT_RECORD_TYPE(TZTJournalAllProps);

// Registers this file's record types in declaration order.
void RegisterJournalPropRecords(TypeRegistry& registry);

}  // namespace zt
