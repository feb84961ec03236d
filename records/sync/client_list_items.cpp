// The security server's client list items.
#include "records/sync/client_list_items.h"

#include <new>

#include "registry/builder.h"

// Copies, summarises, describes and registers the security server's client items.
// TSSClientListItem keeps everything in one flat record, while SSClientListItemWin shares similar
// data with SSClientListItemBase and leaves the common part of copying and describing to it.
// CopyCommonTo reduces an item to the shorter TSSClientStruct. A member added to an item must be
// entered by hand both in its assignment operator and in its description. Registration puts the
// common base in place before the derived item that follows it.
ZT_POINTER_LIST_INSTANCE(zt::TSSClientListItem, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::TSSClientStruct, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::SSClientListItemWin, kVirtual, kMembers);

namespace zt {

// Copies member by member. A string or list copy that fails does not stop the rest: its result is
// dropped and the next member follows, so the returned reference says nothing about success.
TSSClientListItem& TSSClientListItem::operator=(const TSSClientListItem& other) noexcept {
  if (this == &other) return *this;
  compName.Assign(&other.compName).Ignore();
  status = other.status;
  group.Assign(&other.group).Ignore();
  regTime = other.regTime;
  lastChangeStatus = other.lastChangeStatus;
  lastPing = other.lastPing;
  // Uses the member's own assignment instead of Assign, so whatever its type does with the old
  // password stays in force.
  ssUserPwd = other.ssUserPwd;
  description.Assign(&other.description).Ignore();
  needSyncRmvKeys = other.needSyncRmvKeys;
  needDelRmvKeys = other.needDelRmvKeys;
  needSyncHwReaders = other.needSyncHwReaders;
  needSyncRmv = other.needSyncRmv;
  needRecalcCRC = other.needRecalcCRC;
  lastProcessTask = other.lastProcessTask;
  deactivatedInfo = other.deactivatedInfo;
  crcParams = other.crcParams;
  ztVersion = other.ztVersion;
  buildNumber = other.buildNumber;
  updateNumber = other.updateNumber;
  m_AntivirusStatus = other.m_AntivirusStatus;
  clientDynamicInfoList_Accounts.CopyFrom(other.clientDynamicInfoList_Accounts).Ignore();
  clientDynamicInfoList_RmvKeys.CopyFrom(other.clientDynamicInfoList_RmvKeys).Ignore();
  clientDynamicInfoList_RmvDescr.CopyFrom(other.clientDynamicInfoList_RmvDescr).Ignore();
  clientDynamicInfoList_UnitIDs.CopyFrom(other.clientDynamicInfoList_UnitIDs).Ignore();
  FwStatistic = other.FwStatistic;
  IpsStatistic = other.IpsStatistic;
  IpsAllUserAppControlStatistic = other.IpsAllUserAppControlStatistic;
  commonData = other.commonData;
  return *this;
}

// Copies the part that derived items share; SSClientListItemWin calls it for its base. Failed
// string and list copies are passed over here too.
SSClientListItemBase& SSClientListItemBase::operator=(const SSClientListItemBase& other) noexcept {
  if (this == &other) return *this;
  compName.Assign(&other.compName).Ignore();
  status = other.status;
  group.Assign(&other.group).Ignore();
  regTime = other.regTime;
  lastChangeStatus = other.lastChangeStatus;
  lastPing = other.lastPing;
  ssUserPwd = other.ssUserPwd;
  description.Assign(&other.description).Ignore();
  lastProcessTask = other.lastProcessTask;
  deactivatedInfo = other.deactivatedInfo;
  crcParams = other.crcParams;
  ztVersion = other.ztVersion;
  buildNumber = other.buildNumber;
  updateNumber = other.updateNumber;
  selectedUsers.CopyFrom(other.selectedUsers).Ignore();
  return *this;
}

// Builds the summary by placement new in the caller's storage, which must be large enough and
// aligned for a TSSClientStruct. The returned pointer refers to that storage, so the storage must
// outlive the summary. Members not set here, such as nsdCount and clientTypeMask, keep what
// construction gave them.
TSSClientStruct* SSClientListItemBase::CopyCommonTo(void* storage) const noexcept {
  auto* summary = new (storage) TSSClientStruct;
  summary->compName.Assign(&compName).Ignore();
  // The item's status is a TSSClientStatus and the summary's a plain number, hence the cast.
  summary->chngStatus.status = static_cast<DWORD>(status);
  summary->group.Assign(&group).Ignore();
  summary->description.Assign(&description).Ignore();
  return summary;
}

SSClientListItemWin& SSClientListItemWin::operator=(const SSClientListItemWin& other) noexcept {
  if (this == &other) return *this;
  // Without this call the name, status, times, password and selected users would keep their old
  // values.
  SSClientListItemBase::operator=(other);
  needSyncRmvKeys = other.needSyncRmvKeys;
  needDelRmvKeys = other.needDelRmvKeys;
  needSyncHwReaders = other.needSyncHwReaders;
  needSyncRmv = other.needSyncRmv;
  needRecalcCRC = other.needRecalcCRC;
  m_AntivirusStatus = other.m_AntivirusStatus;
  clientDynamicInfoList_RmvKeys.CopyFrom(other.clientDynamicInfoList_RmvKeys).Ignore();
  clientDynamicInfoList_RmvDescr.CopyFrom(other.clientDynamicInfoList_RmvDescr).Ignore();
  clientDynamicInfoList_UnitIDs.CopyFrom(other.clientDynamicInfoList_UnitIDs).Ignore();
  FwStatistic = other.FwStatistic;
  IpsStatistic = other.IpsStatistic;
  IpsAllUserAppControlStatistic = other.IpsAllUserAppControlStatistic;
  commonData = other.commonData;
  return *this;
}

}  // namespace zt

