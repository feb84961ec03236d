// IPS application-control and IDS records: the group's record types in one header.
#pragma once

#include "zt/records/ipsids/app_control_holders.h"
#include "zt/records/ipsids/app_notifications.h"
#include "zt/records/ipsids/app_rules.h"
#include "zt/records/ipsids/ids_blocking.h"
#include "zt/records/ipsids/ids_heuristics.h"
#include "zt/records/ipsids/ids_host_rules.h"
#include "zt/records/ipsids/ids_net_rules.h"
#include "zt/records/ipsids/ids_variables.h"
#include "zt/records/ipsids/reg_keys.h"
#include "zt/records/ipsids/settings_holder.h"
