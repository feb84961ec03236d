// Client status changes, group status items, client dynamic-info items with their
// per-computer lists, and the unit commands.
#pragma once

#include <cstdint>

#include "zt/core/ptr_list.h"
#include "zt/core/wide_string.h"
#include "zt/platform/guid.h"
#include "zt/platform/types.h"
#include "zt/records/control/descriptors.h"
#include "zt/serializer/codecs/value_codec.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// A GUID, carried as its 16 bytes. Its registered default is a new identifier each time it
// is applied; records holding one give it a new identifier when they are constructed.
using TGuid = GUID;

// The registered default of a TGuid member.
template <class R, TGuid R::*Member>
void NewGuidDefault(R& record) noexcept {
  record.*Member = platform::CreateGuid();
}

// What happens to an item of a client list; the values are not named.
enum class TZtSSActionForClnListItem : uint32_t {};

// The kind of a dynamic-info item: each kind's constructor sets its number, the registered
// default is a fifth value.
enum class TSSDynamicItemType : uint32_t {};
inline constexpr TSSDynamicItemType kAccountItem{0};
inline constexpr TSSDynamicItemType kRmvKeyItem{1};
inline constexpr TSSDynamicItemType kRmvDescrItem{2};
inline constexpr TSSDynamicItemType kUnitItem{3};
inline constexpr TSSDynamicItemType kUnknownItem{4};

// A status change of a client with a text and a numeric parameter.
struct TSSChangeStatus {
  DWORD status = 0;
  ZTUString usParam;
  DWORD dwParam = 0;
};

// A user as a group sees it.
struct TSSGroupUserStatus {
  ZTUString dispName;
  ZTUString fullName;
  ZTUString description;
  TZtSSActionForClnListItem StatusFlag{};
};

// A removable key as a group sees it.
struct TSSGroupRmvKeysStatus {
  ZTUString dispName;
  WireBool active = 0;
  BYTE signType = 0;
  TZtSSActionForClnListItem StatusFlag{};
};

// A removable-device descriptor as a group sees it.
struct TSSGroupRmvDescrStatus {
  TZtDescrId descId;
  DWORD descrInfoDw = 0;
  TZtSSActionForClnListItem StatusFlag{};
};

// A unit as a group sees it; a new one has an identifier of its own.
struct TSSGroupUnitStatus {
  TGuid unitID = platform::CreateGuid();
  ZTUString unitName;
  TZtSSActionForClnListItem StatusFlag{};
};

// Dynamic-info items: one account, removable key, removable-device descriptor or unit
// assigned to a client. `type` is the kind's number from construction on; a copy takes the
// identity and the action and leaves the target's `type` as it is, so the items of a copied
// list carry their kind's number whatever the source's held. A stream sets `type` like any
// member (4 when it lacks it).

// An item named by a text: an account or a removable key.
template <uint32_t Kind>
struct TSSClientDynamicInfoNamed {
  TSSDynamicItemType type{Kind};
  ZTUString name;
  TZtSSActionForClnListItem action{};

  TSSClientDynamicInfoNamed() noexcept = default;
  TSSClientDynamicInfoNamed(const TSSClientDynamicInfoNamed& other) noexcept { *this = other; }
  TSSClientDynamicInfoNamed& operator=(const TSSClientDynamicInfoNamed& other) noexcept {
    if (&other != this) name.Assign(&other.name).Ignore();  // a failed copy leaves it empty
    action = other.action;
    return *this;
  }
  ~TSSClientDynamicInfoNamed() = default;
};

using TSSClientDynamicInfoAccount = TSSClientDynamicInfoNamed<0>;
using TSSClientDynamicInfoRmvKey = TSSClientDynamicInfoNamed<1>;

struct TSSClientDynamicInfoRmvDescr {
  TSSDynamicItemType type = kRmvDescrItem;
  TZtDescrId descrId;
  TZtSSActionForClnListItem action{};

