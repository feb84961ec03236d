// Security-server commands, client groups and tasks: the group's registration, in declaration order.
#include "records/server/group.h"

namespace zt {

void RegisterServerRecords(TypeRegistry& registry) {
  (void)registry;  // no record types yet
}

}  // namespace zt
