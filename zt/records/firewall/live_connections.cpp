// Live network connections and their list, the packet and connection-attempt information
// that goes into the network journals, and the replies that page through those journals.
#include "zt/records/firewall/live_connections.h"

#include "zt/serializer/members/builder.h"

ZT_SHARED_POINTER_INSTANCE(TPtr<zt::ZtProcArgs>);
ZT_SHARED_POINTER_INSTANCE(TPtr<zt::ZtConnectAttemptJrnInfo>);
ZT_SHARED_POINTER_INSTANCE(CTPtr<zt::TZtSession>);
ZT_SHARED_POINTER_INSTANCE(TPtr<zt::ZtProcessData>);
ZT_SHARED_POINTER_INSTANCE(TPtr<zt::NatTranslateData>);

// The list and reference-count bases are neither registered nor carried.
ZT_DESCRIBE(zt::ZtNetConnectionRec) {
  ZT_MEMBER(ProcName, "ZTUString");
  ZT_MEMBER(ProcArgsStr, "ZTUString");
  ZT_MEMBER(DnsName, "ZTUString");
  ZT_MEMBER(Pid, "HANDLE");
  ZT_MEMBER(luid, "LUID");
  ZT_MEMBER(hLoc, "UINT64");
  ZT_MEMBER(hRem, "UINT64");
  ZT_MEMBER(llIngoing, "long long");
  ZT_MEMBER(llOutgoing, "long long");
  ZT_MEMBER(bAllow, "DWORD", 1);
  ZT_MEMBER(bIsTcp, "bool", 1);
  ZT_MEMBER(LocalAddress, "SOCKADDR_INET");
  ZT_MEMBER(RemoteAddress, "SOCKADDR_INET");
  ZT_MEMBER(liTimeStamp, "LARGE_INTEGER");
  ZT_MEMBER(ConDirection, "ConnectionDir", 2);
  ZT_MEMBER(dwRID, "DWORD", zt::ZtNetConnectionRec::kNoRule);
  ZT_MEMBER(Permit, "short");
}

ZT_DESCRIBE(zt::ZtPacketJrnInfo) {
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(LocalAddress, "TZTPackageJournalAddress");
  ZT_MEMBER(RemoteAddress, "TZTPackageJournalAddress");
  ZT_MEMBER(DnsName, "ZTUString");
  ZT_MEMBER(ProcName, "ZTUString");
  ZT_MEMBER(Pid, "HANDLE");
  ZT_MEMBER(LatestProtocolID, "int", -1);
  ZT_MEMBER(Direction, "int");
  ZT_MEMBER(ProtInfo, "TZTPacketsJournalProtInfo");
  ZT_MEMBER(MandatLevel, "DWORD");
  ZT_MEMBER(Length, "int");
  ZT_MEMBER(RuleID, "DWORD");
  ZT_MEMBER(RuleCaption, "ZTUString");
  ZT_MEMBER(Permit, "bool");
}

// The reference-counted base is neither registered nor carried.
ZT_DESCRIBE(zt::ZtConnectAttemptJrnInfo) {
  ZT_MEMBER(MandatLevel, "DWORD");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(EventOnConnect, "TZtEventOnConnectionJrn");
  ZT_MEMBER(DnsName, "ZTUString");
  ZT_MEMBER(processName, "ZTUString");
  ZT_MEMBER(processID, "__int64");
  ZT_MEMBER(Protocol, "DWORD");
  ZT_MEMBER(si_family, "ADDRESS_FAMILY");
  ZT_MEMBER(LocalAddress, "SOCKADDR_INET");
  ZT_MEMBER(RemoteAddress, "SOCKADDR_INET");
  ZT_MEMBER(llInDataLen, "long long");
  ZT_MEMBER(llOutDataLen, "long long");
  ZT_MEMBER(RuleID, "DWORD");
  ZT_MEMBER(RuleCaption, "ZTUString");
  ZT_MEMBER(Permit, "bool");
}

// The declared types are hashed as written: the IPS lists have blanks inside the brackets.
ZT_DESCRIBE(zt::CTL_OUT_CONNECTS_PACKETS_JRN_RECORDS) {
  ZT_MEMBER(recordsList, "ZtListZtNew<TPtr<TZTConnectJournalRecSerial>>");
}
ZT_DESCRIBE(zt::CTL_OUT_PACKETS_JRN_RECORDS) {
  ZT_MEMBER(recordsList, "ZtListZtNew<TPtr<TZTPacketsJournalRecSerial>>");
}
ZT_DESCRIBE(zt::CTL_OUT_IPS_OS_EVENT_JRN_RECORDS) {
  ZT_MEMBER(recordsList, "ZtListZtNew< TPtr<TZTIPSOSEventJournalRecSerial> >");
}
ZT_DESCRIBE(zt::CTL_OUT_IPS_TRAFFIC_JRN_RECORDS) {
  ZT_MEMBER(recordsList, "ZtListZtNew< TPtr<TZTIPSTrafficJournalRecSerial> >");
}
ZT_DESCRIBE(zt::CTL_OUT_IPS_APPL_CTRL_JRN_RECORDS) {
  ZT_MEMBER(recordsList, "ZtListZtNew< TPtr<TZTIPSApplCtrlJournalRecSerial> >");
}

// The default empties the list: the records it held are deleted.
ZT_DESCRIBE(zt::ZtNetConnectionList) {
  ZT_MEMBER(connectionList, "linked_list<ZtNetConnectionRec>");
}

ZT_DESCRIBE(zt::CTL_FW_GET_PROTOCOLS_DATA) { (void)zt_record; }

namespace zt {

void RegisterLiveConnectionRecords(TypeRegistry& registry) {
  RegisterRecords<ZtNetConnectionRec, ZtPacketJrnInfo, ZtConnectAttemptJrnInfo,
                  CTL_OUT_CONNECTS_PACKETS_JRN_RECORDS, CTL_OUT_PACKETS_JRN_RECORDS,
                  CTL_OUT_IPS_OS_EVENT_JRN_RECORDS, CTL_OUT_IPS_TRAFFIC_JRN_RECORDS,
                  CTL_OUT_IPS_APPL_CTRL_JRN_RECORDS, ZtNetConnectionList,
                  CTL_FW_GET_PROTOCOLS_DATA>(registry);
}

}  // namespace zt
