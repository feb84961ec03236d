// Security-server commands, client groups and tasks: the group's registration, in the order
// the records are built on each other.
#include "records/server/group.h"

#include "records/server/client_groups.h"
#include "records/server/client_registration.h"
#include "records/server/client_tree_commands.h"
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

namespace zt {

// Fills the registry with the server group's types, one header's function at a time.
// RegisterRecordGroups calls it last, because server records hold types of earlier groups: the
// synchronisation CRC commands, for example, carry a ZtClientCrc32 from the sync group's
// crc_records.h.
void RegisterServerRecords(TypeRegistry& registry) {
  RegisterConsoleCommandRecords(registry);
  RegisterClientTreeCommandRecords(registry);
  RegisterGroupManagementCommandRecords(registry);
  RegisterUnitStatusCommandRecords(registry);
  RegisterGroupPolicyCommandRecords(registry);
  // The journal reply among these records holds TSSJrnRecSerial entries, and its header builds on
  // the journal group's server_journals.h, registered long before.
  RegisterCredentialCommandRecords(registry);
  RegisterServerInfoCommandRecords(registry);
  RegisterSiemCommandRecords(registry);
  RegisterDomainCommandRecords(registry);
  RegisterServerToServerRecords(registry);
  RegisterClientRegistrationRecords(registry);
  RegisterClientGroupRecords(registry);
  RegisterTaskRecords(registry);
}

}  // namespace zt
