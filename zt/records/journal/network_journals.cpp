// Network and IPS journal records.
#include "zt/records/journal/network_journals.h"

#include "zt/serializer/members/builder.h"

// Describes five journal records about network traffic and intrusion prevention to the serializer
// and registers them. They share a common start: cmnFld from the base record, then the user, the
// process path and the process number, with the event's own members after that. Addresses come in
// two forms: the packet record carries opaque 20-byte blocks, while the connection and traffic
// records carry 28-byte socket addresses that hold family and port as well.
ZT_JOURNAL_SHARED_INSTANCES(zt::TZTPacketsJournalRecSerial);
ZT_JOURNAL_SHARED_INSTANCES(zt::TZTConnectJournalRecSerial);
ZT_JOURNAL_SHARED_INSTANCES(zt::TZTIPSOSEventJournalRecSerial);
ZT_JOURNAL_SHARED_INSTANCES(zt::TZTIPSTrafficJournalRecSerial);
ZT_JOURNAL_SHARED_INSTANCES(zt::TZTIPSApplCtrlJournalRecSerial);

ZT_DESCRIBE(zt::TZTPacketsJournalRecSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(processName, "ZTUPath");
  ZT_MEMBER(processID, "__int64");
  ZT_MEMBER(DnsName, "ZTUString");
  ZT_MEMBER(LocalAddress, "TZTPackageJournalAddress");
  ZT_MEMBER(RemoteAddress, "TZTPackageJournalAddress");
  // The ports are separate members because the address blocks above are never looked into, so a
  // port could not be read from them.
  ZT_MEMBER(usLocalPort, "USHORT");
  ZT_MEMBER(usRemotePort, "USHORT");
  ZT_MEMBER(LatestProtocolID, "int");
  ZT_MEMBER(Direction, "int");
  ZT_MEMBER(Length, "int");
  ZT_MEMBER(RuleID, "DWORD");
  ZT_MEMBER(RuleCaption, "ZTUString");
  ZT_MEMBER(Permit, "bool");
  // An array of kProtocolSlots elements described by its element type: 8 slots of 124 bytes, 992
  // bytes in all. The record has no member that counts the slots in use.
  ZT_MEMBER(ProtsInfo, "TZTPacketsJournalProtInfo");
}

ZT_DESCRIBE(zt::TZTConnectJournalRecSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(processName, "ZTUPath");
  ZT_MEMBER(processID, "__int64");
  ZT_MEMBER(EventOnConnect, "TZtEventOnConnectionJrn");
  ZT_MEMBER(DnsName, "ZTUString");
  ZT_MEMBER(Protocol, "DWORD");
  // Declared as USHORT and described as ADDRESS_FAMILY, both 16 bits wide. The family also stands
  // inside each SOCKADDR_INET below, so code that fills the record must keep them in step.
  ZT_MEMBER(si_family, "ADDRESS_FAMILY");
  ZT_MEMBER(LocalAddress, "SOCKADDR_INET");
  ZT_MEMBER(RemoteAddress, "SOCKADDR_INET");
  ZT_MEMBER(llInDataLen, "long long");
  ZT_MEMBER(llOutDataLen, "long long");
  ZT_MEMBER(RuleID, "DWORD");
  ZT_MEMBER(RuleCaption, "ZTUString");
  ZT_MEMBER(Permit, "bool");
}

ZT_DESCRIBE(zt::TZTIPSOSEventJournalRecSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(processName, "ZTUPath");
  ZT_MEMBER(processID, "__int64");
  ZT_MEMBER(iAlarmLevel, "BYTE");
  ZT_MEMBER(dwEventType, "DWORD");
  ZT_MEMBER(IdDataSource, "ZTUString");
  ZT_MEMBER(dwEventID, "DWORD");
  // An absent protocol becomes 0xFFFF, the constructed value, so it stays distinct from protocol
  // 0.
  ZT_MEMBER(Protocol, "TZTIPSJournalProtocol", 0xFFFF);
  ZT_MEMBER(TaskCategory, "ZTUString");
  ZT_MEMBER(dwSignatureNumber, "DWORD");
  ZT_MEMBER(Info, "ZTUString");
  ZT_MEMBER(Comment, "ZTUString");
}

ZT_DESCRIBE(zt::TZTIPSTrafficJournalRecSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(processName, "ZTUPath");
  ZT_MEMBER(processID, "__int64");
  ZT_MEMBER(AlarmLevel, "BYTE");
  // Only ruleAction has 0xFFFF as its unset value; the Protocol member after it is constructed as
  // 0, so a test for unset cannot be shared between the two.
  ZT_MEMBER(ruleAction, "ZtRuleAction", 0xFFFF);
  ZT_MEMBER(Protocol, "ZtRuleProts");
  // ADDR_INET is an alias of SOCKADDR_INET, so these have the same C++ type as the connection
  // record's addresses and differ only in the described name.
  ZT_MEMBER(SourceAddress, "ADDR_INET");
  ZT_MEMBER(DestAddress, "ADDR_INET");
  ZT_MEMBER(dwSignatureNumber, "DWORD");
  ZT_MEMBER(Info, "ZTUString");
  ZT_MEMBER(Comment, "ZTUString");
  ZT_MEMBER(DnsName, "ZTUString");
}

ZT_DESCRIBE(zt::TZTIPSApplCtrlJournalRecSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(processName, "ZTUPath");
  ZT_MEMBER(processID, "__int64");
  // The enumeration lives in the APP_CONTROL namespace, and the described name keeps that
  // qualifier.
  ZT_MEMBER(TypeOfAttack, "APP_CONTROL::Type", 0xFFFF);
  ZT_MEMBER(Comment, "ZTUString");
  ZT_MEMBER(RuleID, "DWORD");
  ZT_MEMBER(RuleCaption, "ZTUString");
  ZT_MEMBER(Permit, "bool");
}

namespace zt {

// A new record needs both a description above and an entry in this list; the list follows the
// order in which the header declares the types.
void RegisterNetworkJournalRecords(TypeRegistry& registry) {
  RegisterRecords<TZTPacketsJournalRecSerial, TZTConnectJournalRecSerial,
                  TZTIPSOSEventJournalRecSerial, TZTIPSTrafficJournalRecSerial,
                  TZTIPSApplCtrlJournalRecSerial>(registry);
}

}  // namespace zt
