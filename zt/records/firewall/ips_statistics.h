// IPS statistics: statistic entries, the per-user application-control statistics as an
// array and as a 64-bucket map, the antivirus state, the statistic messages of the filter
// driver and the security server, and the statistics a client sends.
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/hash_map.h"
#include "zt/core/heap.h"
#include "zt/core/linked_list.h"
#include "zt/core/ptr_list.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/journal/network_journals.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// Four-byte enumerations. Only their numbers travel.
namespace IPS_STATISTIC {
enum class Type : uint32_t {};
}  // namespace IPS_STATISTIC
enum class IpsStaisticMode : uint32_t {};
enum class EventViewerLog : uint32_t {};
enum class ZTAntivirusBasesStatus : uint32_t {};

// One statistic entry: a description with four counters. A node of one list at a time: a
// new one, a copy and a moved one are unlinked, assignment leaves the links alone,
// destruction unlinks.
struct IpsStatisticData : list_node<IpsStatisticData, 0>, HeapAllocated {
  ZTUString Desc;
  uint32_t Day = 0;
  uint32_t Week = 0;
  uint32_t Month = 0;
  uint32_t Total = 0;

  IpsStatisticData() noexcept = default;
  IpsStatisticData(const IpsStatisticData&) noexcept = default;
  IpsStatisticData(IpsStatisticData&&) noexcept = default;
  IpsStatisticData& operator=(const IpsStatisticData&) noexcept = default;
  ~IpsStatisticData() override = default;
};

ZT_ARRAY_ELEMENT(
    IpsStatisticData, ZtNodeElement,
    ZtEqualMembers<&IpsStatisticData::Desc, &IpsStatisticData::Day, &IpsStatisticData::Week,
                   &IpsStatisticData::Month, &IpsStatisticData::Total>);

// A set of statistic entries (array slots, never linked).
struct ZtIpsAllRuleStatistic {
  ZtArray<IpsStatisticData> Data;
};

// Statistic messages of the filter driver.
struct CTL_GET_IPS_STATISTIC {
  IPS_STATISTIC::Type Type{};
};
struct CTL_RESET_IPS_STATISTIC {
  IPS_STATISTIC::Type Type{};
};
struct CTL_ADD_IPS_STATISTIC {
  IPS_STATISTIC::Type Type{};
  ZTUString Desc;
};
struct CTL_ADD_IPS_APP_CONTROL_STATISTIC {
  APP_CONTROL::Type Type{0xFFFF};
};

// The antivirus state of a computer.
struct ZTAntivirusStatus {
  BOOL m_bReliability = 0;
  BOOL m_bIsKES = 0;
  ZTUString m_Name;
  BOOL m_OnScanningEnabled = 0;
  ZTAntivirusBasesStatus m_BaseStatus{};
};

// Asks for the users that have application-control statistics (answered with
// CTL_OUT_IPS_GET_USERS_APP_CONTROL_STATISTIC).
struct CTL_IPS_GET_USERS_APP_CONTROL_STATISTIC {};

struct CTL_OUT_IPS_GET_USERS_APP_CONTROL_STATISTIC {
  ZtArray<ZTUString> users;
};

// Asks for one user's application-control statistics.
struct CTL_IPS_GET_USER_APP_CONTROL_STATISTIC {
  ZTUString user;
};

// One application-control statistic of a user: 40 bytes of the application-control side,
// carried, zeroed and copied whole, never looked into.
struct ZtIpsAppControlStaisticData {
  uint8_t bytes[40] = {};

  friend bool operator==(const ZtIpsAppControlStaisticData&,
                         const ZtIpsAppControlStaisticData&) = default;
};
static_assert(sizeof(ZtIpsAppControlStaisticData) == 40);

ZT_ARRAY_ELEMENT(ZtIpsAppControlStaisticData, ZtBytesElement, ZtConstructZeroed);

// One user's application-control statistics: an array slot, or a node of one map bucket.
// A new one, a copy and a moved one are unlinked, assignment leaves the links alone,
// destruction unlinks.
struct ZtIpsUserAppControlStatistic : list_node<ZtIpsUserAppControlStatistic, 0>, HeapAllocated {
  ZTUString user;
  ZtArray<ZtIpsAppControlStaisticData> AppControlStatistic;

  ZtIpsUserAppControlStatistic() noexcept = default;
  ZtIpsUserAppControlStatistic(const ZtIpsUserAppControlStatistic&) noexcept = default;
  ZtIpsUserAppControlStatistic(ZtIpsUserAppControlStatistic&&) noexcept = default;
  ZtIpsUserAppControlStatistic& operator=(const ZtIpsUserAppControlStatistic&) noexcept = default;
  ~ZtIpsUserAppControlStatistic() override = default;
};

