// IPS application-control and IDS records: the group's registration.
#pragma once

namespace zt {

class TypeRegistry;

// Registers the group's record types in their declaration order.
void RegisterIpsIdsRecords(TypeRegistry& registry);

}  // namespace zt