// The flat record names no base: it lists as its own the members that SSClientListItemWin takes
// from SSClientListItemBase.
ZT_DESCRIBE(zt::TSSClientListItem) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(status, "DWORD");
  ZT_MEMBER(group, "ZTUString");
  ZT_MEMBER(regTime, "SYSTEMTIME");
  ZT_MEMBER(lastChangeStatus, "SYSTEMTIME");
  ZT_MEMBER(lastPing, "SYSTEMTIME");
  ZT_MEMBER(ssUserPwd, "ZTUString");
  ZT_MEMBER(description, "ZTUString");
  // The third argument is the registered default, so a defaulted item has this switch and
  // needSyncHwReaders on.
  ZT_MEMBER(needSyncRmvKeys, "bool", 1);
  ZT_MEMBER(needDelRmvKeys, "bool");
  ZT_MEMBER(needSyncHwReaders, "bool", 1);
  ZT_MEMBER(needSyncRmv, "bool");
  ZT_MEMBER(needRecalcCRC, "DWORD");
  ZT_MEMBER(lastProcessTask, "SYSTEMTIME");
  ZT_MEMBER(deactivatedInfo, "TZtDeactivatedModeInfo");
  ZT_MEMBER(crcParams, "ZtClientCrc32");
  ZT_MEMBER(ztVersion, "WORD");
  ZT_MEMBER(buildNumber, "WORD");
  ZT_MEMBER(updateNumber, "WORD");
  ZT_MEMBER(m_AntivirusStatus, "ZTAntivirusStatus");
  ZT_MEMBER(clientDynamicInfoList_Accounts, "ZtListZtNew<TSSClientDynamicInfoAccount>");
  ZT_MEMBER(clientDynamicInfoList_RmvKeys, "ZtListZtNew<TSSClientDynamicInfoRmvKey>");
  ZT_MEMBER(clientDynamicInfoList_RmvDescr, "ZtListZtNew<TSSClientDynamicInfoRmvDescr>");
  ZT_MEMBER(clientDynamicInfoList_UnitIDs, "ZtListZtNew<TSSClientDynamicInfoUnitID>");
  ZT_MEMBER(FwStatistic, "TZtNetFwSaveStatistic");
  ZT_MEMBER(IpsStatistic, "ZtArray<ZtIpsAllRuleStatistic>");
  ZT_MEMBER(IpsAllUserAppControlStatistic, "ZtIpsAllUserAppControlStatistic");
  ZT_MEMBER(commonData, "ZtCommonDmnWinNodeData");
}

ZT_DESCRIBE(zt::TSSClientStruct) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(chngStatus, "TSSChangeStatus");
  ZT_MEMBER(group, "ZTUString");
  ZT_MEMBER(description, "ZTUString");
  ZT_MEMBER(nsdCount, "DWORD");
  ZT_MEMBER(clientTypeMask, "CLIENT_TYPE_MASK");
}

