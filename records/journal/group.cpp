// Journal, NAT, printer and device-control records: the group's registration, in declaration order.
#include "records/journal/group.h"

#include "records/journal/driver_messages.h"
#include "records/journal/journal_header.h"
#include "records/journal/journal_props.h"
#include "records/journal/local_journals.h"
#include "records/journal/network_journals.h"
#include "records/journal/server_journals.h"

namespace zt {

void RegisterJournalRecords(TypeRegistry& registry) {
  RegisterJournalPropRecords(registry);
  RegisterJournalHeaderRecords(registry);
  RegisterLocalJournalRecords(registry);
  RegisterServerJournalRecords(registry);
  RegisterNetworkJournalRecords(registry);
  RegisterDriverMessageRecords(registry);
}

}  // namespace zt
