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

// Asks for the driver's web rules.
struct CTL_FW_GET_WEB_RULES {};
// Asks for the driver's filtration setup.
struct CTL_FW_GET_FILTRATION_SETUP {};

ZT_RECORD_TYPE(CTL_FW_OUT_WEB_RULES);
ZT_RECORD_TYPE(CTL_FW_OUT_FILTRATION_SETUP);
ZT_RECORD_TYPE(CTL_IPS_SET_GLOBAL_SETTINGS);
ZT_RECORD_TYPE(CTL_IPS_SET_UPDATE_SETTINGS);
ZT_RECORD_TYPE(CTL_FW_GET_WEB_RULES);
ZT_RECORD_TYPE(CTL_FW_GET_FILTRATION_SETUP);

// Registers this file's record types in declaration order.
void RegisterWebIpsMessageRecords(TypeRegistry& registry);

}  // namespace zt
