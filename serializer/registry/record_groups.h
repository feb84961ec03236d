// The start-up sequence: every record group registers here, in subsystem order.
#pragma once

namespace zt {

class TypeRegistry;

// Registers every record group of the product, base types before the types derived from them.
void RegisterRecordGroups(TypeRegistry& registry);

}  // namespace zt
