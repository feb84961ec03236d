// IPS application-control and IDS records: the group's record types in one header.
#pragma once

#include "records/ipsids/app_control_holders.h"
#include "records/ipsids/app_notifications.h"
#include "records/ipsids/app_rules.h"
#include "records/ipsids/ids_blocking.h"
#include "records/ipsids/ids_heuristics.h"
#include "records/ipsids/ids_host_rules.h"
#include "records/ipsids/ids_net_rules.h"
#include "records/ipsids/ids_variables.h"
#include "records/ipsids/reg_keys.h"
#include "records/ipsids/settings_holder.h"
