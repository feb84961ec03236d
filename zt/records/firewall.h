// Firewall, IPS statistics and network-profile records: the group's record types in one header.
#pragma once

#include "zt/records/firewall/connection_messages.h"
#include "zt/records/firewall/domain_settings.h"
#include "zt/records/firewall/filter_messages.h"
#include "zt/records/firewall/filter_rules.h"
#include "zt/records/firewall/ips_statistics.h"
#include "zt/records/firewall/live_connections.h"
#include "zt/records/firewall/network_profiles.h"
#include "zt/records/firewall/protocol_model.h"
#include "zt/records/firewall/rule_commands.h"
#include "zt/records/firewall/rule_management.h"
#include "zt/records/firewall/rule_states.h"
#include "zt/records/firewall/serialized_data.h"
#include "zt/records/firewall/traffic_records.h"
#include "zt/records/firewall/web_ips_messages.h"
#include "zt/records/firewall/web_rules.h"
