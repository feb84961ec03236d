// Live network connections and their list, the packet and connection-attempt information
// that goes into the network journals, and the replies that page through those journals.
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/heap.h"
#include "zt/core/linked_list.h"
#include "zt/core/ptr_list.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/firewall/traffic_records.h"
#include "zt/records/journal/network_journals.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// One-byte enumeration of connection directions. Only its numbers travel.
enum class ConnectionDir : uint8_t {};

// Objects of the process that fills a connection record, held only to be shared and
// released: nothing here makes or reads one.
struct ZtProcArgs : Referenceable {};
struct ZtProcessData : Referenceable {};
struct NatTranslateData : Referenceable {};
struct TZtSession : Referenceable {};

// The information about one connection attempt that goes into a connection-journal record.
// Shared through TPtr.
struct ZtConnectAttemptJrnInfo : Referenceable {
  DWORD MandatLevel = 0;
  ZTUString userName;
  TZtEventOnConnectionJrn EventOnConnect{};
  ZTUString DnsName;
  ZTUString processName;
  int64_t processID = 0;
  DWORD Protocol = 0;
  USHORT si_family = 0;
  SOCKADDR_INET LocalAddress{};
  SOCKADDR_INET RemoteAddress{};
  int64_t llInDataLen = 0;
  int64_t llOutDataLen = 0;
  DWORD RuleID = 0;
  ZTUString RuleCaption;
  WireBool Permit = 0;
};

// One live network connection of a process as the firewall sees it: a node of one
// connection list at a time, and shared through TPtr besides. Only the registered members
// travel; the rest is the filling process's own, copied with the record and never sent.
//
// A new record is unlinked with a count of 0, `dwRID` 0xFFFFFFFE, `btRuntime2` 2, and every
// other field zero, empty or null. The registered defaults differ: `bAllow` 1, `bIsTcp` 1,
// `ConDirection` 2. Assignment copies every field, sharing the pointees, and leaves the
// target's links and count alone. Destruction releases the pointers and the rule cache and
// takes the record out of its list.
struct ZtNetConnectionRec : list_node<ZtNetConnectionRec, 0>, Referenceable {
  static constexpr DWORD kNoRule = 0xFFFFFFFE;

  ZTUString ProcName;
  ZTUString ProcArgsStr;
  ZTUString DnsName;
  HANDLE32 Pid = 0;
  LUID luid{};
  uint64_t hLoc = 0;
  uint64_t hRem = 0;
  int64_t llIngoing = 0;
  int64_t llOutgoing = 0;
  DWORD bAllow = 0;
  WireBool bIsTcp = 0;
  SOCKADDR_INET LocalAddress{};
  SOCKADDR_INET RemoteAddress{};
  LARGE_INTEGER liTimeStamp{};
  ConnectionDir ConDirection{};
  DWORD dwRID = kNoRule;
  int16_t Permit = 0;

  // Never serialized.
  TPtr<ZtProcArgs> pProcArgs;
  TPtr<ZtConnectAttemptJrnInfo> pConnectAttempt;
  DWORD dwRuntime1 = 0;
  DWORD dwRuntime2 = 0;
  CTPtr<TZtSession> pSession;
  DWORD dwRuntime3 = 0;
  DWORD dwRuntime4 = 0;
  DWORD dwRuntime5 = 0;
  TPtr<ZtProcessData> pProcessData;
  uint8_t btRuntime1 = 0;
  ZtArray<ZtFwRuleCacheItem> RuleCache;
  TPtr<NatTranslateData> pNatData;
  uint8_t btRuntime2 = 2;
  DWORD dwRuntime6 = 0;
  uint8_t btRuntime3 = 0;
  DWORD dwRuntime7 = 0;
  DWORD dwRuntime8 = 0;
  DWORD dwRuntime9 = 0;
  DWORD dwRuntime10 = 0;

  ZtNetConnectionRec() noexcept = default;
  ZtNetConnectionRec(const ZtNetConnectionRec&) noexcept = default;
  ZtNetConnectionRec& operator=(const ZtNetConnectionRec&) noexcept = default;
  ~ZtNetConnectionRec() override = default;
};

// The information about one packet that goes into a packet-journal record.
struct ZtPacketJrnInfo {
  static constexpr int kProtocolSlots = 8;

  ZTUString userName;
  TZTPackageJournalAddress LocalAddress;
  TZTPackageJournalAddress RemoteAddress;
  ZTUString DnsName;
  ZTUString ProcName;
  HANDLE32 Pid = 0;
  int32_t LatestProtocolID = -1;
  int32_t Direction = 0;
  TZTPacketsJournalProtInfo ProtInfo[kProtocolSlots];
  DWORD MandatLevel = 0;
  int32_t Length = 0;
  DWORD RuleID = 0;
  ZTUString RuleCaption;
  WireBool Permit = 0;
};

// Pages of journal records, shared with whoever holds them.
struct CTL_OUT_CONNECTS_PACKETS_JRN_RECORDS {
  ZtListZtNew<TPtr<TZTConnectJournalRecSerial>> recordsList;
};
struct CTL_OUT_PACKETS_JRN_RECORDS {
  ZtListZtNew<TPtr<TZTPacketsJournalRecSerial>> recordsList;
};
struct CTL_OUT_IPS_OS_EVENT_JRN_RECORDS {
  ZtListZtNew<TPtr<TZTIPSOSEventJournalRecSerial>> recordsList;
};
struct CTL_OUT_IPS_TRAFFIC_JRN_RECORDS {
  ZtListZtNew<TPtr<TZTIPSTrafficJournalRecSerial>> recordsList;
};
struct CTL_OUT_IPS_APPL_CTRL_JRN_RECORDS {
  ZtListZtNew<TPtr<TZTIPSApplCtrlJournalRecSerial>> recordsList;
};

// Live connections. The list owns its records: destroying it, or applying its default,
// deletes them.
struct ZtNetConnectionList {
  linked_list<ZtNetConnectionRec, 0> connectionList;
};

// Asks for the firewall's protocol data.
struct CTL_FW_GET_PROTOCOLS_DATA {};

ZT_RECORD_TYPE(ZtNetConnectionRec);
ZT_RECORD_TYPE(ZtPacketJrnInfo);
ZT_RECORD_TYPE(ZtConnectAttemptJrnInfo);
ZT_RECORD_TYPE(CTL_OUT_CONNECTS_PACKETS_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_OUT_PACKETS_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_OUT_IPS_OS_EVENT_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_OUT_IPS_TRAFFIC_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_OUT_IPS_APPL_CTRL_JRN_RECORDS);
ZT_RECORD_TYPE(ZtNetConnectionList);
ZT_RECORD_TYPE(CTL_FW_GET_PROTOCOLS_DATA);

// Registers this file's record types in declaration order.
void RegisterLiveConnectionRecords(TypeRegistry& registry);

}  // namespace zt
