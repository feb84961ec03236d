// IP address lists, the firewall schedule, connection-state and journal-add messages.
#include "zt/records/firewall/connection_messages.h"

#include "zt/serializer/members/builder.h"

// Describes, member by member, how the address, schedule, connection and journal messages are
// serialized, and registers them. Each description pairs a field with the type text it travels
// under and, where given, a default. Those defaults serve a reset or a stream that lacks the
// member, so they have to agree with the header's initializers. Nothing is serialized by these
// types until RegisterConnectionMessageRecords has been handed a registry.
ZT_ARRAY_INSTANCE(zt::ZtFwIpAddressItem);

// RuntimeWord has no entry here, which is what keeps it out of the stream; adding one would change
// what travels.
ZT_DESCRIBE(zt::ZtFwIpAddressItem) {
  ZT_MEMBER(address, "SOCKADDR_INET");
  ZT_MEMBER(OnLinkPrefixLength, "DWORD");
  ZT_MEMBER(AdapterDescription, "ZTUString");
  ZT_MEMBER(AdapterGUID, "ZTUString");
}

ZT_DESCRIBE(zt::ZtFwIpAddressList) { ZT_MEMBER(IpAddressList, "ZtArray<ZtFwIpAddressItem>"); }

ZT_DESCRIBE(zt::ZtFirewallShedule) {
  ZT_MEMBER(BeginHour, "DWORD");
  ZT_MEMBER(BeginMin, "DWORD");
  // The end is hour 24, minute 0, so an untouched window runs from minute 0 to 24 * 60 = 1440.
  // Without this default a reset would give 0:00 to 0:00.
  ZT_MEMBER(EndHour, "DWORD", 24);
  ZT_MEMBER(EndMin, "DWORD");
  ZT_MEMBER(Monday, "bool", 1);
  ZT_MEMBER(Tuesday, "bool", 1);
  ZT_MEMBER(Wednesday, "bool", 1);
  ZT_MEMBER(Thursday, "bool", 1);
  ZT_MEMBER(Friday, "bool", 1);
  ZT_MEMBER(Saturday, "bool", 1);
  ZT_MEMBER(Sunday, "bool", 1);
}

// An empty record still needs a description; the cast only marks the unused parameter as used.
ZT_DESCRIBE(zt::CTLS_GET_IP_Address_List) { (void)zt_record; }
ZT_DESCRIBE(zt::CTLS_GET_NetworkConnections_List) { (void)zt_record; }

ZT_DESCRIBE(zt::CTLS_Change_NetworkConnections_State) {
  ZT_MEMBER(localAddress, "SOCKADDR_INET");
  ZT_MEMBER(remoteAddress, "SOCKADDR_INET");
  ZT_MEMBER(bIsTcp, "bool");
  // Defaults to allow, so a message that lacks this member does not block the connection.
  ZT_MEMBER(bAllow, "DWORD", 1);
  ZT_MEMBER(Pid, "HANDLE");
}

ZT_DESCRIBE(zt::CTLS_GetConnectionParam) {
  ZT_MEMBER(locAddr, "SOCKADDR_INET");
  ZT_MEMBER(isTcp, "bool");
}

ZT_DESCRIBE(zt::CTLS_ConnectionParam) {
  ZT_MEMBER(procId, "DWORD");
  ZT_MEMBER(procName, "ZTUString");
  ZT_MEMBER(userLuid, "LUID");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(userMandat, "DWORD");
  ZT_MEMBER(sidList, "TZtSIDList");
  ZT_MEMBER(sidNameList, "ZtStringList");
  ZT_MEMBER(sessionId, "TZtSessionID");
}

ZT_DESCRIBE(zt::CTL_ADD_RECORD_IPS_OS_EVENT_JRN) {
  ZT_MEMBER(IPSOSEventRec, "TZTIPSOSEventJournalRecSerial");
}
ZT_DESCRIBE(zt::CTL_ADD_RECORD_IPS_TRAFFIC_JRN) {
  ZT_MEMBER(IPSTrafficRec, "TZTIPSTrafficJournalRecSerial");
}
ZT_DESCRIBE(zt::CTL_ADD_RECORD_FW_TRAFFIC_JRN) {
  ZT_MEMBER(IPSTrafficRec, "TZTIPSTrafficJournalRecSerial");
}
ZT_DESCRIBE(zt::CTL_ADD_RECORD_IPS_APPL_CTRL_JRN) {
  ZT_MEMBER(IPSApplCtrlRec, "TZTIPSApplCtrlJournalRecSerial");
}

ZT_DESCRIBE(zt::CTL_FW_INSTALL) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_FW_INSTALL_OUT) { ZT_MEMBER(errCode, "NTSTATUS"); }
ZT_DESCRIBE(zt::CTL_FW_ALTERNATEINTERCEPT) { ZT_MEMBER(enable, "BOOL"); }

namespace zt {

void RegisterConnectionMessageRecords(TypeRegistry& registry) {
  // Same order as the ZT_RECORD_TYPE lines in the header; a new record needs an entry in both and
  // a description.
  RegisterRecords<ZtFwIpAddressItem, ZtFwIpAddressList, ZtFirewallShedule, CTLS_GET_IP_Address_List,
                  CTLS_GET_NetworkConnections_List, CTLS_Change_NetworkConnections_State,
                  CTLS_GetConnectionParam, CTLS_ConnectionParam, CTL_ADD_RECORD_IPS_OS_EVENT_JRN,
                  CTL_ADD_RECORD_IPS_TRAFFIC_JRN, CTL_ADD_RECORD_FW_TRAFFIC_JRN,
                  CTL_ADD_RECORD_IPS_APPL_CTRL_JRN, CTL_FW_INSTALL, CTL_FW_INSTALL_OUT,
                  CTL_FW_ALTERNATEINTERCEPT>(registry);
}

}  // namespace zt
