// SIEM, journal-database and event commands: member descriptions.
#include "zt/records/server/siem_commands.h"

#include "zt/serializer/members/builder.h"

// Describes the requests and replies for SIEM settings, the journal database, the collection
// policy, events and inspected objects, and registers them all in one call. Records that derive
// from a common base in the header share one member list here, so a change to the base and its
// list reaches each of them. A third argument to ZT_MEMBER states a default and matches the
// initialiser of the struct's field.
ZT_SHARED_MEMBERS(ComponentRequest) { ZT_MEMBER(source, "TSSComponent", 1); }
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_SERVER_SIEM_PARAMS, ComponentRequest);
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_INSPECT_OBJS, ComponentRequest);

ZT_DESCRIBE(zt::SS_OUT_GET_SERVER_SIEM_PARAMS) { ZT_MEMBER(siemParams, "ZtServerSiemParams"); }

ZT_DESCRIBE(zt::SS_CMD_SET_SERVER_SIEM_PARAMS) {
  // This struct declares source itself instead of deriving from ZtComponentRequest, so the default
  // 1 is repeated and must be kept equal to the one in the shared list.
  ZT_MEMBER(source, "TSSComponent", 1);
  ZT_MEMBER(siemParams, "ZtServerSiemParams");
}

ZT_DESCRIBE(zt::SS_CMD_GET_SIEM_DMN_NODE_PARAMS) { ZT_MEMBER(nodeInfo, "ZtDmnNodeInfo"); }

ZT_DESCRIBE(zt::SS_OUT_GET_SIEM_DMN_NODE_PARAMS) { ZT_MEMBER(siemParams, "ZtNsdSiemDmnNodeData"); }

ZT_DESCRIBE(zt::SS_CMD_SET_SIEM_DMN_NODE_PARAMS) {
  ZT_MEMBER(nodeInfo, "ZtDmnNodeInfo");
  ZT_MEMBER(siemParams, "ZtNsdSiemDmnNodeData");
}

// The request that sets the connection and the reply that reads it back carry the same structure,
// so connection parameters have one description in both directions.
ZT_SHARED_MEMBERS(JournalDBConnection) {
  ZT_MEMBER(ssDBConnectParams, "TSSJournalDBConnectParams");
}
ZT_DESCRIBE_WITH(zt::SS_CMD_SET_DB_CONNECT_PARAMS, JournalDBConnection);
ZT_DESCRIBE_WITH(zt::SS_CMD_OUT_GET_DB_CONNECT_PARAMS, JournalDBConnection);

// The reply to setting the connection returns only text, not the parameters; the reply for the
// database filling carries a message of the same name beside its data.
ZT_DESCRIBE(zt::SS_CMD_OUT_SET_DB_CONNECT_PARAMS) { ZT_MEMBER(ErrorMessage, "ZTUString"); }

ZT_DESCRIBE(zt::SS_CMD_OUT_GET_DB_FILLING) {
  ZT_MEMBER(ssJournalDBFilling, "TSSJournalDBFilling");
  ZT_MEMBER(ErrorMessage, "ZTUString");
}

ZT_SHARED_MEMBERS(CollectJournalPolicy) { ZT_MEMBER(collectJrnPol, "DWORD"); }
ZT_DESCRIBE_WITH(zt::SS_CMD_SET_COLLECT_JRN_POL, CollectJournalPolicy);
ZT_DESCRIBE_WITH(zt::SS_OUT_GET_COLLECT_JRN_POL, CollectJournalPolicy);

ZT_DESCRIBE(zt::SS_CMD_MODIFY_EVENTS_LIST) {
  ZT_MEMBER(operationTo, "TSSEventsOperationTo");
  ZT_MEMBER(source, "TSSComponent", 1);
}

ZT_DESCRIBE(zt::SS_CMD_GET_EVENTS_COUNT) {
  ZT_MEMBER(operationTo, "TSSEventsOperationTo");
  // A request left at its default counts only new events; the sender has to put 0 here to count
  // them all.
  ZT_MEMBER(getOnlyNew, "BOOL", 1);
}

ZT_DESCRIBE(zt::SS_OUT_GET_EVENTS_COUNT) { ZT_MEMBER(eventsCount, "DWORD"); }

