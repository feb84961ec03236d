// Security-server commands, client groups and tasks: the group's registration, in declaration order.
#include "records/server/group.h"

#include "records/server/client_groups.h"
#include "records/server/client_registration.h"
#include "records/server/domain_commands.h"
#include "records/server/server_to_server.h"
#include "records/server/siem_commands.h"
#include "records/server/tasks.h"

namespace zt {

void RegisterServerRecords(TypeRegistry& registry) {
  RegisterSiemCommandRecords(registry);
  RegisterDomainCommandRecords(registry);
  RegisterServerToServerRecords(registry);
  RegisterClientRegistrationRecords(registry);
  RegisterClientGroupRecords(registry);
  RegisterTaskRecords(registry);
}

}  // namespace zt
