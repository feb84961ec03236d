// SIEM parameters, the journal database and its collection policy, events and the objects
// under inspection, as commands to the security server.
#pragma once

#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/journal/journal_database.h"
#include "zt/records/journal/server_journals.h"
#include "zt/records/sync/events_and_targets.h"
#include "zt/records/sync/firewall_statistics.h"
#include "zt/records/sync/siem_records.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// Requests naming only the component they concern.
struct ZtComponentRequest {
  TSSComponent source{1};
};
struct SS_CMD_GET_SERVER_SIEM_PARAMS : ZtComponentRequest {};
struct SS_CMD_GET_INSPECT_OBJS : ZtComponentRequest {};

struct SS_OUT_GET_SERVER_SIEM_PARAMS {
  ZtServerSiemParams siemParams;
};

struct SS_CMD_SET_SERVER_SIEM_PARAMS {
  TSSComponent source{1};
  ZtServerSiemParams siemParams;
};

struct SS_CMD_GET_SIEM_DMN_NODE_PARAMS {
  ZtDmnNodeInfo nodeInfo;
};

struct SS_OUT_GET_SIEM_DMN_NODE_PARAMS {
  ZtNsdSiemDmnNodeData siemParams;
};

struct SS_CMD_SET_SIEM_DMN_NODE_PARAMS {
  ZtDmnNodeInfo nodeInfo;
  ZtNsdSiemDmnNodeData siemParams;
};

// The journal database's connection, set and read. The password inside is wiped whenever
// it is replaced or released.
struct ZtJournalDBConnection {
  TSSJournalDBConnectParams ssDBConnectParams;
};
struct SS_CMD_SET_DB_CONNECT_PARAMS : ZtJournalDBConnection {};
struct SS_CMD_OUT_GET_DB_CONNECT_PARAMS : ZtJournalDBConnection {};

struct SS_CMD_OUT_SET_DB_CONNECT_PARAMS {
  ZTUString ErrorMessage;
};

ZT_MEMBERLESS_RECORD(SS_CMD_GET_DB_CONNECT_PARAMS);
ZT_MEMBERLESS_RECORD(SS_CMD_GET_DB_FILLING);

struct SS_CMD_OUT_GET_DB_FILLING {
  TSSJournalDBFilling ssJournalDBFilling{};
  ZTUString ErrorMessage;
};

// The journal collection policy, set and read.
struct ZtCollectJournalPolicy {
  DWORD collectJrnPol = 0;
};
struct SS_CMD_SET_COLLECT_JRN_POL : ZtCollectJournalPolicy {};
struct SS_OUT_GET_COLLECT_JRN_POL : ZtCollectJournalPolicy {};

ZT_MEMBERLESS_RECORD(SS_CMD_GET_COLLECT_JRN_POL);

// Changes the server's event list.
struct SS_CMD_MODIFY_EVENTS_LIST {
  TSSEventsOperationTo operationTo;
  TSSComponent source{1};
};

// Counts the events of a target, or only its new ones.
struct SS_CMD_GET_EVENTS_COUNT {
  TSSEventsOperationTo operationTo;
  BOOL getOnlyNew = 1;
};

struct SS_OUT_GET_EVENTS_COUNT {
  DWORD eventsCount = 0;
};

// The events found, in the replies to the three event requests.
struct ZtEventsReply {
  ZtListZtNew<TSSEventListItem> eventsList;
};

// The NSD events of one domain node within a time range.
struct SS_CMD_GET_NSD_EVENTS {
  ZtDmnNodeInfo node;
  TSSOperationPeriod period{4};
  TZtLockDateTime dtFrom{};
  TZtLockDateTime dtTo{};
};
struct SS_OUT_GET_NSD_EVENTS : ZtEventsReply {};

// The events of one client, or only its new ones.
struct SS_CMD_GET_EVENTS {
  ZTUString clientName;
  BOOL getOnlyNew = 1;
};

struct SS_OUT_GET_EVENTS : ZtEventsReply {};

// The events of a target by period. This period is a plain number, declared apart from the
// NSD request's, so the two travel under different member keys.
struct SS_CMD_GET_EVENTS_PERIOD {
  DWORD period = 0;
  TSSEventsOperationTo operationTo;
};
struct SS_OUT_GET_EVENTS_PERIOD : ZtEventsReply {};

struct SS_OUT_GET_INSPECT_OBJS {
  ZtServerSiemInspectObjList inspectObjList;
};

struct SS_CMD_SET_INSPECT_OBJS {
  TSSComponent source{1};
  ZtServerSiemInspectObjList inspectObjList;
};

static_assert(sizeof(ZtComponentRequest) == 4 && sizeof(ZtCollectJournalPolicy) == 4);

ZT_RECORD_TYPE(SS_CMD_GET_SERVER_SIEM_PARAMS);
ZT_RECORD_TYPE(SS_OUT_GET_SERVER_SIEM_PARAMS);
ZT_RECORD_TYPE(SS_CMD_SET_SERVER_SIEM_PARAMS);
ZT_RECORD_TYPE(SS_CMD_GET_SIEM_DMN_NODE_PARAMS);
ZT_RECORD_TYPE(SS_OUT_GET_SIEM_DMN_NODE_PARAMS);
ZT_RECORD_TYPE(SS_CMD_SET_SIEM_DMN_NODE_PARAMS);
ZT_RECORD_TYPE(SS_CMD_SET_DB_CONNECT_PARAMS);
ZT_RECORD_TYPE(SS_CMD_OUT_SET_DB_CONNECT_PARAMS);
ZT_RECORD_TYPE(SS_CMD_OUT_GET_DB_CONNECT_PARAMS);
ZT_RECORD_TYPE(SS_CMD_OUT_GET_DB_FILLING);
ZT_RECORD_TYPE(SS_CMD_SET_COLLECT_JRN_POL);
ZT_RECORD_TYPE(SS_OUT_GET_COLLECT_JRN_POL);
ZT_RECORD_TYPE(SS_CMD_MODIFY_EVENTS_LIST);
ZT_RECORD_TYPE(SS_CMD_GET_EVENTS_COUNT);
ZT_RECORD_TYPE(SS_OUT_GET_EVENTS_COUNT);
ZT_RECORD_TYPE(SS_CMD_GET_NSD_EVENTS);
ZT_RECORD_TYPE(SS_OUT_GET_NSD_EVENTS);
ZT_RECORD_TYPE(SS_CMD_GET_EVENTS);
ZT_RECORD_TYPE(SS_OUT_GET_EVENTS);
ZT_RECORD_TYPE(SS_CMD_GET_EVENTS_PERIOD);
ZT_RECORD_TYPE(SS_OUT_GET_EVENTS_PERIOD);
ZT_RECORD_TYPE(SS_CMD_GET_INSPECT_OBJS);
ZT_RECORD_TYPE(SS_OUT_GET_INSPECT_OBJS);
ZT_RECORD_TYPE(SS_CMD_SET_INSPECT_OBJS);

// Registers this file's record types in declaration order.
void RegisterSiemCommandRecords(TypeRegistry& registry);

}  // namespace zt
