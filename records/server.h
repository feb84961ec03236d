// Security-server commands, client groups and tasks: the group's record types in one header.
#pragma once

#include "records/server/client_groups.h"
#include "records/server/client_registration.h"
#include "records/server/client_tree_commands.h"
#include "records/server/command.h"
#include "records/server/command_members.h"
#include "records/server/console_commands.h"
#include "records/server/credential_commands.h"
#include "records/server/domain_commands.h"
#include "records/server/group_management_commands.h"
#include "records/server/group_policy_commands.h"
#include "records/server/server_info_commands.h"
#include "records/server/server_to_server.h"
#include "records/server/siem_commands.h"
#include "records/server/tasks.h"
#include "records/server/unit_status_commands.h"
