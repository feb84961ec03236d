// Client synchronisation and client-list records: the group's registration.
#pragma once

namespace zt {

class TypeRegistry;

// Registers the group's record types in their declaration order.
void RegisterSyncRecords(TypeRegistry& registry);

}  // namespace zt
