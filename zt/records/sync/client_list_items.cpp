// The security server's client list items.
#include "zt/records/sync/client_list_items.h"

#include <new>

#include "zt/serializer/members/builder.h"

ZT_POINTER_LIST_INSTANCE(zt::TSSClientListItem, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::TSSClientStruct, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::SSClientListItemWin, kVirtual, kMembers);

namespace zt {
namespace {

// The members every client item has, flat or polymorphic.
template <class Item>
void CopyCommonPart(Item& to, const Item& from) noexcept {
  to.compName.Assign(&from.compName).Ignore();
  to.status = from.status;
  to.group.Assign(&from.group).Ignore();
  to.regTime = from.regTime;
  to.lastChangeStatus = from.lastChangeStatus;
  to.lastPing = from.lastPing;
  to.ssUserPwd = from.ssUserPwd;
  to.description.Assign(&from.description).Ignore();
  to.lastProcessTask = from.lastProcessTask;
  to.deactivatedInfo = from.deactivatedInfo;
  to.crcParams = from.crcParams;
  to.ztVersion = from.ztVersion;
  to.buildNumber = from.buildNumber;
  to.updateNumber = from.updateNumber;
}

// The members a Windows client adds, which the flat item has too. The antivirus state and
// the per-user statistics travel with the client, so a copy takes them as well.
template <class Item>
void CopyWindowsPart(Item& to, const Item& from) noexcept {
  to.needSyncRmvKeys = from.needSyncRmvKeys;
  to.needDelRmvKeys = from.needDelRmvKeys;
  to.needSyncHwReaders = from.needSyncHwReaders;
  to.needSyncRmv = from.needSyncRmv;
  to.needRecalcCRC = from.needRecalcCRC;
  to.m_AntivirusStatus = from.m_AntivirusStatus;
  to.clientDynamicInfoList_RmvKeys.CopyFrom(from.clientDynamicInfoList_RmvKeys).Ignore();
  to.clientDynamicInfoList_RmvDescr.CopyFrom(from.clientDynamicInfoList_RmvDescr).Ignore();
  to.clientDynamicInfoList_UnitIDs.CopyFrom(from.clientDynamicInfoList_UnitIDs).Ignore();
  to.FwStatistic = from.FwStatistic;
  to.IpsStatistic = from.IpsStatistic;
  to.IpsAllUserAppControlStatistic = from.IpsAllUserAppControlStatistic;
  to.commonData = from.commonData;
}

}  // namespace

TSSClientListItem& TSSClientListItem::operator=(const TSSClientListItem& other) noexcept {
  if (this == &other) return *this;
  CopyCommonPart(*this, other);
  clientDynamicInfoList_Accounts.CopyFrom(other.clientDynamicInfoList_Accounts).Ignore();
  CopyWindowsPart(*this, other);
  return *this;
}

SSClientListItemBase& SSClientListItemBase::operator=(const SSClientListItemBase& other) noexcept {
  if (this == &other) return *this;
  CopyCommonPart(*this, other);
  selectedUsers.CopyFrom(other.selectedUsers).Ignore();
  return *this;
}

TSSClientStruct* SSClientListItemBase::CopyCommonTo(void* storage) const noexcept {
  auto* summary = new (storage) TSSClientStruct;
  summary->compName.Assign(&compName).Ignore();
  summary->chngStatus.status = static_cast<DWORD>(status);
  summary->group.Assign(&group).Ignore();
  summary->description.Assign(&description).Ignore();
  return summary;
}

SSClientListItemWin& SSClientListItemWin::operator=(const SSClientListItemWin& other) noexcept {
  if (this == &other) return *this;
  SSClientListItemBase::operator=(other);
  CopyWindowsPart(*this, other);
  return *this;
}

}  // namespace zt

ZT_DESCRIBE(zt::TSSClientListItem) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(status, "DWORD");
  ZT_MEMBER(group, "ZTUString");
  ZT_MEMBER(regTime, "SYSTEMTIME");
  ZT_MEMBER(lastChangeStatus, "SYSTEMTIME");
  ZT_MEMBER(lastPing, "SYSTEMTIME");
  ZT_MEMBER(ssUserPwd, "ZTUString");
  ZT_MEMBER(description, "ZTUString");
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
  ZT_BASE(zt::SSClientListItemBase);
}

ZT_DESCRIBE(zt::TSSVCenterClientListItem) {
  ZT_MEMBER(compIP, "in_addr");
  ZT_MEMBER(compName, "ZTUString");
  ZT_SECRET_FIELD(seckey, "TZtKey");
  ZT_MEMBER(role, "DWORD");
  ZT_MEMBER(status, "DWORD");
}

namespace zt {
namespace {

// A derived item type registered before the common base waits for it with a placeholder;
// the base fills it. The type is found by its C++ type (FindTypeOf), so that a type of
// another C++ type under its name or hash is never given the base. Nothing changes when the
// derived type is not registered, or has its base already.
template <RegisteredRecord Derived>
void LinkCommonBaseTo(TypeRegistry& registry, const ZtStructRegBase& base) {
  if (registry.FindTypeOf<Derived>() == nullptr) return;
  // Registered already: Register gives the description held.
  ZtStructRegBase& derived = registry.Register<Derived>();
  // Refused where the type holds no placeholder for this base (another description of the
  // base came first): it is left as it was.
  derived
      .AddBaseStruct(
          ZtStructInfo{internal::record_decl::BaseOffset<Derived, SSClientListItemBase>(), &base})
      .Ignore();
}

}  // namespace

void RegisterClientListItemRecords(TypeRegistry& registry) {
  RegisterRecords<TSSClientListItem, TSSClientStruct>(registry);
  const ZtStructRegBase& base = registry.Register<SSClientListItemBase>();
  LinkCommonBaseTo<SSClientListItemWin>(registry, base);
  RegisterRecords<SSClientListItemWin, TSSVCenterClientListItem>(registry);
}

}  // namespace zt