  TSSClientDynamicInfoRmvDescr() noexcept = default;
  TSSClientDynamicInfoRmvDescr(const TSSClientDynamicInfoRmvDescr& other) noexcept {
    *this = other;
  }
  TSSClientDynamicInfoRmvDescr& operator=(const TSSClientDynamicInfoRmvDescr& other) noexcept {
    descrId = other.descrId;
    action = other.action;
    return *this;
  }
  ~TSSClientDynamicInfoRmvDescr() = default;
};

struct TSSClientDynamicInfoUnitID {
  TSSDynamicItemType type = kUnitItem;
  TGuid unitID = platform::CreateGuid();
  TZtSSActionForClnListItem action{};

  TSSClientDynamicInfoUnitID() noexcept = default;
  TSSClientDynamicInfoUnitID(const TSSClientDynamicInfoUnitID& other) noexcept
      : unitID(other.unitID), action(other.action) {}
  TSSClientDynamicInfoUnitID& operator=(const TSSClientDynamicInfoUnitID& other) noexcept {
    unitID = other.unitID;
    action = other.action;
    return *this;
  }
  ~TSSClientDynamicInfoUnitID() = default;
};

static_assert(sizeof(TSSClientDynamicInfoUnitID) == 24);

// A computer with the accounts, removable keys or removable-device descriptors assigned to it.
struct ZtSyncClientInfoAccount {
  ZTUString compName;
  ZtListZtNew<TSSClientDynamicInfoAccount> accounts;
};

struct ZtSyncClientInfoRmvKey {
  ZTUString compName;
  ZtListZtNew<TSSClientDynamicInfoRmvKey> keys;
};

struct ZtSyncClientInfoRmvDescr {
  ZTUString compName;
  ZtListZtNew<TSSClientDynamicInfoRmvDescr> dsList;
};

// Asks for the units of a client.
struct SS_CMD_GET_CLIENT_UNITS {
  ZTUString clientName;
};

// The units of a client.
struct SS_OUT_GET_CLIENT_UNITS {
  ZtListZtNew<TSSClientDynamicInfoUnitID> units;
};

// Sets the units of a client, or only changes them (`bIsDelta`).
struct SS_CMD_SET_CLIENT_UNITS {
  ZTUString clientName;
  ZtListZtNew<TSSClientDynamicInfoUnitID> units;
  WireBool bIsDelta = 0;
};

// Sets the units of a client group.
struct SS_CMD_SET_GROUP_UNITS {
  ZTUString groupName;
  ZtListZtNew<TSSClientDynamicInfoUnitID> units;
};

// Adds units to or removes them from every client.
struct SS_CMD_ADDREMOVE_ALLCLIENTS_UNITS {
  INT action = -1;
  ZtListZtNew<TSSClientDynamicInfoUnitID> units;
};

ZT_RECORD_TYPE(TSSChangeStatus);
ZT_RECORD_TYPE(TSSGroupUserStatus);
ZT_RECORD_TYPE(TSSGroupRmvKeysStatus);
ZT_RECORD_TYPE(TSSGroupRmvDescrStatus);
ZT_RECORD_TYPE(TSSGroupUnitStatus);
ZT_RECORD_TYPE(TSSClientDynamicInfoAccount);
ZT_RECORD_TYPE(TSSClientDynamicInfoRmvKey);
ZT_RECORD_TYPE(TSSClientDynamicInfoRmvDescr);
ZT_RECORD_TYPE(TSSClientDynamicInfoUnitID);
ZT_RECORD_TYPE(ZtSyncClientInfoAccount);
ZT_RECORD_TYPE(ZtSyncClientInfoRmvKey);
ZT_RECORD_TYPE(ZtSyncClientInfoRmvDescr);
ZT_RECORD_TYPE(SS_CMD_GET_CLIENT_UNITS);
ZT_RECORD_TYPE(SS_OUT_GET_CLIENT_UNITS);
ZT_RECORD_TYPE(SS_CMD_SET_CLIENT_UNITS);
ZT_RECORD_TYPE(SS_CMD_SET_GROUP_UNITS);
ZT_RECORD_TYPE(SS_CMD_ADDREMOVE_ALLCLIENTS_UNITS);

// Registers this file's record types in declaration order.
void RegisterDynamicInfoRecords(TypeRegistry& registry);

}  // namespace zt
