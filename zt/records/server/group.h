// Security-server commands, client groups and tasks: the group's registration.
#pragma once

namespace zt {

class TypeRegistry;

// Registers the group's record types in their declaration order.
void RegisterServerRecords(TypeRegistry& registry);

}  // namespace zt
