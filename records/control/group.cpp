// Driver and service control messages: the group's registration, in declaration order.
#include "records/control/group.h"

#include "registry/builder.h"

namespace zt {

void RegisterControlRecords(TypeRegistry& registry) {
  RegisterRecords<>(registry);
}

}  // namespace zt
