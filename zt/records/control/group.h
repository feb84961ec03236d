// Driver and service control messages: the group's registration.
#pragma once

namespace zt {

class TypeRegistry;

// Registers the group's record types in their declaration order.
void RegisterControlRecords(TypeRegistry& registry);

}  // namespace zt
