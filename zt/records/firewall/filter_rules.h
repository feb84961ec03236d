// The firewall's application filters and exceptions as records, each filled from the driver
// when it is made.
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/policy/firewall_filters.h"
#include "zt/records/policy/without_driver.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// The firewall's application filters. Shared through TPtr. A new one holds the driver's
// current filters (none when the driver cannot be reached); its registered default is empty.
struct ZtFWFiltersArray : Referenceable {
  ZtArray<ZtFwFilter> m_Filters;

  // Asks the driver; defined with the driver channel (zt/driver/firewall_loads.cpp).
  ZtFWFiltersArray() noexcept;
  // An empty array; the driver is not asked.
  explicit ZtFWFiltersArray(WithoutDriver) noexcept {}
  ZtFWFiltersArray(const ZtFWFiltersArray&) noexcept = default;
  ZtFWFiltersArray& operator=(const ZtFWFiltersArray&) noexcept = default;
  ~ZtFWFiltersArray() override = default;
};

// The firewall's exceptions, as ZtFWFiltersArray holds the filters.
struct ZtFWExceptionsArray : Referenceable {
  ZtArray<ZtFwException> m_Exceptions;

  // Asks the driver; defined with the driver channel (zt/driver/firewall_loads.cpp).
  ZtFWExceptionsArray() noexcept;
  // An empty array; the driver is not asked.
  explicit ZtFWExceptionsArray(WithoutDriver) noexcept {}
  ZtFWExceptionsArray(const ZtFWExceptionsArray&) noexcept = default;
  ZtFWExceptionsArray& operator=(const ZtFWExceptionsArray&) noexcept = default;
  ~ZtFWExceptionsArray() override = default;
};

ZT_RECORD_TYPE(ZtFWFiltersArray);
ZT_RECORD_TYPE(ZtFWExceptionsArray);

// Registers this file's record types in declaration order.
void RegisterFilterRuleRecords(TypeRegistry& registry);

}  // namespace zt
