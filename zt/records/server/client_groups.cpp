// Client groups: resets, copies and member descriptions.
#include "zt/records/server/client_groups.h"

#include "zt/serializer/members/builder.h"

// Gives the client-group items their starting state, copies them, and describes them and their
// list records to the serializer. The Windows item and the combined item share one base: their
// constructors reach ResetPolicies through SetDefaults, and their assignments reach CopyPolicies,
// after which the combined item handles its own members. Their copy constructors build the
// defaults first and then assign. Both the reset and the copy finish the IPS rule states by
// padding them to the minimum number of entries.
ZT_POINTER_LIST_INSTANCE(zt::TSSClientGroupsListItem, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::TSSLinuxClientGroupsListItem, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::SdzClientGroup, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::SSClientGroupsListItem, kDestroy, kMembers);

namespace zt {
namespace {

// Appends empty rule-state lists up to the entries a group item holds.
void PadIpsEntries(ZtArray<ZtArray<TSSFWGroupPolicy>>& entries) noexcept {
  // The list only grows. With 3 entries held, five empty ones are added from position 3 to make
  // eight; with eight or more nothing changes, so a longer list keeps its extra entries. The
  // result of the resize is dropped, so callers are not told of a failure.
  const int32_t count = entries.count();
  if (count < kIpsGroupPolicyEntries) {
    entries.Resize(kIpsGroupPolicyEntries, entries.Position(count)).Ignore();
  }
}

// Resets only the SIEM parameters: the priority is set to inherit and its own list is emptied.
// Whatever else the node data holds stays as it was.
void ResetNodeData(ZtCommonDmnNodeData& data) noexcept {
  data.siemParams.priority.inherit = 1;
  data.siemParams.priority.list.DeleteAll();
  data.siemParams.inspectObject = 0;
}

// The registered default of a filter array: no filters, and no driver request.
template <class R>
void NoGroupFilters(R& record) {
  record.m_fwFilters.m_Filters.Clear();
}

}  // namespace

void ZtClientGroupPolicies::ResetPolicies() noexcept {
  blockedext.Clear();
  uid = 0;
  blockedextRedefined = 0;
  ztFWGroupPolicy.Clear();
  // Emptied before the padding, so that all eight entries are new; padding alone would keep the
  // old rule states.
  ztIpsGroupPolicy.Clear();
  PadIpsEntries(ztIpsGroupPolicy);
  m_ExceptionsArray.ztRuleGroupPolicy.Clear();
  m_fwFilters.m_Filters.Clear();
  m_fwFiltersMask.ztRuleGroupPolicy.Clear();
}

void ZtClientGroupPolicies::CopyPolicies(const ZtClientGroupPolicies& other) noexcept {
  name = other.name;
  parentGroup = other.parentGroup;
  uid = other.uid;
  maskedPolicy = other.maskedPolicy;
  blockedext = other.blockedext;
  blockedextRedefined = other.blockedextRedefined;
  ztFWGroupPolicy = other.ztFWGroupPolicy;
  ztIpsGroupPolicy = other.ztIpsGroupPolicy;
  // The source may hold fewer than eight entries, or its copy may have come out short, so the
  // minimum is restored after the assignment.
  PadIpsEntries(ztIpsGroupPolicy);
  m_ExceptionsArray = other.m_ExceptionsArray;
  // Only the inner filter list is assigned; the array object around it stays the target's own.
  m_fwFilters.m_Filters = other.m_fwFilters.m_Filters;
  m_fwFiltersMask = other.m_fwFiltersMask;
}

void SSClientGroupsListItem::SetDefaults() noexcept {
  ResetPolicies();
  m_fwWebRules.ztRuleGroupPolicy.Clear();
  ResetNodeData(winCommonData);
  ResetNodeData(linCommonData);
  ResetNodeData(sdzCommonData);
}

// Assignment does not go through SetDefaults, so a member missing from this list would keep its
// old value in the target. A new member of the combined item needs a line here.
SSClientGroupsListItem& SSClientGroupsListItem::operator=(
    const SSClientGroupsListItem& other) noexcept {
  // CopyPolicies must not be given its own object, so the test comes before it.
  if (&other == this) return *this;
  CopyPolicies(other);
  m_fwWebRules = other.m_fwWebRules;
  winCommonData = other.winCommonData;
  plc = other.plc;
  sdzCommonData = other.sdzCommonData;
  rename = other.rename;
  linCommonData = other.linCommonData;
  return *this;
}

}  // namespace zt

