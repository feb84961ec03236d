// The computer's IP addresses, the firewall's daily schedule, connection-state messages,
// journal-add messages, and the firewall's installation and alternate interception.
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/ptr_list.h"
#include "zt/core/sid.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/journal/network_journals.h"
#include "zt/records/policy/identity.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// One IP address of the computer with its prefix length and adapter.
struct ZtFwIpAddressItem {
  SOCKADDR_INET address{};
  uint32_t OnLinkPrefixLength = 0;
  ZTUString AdapterDescription;
  ZTUString AdapterGUID;
  // Kept with the item and copied with it, never sent.
  uint32_t RuntimeWord = 0;
};

// The computer's IP addresses.
struct ZtFwIpAddressList {
  ZtArray<ZtFwIpAddressItem> IpAddressList;
};

#pragma pack(push, 1)

// A daily time window and the weekdays it applies on; new, it covers the whole of every day.
struct ZtFirewallShedule {
  uint32_t BeginHour = 0;
  uint32_t BeginMin = 0;
  uint32_t EndHour = 24;
  uint32_t EndMin = 0;
  WireBool Monday = 1;
  WireBool Tuesday = 1;
  WireBool Wednesday = 1;
  WireBool Thursday = 1;
  WireBool Friday = 1;
  WireBool Saturday = 1;
  WireBool Sunday = 1;
};

// Allows (1) or blocks (0) one live connection, named by its endpoints, protocol and process.
struct CTLS_Change_NetworkConnections_State {
  SOCKADDR_INET localAddress{};
  SOCKADDR_INET remoteAddress{};
  WireBool bIsTcp = 0;
  uint32_t bAllow = 1;
  HANDLE32 Pid = 0;
};

// Asks which process and user own the connection of a local endpoint and protocol.
struct CTLS_GetConnectionParam {
  SOCKADDR_INET locAddr{};
  WireBool isTcp = 0;
};

// The firewall's installation status: 0 for success.
struct CTL_FW_INSTALL_OUT {
  NTSTATUS errCode = 0;
};

// Switches the firewall's alternate interception on (non-zero) or off.
struct CTL_FW_ALTERNATEINTERCEPT {
  BOOL enable = 0;
};

#pragma pack(pop)

static_assert(sizeof(ZtFirewallShedule) == 23 && offsetof(ZtFirewallShedule, Monday) == 16 &&
              offsetof(ZtFirewallShedule, Sunday) == 22);
static_assert(sizeof(CTLS_Change_NetworkConnections_State) == 65 &&
              offsetof(CTLS_Change_NetworkConnections_State, bIsTcp) == 56 &&
              offsetof(CTLS_Change_NetworkConnections_State, bAllow) == 57 &&
              offsetof(CTLS_Change_NetworkConnections_State, Pid) == 61);
static_assert(sizeof(CTLS_GetConnectionParam) == 29 &&
              offsetof(CTLS_GetConnectionParam, isTcp) == 28);
static_assert(sizeof(CTL_FW_INSTALL_OUT) == 4 && sizeof(CTL_FW_ALTERNATEINTERCEPT) == 4);

// Asks for the computer's IP addresses (answered with ZtFwIpAddressList).
struct CTLS_GET_IP_Address_List {};
// Asks for the live network connections.
struct CTLS_GET_NetworkConnections_List {};

// The process and user that own a connection.
struct CTLS_ConnectionParam {
  uint32_t procId = 0;
  ZTUString procName;
  LUID userLuid{};
  ZTUString userName;
  uint32_t userMandat = 0;  // the user's mandatory level
  TZtSIDList sidList;
  ZtStringList sidNameList;
  TZtSessionID sessionId;
};

// Messages that hand one journal record over to be added to its journal.
struct CTL_ADD_RECORD_IPS_OS_EVENT_JRN {
  TZTIPSOSEventJournalRecSerial IPSOSEventRec;
};
struct CTL_ADD_RECORD_IPS_TRAFFIC_JRN {
  TZTIPSTrafficJournalRecSerial IPSTrafficRec;
};
// The firewall traffic journal takes the IPS traffic record.
struct CTL_ADD_RECORD_FW_TRAFFIC_JRN {
  TZTIPSTrafficJournalRecSerial IPSTrafficRec;
};
struct CTL_ADD_RECORD_IPS_APPL_CTRL_JRN {
  TZTIPSApplCtrlJournalRecSerial IPSApplCtrlRec;
};

// Asks for the firewall's installation (answered with CTL_FW_INSTALL_OUT).
struct CTL_FW_INSTALL {};

ZT_RECORD_TYPE(ZtFwIpAddressItem);
ZT_RECORD_TYPE(ZtFwIpAddressList);
ZT_RECORD_TYPE(ZtFirewallShedule);
ZT_RECORD_TYPE(CTLS_GET_IP_Address_List);
ZT_RECORD_TYPE(CTLS_GET_NetworkConnections_List);
ZT_RECORD_TYPE(CTLS_Change_NetworkConnections_State);
ZT_RECORD_TYPE(CTLS_GetConnectionParam);
ZT_RECORD_TYPE(CTLS_ConnectionParam);
ZT_RECORD_TYPE(CTL_ADD_RECORD_IPS_OS_EVENT_JRN);
ZT_RECORD_TYPE(CTL_ADD_RECORD_IPS_TRAFFIC_JRN);
ZT_RECORD_TYPE(CTL_ADD_RECORD_FW_TRAFFIC_JRN);
ZT_RECORD_TYPE(CTL_ADD_RECORD_IPS_APPL_CTRL_JRN);
ZT_RECORD_TYPE(CTL_FW_INSTALL);
ZT_RECORD_TYPE(CTL_FW_INSTALL_OUT);
ZT_RECORD_TYPE(CTL_FW_ALTERNATEINTERCEPT);

// Registers this file's record types in declaration order.
void RegisterConnectionMessageRecords(TypeRegistry& registry);

}  // namespace zt
