// Journal, NAT, printer and device-control records: the group's registration, in declaration order.
#include "records/journal/group.h"

#include "registry/builder.h"

namespace zt {

void RegisterJournalRecords(TypeRegistry& registry) {
  RegisterRecords<>(registry);
}

}  // namespace zt