ZT_DESCRIBE(zt::SdzPolicy) {
  ZT_MEMBER(grpName, "ZTUString");
  // The type names one element; the policy holds 21 values and, in the next member, 21 flags.
  ZT_MEMBER(plc, "DWORD");
  ZT_MEMBER(mask, "bool");
  ZT_MEMBER(commonData, "ZtCommonDmnWinNodeData");
}

// The members the Windows item and the combined item share, up to the filters' rule states.
ZT_SHARED_MEMBERS(GroupPolicyMembers) {
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(parentGroup, "ZTUString");
  ZT_MEMBER(uid, "DWORD");
  ZT_MEMBER(maskedPolicy, "TSSEditMaskedPolicy");
  ZT_MEMBER(blockedext, "TZtBlockedExts");
  ZT_MEMBER(blockedextRedefined, "DWORD");
  ZT_MEMBER(ztFWGroupPolicy, "ZtArray<TSSFWGroupPolicy>");
  // The third argument supplies the default through a function that empties the filters, because
  // the array's own default constructor would ask the driver.
  ZT_MEMBER(m_fwFilters, "ZtFWFiltersArray", &zt::NoGroupFilters<ZtSharedRecord>);
  ZT_MEMBER(m_fwFiltersMask, "TSSFWGroupPolicyArray");
}

ZT_DESCRIBE(zt::TSSClientGroupsListItem) {
  GroupPolicyMembers(zt_record);
  ZT_MEMBER(m_ExceptionsArray, "TSSFWGroupPolicyArray");
  ZT_MEMBER(ztIpsGroupPolicy, "ZtArray< ZtArray<TSSFWGroupPolicy> >");
}

ZT_DESCRIBE(zt::TSSLinuxClientGroupsListItem) {
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(parentGroup, "ZTUString");
  ZT_MEMBER(rename, "ZTUString");
}

ZT_DESCRIBE(zt::SdzClientGroup) {
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(parentGroup, "ZTUString");
  ZT_MEMBER(plc, "SdzPolicy");
}

ZT_DESCRIBE(zt::SSClientGroupsListItem) {
  GroupPolicyMembers(zt_record);
  // The web rules come between the filter mask and the exceptions, so the shared member list has
  // to end at the mask for both items to use it.
  ZT_MEMBER(m_fwWebRules, "TSSFWGroupPolicyArray");
  ZT_MEMBER(m_ExceptionsArray, "TSSFWGroupPolicyArray");
  ZT_MEMBER(ztIpsGroupPolicy, "ZtArray< ZtArray<TSSFWGroupPolicy> >");
  ZT_MEMBER(winCommonData, "ZtCommonDmnWinNodeData");
  ZT_MEMBER(plc, "SdzPolicy");
  ZT_MEMBER(linCommonData, "ZtCommonDmnLinNodeData");
  ZT_MEMBER(rename, "ZTUString");
  ZT_MEMBER(sdzCommonData, "ZtCommonDmnSdzNodeData");
}

ZT_DESCRIBE(zt::TSSGroupsList) { ZT_MEMBER(groups, "ZtListZtNew< TSSClientGroupsListItem >"); }
ZT_DESCRIBE(zt::TSSLinuxGroupsList) {
  ZT_MEMBER(groups, "ZtListZtNew<TSSLinuxClientGroupsListItem>");
}
ZT_DESCRIBE(zt::SdzClientGroupListForDisk) { ZT_MEMBER(groups, "ZtListZtNew<SdzClientGroup>"); }
ZT_DESCRIBE(zt::SSGroupsList) { ZT_MEMBER(groups, "ZtListZtNew< SSClientGroupsListItem >"); }

namespace zt {

void RegisterClientGroupRecords(TypeRegistry& registry) {
  // SdzPolicy comes before the items that carry it, and the item types before the lists that hold
  // them.
  RegisterRecords<SdzPolicy, TSSClientGroupsListItem, TSSLinuxClientGroupsListItem, SdzClientGroup,
                  SSClientGroupsListItem, TSSGroupsList, TSSLinuxGroupsList,
                  SdzClientGroupListForDisk, SSGroupsList>(registry);
}

}  // namespace zt
