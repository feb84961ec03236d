// The firewall's application filters and exceptions as records, each filled from the driver
// when it is made.
#include "zt/records/firewall/filter_rules.h"

#include "zt/serializer/members/builder.h"

// The reference-counted bases are neither registered nor carried.
ZT_DESCRIBE(zt::ZtFWFiltersArray) { ZT_MEMBER(m_Filters, "ZtArray< ZtFwFilter >"); }

ZT_DESCRIBE(zt::ZtFWExceptionsArray) { ZT_MEMBER(m_Exceptions, "ZtArray< ZtFwException >"); }

namespace zt {

void RegisterFilterRuleRecords(TypeRegistry& registry) {
  RegisterRecords<ZtFWFiltersArray, ZtFWExceptionsArray>(registry);
}

}  // namespace zt
