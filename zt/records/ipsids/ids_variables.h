// IDS variables, the variable set, and the port-value and port-statistics messages.
#pragma once

#include <cstdint>
#include <utility>

#include "zt/core/array.h"
#include "zt/core/linked_list.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/ipsids/settings_holder.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// The kind of a variable; only its number travels.
enum class ZTIPSTypeVariable : uint32_t {};

// One computed value of a variable: 87 bytes this layer stores, copies and carries whole.
#pragma pack(push, 1)
struct ZTUIPSVariableValue {
  uint8_t bytes[87] = {};
  friend bool operator==(const ZTUIPSVariableValue&, const ZTUIPSVariableValue&) = default;
};
#pragma pack(pop)
static_assert(sizeof(ZTUIPSVariableValue) == 87);

ZT_ARRAY_ELEMENT(ZTUIPSVariableValue, ZtBytesElement, ZtConstructZeroed);

// One IDS variable: a node of one variable set at a time, and shared through TPtr. A copy is
// unlinked with a count of 0; assignment copies the values and leaves links and count alone;
// destruction, from either base, unlinks the node from its set. A set that lets its variables
// go (reset, load, read, copy, destruction) deletes those no TPtr holds; one that a TPtr holds
// lives on, unlinked, until the last TPtr lets it go.
struct CIDSVariable : list_node<CIDSVariable, 0>, Referenceable {
  ZTIPSTypeVariable m_Type{};
  ZTUString m_Name;
  ZTUString m_Value;
  ZtArray<ZTUIPSVariableValue> m_CompValue;
  WireBool m_bUserModifiedRule = 0;

  CIDSVariable() noexcept = default;
  CIDSVariable(const CIDSVariable&) noexcept = default;
  CIDSVariable& operator=(const CIDSVariable&) noexcept = default;
  ~CIDSVariable() override = default;
};

// The variable set: the record of the IDS variables and their holder (id 3). It holds its
// variables (see CIDSVariable); a copy holds copies of them, in order.
struct CTL_IDS_VARIABLES_LIST : TSecSrvSettings<CTL_IDS_VARIABLES_LIST, 3> {
  linked_list<CIDSVariable, 0> m_List;

  CTL_IDS_VARIABLES_LIST() noexcept = default;
  // A variable that cannot be allocated ends the copy: the copies before it stay.
  CTL_IDS_VARIABLES_LIST(const CTL_IDS_VARIABLES_LIST& other) noexcept;
  CTL_IDS_VARIABLES_LIST& operator=(const CTL_IDS_VARIABLES_LIST& other) noexcept;
  // Takes the other's variables; the holder links stay as they are.
  CTL_IDS_VARIABLES_LIST& operator=(CTL_IDS_VARIABLES_LIST&& other) noexcept {
    m_List = std::move(other.m_List);
    return *this;
  }
  ~CTL_IDS_VARIABLES_LIST() override = default;

  // The driver's variables, taken whole only when its reply reads; and back.
  Status LoadFromDriver(TZtMainDriver& driver) override;
  Status SaveToDriver(TZtMainDriver& driver) override;
  // Variables carry no state: nothing changes.
  Status ApplyRuleStates(const ZtArray<TSSFWGroupPolicy>& states) override;
  // One entry per variable, numbered from 1 in list order.
  Status CollectRuleStates(ZtArray<TSSFWGroupPolicy>& states) override;
  // No variables.
  Status ResetToDefaults() override;
};

// Asks for the port values of the variable named `m_Name`.
struct CTL_GET_IPS_VARIABLE_PORTS_VALUE {
  ZTUString m_Name;
};

// The port values of a variable.
struct CTL_OUT_IPS_VARIABLE_PORTS_VALUE {
  ZtArray<DWORD> m_ValuePorts;
};

// The current input and output ports and the number of traffic rules.
struct CTL_IDS_CURRENT_PORT_STATISTIC {
  ZtArray<WORD> m_InputPorts;
  ZtArray<WORD> m_OutputPorts;
  DWORD m_TrafficRulesCount = 0;
};

// Requests without parameters. The second name is mixed-case as the driver spells it.
struct CTL_GET_IDS_VARIABLES_LIST {};
struct CTL_Get_IDS_PORT_STATISTIC {};

ZT_RECORD_TYPE(CIDSVariable);
ZT_RECORD_TYPE(CTL_IDS_VARIABLES_LIST);
ZT_RECORD_TYPE(CTL_GET_IDS_VARIABLES_LIST);
ZT_RECORD_TYPE(CTL_GET_IPS_VARIABLE_PORTS_VALUE);
ZT_RECORD_TYPE(CTL_OUT_IPS_VARIABLE_PORTS_VALUE);
ZT_RECORD_TYPE(CTL_IDS_CURRENT_PORT_STATISTIC);
ZT_RECORD_TYPE(CTL_Get_IDS_PORT_STATISTIC);

// Registers this file's record types in declaration order.
void RegisterIdsVariableRecords(TypeRegistry& registry);

}  // namespace zt
