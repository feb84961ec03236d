// Firewall filter rules, application filters and exceptions.
#include "zt/records/policy/firewall_filters.h"

#include <cstring>

#include "zt/serializer/members/builder.h"

namespace zt {
namespace {

// Resets, copies and compares firewall filters and filter rules, and describes their members to
// the serializer. A constructed rule passes through SetDefaults and then gets its open schedule,
// while a copied one takes each member straight from its source. The resets and the registered
// defaults are separate sets of values that differ in places, so a change to one does not reach
// the other. A new rule member has to be considered in the copy constructor, the assignment,
// SetDefaults, the equality and the descriptor, since each spells out its members by hand.
template <class T>
void Empty(ZtArray<T>& array) noexcept {
  array.Clear();
}

}  // namespace

void ZtFwFilter::SetDefaults() noexcept {
  m_Type = ZtFwARStreamTypes{};
  m_Actions = ZtFwActions{};
  m_bProfiles = 0;
  // Only a short array is resized: with 3 entries it grows to 8, with 10 it stays at 10.
  const int32_t count = m_ProfActionsArray.count();
  if (count < kProfileActions) {
    // Without memory the array keeps what it has; those entries are still reset below.
    m_ProfActionsArray.Resize(kProfileActions, m_ProfActionsArray.Position(count)).Ignore();
  }
  // Runs over old and new entries alike, so no earlier action survives the reset.
  for (ZtFwActions& action : m_ProfActionsArray) action = ZtFwActions{};
}

bool ZtFwFilter::operator==(const ZtFwFilter& other) const noexcept {
  // The switch has to match first, because the comparison below reads it from this side only.
  if (m_Type != other.m_Type || !(m_Name == other.m_Name) || m_bProfiles != other.m_bProfiles) {
    return false;
  }
  // The actions that are not selected are ignored: with both switches 0, two filters with equal
  // `m_Actions` are equal even if their per-profile arrays differ.
  return m_bProfiles != 0 ? m_ProfActionsArray == other.m_ProfActionsArray
                          : m_Actions == other.m_Actions;
}

ZtFilterRule::ZtFilterRule() noexcept {
  // Has to come before the loop, since it zeroes the schedule that the loop then opens.
  // `bNeedLocalNotify` and `pAppPathArgs` get their start values from the member initializers
  // instead.
  SetDefaults();
  // Indexed, not bound to references: the days of a packed record may lie unaligned.
  for (size_t day = 0; day < sizeof(ZtScheduleUser) / sizeof(uint64_t); ++day) {
    Schedule.m_ztSchedule[day] = kOpenDay;
  }
}

// A member left out of this list would silently take its in-class initializer instead of the
// source's value.
ZtFilterRule::ZtFilterRule(const ZtFilterRule& other) noexcept
    : Desc(other.Desc),
      AppsPath(other.AppsPath),
      NetAdapters(other.NetAdapters),
      UserAccessList(other.UserAccessList),
      ProtocolsFilter(other.ProtocolsFilter),
      Schedule(other.Schedule),
      CommandEvent(other.CommandEvent),
      Mandat(other.Mandat),
      PacketDirect(other.PacketDirect),
      RID(other.RID),
      NetProfile(other.NetProfile),
      Enabled(other.Enabled),
      Permit(other.Permit),
      bNeedLocalNotify(other.bNeedLocalNotify),
      accValidity(other.accValidity),
      RuleType(other.RuleType),
      RuntimeWord1(other.RuntimeWord1),
      RuntimeWord2(other.RuntimeWord2),
      pAppPathArgs(other.pAppPathArgs) {}

ZtFilterRule& ZtFilterRule::operator=(const ZtFilterRule& other) noexcept {
  // Self-assignment returns before any member is touched.
  if (&other == this) return *this;
  Desc.Assign(&other.Desc).Ignore();  // left empty when memory runs out
  AppsPath = other.AppsPath;
  NetAdapters = other.NetAdapters;
  UserAccessList = other.UserAccessList;
  ProtocolsFilter = other.ProtocolsFilter;
  Schedule = other.Schedule;
  // A failed copy does not stop the assignment: the members after it are still taken over, and the
  // caller gets no error.
  CommandEvent.Assign(&other.CommandEvent).Ignore();
  Mandat = other.Mandat;
  PacketDirect = other.PacketDirect;
  RID = other.RID;
  NetProfile = other.NetProfile;
  Enabled = other.Enabled;
  Permit = other.Permit;
  bNeedLocalNotify = other.bNeedLocalNotify;
  accValidity = other.accValidity;
  RuleType = other.RuleType;
  RuntimeWord1 = other.RuntimeWord1;
  RuntimeWord2 = other.RuntimeWord2;
  pAppPathArgs = other.pAppPathArgs;
  return *this;
}

void ZtFilterRule::SetDefaults() noexcept {
  Desc.Free();
  Empty(AppsPath);
  Empty(NetAdapters);
  Empty(UserAccessList);
  Empty(ProtocolsFilter);
  // A rule that is reset later therefore ends with a zero schedule, unlike a newly constructed
  // one.
  Schedule = ZtScheduleUser{};
  CommandEvent.Free();
  // Replaces the in-class 0 with all 32 bits set; `NetProfile` below likewise goes from 0 to its
  // low eight bits.
  Mandat = 0xFFFFFFFF;
  PacketDirect = PacketDir{2};
  RID = 0;
  Enabled = 0;
  Permit = 0;
  accValidity = ZtTimeRange{};
  RuntimeWord1 = 0;
  RuntimeWord2 = 0;
  NetProfile = 0xFF;
  RuleType = FwRuleType{};
}

bool ZtFilterRule::operator==(const ZtFilterRule& other) const noexcept {
  // The chain stops at the first difference.
  return Desc == other.Desc && AppsPath == other.AppsPath && NetAdapters == other.NetAdapters &&
         UserAccessList == other.UserAccessList && ProtocolsFilter == other.ProtocolsFilter &&
         std::memcmp(&Schedule, &other.Schedule, sizeof(Schedule)) == 0 &&
         CommandEvent == other.CommandEvent && Mandat == other.Mandat &&
         PacketDirect == other.PacketDirect && RID == other.RID && NetProfile == other.NetProfile &&
         Enabled == other.Enabled && Permit == other.Permit &&
         bNeedLocalNotify == other.bNeedLocalNotify && accValidity == other.accValidity &&
         RuleType == other.RuleType;
}

}  // namespace zt

