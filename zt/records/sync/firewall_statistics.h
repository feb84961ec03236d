// Firewall traffic statistics of a client (totals and per-name counters), the snapshot that
// keeps them together, the commands that ask for them, and the domain-node name.
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/heap.h"
#include "zt/core/linked_list.h"
#include "zt/core/ptr_list.h"
#include "zt/core/wide_string.h"
#include "zt/records/control/removable_keys.h"
#include "zt/records/firewall/traffic_records.h"
#include "zt/records/journal/server_journals.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// Four-byte enumerations. Only their numbers travel.
enum class TSSOperationObjectType : uint32_t {};
enum class FwStaisticMode : uint32_t {};

// Removable-device descriptions as one record.
struct ZtRemDevicesDescr {
  ZtListZtNew<TZtRemDeviceDescr> list;
};

// One node of the security domain: the component it comes from, its object type, its name.
struct ZtDmnNodeInfo {
  TSSComponent source{1};
  TSSOperationObjectType type{4};
  ZTUString name;
};

// Asks for the client's total traffic (answered with CTL_OUT_FW_GET_TOTAL_TRAFFIC).
struct CTL_FW_GET_TOTAL_TRAFFIC {};

// The client's traffic for a day, a week, a month and in total.
struct CTL_OUT_FW_GET_TOTAL_TRAFFIC {
  ZtFwStaisticData Day;
  ZtFwStaisticData Week;
  ZtFwStaisticData Month;
  ZtFwStaisticData Total;
};
static_assert(sizeof(CTL_OUT_FW_GET_TOTAL_TRAFFIC) == 64);

// Asks for the per-process traffic (answered with CTL_OUT_FW_GET_PROCESSS_STATISTIC).
struct CTL_FW_GET_PROCESSS_STATISTIC {};

// The traffic of every process.
struct CTL_OUT_FW_GET_PROCESSS_STATISTIC {
  ZtArray<ZtFwNameStatistic> Statistic;
};

// Asks for the per-user traffic (answered with CTL_OUT_FW_GET_USERS_STATISTIC).
struct CTL_FW_GET_USERS_STATISTIC {};

// The traffic of every user.
struct CTL_OUT_FW_GET_USERS_STATISTIC {
  ZtArray<ZtFwNameStatistic> Statistic;
};

// One snapshot of the three replies.
struct TZtNetFwSaveStatistic {
  CTL_OUT_FW_GET_TOTAL_TRAFFIC Total;
  CTL_OUT_FW_GET_PROCESSS_STATISTIC Process;
  CTL_OUT_FW_GET_USERS_STATISTIC Users;
};

// A snapshot with the computer's name, its name with domain and its addresses.
struct TZtNetFwSendStatistic {
  ZTUString compName;
  ZTUString clientNameWithDomain;
  ZtListZtNew<ZTUString> ipList;
  TZtNetFwSaveStatistic Data;
};

// Security-server commands for the statistics of a named client, each with a mode.
struct SS_CMD_GET_TOTAL_STATISTIC {
  ZTUString Name;
  FwStaisticMode Mode{};
};
struct SS_CMD_GET_PROCESSS_STATISTIC {
  ZTUString Name;
  FwStaisticMode Mode{};
};
struct SS_CMD_GET_USERS_STATISTIC {
  ZTUString Name;
  FwStaisticMode Mode{};
};

ZT_RECORD_TYPE(ZtRemDevicesDescr);
ZT_RECORD_TYPE(ZtDmnNodeInfo);
ZT_RECORD_TYPE(CTL_FW_GET_TOTAL_TRAFFIC);
ZT_RECORD_TYPE(CTL_OUT_FW_GET_TOTAL_TRAFFIC);
ZT_RECORD_TYPE(CTL_FW_GET_PROCESSS_STATISTIC);
ZT_RECORD_TYPE(CTL_OUT_FW_GET_PROCESSS_STATISTIC);
ZT_RECORD_TYPE(CTL_FW_GET_USERS_STATISTIC);
ZT_RECORD_TYPE(CTL_OUT_FW_GET_USERS_STATISTIC);
ZT_RECORD_TYPE(TZtNetFwSaveStatistic);
ZT_RECORD_TYPE(TZtNetFwSendStatistic);
ZT_RECORD_TYPE(SS_CMD_GET_TOTAL_STATISTIC);
ZT_RECORD_TYPE(SS_CMD_GET_PROCESSS_STATISTIC);
ZT_RECORD_TYPE(SS_CMD_GET_USERS_STATISTIC);

// Registers this file's record types in declaration order.
void RegisterFirewallStatisticRecords(TypeRegistry& registry);

}  // namespace zt
