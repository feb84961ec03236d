// Security-server commands, client groups and tasks: the group's registration, in declaration order.
#include "records/server/group.h"

#include "registry/builder.h"

namespace zt {

void RegisterServerRecords(TypeRegistry& registry) {
  RegisterRecords<>(registry);
}

}  // namespace zt
