// The start-up sequence of the process-wide registry.
#include "registry/record_groups.h"

#include "registry/type_registry.h"

namespace zt {

void RegisterRecordGroups(TypeRegistry& registry) {
  (void)registry;
}

}  // namespace zt
