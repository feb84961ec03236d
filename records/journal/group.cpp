// Journal, NAT, printer and device-control records: the group's registration, in declaration order.
#include "records/journal/group.h"

#include "records/journal/device_control.h"
#include "records/journal/driver_messages.h"
#include "records/journal/journal_database.h"
#include "records/journal/nat_messages.h"
#include "records/journal/printers.h"

namespace zt {

void RegisterJournalRecords(TypeRegistry& registry) {
  RegisterDriverMessageRecords(registry);
  RegisterDeviceControlRecords(registry);
  RegisterPrinterRecords(registry);
  RegisterJournalDatabaseRecords(registry);
  RegisterNatRecords(registry);
}

}  // namespace zt