ZT_ARRAY_ELEMENT(ZtIpsUserAppControlStatistic, ZtNodeElement,
                 ZtEqualMembers<&ZtIpsUserAppControlStatistic::user,
                                &ZtIpsUserAppControlStatistic::AppControlStatistic>);

// The statistics of all users as an array.
struct ZtIpsAllUserAppControlStatistic {
  ZtArray<ZtIpsUserAppControlStatistic> IpsUsersAppControlStatistic;
};

// The statistics of all users as 64 buckets of nodes that the map owns. A node's bucket
// travels with it; nothing here picks a bucket from a user name.
using IpsStatisticUserAppControlHash =
    ZtHashMap<ZtIpsUserAppControlStatistic, ZTUString, 64, 0,
              linked_list<ZtIpsUserAppControlStatistic, 0>, ZtNodeOwnership::kOwnsNodes>;

struct ZtIpsAllUserAppControlStatisticHash {
  IpsStatisticUserAppControlHash Data;
};

// Security-server commands for the IPS statistics of a named client.
struct SS_CMD_GET_IPS_STATISTIC {
  ZTUString Name;
  IpsStaisticMode Mode{};
  IPS_STATISTIC::Type Type{};
};
struct SS_CMD_GET_IPS_USERSAPPCONTROL_STATISTIC {
  ZTUString Name;
  IpsStaisticMode Mode{};
};
struct SS_CMD_GET_IPS_USERAPPCONTROL_STATISTIC {
  ZTUString Name;
  IpsStaisticMode Mode{};
  ZTUString User;
};

// The IPS statistics of one client with its names, addresses and antivirus state.
struct TZtNetIpsSendStatistic {
  ZTUString compName;
  ZTUString clientNameWithDomain;
  ZtListZtNew<ZTUString> ipList;
  ZtArray<ZtIpsAllRuleStatistic> IpsStatistic;
  ZTAntivirusStatus m_AntivirusStatus;
  ZtIpsAllUserAppControlStatistic IpsAllUserAppControlStatistic;
};

// A client's names and addresses with a checksum.
struct TZtNetIpsTestStatistic {
  ZTUString compName;
  ZTUString clientNameWithDomain;
  ZtListZtNew<ZTUString> ipList;
  DWORD crc32 = 0;
};

// An application-control notification for a user.
struct CTLS_SS_APP_IPS_NOTIFICATION {
  APP_CONTROL::Type type{0xFFFF};
  ZTUString user;
  EventViewerLog log{};
};

ZT_RECORD_TYPE(IpsStatisticData);
ZT_RECORD_TYPE(ZtIpsAllRuleStatistic);
ZT_RECORD_TYPE(CTL_GET_IPS_STATISTIC);
ZT_RECORD_TYPE(CTL_RESET_IPS_STATISTIC);
ZT_RECORD_TYPE(CTL_ADD_IPS_STATISTIC);
ZT_RECORD_TYPE(CTL_ADD_IPS_APP_CONTROL_STATISTIC);
ZT_RECORD_TYPE(ZTAntivirusStatus);
ZT_RECORD_TYPE(CTL_IPS_GET_USERS_APP_CONTROL_STATISTIC);
ZT_RECORD_TYPE(CTL_OUT_IPS_GET_USERS_APP_CONTROL_STATISTIC);
ZT_RECORD_TYPE(CTL_IPS_GET_USER_APP_CONTROL_STATISTIC);
ZT_RECORD_TYPE(ZtIpsUserAppControlStatistic);
ZT_RECORD_TYPE(ZtIpsAllUserAppControlStatistic);
ZT_RECORD_TYPE(ZtIpsAllUserAppControlStatisticHash);
ZT_RECORD_TYPE(SS_CMD_GET_IPS_STATISTIC);
ZT_RECORD_TYPE(SS_CMD_GET_IPS_USERSAPPCONTROL_STATISTIC);
ZT_RECORD_TYPE(SS_CMD_GET_IPS_USERAPPCONTROL_STATISTIC);
ZT_RECORD_TYPE(TZtNetIpsSendStatistic);
ZT_RECORD_TYPE(TZtNetIpsTestStatistic);
ZT_RECORD_TYPE(CTLS_SS_APP_IPS_NOTIFICATION);

// Registers this file's record types in declaration order.
void RegisterIpsStatisticRecords(TypeRegistry& registry);

}  // namespace zt
