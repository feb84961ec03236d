// A client's parameters in synchronisation, list histories and the version time stamps of a
// client's and a group's data.
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/binary_array.h"
#include "zt/core/ptr_list.h"
#include "zt/core/secret_string.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/firewall/ips_statistics.h"
#include "zt/records/policy/blocked_exts.h"
#include "zt/records/policy/time_values.h"
#include "zt/records/sync/crc_records.h"
#include "zt/records/sync/events_and_targets.h"
#include "zt/records/sync/siem_records.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// The main parameters of one client. All four need-flags start off here. The server-user
// password leaves nothing behind in memory and shows in no text.
struct ZtSyncClientMainPrms {
  ZTUString compName;
  ZTUString group;
  SYSTEMTIME regTime{};
  ZtSecretString ssUserPwd;
  ZTUString description;
  bool needSyncRmvKeys = false;
  bool needDelRmvKeys = false;
  bool needSyncHwReaders = false;
  bool needSyncRmv = false;
  uint32_t needRecalcCRC = 0;
  TZtDeactivatedModeInfo deactivatedInfo{};
  ZtArray<ZtIpsAllRuleStatistic> IpsStatistic;
  ZtIpsAllUserAppControlStatistic IpsAllUserAppControlStatistic;
  uint16_t ztVersion = 0;
  uint16_t buildNumber = 0;
  uint16_t updateNumber = 0;
};

// The node parameters of one client.
struct ZtSyncClientNodePrms {
  ZTUString compName;
  ZtCommonDmnWinNodeData commonData;
};

// The CRC parameters of one client: a new one has eight zero IDS/IPS entries.
struct ZtSyncClientCrcPrms {
  ZTUString compName;
  ZtClientCrc32 crcParams;
};

// One entry of a list history: a name, its state, its version and its parameter bytes.
// A copy of an attached parameter buffer stays attached to the same memory.
struct TSSListHistItem {
  ZTUString name;
  ZtListHistItemState state{};
  TZtSSVTimeStamp timeStamp{};
  ZtBinaryArray params;
};

// A list history.
struct TSSListHist {
  ZtListZtNew<TSSListHistItem> list;
};

// The version time stamps of a client's data.
struct TSSClnListHItemPrms {
  TZtSSVTimeStamp accounts{};
  TZtSSVTimeStamp rmvKeys{};
  TZtSSVTimeStamp rmvDescr{};
  TZtSSVTimeStamp integrityDescrs{};
  TZtSSVTimeStamp clnMainPrms{};
  TZtSSVTimeStamp clnNodePrms{};
  TZtSSVTimeStamp clnCrcPrms{};
  TZtSSVTimeStamp clnJrnls{};
};

// The version time stamps of a group's data.
struct TSSGrpListHItemPrms {
  TZtSSVTimeStamp policies{};
  TZtSSVTimeStamp blockedExt{};
  TZtSSVTimeStamp grpMainPrms{};
  TZtSSVTimeStamp grpNodePrms{};
  TZtSSVTimeStamp fwpolicies{};
  TZtSSVTimeStamp ipspolicies{};
};

static_assert(sizeof(TSSClnListHItemPrms) == 96 && sizeof(TSSGrpListHItemPrms) == 72);

ZT_RECORD_TYPE(ZtSyncClientMainPrms);
ZT_RECORD_TYPE(ZtSyncClientNodePrms);
ZT_RECORD_TYPE(ZtSyncClientCrcPrms);
ZT_RECORD_TYPE(TSSListHistItem);
ZT_RECORD_TYPE(TSSListHist);
ZT_RECORD_TYPE(TSSClnListHItemPrms);
ZT_RECORD_TYPE(TSSGrpListHItemPrms);

// Registers the records above in declaration order.
void RegisterClientSyncParamRecords(TypeRegistry& registry);

}  // namespace zt
