// Security-server commands, client groups and tasks: the group's registration, in the order
// the records are built on each other.
#include "zt/records/server/group.h"

#include "zt/records/server/client_groups.h"
#include "zt/records/server/client_registration.h"
#include "zt/records/server/client_tree_commands.h"
#include "zt/records/server/console_commands.h"
#include "zt/records/server/credential_commands.h"
#include "zt/records/server/domain_commands.h"
#include "zt/records/server/group_management_commands.h"
#include "zt/records/server/group_policy_commands.h"
#include "zt/records/server/server_info_commands.h"
#include "zt/records/server/server_to_server.h"
#include "zt/records/server/siem_commands.h"
#include "zt/records/server/tasks.h"
#include "zt/records/server/unit_status_commands.h"

namespace zt {

// Fills one registry with the whole server group by passing it to thirteen family functions in
// turn. Nothing is returned or checked between the calls, so the sequence itself is what a
// maintainer has to preserve: a family whose records contain those of another belongs after it.
void RegisterServerRecords(TypeRegistry& registry) {
  RegisterConsoleCommandRecords(registry);
  RegisterClientTreeCommandRecords(registry);
  RegisterGroupManagementCommandRecords(registry);
  RegisterUnitStatusCommandRecords(registry);
  RegisterGroupPolicyCommandRecords(registry);
  RegisterCredentialCommandRecords(registry);
  RegisterServerInfoCommandRecords(registry);
  RegisterSiemCommandRecords(registry);
  // The records nested here, such as the options change inside TZtMySecurityDomain, are registered
  // earlier within this same call.
  RegisterDomainCommandRecords(registry);
  RegisterServerToServerRecords(registry);
  RegisterClientRegistrationRecords(registry);
  RegisterClientGroupRecords(registry);
  RegisterTaskRecords(registry);
}

}  // namespace zt