ZT_DESCRIBE(zt::SSClientListItemBase) {
  ZT_MEMBER(compName, "ZTUString");
  // Described by its enumeration here, but as a DWORD in TSSClientListItem.
  ZT_MEMBER(status, "TSSClientStatus");
  ZT_MEMBER(group, "ZTUString");
  ZT_MEMBER(regTime, "SYSTEMTIME");
  ZT_MEMBER(lastChangeStatus, "SYSTEMTIME");
  ZT_MEMBER(lastPing, "SYSTEMTIME");
  ZT_MEMBER(ssUserPwd, "ZTUString");
  ZT_MEMBER(description, "ZTUString");
  ZT_MEMBER(lastProcessTask, "SYSTEMTIME");
  ZT_MEMBER(deactivatedInfo, "TZtDeactivatedModeInfo");
  ZT_MEMBER(crcParams, "ZtClientCrc32");
  ZT_MEMBER(ztVersion, "WORD");
  ZT_MEMBER(buildNumber, "WORD");
  ZT_MEMBER(updateNumber, "WORD");
  // Has the same element type as clientDynamicInfoList_Accounts in the flat record, under another
  // name.
  ZT_MEMBER(selectedUsers, "ZtListZtNew<TSSClientDynamicInfoAccount>");
}

ZT_DESCRIBE(zt::SSClientListItemWin) {
  ZT_MEMBER(needSyncRmvKeys, "bool", 1);
  ZT_MEMBER(needDelRmvKeys, "bool");
  ZT_MEMBER(needSyncHwReaders, "bool", 1);
  ZT_MEMBER(needSyncRmv, "bool");
  ZT_MEMBER(needRecalcCRC, "DWORD");
  ZT_MEMBER(m_AntivirusStatus, "ZTAntivirusStatus");
  ZT_MEMBER(clientDynamicInfoList_RmvKeys, "ZtListZtNew<TSSClientDynamicInfoRmvKey>");
  ZT_MEMBER(clientDynamicInfoList_RmvDescr, "ZtListZtNew<TSSClientDynamicInfoRmvDescr>");
  ZT_MEMBER(clientDynamicInfoList_UnitIDs, "ZtListZtNew<TSSClientDynamicInfoUnitID>");
  ZT_MEMBER(FwStatistic, "TZtNetFwSaveStatistic");
  ZT_MEMBER(IpsStatistic, "ZtArray<ZtIpsAllRuleStatistic>");
  ZT_MEMBER(IpsAllUserAppControlStatistic, "ZtIpsAllUserAppControlStatistic");
  ZT_MEMBER(commonData, "ZtCommonDmnWinNodeData");
  // Brings in the common members through the base's own description, so they must not be listed
  // again above.
  ZT_BASE(zt::SSClientListItemBase);
}

ZT_DESCRIBE(zt::TSSVCenterClientListItem) {
  ZT_MEMBER(compIP, "in_addr");
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(seckey, "TZtKey");
  ZT_MEMBER(role, "DWORD");
  ZT_MEMBER(status, "DWORD");
}

namespace zt {
namespace {

// A derived item type registered before the common base waits for it with a placeholder;
// the base fills it. Nothing changes when no type of that name is registered.
void LinkCommonBaseTo(TypeRegistry& registry, const ZtStructRegBase& base, const char* derived) {
  // The lookup compares hashes of names, so the text must match the registered name, which the
  // calls below give without a namespace.
  const uint32_t hash = NameHash(derived);
  for (const auto& type : registry.types()) {
    if (type->hash() == hash) {
      // Hands over the address of the base's registration, so `base` has to be the object that
      // Register returned and not a local copy.
      type->AddBaseStruct(ZtStructInfo{0, &base});
      return;
    }
  }
}

}  // namespace

void RegisterClientListItemRecords(TypeRegistry& registry) {
  RegisterRecords<TSSClientListItem, TSSClientStruct>(registry);
  // Registered on its own because the two links below need the reference that Register returns.
  const ZtStructRegBase& base = registry.Register<SSClientListItemBase>();
  // This function does not register the two named types itself; it only completes them if they are
  // already in the registry.
  LinkCommonBaseTo(registry, base, "SSClientListItemLin");
  LinkCommonBaseTo(registry, base, "SSClientListItemSdz");
  // SSClientListItemWin needs no such link, since its base is registered by now.
  RegisterRecords<SSClientListItemWin, TSSVCenterClientListItem>(registry);
}

}  // namespace zt