ZT_ARRAY_INSTANCE(zt::ZtFwActions);
ZT_ARRAY_INSTANCE(zt::_SOCKADDR_INET);
ZT_ARRAY_INSTANCE(zt::ZtFwFilter);
ZT_ARRAY_INSTANCE(zt::ZtFwException);
ZT_ARRAY_INSTANCE(zt::ZtFilterRule);

// The reference-counted bases are neither registered nor carried.
ZT_DESCRIBE(zt::ZtFwFilter) {
  ZT_MEMBER(m_id, "DWORD");
  ZT_MEMBER(m_Name, "ZTUString");
  ZT_MEMBER(m_Type, "ZtFwARStreamTypes");
  ZT_MEMBER(m_Actions, "ZtFwActions");
  ZT_MEMBER(m_bProfiles, "bool");
  ZT_MEMBER(m_ProfActionsArray, "ZtArray<ZtFwActions>");
}

ZT_DESCRIBE(zt::ZtFwException) {
  ZT_MEMBER(m_id, "DWORD");
  ZT_MEMBER(m_URL, "ZTUString");
  ZT_MEMBER(m_addr, "ZtArray< SOCKADDR_INET >");
  ZT_MEMBER(m_enabled, "BOOL", 1);
}

// `RuntimeWord1`, `RuntimeWord2` and `pAppPathArgs` are not registered.
ZT_DESCRIBE(zt::ZtFilterRule) {
  ZT_MEMBER(Desc, "ZTUString");
  ZT_MEMBER(AppsPath, "ZtArray<ZTUPath>");
  ZT_MEMBER(NetAdapters, "ZtArray<ZtNetAdapter>");
  ZT_MEMBER(UserAccessList, "ZtArray<TZtAccessSubject>");
  ZT_MEMBER(ProtocolsFilter, "ZtArray<ZtMultiProtocolsRule>");
  ZT_MEMBER(Schedule, "ZtScheduleUser");
  ZT_MEMBER(CommandEvent, "ZTUString");
  // This default, like those of `PacketDirect` and `NetProfile`, repeats the value in SetDefaults
  // as a literal of its own, so both places must change together.
  ZT_MEMBER(Mandat, "ZtBitMask", 0xFFFFFFFFu);
  ZT_MEMBER(PacketDirect, "PacketDir", 2);
  ZT_MEMBER(RID, "DWORD");
  ZT_MEMBER(NetProfile, "ZtBitMask", 0xFF);
  ZT_MEMBER(Enabled, "bool", 1);
  ZT_MEMBER(Permit, "bool", 1);
  ZT_MEMBER(bNeedLocalNotify, "bool");
  ZT_MEMBER(accValidity, "ZtTimeRange");
  ZT_MEMBER(RuleType, "FwRuleType");
}

namespace zt {

void RegisterFirewallFilterRecords(TypeRegistry& registry) {
  RegisterRecords<ZtFwFilter, ZtFwException, ZtFilterRule>(registry);
}

}  // namespace zt
