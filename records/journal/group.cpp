// Journal, NAT, printer and device-control records: the group's registration, in declaration order.
#include "records/journal/group.h"

#include "records/journal/device_control.h"
#include "records/journal/driver_messages.h"

namespace zt {

void RegisterJournalRecords(TypeRegistry& registry) {
  RegisterDriverMessageRecords(registry);
  RegisterDeviceControlRecords(registry);
}

}  // namespace zt
