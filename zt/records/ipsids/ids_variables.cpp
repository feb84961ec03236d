// IDS variables, the variable set, and the port messages.
#include "zt/records/ipsids/ids_variables.h"

#include "zt/serializer/members/builder.h"

namespace zt {

// Copies the variable set and describes the variables, the set and the port messages for
// serialization. Both copy operations duplicate the list nodes, since a node can belong to only
// one set at a time. RegisterIdsVariableRecords enters the described types in a registry.
CTL_IDS_VARIABLES_LIST::CTL_IDS_VARIABLES_LIST(const CTL_IDS_VARIABLES_LIST& other) noexcept
    : TSecSrvSettings(other) {
  // The status cannot leave a constructor, so a copy cut short looks like a finished one here;
  // CloneHolder is the path that discards an incomplete copy.
  internal::DeepCopy(m_List, other.m_List).Ignore();
}

CTL_IDS_VARIABLES_LIST& CTL_IDS_VARIABLES_LIST::operator=(
    const CTL_IDS_VARIABLES_LIST& other) noexcept {
  // The settings base is not assigned, so the target stays where it is in the holder list.
  internal::DeepCopy(m_List, other.m_List).Ignore();
  return *this;
}

}  // namespace zt

ZT_ARRAY_INSTANCE(zt::ZTUIPSVariableValue);

// The list node and the reference-counted base are neither registered nor carried.
ZT_DESCRIBE(zt::CIDSVariable) {
  ZT_MEMBER(m_Type, "ZTIPSTypeVariable");
  ZT_MEMBER(m_Name, "ZTUString");
  ZT_MEMBER(m_Value, "ZTUString");
  ZT_MEMBER(m_CompValue, "ZtArray< ZTUIPSVariableValue >");
  ZT_MEMBER(m_bUserModifiedRule, "bool");
}

// The default empties the set.
ZT_DESCRIBE(zt::CTL_IDS_VARIABLES_LIST) { ZT_MEMBER(m_List, "linked_list< CIDSVariable >"); }
ZT_DESCRIBE(zt::CTL_GET_IDS_VARIABLES_LIST) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_GET_IPS_VARIABLE_PORTS_VALUE) { ZT_MEMBER(m_Name, "ZTUString"); }
ZT_DESCRIBE(zt::CTL_OUT_IPS_VARIABLE_PORTS_VALUE) { ZT_MEMBER(m_ValuePorts, "ZtArray< DWORD >"); }
ZT_DESCRIBE(zt::CTL_IDS_CURRENT_PORT_STATISTIC) {
  // Ports are 16-bit here, but 32-bit in CTL_OUT_IPS_VARIABLE_PORTS_VALUE; the element types are
  // not interchangeable.
  ZT_MEMBER(m_InputPorts, "ZtArray< WORD >");
  ZT_MEMBER(m_OutputPorts, "ZtArray< WORD >");
  ZT_MEMBER(m_TrafficRulesCount, "DWORD");
}
ZT_DESCRIBE(zt::CTL_Get_IDS_PORT_STATISTIC) { (void)zt_record; }

namespace zt {

void RegisterIdsVariableRecords(TypeRegistry& registry) {
  RegisterRecords<CIDSVariable, CTL_IDS_VARIABLES_LIST, CTL_GET_IDS_VARIABLES_LIST,
                  CTL_GET_IPS_VARIABLE_PORTS_VALUE, CTL_OUT_IPS_VARIABLE_PORTS_VALUE,
                  CTL_IDS_CURRENT_PORT_STATISTIC, CTL_Get_IDS_PORT_STATISTIC>(registry);
}

}  // namespace zt
