// Journal, NAT, printer and device-control records: the group's registration, in declaration order.
#include "records/journal/group.h"

#include "records/journal/driver_messages.h"
#include "registry/builder.h"

namespace zt {

void RegisterJournalRecords(TypeRegistry& registry) {
  RegisterRecords<CTL_OUT_EMPTY>(registry);
}

}  // namespace zt
