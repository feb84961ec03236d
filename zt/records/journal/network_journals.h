// Network and IPS journal records: filtered packets, connections and IPS events.
#pragma once

#include <cstdint>

#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/journal/journal_header.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// Two-byte enumerations of the network journals.
enum class TZtEventOnConnectionJrn : uint16_t {};
enum class TZTIPSJournalProtocol : uint16_t {};
enum class ZtRuleAction : uint16_t {};
enum class ZtRuleProts : uint16_t {};
namespace APP_CONTROL {
enum class Type : uint16_t {};
}  // namespace APP_CONTROL

// An address value with the layout of SOCKADDR_INET.
using ADDR_INET = SOCKADDR_INET;

#pragma pack(push, 1)

// Opaque blocks of the packet record, filled by the components that make them: carried,
// zeroed and copied whole, never looked into.
struct TZTPackageJournalAddress {
  uint8_t bytes[20] = {};
};
struct TZTPacketsJournalProtInfo {
  uint8_t bytes[124] = {};
};

#pragma pack(pop)

static_assert(sizeof(TZTPackageJournalAddress) == 20);
static_assert(sizeof(TZTPacketsJournalProtInfo) == 124);
static_assert(sizeof(ADDR_INET) == 28);

// One filtered network packet.
struct TZTPacketsJournalRecSerial : ZtJournalRecord {
  static constexpr int kProtocolSlots = 8;

  ZTUString userName;
  ZTUPath processName;
  int64_t processID = 0;
  ZTUString DnsName;
  TZTPackageJournalAddress LocalAddress;
  TZTPackageJournalAddress RemoteAddress;
  USHORT usLocalPort = 0;
  USHORT usRemotePort = 0;
  int32_t LatestProtocolID = 0;
  int32_t Direction = 0;
  int32_t Length = 0;
  uint32_t RuleID = 0;
  ZTUString RuleCaption;
  WireBool Permit = 0;
  TZTPacketsJournalProtInfo ProtsInfo[kProtocolSlots];
};

// One network connection.
struct TZTConnectJournalRecSerial : ZtJournalRecord {
  ZTUString userName;
  ZTUPath processName;
  int64_t processID = 0;
  TZtEventOnConnectionJrn EventOnConnect{0};
  ZTUString DnsName;
  uint32_t Protocol = 0;
  USHORT si_family = 0;
  SOCKADDR_INET LocalAddress{};
  SOCKADDR_INET RemoteAddress{};
  int64_t llInDataLen = 0;
  int64_t llOutDataLen = 0;
  uint32_t RuleID = 0;
  ZTUString RuleCaption;
  WireBool Permit = 0;
};

// An IPS event about the operating system.
struct TZTIPSOSEventJournalRecSerial : ZtJournalRecord {
  ZTUString userName;
  ZTUPath processName;
  int64_t processID = 0;
  uint8_t iAlarmLevel = 0;
  uint32_t dwEventType = 0;
  ZTUString IdDataSource;
  uint32_t dwEventID = 0;
  TZTIPSJournalProtocol Protocol{0xFFFF};
  ZTUString TaskCategory;
  uint32_t dwSignatureNumber = 0;
  ZTUString Info;
  ZTUString Comment;
};

// An IPS traffic event; also the record of the firewall traffic journal.
struct TZTIPSTrafficJournalRecSerial : ZtJournalRecord {
  ZTUString userName;
  ZTUPath processName;
  int64_t processID = 0;
  uint8_t AlarmLevel = 0;
  ZtRuleAction ruleAction{0xFFFF};
  ZtRuleProts Protocol{0};
  ADDR_INET SourceAddress{};
  ADDR_INET DestAddress{};
  uint32_t dwSignatureNumber = 0;
  ZTUString Info;
  ZTUString Comment;
  ZTUString DnsName;
};

// An IPS application-control event.
struct TZTIPSApplCtrlJournalRecSerial : ZtJournalRecord {
  ZTUString userName;
  ZTUPath processName;
  int64_t processID = 0;
  APP_CONTROL::Type TypeOfAttack{0xFFFF};
  ZTUString Comment;
  uint32_t RuleID = 0;
  ZTUString RuleCaption;
  WireBool Permit = 0;
};

ZT_RECORD_TYPE(TZTPacketsJournalRecSerial);
ZT_RECORD_TYPE(TZTConnectJournalRecSerial);
ZT_RECORD_TYPE(TZTIPSOSEventJournalRecSerial);
ZT_RECORD_TYPE(TZTIPSTrafficJournalRecSerial);
ZT_RECORD_TYPE(TZTIPSApplCtrlJournalRecSerial);

// Registers this file's record types in declaration order.
void RegisterNetworkJournalRecords(TypeRegistry& registry);

}  // namespace zt
