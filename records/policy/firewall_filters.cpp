// Firewall application filters and exceptions.
#include "records/policy/firewall_filters.h"

#include "serializer/members/builder.h"

namespace zt {

// Resets and compares firewall filters, then describes filters and exceptions member by member for
// the registry. The constructor runs the reset, so a new filter starts from the same state as a
// reset one, apart from its id and name. The single action and the per-profile array are
// alternatives: `m_bProfiles` picks the one that counts in a comparison, while a reset clears
// both.
void ZtFwFilter::SetDefaults() noexcept {
  m_Type = ZtFwARStreamTypes{};
  m_Actions = ZtFwActions{};
  m_bProfiles = 0;
  const int32_t count = m_ProfActionsArray.count();
  // The array only grows: a count of 3 is raised to 8, a count of 10 stays 10.
  if (count < kProfileActions) {
    // Without memory the array keeps what it has; those entries are still reset below.
    m_ProfActionsArray.Resize(kProfileActions, m_ProfActionsArray.Position(count)).Ignore();
  }
  for (ZtFwActions& action : m_ProfActionsArray) action = ZtFwActions{};
}

bool ZtFwFilter::operator==(const ZtFwFilter& other) const noexcept {
  if (m_Type != other.m_Type || !(m_Name == other.m_Name) || m_bProfiles != other.m_bProfiles) {
    return false;
  }
  // Two filters stay equal when they differ just in the actions that the switch leaves out.
  return m_bProfiles != 0 ? m_ProfActionsArray == other.m_ProfActionsArray
                          : m_Actions == other.m_Actions;
}

}  // namespace zt

ZT_ARRAY_INSTANCE(zt::ZtFwActions);
ZT_ARRAY_INSTANCE(zt::_SOCKADDR_INET);
ZT_ARRAY_INSTANCE(zt::ZtFwFilter);
ZT_ARRAY_INSTANCE(zt::ZtFwException);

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

namespace zt {

void RegisterFirewallFilterRecords(TypeRegistry& registry) {
  RegisterRecords<ZtFwFilter, ZtFwException>(registry);
}

}  // namespace zt
