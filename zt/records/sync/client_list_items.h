// The security server's client list items: the flat item and the client summary, the
// polymorphic Windows item on its common base, and the vCenter item.
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/ptr_list.h"
#include "zt/core/refcount.h"
#include "zt/core/secret_string.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/firewall/ips_statistics.h"
#include "zt/records/policy/blocked_exts.h"
#include "zt/records/policy/install_data.h"
#include "zt/records/policy/security_domain.h"
#include "zt/records/sync/crc_records.h"
#include "zt/records/sync/dynamic_info.h"
#include "zt/records/sync/events_and_targets.h"
#include "zt/records/sync/firewall_statistics.h"
#include "zt/records/sync/siem_records.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// One client of the server's client list. A new item holds the registered defaults: the
// removable-key and hardware-reader syncs wanted, eight zero IDS/IPS CRC entries, the node
// data inherited. A copy takes every member, the antivirus state and the per-user
// application-control statistics included. The server-user password leaves nothing behind.
struct TSSClientListItem {
  ZTUString compName;
  uint32_t status = 0;
  ZTUString group;
  SYSTEMTIME regTime{};
  SYSTEMTIME lastChangeStatus{};
  SYSTEMTIME lastPing{};
  ZtSecretString ssUserPwd;
  ZTUString description;
  bool needSyncRmvKeys = true;
  bool needDelRmvKeys = false;
  bool needSyncHwReaders = true;
  bool needSyncRmv = false;
  uint32_t needRecalcCRC = 0;
  SYSTEMTIME lastProcessTask{};
  TZtDeactivatedModeInfo deactivatedInfo{};
  ZtClientCrc32 crcParams;
  uint16_t ztVersion = 0;
  uint16_t buildNumber = 0;
  uint16_t updateNumber = 0;
  ZTAntivirusStatus m_AntivirusStatus;
  ZtListZtNew<TSSClientDynamicInfoAccount> clientDynamicInfoList_Accounts;
  ZtListZtNew<TSSClientDynamicInfoRmvKey> clientDynamicInfoList_RmvKeys;
  ZtListZtNew<TSSClientDynamicInfoRmvDescr> clientDynamicInfoList_RmvDescr;
  ZtListZtNew<TSSClientDynamicInfoUnitID> clientDynamicInfoList_UnitIDs;
  TZtNetFwSaveStatistic FwStatistic;
  ZtArray<ZtIpsAllRuleStatistic> IpsStatistic;
  ZtIpsAllUserAppControlStatistic IpsAllUserAppControlStatistic;
  ZtCommonDmnWinNodeData commonData;

  TSSClientListItem() noexcept = default;
  TSSClientListItem(const TSSClientListItem& other) noexcept { *this = other; }
  // Member by member; nothing is reported (a string or a list copy that runs out of memory
  // stops there, as its own assignment does).
  TSSClientListItem& operator=(const TSSClientListItem& other) noexcept;
};

// The client summary handed to consoles.
struct TSSClientStruct {
  ZTUString compName;
  TSSChangeStatus chngStatus;
  ZTUString group;
  ZTUString description;
  uint32_t nsdCount = 0;
  CLIENT_TYPE_MASK clientTypeMask{};
};

// What every client has. Owned by its list whatever its reference count.
struct SSClientListItemBase : Referenceable {
  ZTUString compName;
  TSSClientStatus status{};
  ZTUString group;
  SYSTEMTIME regTime{};
  SYSTEMTIME lastChangeStatus{};
  SYSTEMTIME lastPing{};
  ZtSecretString ssUserPwd;
  ZTUString description;
  SYSTEMTIME lastProcessTask{};
  TZtDeactivatedModeInfo deactivatedInfo{};
  ZtClientCrc32 crcParams;
  uint16_t ztVersion = 0;
  uint16_t buildNumber = 0;
  uint16_t updateNumber = 0;
  ZtListZtNew<TSSClientDynamicInfoAccount> selectedUsers;

  SSClientListItemBase() noexcept = default;
  SSClientListItemBase(const SSClientListItemBase& other) noexcept : Referenceable() {
    *this = other;
  }
  // Every base member; the target keeps its reference count.
  SSClientListItemBase& operator=(const SSClientListItemBase& other) noexcept;
  ~SSClientListItemBase() override = default;

  // Builds a client summary in `storage` (which holds no live value) from the name, status,
  // group and description; everything else of the summary stays zero or empty. A string the
  // heap finds no room for is left empty, and nothing reports it.
  virtual TSSClientStruct* CopyCommonTo(void* storage) const noexcept;
};

// A Windows client: the common part, then what a Windows client adds. A copy takes every
// member, the antivirus state and the per-user application-control statistics included.
struct SSClientListItemWin : SSClientListItemBase {
  bool needSyncRmvKeys = true;
  bool needDelRmvKeys = false;
  bool needSyncHwReaders = true;
  bool needSyncRmv = false;
  uint32_t needRecalcCRC = 0;
  ZTAntivirusStatus m_AntivirusStatus;
  ZtListZtNew<TSSClientDynamicInfoRmvKey> clientDynamicInfoList_RmvKeys;
  ZtListZtNew<TSSClientDynamicInfoRmvDescr> clientDynamicInfoList_RmvDescr;
  ZtListZtNew<TSSClientDynamicInfoUnitID> clientDynamicInfoList_UnitIDs;
  TZtNetFwSaveStatistic FwStatistic;
  ZtArray<ZtIpsAllRuleStatistic> IpsStatistic;
  ZtIpsAllUserAppControlStatistic IpsAllUserAppControlStatistic;
  ZtCommonDmnWinNodeData commonData;

  SSClientListItemWin() noexcept = default;
  SSClientListItemWin(const SSClientListItemWin& other) noexcept : SSClientListItemBase() {
    *this = other;
  }
  SSClientListItemWin& operator=(const SSClientListItemWin& other) noexcept;
  ~SSClientListItemWin() override = default;
};

// One client of a vCenter client list. The key is wiped when the item goes.
struct TSSVCenterClientListItem {
  in_addr compIP{};
  ZTUString compName;
  TZtKey seckey{};
  uint32_t role = 0;
  uint32_t status = 0;

  TSSVCenterClientListItem() noexcept = default;
  TSSVCenterClientListItem(const TSSVCenterClientListItem&) noexcept = default;
  TSSVCenterClientListItem& operator=(const TSSVCenterClientListItem&) noexcept = default;
  ~TSSVCenterClientListItem() { internal::WipeBytes(&seckey, sizeof(seckey)); }
};

ZT_RECORD_TYPE(TSSClientListItem);
ZT_RECORD_TYPE(TSSClientStruct);
ZT_RECORD_TYPE(SSClientListItemBase);
ZT_RECORD_TYPE(SSClientListItemWin);
ZT_RECORD_TYPE(TSSVCenterClientListItem);

// Registers the records above in declaration order. The common base also gives its part to
// the Linux and Sdz item types when they are registered before it.
void RegisterClientListItemRecords(TypeRegistry& registry);

}  // namespace zt
