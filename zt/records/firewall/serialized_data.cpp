// Named blobs of serialized data, named events and service messages: member descriptions.
#include "zt/records/firewall/serialized_data.h"

#include "zt/serializer/members/builder.h"

// Describes the blob, named-event and service messages to the serializer and registers them. A
// blob is addressed by path and type together, so the store and fetch requests share those two
// members, and the fetched bytes come back in a record of their own. Many of the other records are
// bare requests whose meaning lies in their type alone.
ZT_DESCRIBE(zt::CTL_SET_ZT_SERIALIZED_DATA) {
  ZT_MEMBER(m_path, "ZTUString");
  ZT_MEMBER(m_type, "SettingsType");
  ZT_MEMBER(m_BinaryData, "ZtBinaryArray");
}

ZT_DESCRIBE(zt::CTL_GET_ZT_SERIALIZED_DATA) {
  ZT_MEMBER(m_path, "ZTUString");
  ZT_MEMBER(m_type, "SettingsType");
}

// A record without members still gets a description; the cast only marks the unused parameter as
// used, which avoids a compiler warning.
ZT_DESCRIBE(zt::CTL_IPS_RESET_UPDATE_PARAM_DEFAULT) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_SET_ZT_NAMED_EVENT) { ZT_MEMBER(m_name, "ZTUString"); }
ZT_DESCRIBE(zt::CTL_RESET_ZT_NAMED_EVENT) { ZT_MEMBER(m_name, "ZTUString"); }
// A message that lacks the flag reads as an attempt under way, the same as a newly constructed
// one.
ZT_DESCRIBE(zt::CTL_SET_USERLOGIN_ATTEMPT) { ZT_MEMBER(m_bLoginAttempt, "bool", 1); }
ZT_DESCRIBE(zt::CTL_GET_ZT_SDZ_DATETIME) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_OUT_ZT_SDZ_DATETIME) { ZT_MEMBER(m_ztDateTime, "TZtLockDateTime"); }

ZT_DESCRIBE(zt::CTL_FW_ADD_LOG_EVENT_POLICE_JOURNAL) {
  ZT_MEMBER(param, "DWORD");
  // The same constant initialises the struct member, so an absent action and a new record both
  // give 0xC4, that is 196. Change both places together.
  ZT_MEMBER(action, "TZtChangePolicyJrnEvent", zt::kPolicyJrnEventDefault);
  ZT_MEMBER(evnt, "NTSTATUS");
  ZT_MEMBER(comment, "ZTUString");
}

ZT_DESCRIBE(zt::CTL_OUT_ZT_NAMED_EVENT) { ZT_MEMBER(PrevState, "bool"); }
ZT_DESCRIBE(zt::CTL_FW_SET_VCENTER_ROLE) { ZT_MEMBER(vCenterRole, "bool"); }
ZT_DESCRIBE(zt::CTL_GET_FW_IPS_CHANGES) { (void)zt_record; }

// Each flag takes one byte, nine in all, with FwIpsStopService at offset 8.
ZT_DESCRIBE(zt::CTL_OUT_GET_FW_IPS_CHANGES) {
  ZT_MEMBER(IpsUpdateSettings, "bool");
  ZT_MEMBER(IpsUpdateStart, "bool");
  ZT_MEMBER(IpsWinLogSignatures, "bool");
  ZT_MEMBER(IpsTrafficSignatures, "bool");
  ZT_MEMBER(IpsOnOff, "bool");
  ZT_MEMBER(FwFilterSettings, "bool");
  ZT_MEMBER(FwFilterOnOff, "bool");
  ZT_MEMBER(FwOnOff, "bool");
  ZT_MEMBER(FwIpsStopService, "bool");
}

ZT_DESCRIBE(zt::CTL_STOP_GET_FW_IPS_CHANGES) { ZT_MEMBER(threadId, "DWORD"); }
ZT_DESCRIBE(zt::CTL_SET_IPS_DLL_PROCESS_ATTACH) { (void)zt_record; }
// SOCKADDR_INET is a union of the IPv4 and IPv6 socket addresses, 28 bytes for either; its family
// field tells which one is held.
ZT_DESCRIBE(zt::CTL_FW_GET_DNS_NAMES) { ZT_MEMBER(addr, "SOCKADDR_INET"); }
ZT_DESCRIBE(zt::CTL_FW_OUT_DNS_NAMES) { ZT_MEMBER(DnsNames, "ZtArray<ZTUString>"); }
ZT_DESCRIBE(zt::CTL_STOP_FW_IPS_SERVICE) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_IS_STOP_FW_IPS_SERVICE_RIGHTS) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_ZT_SERIALIZED_DATA) { ZT_MEMBER(m_BinaryData, "ZtBinaryArray"); }

namespace zt {

void RegisterSerializedDataRecords(TypeRegistry& registry) {
  RegisterRecords<
      CTL_SET_ZT_SERIALIZED_DATA, CTL_GET_ZT_SERIALIZED_DATA, CTL_IPS_RESET_UPDATE_PARAM_DEFAULT,
      CTL_SET_ZT_NAMED_EVENT, CTL_RESET_ZT_NAMED_EVENT, CTL_SET_USERLOGIN_ATTEMPT,
      CTL_GET_ZT_SDZ_DATETIME, CTL_OUT_ZT_SDZ_DATETIME, CTL_FW_ADD_LOG_EVENT_POLICE_JOURNAL,
      CTL_OUT_ZT_NAMED_EVENT, CTL_FW_SET_VCENTER_ROLE, CTL_GET_FW_IPS_CHANGES,
      CTL_OUT_GET_FW_IPS_CHANGES, CTL_STOP_GET_FW_IPS_CHANGES, CTL_SET_IPS_DLL_PROCESS_ATTACH,
      CTL_FW_GET_DNS_NAMES, CTL_FW_OUT_DNS_NAMES, CTL_STOP_FW_IPS_SERVICE,
      CTL_IS_STOP_FW_IPS_SERVICE_RIGHTS, CTL_ZT_SERIALIZED_DATA>(registry);
}

}  // namespace zt