// Shared by the NSD, client and period replies, so whoever reads the events handles one list type
// whichever request was sent.
ZT_SHARED_MEMBERS(EventsReply) { ZT_MEMBER(eventsList, "ZtListZtNew<TSSEventListItem>"); }

ZT_DESCRIBE(zt::SS_CMD_GET_NSD_EVENTS) {
  ZT_MEMBER(node, "ZtDmnNodeInfo");
  // The default 4 matches period{4} in the struct, while dtFrom and dtTo start zeroed; a sender
  // who wants a particular range has to fill in both times.
  ZT_MEMBER(period, "TSSOperationPeriod", 4);
  ZT_MEMBER(dtFrom, "TZtLockDateTime");
  ZT_MEMBER(dtTo, "TZtLockDateTime");
}
ZT_DESCRIBE_WITH(zt::SS_OUT_GET_NSD_EVENTS, EventsReply);

ZT_DESCRIBE(zt::SS_CMD_GET_EVENTS) {
  ZT_MEMBER(clientName, "ZTUString");
  ZT_MEMBER(getOnlyNew, "BOOL", 1);
}
ZT_DESCRIBE_WITH(zt::SS_OUT_GET_EVENTS, EventsReply);

ZT_DESCRIBE(zt::SS_CMD_GET_EVENTS_PERIOD) {
  // Has no default argument because the struct starts at 0, not at 4 as in the NSD request. The
  // type name is part of what keeps the two apart, so it must stay "DWORD" even though the members
  // share a name.
  ZT_MEMBER(period, "DWORD");
  ZT_MEMBER(operationTo, "TSSEventsOperationTo");
}
ZT_DESCRIBE_WITH(zt::SS_OUT_GET_EVENTS_PERIOD, EventsReply);

ZT_DESCRIBE(zt::SS_OUT_GET_INSPECT_OBJS) {
  ZT_MEMBER(inspectObjList, "ZtServerSiemInspectObjList");
}

ZT_DESCRIBE(zt::SS_CMD_SET_INSPECT_OBJS) {
  ZT_MEMBER(source, "TSSComponent", 1);
  ZT_MEMBER(inspectObjList, "ZtServerSiemInspectObjList");
}

namespace zt {

// Three requests in this list have no description above, since the header declares them
// memberless: those that read the connection parameters, the database filling and the collection
// policy.
void RegisterSiemCommandRecords(TypeRegistry& registry) {
  RegisterRecords<SS_CMD_GET_SERVER_SIEM_PARAMS, SS_OUT_GET_SERVER_SIEM_PARAMS,
                  SS_CMD_SET_SERVER_SIEM_PARAMS, SS_CMD_GET_SIEM_DMN_NODE_PARAMS,
                  SS_OUT_GET_SIEM_DMN_NODE_PARAMS, SS_CMD_SET_SIEM_DMN_NODE_PARAMS,
                  SS_CMD_SET_DB_CONNECT_PARAMS, SS_CMD_OUT_SET_DB_CONNECT_PARAMS,
                  SS_CMD_GET_DB_CONNECT_PARAMS, SS_CMD_OUT_GET_DB_CONNECT_PARAMS,
                  SS_CMD_GET_DB_FILLING, SS_CMD_OUT_GET_DB_FILLING, SS_CMD_SET_COLLECT_JRN_POL,
                  SS_CMD_GET_COLLECT_JRN_POL, SS_OUT_GET_COLLECT_JRN_POL, SS_CMD_MODIFY_EVENTS_LIST,
                  SS_CMD_GET_EVENTS_COUNT, SS_OUT_GET_EVENTS_COUNT, SS_CMD_GET_NSD_EVENTS,
                  SS_OUT_GET_NSD_EVENTS, SS_CMD_GET_EVENTS, SS_OUT_GET_EVENTS,
                  SS_CMD_GET_EVENTS_PERIOD, SS_OUT_GET_EVENTS_PERIOD, SS_CMD_GET_INSPECT_OBJS,
                  SS_OUT_GET_INSPECT_OBJS, SS_CMD_SET_INSPECT_OBJS>(registry);
}

}  // namespace zt
