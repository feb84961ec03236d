// A client's parameters in synchronisation, list histories and version time stamps.
#include "zt/records/sync/client_sync_params.h"

#include "zt/serializer/members/builder.h"

// Describes the records that carry one client's parameters, the history of a list and the time
// stamps of client and group data. A client's data is split into main, node and CRC records, and
// each repeats compName, so each names its client without the others.
ZT_POINTER_LIST_INSTANCE(zt::TSSListHistItem, kDestroy, kMembers);

ZT_DESCRIBE(zt::ZtSyncClientMainPrms) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(group, "ZTUString");
  ZT_MEMBER(regTime, "SYSTEMTIME");
  // The field is a ZtSecretString, but it is described under the type name of a plain string, as
  // in the client list items.
  ZT_MEMBER(ssUserPwd, "ZTUString");
  ZT_MEMBER(description, "ZTUString");
  // No default argument is given for the need-flags, which agrees with their false initialisers.
  // TSSClientListItem passes 1 for needSyncRmvKeys and needSyncHwReaders, so the two tables must
  // not be made alike.
  ZT_MEMBER(needSyncRmvKeys, "bool");
  ZT_MEMBER(needDelRmvKeys, "bool");
  ZT_MEMBER(needSyncHwReaders, "bool");
  ZT_MEMBER(needSyncRmv, "bool");
  ZT_MEMBER(needRecalcCRC, "DWORD");
  ZT_MEMBER(deactivatedInfo, "TZtDeactivatedModeInfo");
  ZT_MEMBER(IpsStatistic, "ZtArray<ZtIpsAllRuleStatistic>");
  ZT_MEMBER(IpsAllUserAppControlStatistic, "ZtIpsAllUserAppControlStatistic");
  ZT_MEMBER(ztVersion, "WORD");
  ZT_MEMBER(buildNumber, "WORD");
  ZT_MEMBER(updateNumber, "WORD");
}

ZT_DESCRIBE(zt::ZtSyncClientNodePrms) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(commonData, "ZtCommonDmnWinNodeData");
}

ZT_DESCRIBE(zt::ZtSyncClientCrcPrms) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(crcParams, "ZtClientCrc32");
}

ZT_DESCRIBE(zt::TSSListHistItem) {
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(state, "ZtListHistItemState");
  ZT_MEMBER(timeStamp, "TZtSSVTimeStamp");
  ZT_MEMBER(params, "ZtBinaryArray");
}

ZT_DESCRIBE(zt::TSSListHist) { ZT_MEMBER(list, "ZtListZtNew<TSSListHistItem>"); }

// Eight stamps of 12 bytes make the 96 bytes that the header asserts, and the group record's six
// make 72. Adding or removing a stamp means changing the struct, this table and that assertion
// together.
ZT_DESCRIBE(zt::TSSClnListHItemPrms) {
  ZT_MEMBER(accounts, "TZtSSVTimeStamp");
  ZT_MEMBER(rmvKeys, "TZtSSVTimeStamp");
  ZT_MEMBER(rmvDescr, "TZtSSVTimeStamp");
  ZT_MEMBER(integrityDescrs, "TZtSSVTimeStamp");
  ZT_MEMBER(clnMainPrms, "TZtSSVTimeStamp");
  ZT_MEMBER(clnNodePrms, "TZtSSVTimeStamp");
  ZT_MEMBER(clnCrcPrms, "TZtSSVTimeStamp");
  ZT_MEMBER(clnJrnls, "TZtSSVTimeStamp");
}

ZT_DESCRIBE(zt::TSSGrpListHItemPrms) {
  ZT_MEMBER(policies, "TZtSSVTimeStamp");
  ZT_MEMBER(blockedExt, "TZtSSVTimeStamp");
  ZT_MEMBER(grpMainPrms, "TZtSSVTimeStamp");
  ZT_MEMBER(grpNodePrms, "TZtSSVTimeStamp");
  ZT_MEMBER(fwpolicies, "TZtSSVTimeStamp");
  ZT_MEMBER(ipspolicies, "TZtSSVTimeStamp");
}

namespace zt {

void RegisterClientSyncParamRecords(TypeRegistry& registry) {
  RegisterRecords<ZtSyncClientMainPrms, ZtSyncClientNodePrms, ZtSyncClientCrcPrms, TSSListHistItem,
                  TSSListHist, TSSClnListHItemPrms, TSSGrpListHItemPrms>(registry);
}

}  // namespace zt
