// Synchronisation flags, registered-user flags and journal properties.
#include "zt/records/journal/journal_props.h"

#include "zt/serializer/members/builder.h"

// Describes and registers the synchronisation flags, the logon flags and the per-journal counters.
// The counters travel as an array inside TZTJournalAllProps, and this instance supplies the array
// code for their 16-byte elements, which are copied and compared as bytes.
ZT_ARRAY_INSTANCE(zt::TZTJournalProp);

ZT_DESCRIBE(zt::TSSSyncFlagSerial) {
  ZT_MEMBER(syncPolicies, "bool");
  ZT_MEMBER(syncJrn, "bool");
  ZT_MEMBER(syncGroups, "bool");
  ZT_MEMBER(syncUsers, "bool");
  ZT_MEMBER(syncIdxPolicies, "bool");
  ZT_MEMBER(changeSSPwd, "bool");
  ZT_MEMBER(syncBlockedExt, "bool");
  ZT_MEMBER(syncOnlyPwd, "bool");
  ZT_MEMBER(syncGlobalDescr, "bool");
  ZT_MEMBER(syncHwAccess, "bool");
  ZT_MEMBER(syncRmvKeys, "bool");
  ZT_MEMBER(syncZTMode, "bool");
  ZT_MEMBER(syncHwReaders, "bool");
  ZT_MEMBER(syncRmvDescr, "bool");
  ZT_MEMBER(syncRmvDevDescription, "bool");
  ZT_MEMBER(syncIntegrityDescr, "bool");
  ZT_MEMBER(syncRecalcCRC, "bool");
  ZT_MEMBER(syncTime, "bool");
  ZT_MEMBER(syncClnList, "bool");
  ZT_MEMBER(syncClnParams, "bool");
  ZT_MEMBER(syncGrpList, "bool");
  ZT_MEMBER(syncGrpParams, "bool");
  ZT_MEMBER(syncSSParams, "bool");
  ZT_MEMBER(syncSsSchedules, "bool");
  ZT_MEMBER(syncSSFirewall, "bool");
  ZT_MEMBER(syncSSFilters, "bool");
  ZT_MEMBER(syncSSFwWebRules, "bool");
  ZT_MEMBER(syncSSExceptions, "bool");
  ZT_MEMBER(syncSSFwPolicy, "bool");
  ZT_MEMBER(syncSsEvents, "bool");
  // The description skips a byte here: syncSsEvents is at offset 29 and syncSSIps at 31, with the
  // undescribed unused byte at 30. That gives 39 described flags in a 40-byte struct.
  ZT_MEMBER(syncSSIps, "bool");
  ZT_MEMBER(m_syncIPSJournalSign, "bool");
  ZT_MEMBER(m_syncIPSTrafficSign, "bool");
  ZT_MEMBER(m_syncIPSAppl, "bool");
  ZT_MEMBER(m_syncIPSVariable, "bool");
  ZT_MEMBER(m_syncIPSBlock, "bool");
  ZT_MEMBER(m_syncIPSWhiteAddr, "bool");
  ZT_MEMBER(m_syncIPSRegistry, "bool");
  ZT_MEMBER(m_syncIPSHeuristic, "bool");
}

ZT_DESCRIBE(zt::ZtRegUserFlg) {
  ZT_MEMBER(fromProtectedComp, "bool");
  ZT_MEMBER(netAuthProtocol, "bool");
  ZT_MEMBER(liveIdUser, "bool");
}

ZT_DESCRIBE(zt::TZTJournalProp) {
  // Two 8-byte counters fill the 16 bytes exactly, so no padding takes part in the byte
  // comparison.
  ZT_MEMBER(nextID, "__int64");
  ZT_MEMBER(curJrnRecsCount, "__int64");
}

ZT_DESCRIBE(zt::TZTJournalAllProps) { ZT_MEMBER(list, "ZtArray<TZTJournalProp>"); }

namespace zt {

void RegisterJournalPropRecords(TypeRegistry& registry) {
  // TZTJournalProp comes before TZTJournalAllProps, whose array holds it.
  RegisterRecords<TSSSyncFlagSerial, ZtRegUserFlg, TZTJournalProp, TZTJournalAllProps>(registry);
}

}  // namespace zt
