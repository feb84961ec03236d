// Account, configuration and security-policy records: the group's registration.
#pragma once

namespace zt {

class TypeRegistry;

// Registers the group's record types in their declaration order.
void RegisterPolicyRecords(TypeRegistry& registry);

}  // namespace zt
