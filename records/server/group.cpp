// Security-server commands, client groups and tasks: the group's registration, in declaration order.
#include "records/server/group.h"

#include "records/server/client_tree_commands.h"
#include "records/server/console_commands.h"
#include "records/server/credential_commands.h"
#include "records/server/group_management_commands.h"
#include "records/server/group_policy_commands.h"
#include "records/server/server_info_commands.h"
#include "records/server/unit_status_commands.h"

namespace zt {

void RegisterServerRecords(TypeRegistry& registry) {
  RegisterConsoleCommandRecords(registry);
  RegisterClientTreeCommandRecords(registry);
  RegisterGroupManagementCommandRecords(registry);
  RegisterUnitStatusCommandRecords(registry);
  RegisterGroupPolicyCommandRecords(registry);
  RegisterCredentialCommandRecords(registry);
  RegisterServerInfoCommandRecords(registry);
}

}  // namespace zt
