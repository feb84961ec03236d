// Firewall settings, filter and exception messages of the filter driver.
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/firewall/filter_rules.h"
#include "zt/records/policy/firewall_filters.h"
#include "zt/records/policy/firewall_settings.h"
#include "zt/records/policy/without_driver.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// Asks the service for the SWHW signature of one user, with a given algorithm.
struct CTLS_CALC_SWHW_USER_SIGNATURE {
  ZTUString domain;
  ZTUString user;
  DWORD cryptoAlgorithm = 0;
};

// Set the driver's firewall global settings. A new or reset message carries the settings'
// constructor values: the driver is not asked.
struct CTL_FW_SET_GLOBALSETTINGS {
  ZTFW_GlobalSettings globalSettings;
};
struct CTL_FW_SET_GLOBALSETTINGS_SYNC {
  ZTFW_GlobalSettings globalSettings;
};
// The same through a shared pointer; null when new or reset.
struct CTL_FW_SET_GLOBALSETTINGS_ZOROR {
  TPtr<ZTFW_GlobalSettings> pGlobalSettings;
};

// Sets whether traffic no rule names is allowed.
struct CTL_FW_SET_DEFAULT_RULE_ALLOW {
  BOOL m_DefaultAllow = 1;
};
// Whether traffic no rule names is allowed; answers CTL_FW_GET_DEFAULT_RULE_ALLOW.
struct CTL_OUT_DEFAULT_PERMISSION {
  BOOL m_DefaultAllow = 1;
};
// Switches the firewall on or off.
struct CTL_FW_SET_FW_ENABLED {
  BOOL bFWEnabled = 1;
};
// Whether filtration is on; answers CTL_FW_GET_FILTRATION_ENABLED.
struct CTL_FW_OUT_FILTRATION_ENABLED {
  BOOL bEnabled = 1;
};
// Switches filtration on or off.
struct CTL_FW_SET_FILTRATION_ENABLED {
  BOOL bEnabled = 1;
};

static_assert(sizeof(CTL_FW_SET_DEFAULT_RULE_ALLOW) == 4 &&
              sizeof(CTL_OUT_DEFAULT_PERMISSION) == 4 && sizeof(CTL_FW_SET_FW_ENABLED) == 4 &&
              sizeof(CTL_FW_OUT_FILTRATION_ENABLED) == 4 &&
              sizeof(CTL_FW_SET_FILTRATION_ENABLED) == 4);

// The driver's application filters; answers CTL_FW_GET_FILTERS.
struct CTL_FW_OUT_FILTERS {
  ZtArray<ZtFwFilter> m_Filters;
};

// Adds or replaces one application filter.
struct CTL_FW_SET_FILTER {
  ZtFwFilter m_Filter;
};

// The driver's exceptions; answers CTL_FW_GET_EXCEPTIONS. A new or reset message holds no
// exceptions: the driver is not asked.
struct CTL_FW_OUT_EXCEPTIONS {
  ZtFWExceptionsArray m_ExceptionsArray{WithoutDriver{}};
};

// Replace, add and delete one exception. A new or reset message carries a constructed, so
// disabled, exception.
struct CTL_FW_SET_EXCEPTION {
  ZtFwException m_Exception;
};
struct CTL_FW_ADD_EXCEPTION {
  ZtFwException m_Exception;
};
struct CTL_FW_DEL_EXCEPTION {
  ZtFwException m_Exception;
};

// Requests without content.
struct CTL_FW_GET_GLOBALSETTINGS {};
struct CTL_FW_GET_DEFAULT_RULE_ALLOW {};  // answered with CTL_OUT_DEFAULT_PERMISSION
struct CTL_FW_GET_FW_ENABLED {};          // answered with CTL_OUT_GET_FW_ENABLED
struct CTL_FW_GET_FILTRATION_ENABLED {};  // answered with CTL_FW_OUT_FILTRATION_ENABLED
struct CTL_FW_GET_FILTERS {};             // answered with CTL_FW_OUT_FILTERS
struct CTL_FW_GET_EXCEPTIONS {};          // answered with CTL_FW_OUT_EXCEPTIONS

ZT_RECORD_TYPE(CTLS_CALC_SWHW_USER_SIGNATURE);
ZT_RECORD_TYPE(CTL_FW_SET_GLOBALSETTINGS);
ZT_RECORD_TYPE(CTL_FW_SET_GLOBALSETTINGS_SYNC);
ZT_RECORD_TYPE(CTL_FW_SET_GLOBALSETTINGS_ZOROR);
ZT_RECORD_TYPE(CTL_FW_SET_DEFAULT_RULE_ALLOW);
ZT_RECORD_TYPE(CTL_OUT_DEFAULT_PERMISSION);
ZT_RECORD_TYPE(CTL_FW_SET_FW_ENABLED);
ZT_RECORD_TYPE(CTL_FW_OUT_FILTRATION_ENABLED);
ZT_RECORD_TYPE(CTL_FW_SET_FILTRATION_ENABLED);
ZT_RECORD_TYPE(CTL_FW_OUT_FILTERS);
ZT_RECORD_TYPE(CTL_FW_SET_FILTER);
ZT_RECORD_TYPE(CTL_FW_OUT_EXCEPTIONS);
ZT_RECORD_TYPE(CTL_FW_SET_EXCEPTION);
ZT_RECORD_TYPE(CTL_FW_ADD_EXCEPTION);
ZT_RECORD_TYPE(CTL_FW_DEL_EXCEPTION);
ZT_RECORD_TYPE(CTL_FW_GET_GLOBALSETTINGS);
ZT_RECORD_TYPE(CTL_FW_GET_DEFAULT_RULE_ALLOW);
ZT_RECORD_TYPE(CTL_FW_GET_FW_ENABLED);
ZT_RECORD_TYPE(CTL_FW_GET_FILTRATION_ENABLED);
ZT_RECORD_TYPE(CTL_FW_GET_FILTERS);
ZT_RECORD_TYPE(CTL_FW_GET_EXCEPTIONS);

// Registers this file's record types in declaration order.
void RegisterFilterMessageRecords(TypeRegistry& registry);

}  // namespace zt
