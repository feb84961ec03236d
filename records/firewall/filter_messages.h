// Firewall settings, filter and exception messages of the filter driver.
#pragma once

#include "core/array.h"
#include "driver/firewall_loads.h"
#include "records/firewall/filter_rules.h"
#include "records/policy/firewall_filters.h"
#include "registry/record.h"

namespace zt {

class TypeRegistry;

// The driver's application filters; answers CTL_FW_GET_FILTERS.
struct CTL_FW_OUT_FILTERS {
  ZtArray<ZtFwFilter> m_Filters;
};

// The driver's exceptions; answers CTL_FW_GET_EXCEPTIONS. A new or reset message holds no
// exceptions: the driver is not asked.
struct CTL_FW_OUT_EXCEPTIONS {
  ZtFWExceptionsArray m_ExceptionsArray{WithoutDriver{}};
};

// Asks for the driver's application filters.
struct CTL_FW_GET_FILTERS {};
// Asks for the driver's exceptions.
struct CTL_FW_GET_EXCEPTIONS {};

ZT_RECORD_TYPE(CTL_FW_OUT_FILTERS);
ZT_RECORD_TYPE(CTL_FW_OUT_EXCEPTIONS);
ZT_RECORD_TYPE(CTL_FW_GET_FILTERS);
ZT_RECORD_TYPE(CTL_FW_GET_EXCEPTIONS);

// Registers this file's record types in declaration order.
void RegisterFilterMessageRecords(TypeRegistry& registry);

}  // namespace zt
