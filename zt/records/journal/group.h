// Journal, NAT, printer and device-control records: the group's registration.
#pragma once

namespace zt {

class TypeRegistry;

// Registers the group's record types in their declaration order.
void RegisterJournalRecords(TypeRegistry& registry);

}  // namespace zt
