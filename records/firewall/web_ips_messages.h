// Web-filter, filtration-setup and IPS control messages of the filter driver.
#pragma once

#include "driver/firewall_loads.h"
#include "records/firewall/web_rules.h"
#include "records/policy/firewall_settings.h"
#include "records/policy/ids_settings.h"
#include "registry/record.h"

namespace zt {

class TypeRegistry;

// The driver's web rules; answers CTL_FW_GET_WEB_RULES. A new or reset message holds no
// rules and action 0: the driver is not asked.
struct CTL_FW_OUT_WEB_RULES {
  FwWebRules m_rules{WithoutDriver{}};
};

// The driver's filtration setup; answers CTL_FW_GET_FILTRATION_SETUP. A new or reset
// message holds the values of ZtFwFiltrationSetup::SetDefaults: the driver is not asked.
struct CTL_FW_OUT_FILTRATION_SETUP {
  ZtFwFiltrationSetup m_FiltrationSetup{WithoutDriver{}};
};

// Sets the driver's IDS switches; answered with CTL_OUT_EMPTY.
struct CTL_IPS_SET_GLOBAL_SETTINGS {
  ZT_IDS_Settings m_IDS_Settings;
};

// Sets the driver's signature-update settings; answered with CTL_OUT_EMPTY. A new or reset
// message carries a plain value (empty `Url`).
struct CTL_IPS_SET_UPDATE_SETTINGS {
  CIDSUpdateSettings m_Update;
};

// The driver's IPS activation flag; answers CTL_IN_IPS_GET_ACTIVATE.
struct CTL_OUT_IPS_GET_ACTIVATE {
  BOOL m_bIPSActive = 0;
};

// Sets the driver's IPS activation flag; answered with CTL_OUT_EMPTY.
struct CTL_IN_IPS_SET_ACTIVATE {
  BOOL m_bIPSActive = 0;
};

static_assert(sizeof(CTL_OUT_IPS_GET_ACTIVATE) == 4 && sizeof(CTL_IN_IPS_SET_ACTIVATE) == 4);

// Asks for the driver's web rules.
struct CTL_FW_GET_WEB_RULES {};
// Asks for the driver's filtration setup.
struct CTL_FW_GET_FILTRATION_SETUP {};
// Ask for the driver's IDS switches and update settings: answered with a ZT_IDS_Settings and
// a CIDSUpdateSettings record themselves.
struct CTL_IPS_GET_GLOBAL_SETTINGS {};
struct CTL_IPS_GET_UPDATE_SETTINGS {};
// Asks for the driver's IPS activation flag.
struct CTL_IN_IPS_GET_ACTIVATE {};

ZT_RECORD_TYPE(CTL_FW_OUT_WEB_RULES);
ZT_RECORD_TYPE(CTL_FW_OUT_FILTRATION_SETUP);
ZT_RECORD_TYPE(CTL_IPS_SET_GLOBAL_SETTINGS);
ZT_RECORD_TYPE(CTL_IPS_SET_UPDATE_SETTINGS);
ZT_RECORD_TYPE(CTL_OUT_IPS_GET_ACTIVATE);
ZT_RECORD_TYPE(CTL_IN_IPS_SET_ACTIVATE);
ZT_RECORD_TYPE(CTL_FW_GET_WEB_RULES);
ZT_RECORD_TYPE(CTL_FW_GET_FILTRATION_SETUP);
ZT_RECORD_TYPE(CTL_IPS_GET_GLOBAL_SETTINGS);
ZT_RECORD_TYPE(CTL_IPS_GET_UPDATE_SETTINGS);
ZT_RECORD_TYPE(CTL_IN_IPS_GET_ACTIVATE);

// Registers this file's record types in declaration order.
void RegisterWebIpsMessageRecords(TypeRegistry& registry);

}  // namespace zt
