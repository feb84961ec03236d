// Firewall, IPS statistics and network-profile records: the group's record types in one header.
#pragma once

#include "records/firewall/connection_messages.h"
#include "records/firewall/domain_settings.h"
#include "records/firewall/filter_messages.h"
#include "records/firewall/filter_rules.h"
#include "records/firewall/ips_statistics.h"
#include "records/firewall/live_connections.h"
#include "records/firewall/network_profiles.h"
#include "records/firewall/protocol_model.h"
#include "records/firewall/rule_commands.h"
#include "records/firewall/rule_management.h"
#include "records/firewall/rule_states.h"
#include "records/firewall/serialized_data.h"
#include "records/firewall/traffic_records.h"
#include "records/firewall/web_ips_messages.h"
#include "records/firewall/web_rules.h"
